// The stored password. GetPrivateProfileString gives its default both for a
// key that is missing and for a read that fails, so one read cannot tell them
// apart; two reads with different defaults can: a key that is there reaches
// the buffer through at least one of them.
#include "password/stored.h"

#include "password/encode.h"
#include "settings/settings.h"

// The default of the second read. No stored form is "=": the encoder never
// writes that character.
static const char NotStoredMark[] = "=";

static void ReadPasswordKey(LPSTR lpszStored, LPCSTR lpszDefault) {
    GetPrivateProfileString(PasswordSectionName, PasswordKeyName, lpszDefault, lpszStored,
                            PASSWORD_BUFFER, IniFileName);
}

// GetPrivateProfileInt gives the same for two defaults only when the key is
// there, whatever its value.
static BOOL PasswordKeyExists(void) {
    UINT wWithZero, wWithOne;

    wWithZero = GetPrivateProfileInt(PasswordSectionName, PasswordKeyName, 0, IniFileName);
    wWithOne = GetPrivateProfileInt(PasswordSectionName, PasswordKeyName, 1, IniFileName);
    return wWithZero == wWithOne;
}

STOREDPASSWORD ReadStoredPassword(LPSTR lpszStored) {
    lpszStored[0] = '\0';
    // A name that did not load names no key.
    if (!IniFileName[0] || !PasswordSectionName[0] || !PasswordKeyName[0])
        return StoredUnreadable;
    ReadPasswordKey(lpszStored, "");
    if (lpszStored[0])
        return StoredFound;
    ReadPasswordKey(lpszStored, NotStoredMark);
    if (lpszStored[0] != NotStoredMark[0] || lpszStored[1])
        return StoredFound;
    lpszStored[0] = '\0';
    return PasswordKeyExists() ? StoredUnreadable : StoredMissing;
}

void WipePassword(LPSTR lpszPassword, INT cbBuffer) {
    volatile char FAR* lpch = lpszPassword;

    while (cbBuffer-- > 0)
        *lpch++ = '\0';
}
