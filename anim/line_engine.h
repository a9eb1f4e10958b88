// Line engine: three trailing lines that move, bounce off the edges of the
// client area and change colour. It owns no window, pen or sound; it draws
// and reports wall hits through a LineCanvas.
#pragma once

#include <windows.h>

#include "settings/settings.h"

#define LINE_COUNT 3                // lines of the animation
#define TRAIL_SLOTS (MAX_COUNT + 1) // ring slots: the newest copy and MAX_COUNT older ones

// The animation's only source of randomness.
typedef struct tagSAVERRANDOM {
    DWORD dwState = 1; // 1 until seeded
} SaverRandom, FAR* LPSAVERRANDOM;

// The wall that an endpoint coordinate reached.
typedef enum tagWALLSOUND { WallLeft, WallRight, WallTop, WallBottom } WallSound;

// One line and the ring of its earlier positions.
typedef struct tagLINETRAIL {
    INT x1[TRAIL_SLOTS];
    INT y1[TRAIL_SLOTS];
    INT x2[TRAIL_SLOTS];
    INT y2[TRAIL_SLOTS];
    INT head = 0;           // slot drawn on the coming tick
    INT next = 1;           // slot erased on the coming tick, then refilled
    INT count;              // copies on screen, 0..MAX_COUNT; 0 turns the line off
    INT dx1, dy1, dx2, dy2; // pixels per tick
    WORD red, green, blue;  // only the low byte of each reaches a pen
    COLOURMODE mode;
    HPEN pen; // kept by the canvas side; the engine never touches it
} LineTrail, FAR* LPLINETRAIL;

typedef struct tagLINEENGINE {
    LineTrail aLine[LINE_COUNT]; // lines 1, 2, 3
    SaverRandom random;
} LineEngine, FAR* LPLINEENGINE;

// Where the engine draws. Lines are numbered 1..3; colour components are 0..255.
class LineCanvas {
  public:
    virtual ~LineCanvas() = default;
    virtual void BeginFrame() = 0;
    virtual void ReplacePen(INT nLine, BYTE bRed, BYTE bGreen, BYTE bBlue) = 0;
    // The end point itself is not set.
    virtual void DrawSegment(INT nLine, INT x1, INT y1, INT x2, INT y2) = 0;
    // The same geometry as DrawSegment, in black.
    virtual void EraseSegment(INT x1, INT y1, INT x2, INT y2) = 0;
    virtual void EndFrame() = 0;
    virtual void PlayWallSound(WallSound wWall) = 0;
};

void SeedRandom(LPSAVERRANDOM lpRandom, WORD wSeed);
INT NextRandom(LPSAVERRANDOM lpRandom); // 0..32767

// The caller fills each line's count, colour words and mode first. Width and
// height are the right and bottom edges of the client rectangle.
void StartLines(LPLINEENGINE lpEngine, INT nWidth, INT nHeight, WORD wSeed);
void StepLines(LPLINEENGINE lpEngine, LineCanvas* lpCanvas, INT nWidth, INT nHeight);
