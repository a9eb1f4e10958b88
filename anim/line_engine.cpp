// Line engine. Coordinates and velocities are 16-bit and wrap as INT; every
// comparison is signed. Random values are taken in a fixed order so that one
// seed always gives the same animation.
#include "anim/line_engine.h"

void SeedRandom(LPSAVERRANDOM lpRandom, WORD wSeed) {
    lpRandom->dwState = wSeed;
}

INT NextRandom(LPSAVERRANDOM lpRandom) {
    lpRandom->dwState = lpRandom->dwState * 214013UL + 2531011UL;
    return (INT)((lpRandom->dwState >> 16) & 0x7FFF);
}

// R mod nRange; a range of 0 would divide by zero and is taken as 1.
static INT RandomBelow(LPSAVERRANDOM lpRandom, INT nRange) {
    INT nValue = NextRandom(lpRandom);

    if (nRange == 0)
        nRange = 1;
    return (INT)(nValue % nRange);
}

// 2..11: towards the right or the bottom.
static INT RandomForwardSpeed(LPSAVERRANDOM lpRandom) {
    return (INT)(RandomBelow(lpRandom, 10) + 2);
}

// -12..-3: towards the left or the top.
static INT RandomBackwardSpeed(LPSAVERRANDOM lpRandom) {
    return (INT)(RandomBelow(lpRandom, 10) - 12);
}

static BYTE RandomComponent(LPSAVERRANDOM lpRandom) {
    return (BYTE)RandomBelow(lpRandom, 255);
}

static void PlaceLine(LPLINETRAIL lpLine, LPSAVERRANDOM lpRandom, INT nWidth, INT nHeight) {
    lpLine->x1[0] = RandomBelow(lpRandom, nWidth);
    lpLine->y1[0] = RandomBelow(lpRandom, nHeight);
    lpLine->x2[0] = RandomBelow(lpRandom, nWidth);
    lpLine->y2[0] = RandomBelow(lpRandom, nHeight);
    lpLine->dx1 = RandomForwardSpeed(lpRandom);
    lpLine->dy1 = RandomForwardSpeed(lpRandom);
    lpLine->dx2 = RandomForwardSpeed(lpRandom);
    lpLine->dy2 = RandomForwardSpeed(lpRandom);
}

void StartLines(LPLINEENGINE lpEngine, INT nWidth, INT nHeight, WORD wSeed) {
    INT i;

    SeedRandom(&lpEngine->random, wSeed);
    // Lines that are off are placed too, so the random sequence does not
    // depend on the counts.
    for (i = 0; i < LINE_COUNT; i++)
        PlaceLine(&lpEngine->aLine[i], &lpEngine->random, nWidth, nHeight);
    for (i = 0; i < LINE_COUNT; i++) {
        LPLINETRAIL lpLine = &lpEngine->aLine[i];

        if (lpLine->mode != ColourShifting)
            continue;
        lpLine->red = RandomComponent(&lpEngine->random);
        lpLine->green = RandomComponent(&lpEngine->random);
        lpLine->blue = RandomComponent(&lpEngine->random);
    }
}

// A random line's colour is new on every tick and never stored in its words.
static void ReplaceRandomPen(LPSAVERRANDOM lpRandom, LineCanvas* lpCanvas, INT nLine) {
    BYTE bFirst = RandomComponent(lpRandom);
    BYTE bSecond = RandomComponent(lpRandom);
    BYTE bThird = RandomComponent(lpRandom);

    lpCanvas->ReplacePen(nLine, bSecond, bFirst, bThird);
}

// A shifting line's words creep upwards and wrap; the pen shows their low bytes.
static void ReplaceShiftingPen(LPLINETRAIL lpLine, LPSAVERRANDOM lpRandom, LineCanvas* lpCanvas,
                               INT nLine) {
    INT nShift = RandomBelow(lpRandom, 50);

    if (nShift == 1)
        lpLine->red++;
    if (nShift == 1 || nShift == 2)
        lpLine->green++;
    if (nShift == 1 || nShift == 2 || nShift == 3)
        lpLine->blue++;
    lpCanvas->ReplacePen(nLine, LOBYTE(lpLine->red), LOBYTE(lpLine->green), LOBYTE(lpLine->blue));
}

