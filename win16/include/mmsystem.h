/*
 * mmsystem.h: the Windows 3.1 multimedia calls that Quivera uses, as this
 * platform layer provides them on Linux. Include it after <windows.h>.
 */
#ifndef WIN16_MMSYSTEM_H
#define WIN16_MMSYSTEM_H

#include <windows.h>

/* sndPlaySound flags */
#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010

#ifndef RC_INVOKED

/*
 * With SND_MEMORY, lpszSoundName points at a whole RIFF WAVE image; its
 * samples are copied before the call returns. NULL stops the sound.
 */
BOOL WINAPI sndPlaySound(LPCSTR lpszSoundName, UINT fuSound);

#endif /* RC_INVOKED */
#endif /* WIN16_MMSYSTEM_H */
