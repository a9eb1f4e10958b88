// Change-password dialog.
#pragma once

#include "password/encode.h"

#include <windows.h>

extern char StoredPassword[PASSWORD_BUFFER]; // read when the dialog opens; empty: none
extern BOOL HelpStarted;                     // result of the last help request; outlives the dialog
