// GDI objects: stock objects, selection, deletion, palettes and the state
// of a device context.
#include "gdi_canvas.h"

#include "core/faults.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using gdi_test::Canvas;

namespace {

// Follows GDI handles through their life: created or taken from stock, selected into a context,
// displaced by another object and deleted. The rule behind most of the clean-up is that an object
// cannot be deleted while a context holds it, so tests put a stock or earlier object back first.
// Further tests read a context's state through the previous values its setters return, force
// creation to fail, and compare the trace of a run of calls. Contexts belong to a Canvas and end
// with it, while created objects and the fault list outlive a scope and have to be dealt with by
// the test.
TEST(GdiObjects, StockObjectsAreSharedAndKnown) {
    for (int id : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                   WHITE_PEN, BLACK_PEN, NULL_PEN, OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT,
                   SYSTEM_FONT, DEVICE_DEFAULT_FONT, DEFAULT_PALETTE, SYSTEM_FIXED_FONT}) {
        HGDIOBJ object = GetStockObject(static_cast<INT>(id));
        EXPECT_NE(object, 0) << id;
        EXPECT_EQ(GetStockObject(static_cast<INT>(id)), object) << id;
        // Deleting a stock object is refused, and its handle must still be the same afterwards
        // because everyone shares it.
        EXPECT_FALSE(DeleteObject(object)) << id;
        EXPECT_EQ(GetStockObject(static_cast<INT>(id)), object) << id;
    }
    // The numbers fall just outside the known ones: 9 is the gap between NULL_PEN (8) and
    // OEM_FIXED_FONT (10), and 17 follows SYSTEM_FIXED_FONT (16).
    EXPECT_EQ(GetStockObject(9), 0);
    EXPECT_EQ(GetStockObject(17), 0);
    EXPECT_EQ(GetStockObject(-1), 0);
}

TEST(GdiObjects, SelectObjectReturnsWhatItDisplaced) {
    Canvas canvas(8, 8);
    HDC dc = canvas.dc();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HFONT font =
        CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    ASSERT_TRUE(pen && brush && font);

    // A new context holds the default objects.
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    // Pen, brush and font are held separately, and the kind of the new object decides which one it
    // displaces. This gives back the pen, although a font was selected last.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, GetStockObject(ANSI_VAR_FONT)), font);

    // Nothing for what is not a selectable object, and nothing changes.
    EXPECT_EQ(SelectObject(dc, 0), 0);
    // A palette is a GDI object too, but it is selected with SelectPalette.
    EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_PALETTE)), 0);
    EXPECT_EQ(SelectObject(0, pen), 0);
    // Getting NULL_PEN back proves that the refused calls above left the selected pen in place.
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(NULL_PEN));

    // Only the pen is still selected here; the brush and the font were displaced by stock objects
    // above.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(SelectObject(dc, pen), 0); // deleted
}

TEST(GdiObjects, DeleteObjectRefusesObjectsInUse) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    {
        Canvas a(4, 4);
        Canvas b(4, 4);
        SelectObject(a.dc(), pen);
        SelectObject(b.dc(), pen);
        EXPECT_FALSE(DeleteObject(pen));
        // Releasing the pen from one context is not enough while another still holds it. The
        // second context never gives it back by hand: its Canvas deletes the context at the end of
        // the scope.
        SelectObject(a.dc(), GetStockObject(BLACK_PEN));
        EXPECT_FALSE(DeleteObject(pen)); // still in b
    }                                    // both contexts are gone: the pen is no longer in use
    EXPECT_TRUE(DeleteObject(pen));
    // The handle is dead after the first deletion, so the second one fails.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(0));
}

TEST(GdiObjects, CreationFailsWhereAskedTo) {
    // Names the creation calls that are to fail. A plain name fails the call made below, while #2
    // lets the first brush through and fails the second.
    win16::faults::set("CreatePen,CreatePalette,CreateSolidBrush#2");
    EXPECT_EQ(CreatePen(PS_SOLID, 1, 0), 0);
    HBRUSH first = CreateSolidBrush(0);
    EXPECT_NE(first, 0);
    EXPECT_EQ(CreateSolidBrush(0), 0);
    // A valid description, version 0x300 with one entry, so the forced failure is the only reason
    // for the 0.
    LOGPALETTE palette{0x300, 1, {{1, 2, 3, 0}}};
    EXPECT_EQ(CreatePalette(&palette), 0);
    win16::faults::set("");
    EXPECT_TRUE(DeleteObject(first));
    // The arguments that failed above now succeed, which shows that the fault list caused the
    // failure.
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    EXPECT_NE(pen, 0);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(CreatePen(42, 1, 0), 0); // no such style
}

// The saver's palette: 256 explicit entries, entry i red = i.
std::vector<BYTE> explicit_palette_block() {
    // LOGPALETTE already contains one entry, so 255 more make room for 256.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    // The array is declared with a single element; the pointer reaches the other entries in the
    // rest of the block.
    PALETTEENTRY* entries = lp->palPalEntry;
    for (int i = 0; i < 256; ++i)
        entries[i] = {static_cast<BYTE>(i), 0, 0, PC_EXPLICIT};
    return block;
}

