// Password encoding. The stored form must stay exactly as it is: other savers
// compare against it.
#include "password/encode.h"

// Control characters, the blank, 0x7F-0x90 and 0x93-0x9F are refused, and so
// are "=", "[" and "]", which the INI syntax uses.
BOOL IsAcceptedCode(BYTE bCode) {
    if (bCode >= 0x21 && bCode <= 0x7E)
        return bCode != '=' && bCode != '[' && bCode != ']';
    return bCode == 0x91 || bCode == 0x92 || bCode >= 0xA0;
}

void MixByte(BYTE FAR* lpByte, WORD wMix) {
    BYTE bMixed = (BYTE)(*lpByte ^ LOBYTE(wMix));

    if (IsAcceptedCode(bMixed))
        *lpByte = bMixed;
}

// One pass from nFirst towards nFirst + nStep * (nLength - 1); each character
// after the first takes in its neighbour as this pass has just left it.
static void MixPass(LPSTR lpszPassword, INT nLength, INT nFirst, INT nStep) {
    INT nVisited;

    for (nVisited = 0; nVisited < nLength; nVisited++) {
        INT nIndex = (INT)(nFirst + nStep * nVisited);
        BYTE bChar = (BYTE)lpszPassword[nIndex];

        MixByte(&bChar, (WORD)nLength);
        if (nVisited == 0) {
            MixByte(&bChar, PASSWORD_MIX_BYTE);
        } else {
            MixByte(&bChar, (WORD)nIndex);
            MixByte(&bChar, (BYTE)lpszPassword[nIndex - nStep]);
        }
        lpszPassword[nIndex] = (char)bChar;
    }
}

void EncodePassword(LPSTR lpszPassword) {
    INT nLength;

    AnsiUpper(lpszPassword);
    nLength = lstrlen(lpszPassword);
    if (nLength >= 1)
        MixPass(lpszPassword, nLength, 0, 1);
    if (nLength >= 2)
        MixPass(lpszPassword, nLength, (INT)(nLength - 1), -1);
}
