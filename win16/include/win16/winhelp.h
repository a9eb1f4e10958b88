/*
 * winhelp.h: WinHelp, which shows a topic of a help file in the layer's help
 * window. windows.h includes it after its types.
 *
 * Help files are found by their bare file name, beside the program or in
 * the Windows directory. The commands that take no data, or a context
 * number, are the ones this layer carries out: HELP_CONTEXT, HELP_INDEX
 * (HELP_CONTENTS) and HELP_QUIT. The others return FALSE; HELP_KEY among
 * them, since its keyword pointer does not fit in dwData on this machine.
 */
#ifndef WIN16_WINHELP_H
#define WIN16_WINHELP_H

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_KEY 0x0101

BOOL WINAPI WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, DWORD dwData);

#endif /* WIN16_WINHELP_H */
