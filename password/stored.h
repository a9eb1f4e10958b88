// The stored password: read so that a failed read never passes for "no
// password", and buffers that held a password wiped once used.
#pragma once

#include <windows.h>

typedef enum tagSTOREDPASSWORD {
    StoredFound,     // the stored value is in the buffer ("" when it is empty)
    StoredMissing,   // the key is not in the file, or the file cannot be read
    StoredUnreadable // a name did not load, or the key is there but its value could not be read
} STOREDPASSWORD;

// Reads the stored password into a PASSWORD_BUFFER buffer; the buffer is
// empty unless StoredFound.
STOREDPASSWORD ReadStoredPassword(LPSTR lpszStored);

// Zeroes the buffer in a way the compiler keeps.
void WipePassword(LPSTR lpszPassword, INT cbBuffer);
