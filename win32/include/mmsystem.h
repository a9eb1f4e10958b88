/* mmsystem.h on Windows: the system's own, after windows.h, which it needs. */
#ifndef WIN32_QUIVERA_MMSYSTEM_H
#define WIN32_QUIVERA_MMSYSTEM_H

#pragma GCC system_header

#include <windows.h>

#include_next <mmsystem.h>

#endif /* WIN32_QUIVERA_MMSYSTEM_H */
