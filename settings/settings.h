// Settings store: the saver's settings in memory, the colour table, the
// string buffers, and their reading from and writing to "control.ini".
#pragma once

#include <windows.h>

#define MAX_COUNT 40   // the most copies a line can trail
#define COLOUR_ROWS 17 // rows of ColourTable
#define COLOUR_TEXT_SIZE 40

typedef struct tagCOLOURCHOICE {
    char szName[17];
    WORD wRed, wGreen, wBlue;
} COLOURCHOICE;

typedef struct tagLINESETTINGS {
    INT nCount;               // copies kept on screen; 0 turns the line off
    WORD wRed, wGreen, wBlue; // the stored colour triple
    WORD fRandom, fShifting;  // ColourMode flags; both clear is fixed
    INT nColourChoice;        // ColourTable row chosen in the setup dialog
} LINESETTINGS;

typedef struct tagSAVERSETTINGS {
    LINESETTINGS aLine[3];
    WORD fSound;
    WORD fClearScreen;
    WORD fPWProtected;
} SAVERSETTINGS;

// Derived from a stored triple by its 16-bit wrap-around sum.
typedef enum tagCOLOURMODE { ColourFixed, ColourRandom, ColourShifting } COLOURMODE;

extern SAVERSETTINGS SaverSettings;
extern const COLOURCHOICE ColourTable[COLOUR_ROWS];

extern char ProtectedKeyName[22];
extern char IniFileName[13];
extern char PasswordSectionName[22];
extern char PasswordKeyName[16];
extern char MismatchText[255];
extern char ChangePasswordCaption[30];
extern char WrongOldPasswordText[255];
extern char NoHelpMemoryText[255];
extern char PasswordHelpFileName[13];

COLOURMODE ColourModeOf(WORD wRed, WORD wGreen, WORD wBlue);
void ParseColourText(LPCSTR lpszText, WORD* pwRed, WORD* pwGreen, WORD* pwBlue);

void LoadStringResources(void);
void LoadSettings(void);
BOOL WriteIntSetting(LPCSTR lpszSection, LPCSTR lpszKey, WORD wValue);
BOOL SaveSettings(void); // FALSE when a key could not be written
