// Settings store.
#include "settings/settings.h"

#include "res/resource.h"
#include "shell/entry.h"

// Carries the saver's settings between SaverSettings and the INI file. LoadStringResources has to
// run before LoadSettings, because the file name and the protection key are themselves string
// resources; SectionName comes from WinMain. On loading, counts are clamped and each colour text
// is parsed into a triple, from which ColourModeOf derives the line's mode flags. Saving goes the
// other way and takes a colour from ColourTable by the row chosen in the setup dialog, or from the
// loaded triple when no row is chosen.
SAVERSETTINGS SaverSettings;

// The setup dialog adds the names in this order and SaveSettings indexes the table with the list
// selection, so row order and list order must agree. The first two rows are read back as modes,
// not as colours. "Shifting Colours" with its zero fills szName exactly.
const COLOURCHOICE ColourTable[COLOUR_ROWS] = {
    {"Random Colours", 0, 0, 0},
    {"Shifting Colours", 65535, 65535, 65535},
    {"Blue", 0, 0, 127},
    {"Green", 0, 127, 0},
    {"Cyan", 0, 127, 127},
    {"Red", 127, 0, 0},
    {"Magenta", 127, 0, 127},
    {"Yellow", 127, 127, 0},
    {"White", 225, 225, 225},
    {"Gray", 192, 192, 192},
    {"Bright Blue", 0, 0, 225},
    {"Bright Green", 0, 255, 0},
    {"Bright Cyan", 0, 255, 255},
    {"Bright Red", 255, 0, 0},
    {"Bright Magenta", 255, 0, 255},
    {"Bright Yellow", 255, 255, 0},
    {"Bright White", 255, 255, 255},
};

// These buffers start zeroed, and the password code takes an empty first character as a name that
// did not load.
char ProtectedKeyName[22];
char IniFileName[13];
char PasswordSectionName[22];
char PasswordKeyName[16];
char MismatchText[255];
char ChangePasswordCaption[30];
char WrongOldPasswordText[255];
char NoHelpMemoryText[255];
char PasswordHelpFileName[13];

static const char* const LineKeys[3] = {"Line1", "Line2", "Line3"};
static const char* const ColourKeys[3] = {"Colour1", "Colour2", "Colour3"};

#define DEFAULT_COUNT 15
// Equals the "Bright White" row, so a missing key still selects a row in the setup dialog.
#define DEFAULT_COLOUR "255 255 255"

COLOURMODE ColourModeOf(WORD wRed, WORD wGreen, WORD wBlue) {
    // The cast makes the sum wrap: 3 * 65535 = 196605, which leaves 65533, or 0xFFFD. Other
    // triples can wrap to the same sums: 65535 1 0 gives 0 and counts as random.
    WORD wSum = (WORD)(wRed + wGreen + wBlue);

    if (wSum == 0)
        return ColourRandom;
    if (wSum == 0xFFFD)
        return ColourShifting;
    return ColourFixed;
}

static BOOL IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One "%u": blanks, an optional sign, digits; the value is reduced modulo
// 65536 as it is read, so no length of digits can overflow.
static BOOL ParseUnsigned(LPCSTR* lplpsz, WORD* pwValue) {
    // Works on a copy, so a failed parse leaves the caller's position and value as they were.
    LPCSTR lpsz = *lplpsz;
    BOOL fNegative = FALSE;
    WORD wValue = 0;

    while (IsBlank(*lpsz))
        lpsz++;
    if (*lpsz == '+' || *lpsz == '-')
        fNegative = *lpsz++ == '-';
    if (*lpsz < '0' || *lpsz > '9')
        return FALSE;
    // "70000" ends as 70000 - 65536 = 4464. The sign is applied afterwards, also modulo 65536, so
    // "-1" gives 65535.
    while (*lpsz >= '0' && *lpsz <= '9')
        wValue = (WORD)(wValue * 10 + (*lpsz++ - '0'));
    *pwValue = fNegative ? (WORD)(0 - wValue) : wValue;
    *lplpsz = lpsz;
    return TRUE;
}

// Parses "%u %u %u" into the triple; components after the first that has no
// digits keep the values they had.
void ParseColourText(LPCSTR lpszText, WORD* pwRed, WORD* pwGreen, WORD* pwBlue) {
    WORD* apwComponent[3] = {pwRed, pwGreen, pwBlue};
    INT i;

    // Each success moves lpszText past its digits, where the next component starts. Only blanks
    // may separate numbers: "12,7,9" sets red to 12 and stops at the comma.
    for (i = 0; i < 3; i++)
        if (!ParseUnsigned(&lpszText, apwComponent[i]))
            break;
}