TEST(GdiPalette, AnExplicitPaletteLeavesDrawingColoursAlone) {
    std::vector<BYTE> block = explicit_palette_block();
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(block.data()));
    ASSERT_NE(palette, 0);

    Canvas canvas(20, 3);
    HDC dc = canvas.dc();
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), GetStockObject(DEFAULT_PALETTE));
    // Explicit entries refer to hardware palette slots and ask for no colour to be mapped, so the
    // count is 0.
    EXPECT_EQ(RealizePalette(dc), 0u);
    // Selecting the palette again returns the palette itself, which confirms that the first call
    // put it in the context.
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), palette);

    const COLORREF colours[] = {RGB(255, 0, 0),    RGB(0, 255, 0), RGB(0, 0, 255),
                                RGB(200, 100, 50), RGB(1, 2, 3),   RGB(255, 255, 255),
                                RGB(128, 128, 128)};
    // Each line covers x and x + 1, so seven colours use 14 of the 20 columns without touching.
    int x = 0;
    for (COLORREF colour : colours) {
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ previous = SelectObject(dc, pen);
        MoveTo(dc, static_cast<INT>(x), 1);
        LineTo(dc, static_cast<INT>(x + 2), 1);
        SelectObject(dc, previous);
        DeleteObject(pen);
        // The line's first pixel is read back as a COLORREF and its second from the surface in
        // 0xRRGGBB order. RGB(200, 100, 50) must appear there as 0xC86432.
        EXPECT_EQ(GetPixel(dc, static_cast<INT>(x), 1), colour);
        EXPECT_EQ(canvas.at(x + 1, 1),
                  (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
        x += 2;
    }

    EXPECT_FALSE(DeleteObject(palette)); // selected
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(GdiPalette, RejectsBadDescriptionsAndCountsMappedEntries) {
    // Each description has one flaw, a version other than 0x300 or a count of zero, so each check
    // is tested alone.
    LOGPALETTE wrong_version{0x200, 1, {{1, 2, 3, 0}}};
    LOGPALETTE no_entries{0x300, 0, {{1, 2, 3, 0}}};
    EXPECT_EQ(CreatePalette(&wrong_version), 0);
    EXPECT_EQ(CreatePalette(&no_entries), 0);
    EXPECT_EQ(CreatePalette(nullptr), 0);

    // One entry inside LOGPALETTE and two behind it make the three declared below.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    PALETTEENTRY* entries = lp->palPalEntry;
    entries[0] = {9, 9, 9, 0};
    // The explicit entry between two ordinary ones is skipped in the count, so realizing the
    // palette gives 2 instead of 3.
    entries[1] = {1, 0, 0, PC_EXPLICIT};
    entries[2] = {7, 7, 7, PC_NOCOLLAPSE};
    HPALETTE palette = CreatePalette(lp);
    Canvas canvas(2, 2);
    SelectPalette(canvas.dc(), palette, FALSE);
    EXPECT_EQ(RealizePalette(canvas.dc()), 2u);
    EXPECT_EQ(SelectPalette(canvas.dc(), 0, FALSE), 0); // not a palette: nothing changes
    SelectPalette(canvas.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_EQ(RealizePalette(canvas.dc()), 0u);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(GdiContext, SettersReturnThePreviousValue) {
    Canvas canvas(2, 2);
    HDC dc = canvas.dc();
    // The first call of each setter reads the default of a new context: black text, white
    // background, opaque mode.
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(dc, 0), RGB(7, 8, 9));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 3), 0); // no such mode: refused
    // TRANSPARENT comes back, so the refused mode 3 did not replace it.
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);

    EXPECT_EQ(MoveTo(dc, 10, -5), 0u);
    // The previous position comes back packed, x in the low word and y in the high word: (10, -5)
    // is 0xFFFB000A. The casts to INT below restore the sign; without them -5 would read as 65531.
    DWORD previous = MoveTo(dc, -32768, 32767);
    EXPECT_EQ(static_cast<INT>(LOWORD(previous)), 10);
    EXPECT_EQ(static_cast<INT>(HIWORD(previous)), -5);
    previous = MoveTo(dc, 0, 0);
    EXPECT_EQ(static_cast<INT>(LOWORD(previous)), -32768);
    EXPECT_EQ(static_cast<INT>(HIWORD(previous)), 32767);

    // Zero is a valid colour, black, so a missing context has to be reported with CLR_INVALID. For
    // SetBkMode zero is no mode and can serve as the error.
    EXPECT_EQ(SetTextColor(0, 0), static_cast<COLORREF>(CLR_INVALID));
    EXPECT_EQ(SetBkMode(0, OPAQUE), 0);
}

TEST(GdiContext, CallsOfTheProgramAreTraced) {
    Canvas canvas(4, 4);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    std::string dc = std::to_string(canvas.dc());
    // The capture starts after the canvas and the stock brush are obtained, so those calls stay
    // out of the compared lines.
    testing_support::TraceCapture trace;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    MoveTo(canvas.dc(), 1, 2);
    LineTo(canvas.dc(), -3, 4);
    RECT r{0, 1, 2, 3};
    FillRect(canvas.dc(), &r, black);
    std::string p = std::to_string(pen);
    // Numbers are traced in decimal, so RGB(1, 0, 0) appears as 1, and the rectangle is written
    // out by its fields instead of as an address. MoveTo returns 0 because the position was (0,
    // 0).
    std::vector<std::string> expected{
        "CreatePen(0, 1, 1) = " + p,
        "SelectObject(" + dc + ", " + p + ") = " + std::to_string(old),
        "MoveTo(" + dc + ", 1, 2) = 0",
        "LineTo(" + dc + ", -3, 4) = 1",
        "FillRect(" + dc + ", {0, 1, 2, 3}, " + std::to_string(black) + ") = 1",
    };
    // The lists must match in order and length, so an extra traced call would fail the test too.
    // The clean-up below comes after the lines are read.
    EXPECT_EQ(trace.lines(), expected);
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
}

} // namespace
