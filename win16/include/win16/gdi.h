/*
 * win16/gdi.h: the GDI calls of Windows 3.1 that this layer provides,
 * included by windows.h.
 *
 * The screen is true colour: a palette never changes the colour that a pen,
 * a brush or a text is drawn in. Coordinates are device pixels (MM_TEXT).
 */
#ifndef WIN16_GDI_H
#define WIN16_GDI_H

#include <windows.h>

/* Stock objects */
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

/* Pen styles */
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

/* Brush styles */
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

/* Background modes */
#define TRANSPARENT 1
#define OPAQUE 2

/* Palette entry flags */
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

/* Raster operations of PatBlt */
#define PATCOPY 0x00F00021L
#define PATINVERT 0x005A0049L
/* In the standard raster codes the second byte from the top is a truth table over pattern 0xF0 and
   destination 0xAA. PATINVERT is 0xF0 ^ 0xAA = 0x5A, and this one is the complement of 0xAA, 0x55. */
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

/* Region kinds, as IntersectClipRect returns them */
#define ERROR 0
/* An empty clip area is 1, not 0, so compare a result with ERROR; testing it as true or false does
   not tell an empty region from a visible one. */
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

/* RGB() leaves the top byte clear and its largest result is 0x00FFFFFF, so no colour built with it
   equals this value. Keep the result in a COLORREF: in a 32-bit signed LONG it becomes -1, and the
   comparison fails where long is 64 bits. */
#define CLR_INVALID 0xFFFFFFFFL

/* DrawText */
#define DT_TOP 0x0000
/* Zero, like DT_TOP, so a bit test cannot find it: left is what remains when neither DT_CENTER nor
   DT_RIGHT is set. */
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_INTERNAL 0x1000

/* Fonts */
#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2

#define FF_DONTCARE 0x00
/* Family sits in the high four bits and pitch in the low two, so one byte holds both: FIXED_PITCH
   | FF_MODERN is 0x01 | 0x30 = 0x31. */
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

#ifndef RC_INVOKED

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;

/* palPalEntry holds palNumEntries entries: allocate the block to fit them. */
typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    /* The declared single entry counts towards sizeof(LOGPALETTE), which is 8 bytes. A block for
       256 entries therefore takes 8 + 255 * 4 = 1028 bytes. */
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE;

typedef struct tagLOGFONT {
    /* In Windows a positive height asks for the character cell, a negative one for the cell less
       its internal leading, and 0 for a default size. */
    INT lfHeight;
    INT lfWidth;
    INT lfEscapement;
    INT lfOrientation;
    INT lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

typedef struct tagTEXTMETRIC {
    INT tmHeight;
    INT tmAscent;
    INT tmDescent;
    INT tmInternalLeading;
    INT tmExternalLeading;
    INT tmAveCharWidth;
    INT tmMaxCharWidth;
    INT tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    /* Nine BYTE fields start at offset 16 and end at 25, so the compiler adds a pad byte and this
       INT lies at 26. */
    INT tmOverhang;
    INT tmDigitizedAspectX;
    INT tmDigitizedAspectY;
} TEXTMETRIC, *LPTEXTMETRIC;

/* Objects */
HPEN WINAPI CreatePen(INT fnPenStyle, INT nWidth, COLORREF clrref);
HBRUSH WINAPI CreateSolidBrush(COLORREF clrref);
HFONT WINAPI CreateFont(INT nHeight, INT nWidth, INT nEscapement, INT nOrientation, INT fnWeight,
                        BYTE fbItalic, BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet,
                        BYTE fbOutputPrecision, BYTE fbClipPrecision, BYTE fbQuality,
                        BYTE fbPitchAndFamily, LPCSTR lpszFace);
HFONT WINAPI CreateFontIndirect(const LOGFONT* lplf);
HGDIOBJ WINAPI GetStockObject(INT fnObject);
/* Returns the object it replaces. Callers keep that handle and select it back before they delete
   their own object, so that the device context is not left holding a deleted one. */
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj);
BOOL WINAPI DeleteObject(HGDIOBJ hgdiobj);

/* Palettes */
HPALETTE WINAPI CreatePalette(const LOGPALETTE* lplgpl);
HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hpal, BOOL fPalBack);
UINT WINAPI RealizePalette(HDC hdc);

/* Device context state */
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF clrref);
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF clrref);
INT WINAPI SetBkMode(HDC hdc, INT fnBkMode);
INT WINAPI IntersectClipRect(HDC hdc, INT nLeftRect, INT nTopRect, INT nRightRect, INT nBottomRect);

/* Lines and areas */
DWORD WINAPI MoveTo(HDC hdc, INT nXPos, INT nYPos);
BOOL WINAPI LineTo(HDC hdc, INT nXEnd, INT nYEnd);
INT WINAPI FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr);
INT WINAPI FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr);
void WINAPI InvertRect(HDC hdc, const RECT* lprc);
void WINAPI DrawFocusRect(HDC hdc, const RECT* lprc);
BOOL WINAPI Rectangle(HDC hdc, INT nLeftRect, INT nTopRect, INT nRightRect, INT nBottomRect);
BOOL WINAPI PatBlt(HDC hdc, INT nLeftRect, INT nTopRect, INT nWidth, INT nHeight, DWORD fdwRop);
COLORREF WINAPI SetPixel(HDC hdc, INT nXPos, INT nYPos, COLORREF clrref);
COLORREF WINAPI GetPixel(HDC hdc, INT nXPos, INT nYPos);

/* Text */
BOOL WINAPI TextOut(HDC hdc, INT nXStart, INT nYStart, LPCSTR lpszString, INT cbString);
INT WINAPI DrawText(HDC hdc, LPCSTR lpsz, INT cb, RECT* lprc, UINT fuFormat);
/* Packs the size in one DWORD, width in LOWORD and height in HIWORD: 40 wide and 16 high is
   0x00100028. */
DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR lpszString, INT cbString);
BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC* lptm);

#endif /* RC_INVOKED */
#endif /* WIN16_GDI_H */
