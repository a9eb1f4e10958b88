// Saver window procedure: drives the line engine from a 25 ms timer and
// draws it through GDI, with a sound for each wall.
#include <mmsystem.h>
#include <windows.h>

#include "anim/line_engine.h"
#include "settings/settings.h"
#include "shell/entry.h"
#include "shell/exports.h"
#include "shell/saver_input.h"

#define ANIMATION_TIMER 200
#define ANIMATION_INTERVAL 25
#define PALETTE_ENTRIES 256

typedef struct tagWAVERESOURCE {
    HGLOBAL hResource; // loaded wave resource, or 0
    LPCSTR lpImage;    // its locked RIFF image, or NULL
} WAVERESOURCE;

// These resource types follow the order of WallSound, so the index that loads a wave is also the
// wall that plays it: WallTop is 2 and finds TWAVE.
static const char* const WaveTypes[4] = {"LWAVE", "RWAVE", "TWAVE", "BWAVE"};

static UINT TimerResult;
static HPALETTE LinePalette;
static HPEN EraserPen;
static WAVERESOURCE WaveResources[4]; // indexed by WallSound
static LineEngine SaverLines;

// The engine's drawing target over the saver window's device context.
class GdiCanvas : public LineCanvas {
  public:
    explicit GdiCanvas(HWND hwnd) : hwnd_(hwnd) {}

    // The context is held from here to EndFrame. The palette is selected again on each tick,
    // before any drawing, because a context from GetDC need not keep what an earlier tick
    // selected.
    void BeginFrame() override {
        hdc_ = GetDC(hwnd_);
        if (LinePalette) {
            SelectPalette(hdc_, LinePalette, FALSE);
            RealizePalette(hdc_);
        }
        fPenSelected_ = FALSE;
        fEraserSelected_ = FALSE;
    }

    // Must come before this line's DrawSegment in the tick. A pen must not be deleted while it is
    // selected, and until then the context holds another line's pen or its own.
    void ReplacePen(INT nLine, BYTE bRed, BYTE bGreen, BYTE bBlue) override {
        LineTrail* lpLine = &SaverLines.aLine[nLine - 1];

        DeleteObject(lpLine->pen);
        lpLine->pen = CreatePen(PS_SOLID, 1, RGB(bRed, bGreen, bBlue));
    }

    void DrawSegment(INT nLine, INT x1, INT y1, INT x2, INT y2) override {
        SelectPen(SaverLines.aLine[nLine - 1].pen);
        MoveTo(hdc_, x1, y1);
        LineTo(hdc_, x2, y2);
    }

    // The eraser is selected once a tick, which relies on the draws all coming before the first
    // erase. A DrawSegment in between would select a line's pen with the flag still set, and later
    // erases would appear in that colour.
    void EraseSegment(INT x1, INT y1, INT x2, INT y2) override {
        if (!fEraserSelected_) {
            SelectPen(EraserPen);
            fEraserSelected_ = TRUE;
        }
        MoveTo(hdc_, x1, y1);
        LineTo(hdc_, x2, y2);
    }

    // Putting the first pen back lets the line pens be deleted on the next tick. If all three
    // counts are 0, nothing was selected and there is nothing to restore.
    void EndFrame() override {
        if (fPenSelected_)
            SelectObject(hdc_, hpenSaved_);
        ReleaseDC(hwnd_, hdc_);
    }

