// Password encoding: the stored form of the screen-saver password that every
// saver sharing "control.ini" reads and writes. Passwords are compared only
// in this form; there is no decoding.
#pragma once

#include <windows.h>

#define PASSWORD_MAX_CHARS 20                    // characters of a password
#define PASSWORD_BUFFER (PASSWORD_MAX_CHARS + 1) // and the terminating zero

// Mixed into the first character of each pass. Changing it makes every
// stored password unreadable.
#define PASSWORD_MIX_BYTE ((BYTE)'Q')

// A code that may stand inside an INI value and reads back unchanged.
BOOL IsAcceptedCode(BYTE bCode);

// XORs the byte with the low byte of wMix if the result is an accepted code.
void MixByte(BYTE FAR* lpByte, WORD wMix);

// Upper-cases and scrambles the text in place.
void EncodePassword(LPSTR lpszPassword);