static void DrawLines(LPLINEENGINE lpEngine, LineCanvas* lpCanvas) {
    INT i;

    for (i = 0; i < LINE_COUNT; i++) {
        LPLINETRAIL lpLine = &lpEngine->aLine[i];
        INT nHead = lpLine->head;

        if (lpLine->count == 0)
            continue;
        if (lpLine->mode == ColourRandom)
            ReplaceRandomPen(&lpEngine->random, lpCanvas, (INT)(i + 1));
        else if (lpLine->mode == ColourShifting)
            ReplaceShiftingPen(lpLine, &lpEngine->random, lpCanvas, (INT)(i + 1));
        lpCanvas->DrawSegment((INT)(i + 1), lpLine->x1[nHead], lpLine->y1[nHead], lpLine->x2[nHead],
                              lpLine->y2[nHead]);
    }
}

// Every erase follows every draw, so black may cut through newer copies.
static void EraseOldestCopies(LPLINEENGINE lpEngine, LineCanvas* lpCanvas) {
    INT i;

    for (i = 0; i < LINE_COUNT; i++) {
        LPLINETRAIL lpLine = &lpEngine->aLine[i];
        INT nNext = lpLine->next;

        if (lpLine->count == 0)
            continue;
        lpCanvas->EraseSegment(lpLine->x1[nNext], lpLine->y1[nNext], lpLine->x2[nNext],
                               lpLine->y2[nNext]);
    }
}

static void MoveLine(LPLINETRAIL lpLine) {
    INT nHead = lpLine->head;
    INT nNext = lpLine->next;

    lpLine->x1[nNext] = (INT)(lpLine->x1[nHead] + lpLine->dx1);
    lpLine->y1[nNext] = (INT)(lpLine->y1[nHead] + lpLine->dy1);
    lpLine->x2[nNext] = (INT)(lpLine->x2[nHead] + lpLine->dx2);
    lpLine->y2[nNext] = (INT)(lpLine->y2[nHead] + lpLine->dy2);
}

// Only the velocity turns back: the point stays where it crossed the edge.
// With a limit of 0 or less both tests fire and the second one wins.
static void BounceCoordinate(INT nPosition, INT FAR* lpVelocity, INT nLimit, WallSound wLowWall,
                             WallSound wHighWall, LPSAVERRANDOM lpRandom, LineCanvas* lpCanvas) {
    if (nPosition <= 0) {
        *lpVelocity = RandomForwardSpeed(lpRandom);
        lpCanvas->PlayWallSound(wLowWall);
    }
    if (nPosition >= nLimit) {
        *lpVelocity = RandomBackwardSpeed(lpRandom);
        lpCanvas->PlayWallSound(wHighWall);
    }
}

static void BounceLine(LPLINETRAIL lpLine, LPSAVERRANDOM lpRandom, LineCanvas* lpCanvas, INT nWidth,
                       INT nHeight) {
    INT nNext = lpLine->next;

    BounceCoordinate(lpLine->x1[nNext], &lpLine->dx1, nWidth, WallLeft, WallRight, lpRandom,
                     lpCanvas);
    BounceCoordinate(lpLine->y1[nNext], &lpLine->dy1, nHeight, WallTop, WallBottom, lpRandom,
                     lpCanvas);
    BounceCoordinate(lpLine->x2[nNext], &lpLine->dx2, nWidth, WallLeft, WallRight, lpRandom,
                     lpCanvas);
    BounceCoordinate(lpLine->y2[nNext], &lpLine->dy2, nHeight, WallTop, WallBottom, lpRandom,
                     lpCanvas);
}

// A line that is off keeps head and next at 0 and moves within slot 0.
static void AdvanceLine(LPLINETRAIL lpLine) {
    lpLine->head = (INT)(lpLine->head >= lpLine->count ? 0 : lpLine->head + 1);
    lpLine->next = (INT)(lpLine->next >= lpLine->count ? 0 : lpLine->next + 1);
}

void StepLines(LPLINEENGINE lpEngine, LineCanvas* lpCanvas, INT nWidth, INT nHeight) {
    INT i;

    lpCanvas->BeginFrame();
    DrawLines(lpEngine, lpCanvas);
    EraseOldestCopies(lpEngine, lpCanvas);
    lpCanvas->EndFrame();

    // Lines that are off still move and bounce.
    for (i = 0; i < LINE_COUNT; i++)
        MoveLine(&lpEngine->aLine[i]);
    for (i = 0; i < LINE_COUNT; i++)
        BounceLine(&lpEngine->aLine[i], &lpEngine->random, lpCanvas, nWidth, nHeight);
    for (i = 0; i < LINE_COUNT; i++)
        AdvanceLine(&lpEngine->aLine[i]);
}