    // The engine calls this while bouncing, after EndFrame, so hdc_ is already released and must
    // not be used here. SND_ASYNC returns while the sound still reads the image, which therefore
    // stays locked until OnDestroy.
    void PlayWallSound(WallSound wWall) override {
        if (SaverSettings.fSound && WaveResources[wWall].lpImage)
            sndPlaySound(WaveResources[wWall].lpImage, SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
    }

  private:
    // Keeps the pen that the context held before the tick's first selection.
    void SelectPen(HPEN hpen) {
        HPEN hpenPrevious = (HPEN)SelectObject(hdc_, hpen);

        if (!fPenSelected_) {
            hpenSaved_ = hpenPrevious;
            fPenSelected_ = TRUE;
        }
    }

    HWND hwnd_;
    HDC hdc_ = 0;
    HPEN hpenSaved_ = 0;
    BOOL fPenSelected_ = FALSE;
    BOOL fEraserSelected_ = FALSE;
};

// A wave that is missing or fails to load leaves its lpImage NULL, which silences that wall alone.
static void LoadWaveResources(void) {
    HRSRC hrsrc;
    INT i;

    for (i = 0; i < 4; i++) {
        hrsrc = FindResource(SaverInstance, "Sound", WaveTypes[i]);
        if (!hrsrc)
            continue;
        WaveResources[i].hResource = LoadResource(SaverInstance, hrsrc);
        if (WaveResources[i].hResource)
            WaveResources[i].lpImage = (LPCSTR)LockResource(WaveResources[i].hResource);
    }
}

static void FreeWaveResources(void) {
    INT i;

    for (i = 0; i < 4; i++) {
        if (WaveResources[i].lpImage)
            GlobalUnlock(WaveResources[i].hResource);
        if (WaveResources[i].hResource)
            FreeResource(WaveResources[i].hResource);
    }
}

// Logical entry i stands for entry i of the system palette.
static void CreateLinePalette(void) {
    HLOCAL hlocal;
    LOGPALETTE* lpPalette;
    INT i;

    // LOGPALETTE already holds one entry, so 255 more make room for 256.
    hlocal = LocalAlloc(LHND, sizeof(LOGPALETTE) + (PALETTE_ENTRIES - 1) * sizeof(PALETTEENTRY));
    if (!hlocal)
        return;
    lpPalette = (LOGPALETTE*)LocalLock(hlocal);
    if (lpPalette) {
        lpPalette->palVersion = 0x300;
        lpPalette->palNumEntries = PALETTE_ENTRIES;
        for (i = 0; i < PALETTE_ENTRIES; i++) {
            // With PC_EXPLICIT the low word of an entry is a system palette index, not a colour.
            // Red is its low byte and green its high byte, so i = 200 gives index 200.
            lpPalette->palPalEntry[i].peRed = (BYTE)i;
            lpPalette->palPalEntry[i].peGreen = 0;
            lpPalette->palPalEntry[i].peBlue = 0;
            lpPalette->palPalEntry[i].peFlags = PC_EXPLICIT;
        }
        LinePalette = CreatePalette(lpPalette);
        LocalUnlock(hlocal);
    }
    LocalFree(hlocal);
}

static void RealizeLinePalette(HWND hwnd) {
    HDC hdc = GetDC(hwnd);

    if (LinePalette) {
        SelectPalette(hdc, LinePalette, FALSE);
        RealizePalette(hdc);
    }
    ReleaseDC(hwnd, hdc);
}

// The engine takes each line's count, colour words and mode from the settings.
static void LoadLineEngine(void) {
    INT i;

    for (i = 0; i < LINE_COUNT; i++) {
        const LINESETTINGS* lpSettings = &SaverSettings.aLine[i];
        LineTrail* lpLine = &SaverLines.aLine[i];

        lpLine->count = lpSettings->nCount;
        lpLine->red = lpSettings->wRed;
        lpLine->green = lpSettings->wGreen;
        lpLine->blue = lpSettings->wBlue;
        lpLine->mode = ColourModeOf(lpSettings->wRed, lpSettings->wGreen, lpSettings->wBlue);
    }
}

// Runs after StartLines, which gives shifting lines new colour words. The mask keeps the low byte,
// as the engine does for later pens: a word of 300 gives 44.
static void CreateLinePens(void) {
    INT i;

    EraserPen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    for (i = 0; i < LINE_COUNT; i++) {
        LineTrail* lpLine = &SaverLines.aLine[i];

        lpLine->pen =
            CreatePen(PS_SOLID, 1, RGB(lpLine->red & 255, lpLine->green & 255, lpLine->blue & 255));
    }
}

static void DeleteLinePens(void) {
    INT i;

    for (i = 0; i < LINE_COUNT; i++)
        DeleteObject(SaverLines.aLine[i].pen);
    DeleteObject(EraserPen);
}

// The settings feed LoadLineEngine, StartLines reads the modes stored there, and the pens need the
// final colour words. The timer can start earlier because WM_TIMER waits until the message loop
// fetches it.
static void OnCreate(HWND hwnd) {
    RECT rc;

    LoadStringResources();
    LoadSettings();
    LoadWaveResources();
    TimerResult = SetTimer(hwnd, ANIMATION_TIMER, ANIMATION_INTERVAL, NULL);
    CreateLinePalette();
    RealizeLinePalette(hwnd);
    GetClientRect(hwnd, &rc);
    LoadLineEngine();
    StartLines(&SaverLines, rc.right, rc.bottom, (WORD)GetCalendarTime());
    CreateLinePens();
}

static void OnTimer(HWND hwnd) {
    GdiCanvas canvas(hwnd);
    RECT rc;

    GetClientRect(hwnd, &rc);
    StepLines(&SaverLines, &canvas, rc.right, rc.bottom);
}

static void OnEraseBackground(HWND hwnd, HDC hdc) {
    RECT rc;

    if (!SaverSettings.fClearScreen)
        return;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
}

// The ticks stop before the pens go. EndFrame has put back the context's own pen by then, so no
// line pen is still selected.
static void OnDestroy(HWND hwnd) {
    if (TimerResult)
        KillTimer(hwnd, ANIMATION_TIMER);
    DeleteLinePens();
    if (LinePalette)
        DeleteObject(LinePalette);
    // Nothing may still play from an image once it is released.
    sndPlaySound(NULL, 0);
    FreeWaveResources();
}

LRESULT CALLBACK SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: OnCreate(hwnd); break;
    case WM_TIMER: OnTimer(hwnd); break;
    // Returning here keeps the message from SaverDefaultProc, so its handling cannot paint over a
    // screen that is to stay uncleared.
    case WM_ERASEBKGND: OnEraseBackground(hwnd, (HDC)wParam); return 0;
    case WM_DESTROY: OnDestroy(hwnd); break;
    }
    return SaverDefaultProc(hwnd, message, wParam, lParam);
}