void LoadStringResources(void) {
    LoadString(SaverInstance, IDS_PROTECTED_KEY, ProtectedKeyName, sizeof(ProtectedKeyName));
    LoadString(SaverInstance, IDS_INI_FILE, IniFileName, sizeof(IniFileName));
    LoadString(SaverInstance, IDS_PASSWORD_SECTION, PasswordSectionName,
               sizeof(PasswordSectionName));
    LoadString(SaverInstance, IDS_PASSWORD_KEY, PasswordKeyName, sizeof(PasswordKeyName));
    LoadString(SaverInstance, IDS_MISMATCH, MismatchText, sizeof(MismatchText));
    LoadString(SaverInstance, IDS_CHANGE_PASSWORD_CAPTION, ChangePasswordCaption,
               sizeof(ChangePasswordCaption));
    LoadString(SaverInstance, IDS_WRONG_OLD_PASSWORD, WrongOldPasswordText,
               sizeof(WrongOldPasswordText));
    LoadString(SaverInstance, IDS_PASSWORD_HELP_FILE, PasswordHelpFileName,
               sizeof(PasswordHelpFileName));
    LoadString(SaverInstance, IDS_NO_HELP_MEMORY, NoHelpMemoryText, sizeof(NoHelpMemoryText));
}

// The rings of the line engine hold MAX_COUNT + 1 positions, so a count from
// a hand-edited file is held to 0..MAX_COUNT.
static INT ClampCount(INT nCount) {
    // Where INT has 16 bits, a value read as 65535 arrives here as -1 and gives 0, while 41 gives
    // 40.
    if (nCount < 0)
        return 0;
    if (nCount > MAX_COUNT)
        return MAX_COUNT;
    return nCount;
}

void LoadSettings(void) {
    char szColour[COLOUR_TEXT_SIZE];
    LINESETTINGS* lpLine;
    COLOURMODE nMode;
    INT i;

    for (i = 0; i < 3; i++)
        SaverSettings.aLine[i].nCount = ClampCount(
            (INT)GetPrivateProfileInt(SectionName, LineKeys[i], DEFAULT_COUNT, IniFileName));

    for (i = 0; i < 3; i++) {
        lpLine = &SaverSettings.aLine[i];
        GetPrivateProfileString(SectionName, ColourKeys[i], DEFAULT_COLOUR, szColour,
                                sizeof(szColour), IniFileName);
        // Components missing from the text keep what SaverSettings already held, so a value
        // without digits leaves an untouched triple at 0 0 0, which the next line reads as random.
        ParseColourText(szColour, &lpLine->wRed, &lpLine->wGreen, &lpLine->wBlue);
        nMode = ColourModeOf(lpLine->wRed, lpLine->wGreen, lpLine->wBlue);
        lpLine->fRandom = nMode == ColourRandom;
        lpLine->fShifting = nMode == ColourShifting;
    }

    SaverSettings.fSound = GetPrivateProfileInt(SectionName, "Sound", 0, IniFileName);
    SaverSettings.fClearScreen = GetPrivateProfileInt(SectionName, "ClearScreen", 0, IniFileName);
    // IsProtected later uses this value as the default of its own read, so it must hold what the
    // file said at the start.
    SaverSettings.fPWProtected =
        GetPrivateProfileInt(SectionName, ProtectedKeyName, 0, IniFileName);
}

BOOL WriteIntSetting(LPCSTR lpszSection, LPCSTR lpszKey, WORD wValue) {
    char szValue[40];

    wsprintf(szValue, "%u", wValue);
    return WritePrivateProfileString(lpszSection, lpszKey, szValue, IniFileName);
}

// Every key is written even after a failed one; the result says whether all were.
BOOL SaveSettings(void) {
    // The longest text, "65535 65535 65535", takes 18 bytes with its zero.
    char szColour[COLOUR_TEXT_SIZE];
    const LINESETTINGS* lpLine;
    BOOL fSaved = TRUE;
    INT i;

    // The write stands left of && so that it runs even when fSaved is already FALSE; with the
    // operands swapped, the first failure would skip the later writes.
    for (i = 0; i < 3; i++)
        fSaved = WriteIntSetting(SectionName, LineKeys[i], (WORD)SaverSettings.aLine[i].nCount) &&
                 fSaved;

    // LoadSettings does not set nColourChoice, so the caller must do so first: a line still at its
    // initial 0 would be written as row 0. The list's "no selection" result is -1 and takes the
    // else branch.
    for (i = 0; i < 3; i++) {
        lpLine = &SaverSettings.aLine[i];
        // A line left without a row writes the triple read at load, so a
        // colour the user did not touch is kept.
        if (lpLine->nColourChoice >= 0 && lpLine->nColourChoice < COLOUR_ROWS)
            wsprintf(szColour, "%u %u %u", ColourTable[lpLine->nColourChoice].wRed,
                     ColourTable[lpLine->nColourChoice].wGreen,
                     ColourTable[lpLine->nColourChoice].wBlue);
        else
            wsprintf(szColour, "%u %u %u", lpLine->wRed, lpLine->wGreen, lpLine->wBlue);
        fSaved = WritePrivateProfileString(SectionName, ColourKeys[i], szColour, "CONTROL.INI") &&
                 fSaved;
    }

    fSaved = WriteIntSetting(SectionName, "Sound", SaverSettings.fSound) && fSaved;
    fSaved = WriteIntSetting(SectionName, "ClearScreen", SaverSettings.fClearScreen) && fSaved;
    fSaved = WriteIntSetting(SectionName, ProtectedKeyName, SaverSettings.fPWProtected) && fSaved;
    return fSaved;
}
