// Text: how DrawText lays lines out, and what the text calls draw.
#include "gdi_canvas.h"

#include "gdi/fonts.h"
#include "gdi/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gdi_test::Canvas;
using win16::Rect;
using win16::gdi::TextLine;

namespace {

struct LayoutCase {
    const char* text;
    UINT format;
    // In the units of the measure function, which here are characters.
    int width;
    std::vector<std::string> lines;
    // One list for each line, holding positions in the finished line, after prefixes are removed
    // and the text is wrapped.
    std::vector<std::vector<int>> underlined;
};

// A width of 7 takes "aaa bbb" exactly, a width of 6 does not. Blanks at a break vanish, a word
// wider than the line stays whole, and a line end at the very end adds no empty line.
// DT_SINGLELINE drops line ends and switches wrapping off. In "aaa bbb &ccc" the mark is at 0,
// because it counts from the start of the second line.
TEST(GdiTextLayout, SplitsWrapsAndResolvesPrefixes) {
    const LayoutCase cases[] = {
        {"", 0, 100, {}, {}},
        {"&File", 0, 100, {"File"}, {{0}}},
        {"Save &As", 0, 100, {"Save As"}, {{5}}},
        {"A&&B", 0, 100, {"A&B"}, {{}}},
        {"&File", DT_NOPREFIX, 100, {"&File"}, {{}}},
        {"end&", 0, 100, {"end"}, {{}}},
        {"one\ntwo\r\nthree\rfour", 0, 100, {"one", "two", "three", "four"}, {{}, {}, {}, {}}},
        {"one\n\ntwo\n", 0, 100, {"one", "", "two"}, {{}, {}, {}}},
        {"one\r\ntwo", DT_SINGLELINE, 100, {"onetwo"}, {{}}},
        {"aaa bbb ccc", DT_WORDBREAK, 7, {"aaa bbb", "ccc"}, {{}, {}}},
        {"aaa bbb ccc", DT_WORDBREAK, 6, {"aaa", "bbb", "ccc"}, {{}, {}, {}}},
        {"aaa   bbb", DT_WORDBREAK, 5, {"aaa", "bbb"}, {{}, {}}},
        {"aaaaaaaa bb", DT_WORDBREAK, 4, {"aaaaaaaa", "bb"}, {{}, {}}},
        {"aaa &bbb ccc", DT_WORDBREAK, 7, {"aaa bbb", "ccc"}, {{4}, {}}},
        {"aaa bbb &ccc", DT_WORDBREAK, 7, {"aaa bbb", "ccc"}, {{}, {0}}},
        {"aa bb\ncc dd", DT_WORDBREAK, 3, {"aa", "bb", "cc", "dd"}, {{}, {}, {}, {}}},
        {"aaa bbb ccc", DT_WORDBREAK | DT_SINGLELINE, 3, {"aaa bbb ccc"}, {{}}},
        {"&a\n&b", 0, 100, {"a", "b"}, {{0}, {0}}},
    };
    // One unit per byte, so the expected breaks can be counted by hand and need no font.
    auto measure = [](std::string_view s) { return static_cast<int>(s.size()); };
    for (const LayoutCase& c : cases) {
        std::vector<TextLine> lines = win16::gdi::layout_text(c.text, c.format, c.width, measure);
        std::vector<std::string> texts;
        std::vector<std::vector<int>> underlined;
        for (const TextLine& line : lines) {
            texts.push_back(line.text);
            underlined.push_back(line.underlined);
            // The width belongs to the text as it will be drawn, without the removed '&' and the
            // blanks dropped at a break.
            EXPECT_EQ(line.width, static_cast<int>(line.text.size())) << c.text;
        }
        EXPECT_EQ(texts, c.lines) << '"' << c.text << '"';
        EXPECT_EQ(underlined, c.underlined) << '"' << c.text << '"';
    }
}

// White text on a black screen, drawn without a background.
class TextCanvas : public Canvas {
  public:
    // Without a font argument the DC keeps the font it already has.
    TextCanvas(int width, int height, HFONT font = 0) : Canvas(width, height) {
        SetTextColor(dc(), RGB(255, 255, 255));
        SetBkMode(dc(), TRANSPARENT);
        if (font)
            SelectObject(dc(), font);
    }
    // Deselects the test's font before the fixture deletes it: canvases are locals of the test
    // body and are gone when TearDown runs. The base class is destroyed after this body, so dc()
    // can still be used here.
    ~TextCanvas() { SelectObject(dc(), GetStockObject(SYSTEM_FONT)); }
    TextCanvas(const TextCanvas&) = delete;
    TextCanvas& operator=(const TextCanvas&) = delete;
};

// Creates the dialog font anew for each test and deletes it afterwards.
class GdiText : public ::testing::Test {
  protected:
    void SetUp() override {
        // A negative height asks for the height of the characters, not of the cell, so -11 gives
        // the 13-pixel cell the tests count in.
        dialog_font_ = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                  VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        ASSERT_NE(dialog_font_, 0);
        // A fatal failure in SetUp keeps the test body from running, so a machine without fonts
        // reports this one message instead of many wrong sizes.
        ASSERT_GT(win16::gdi::font_metrics(dialog_font_).height, 0) << "no font on this machine";
    }
    void TearDown() override { DeleteObject(dialog_font_); }

    HFONT dialog_font_ = 0;
};

TEST_F(GdiText, FontsHaveTheMetricsOfTheWindowsFonts) {
    TextCanvas canvas(10, 10, dialog_font_);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    // The 8-point dialog font at 96 dpi: an 11-pixel character in a 13-pixel cell.
    EXPECT_EQ(tm.tmHeight, 13);
    // Cell height less internal leading is the character height, which ties the metrics back to
    // the -11 asked for.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GE(tm.tmAveCharWidth, 5);
    EXPECT_LE(tm.tmAveCharWidth, 7);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);

    win16::gdi::FontMetrics system = win16::gdi::font_metrics(GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(system.height, 16);
    EXPECT_EQ(system.weight, FW_BOLD);
    EXPECT_GT(system.average_width, tm.tmAveCharWidth);

    // A positive height is the cell: the largest font whose cell fits.
    HFONT cell = CreateFont(24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    win16::gdi::FontMetrics m = win16::gdi::font_metrics(cell);
    // 24 is an upper limit, not a target: the cell may come out up to two pixels smaller, but
    // never larger.
    EXPECT_LE(m.height, 24);
    EXPECT_GE(m.height, 22);
    DeleteObject(cell);
}

TEST_F(GdiText, ExtentIsWhatTextOutCovers) {
    TextCanvas canvas(120, 20, dialog_font_);
    // The result packs the height into the high word and the width into the low word.
    DWORD extent = GetTextExtent(canvas.dc(), "Hello, World", 12);
    EXPECT_EQ(HIWORD(extent), 13);
    EXPECT_GT(LOWORD(extent), 40);
    // The count decides how much is measured, so five characters of the longer string equal
    // "Hello" alone.
    EXPECT_EQ(GetTextExtent(canvas.dc(), "Hello, World", 5),
              GetTextExtent(canvas.dc(), "Hello", 5));
    EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc(), "", 0)), 0);

    // OPAQUE fills the cell with the background colour.
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    EXPECT_TRUE(TextOut(canvas.dc(), 3, 2, "Hello, World", 12));
    // With an opaque background every pixel of the cell is ink, so the box must match the extent
    // exactly, starting at the point (3, 2) given to TextOut.
    EXPECT_EQ(canvas.ink_box(), (Rect{3, 2, 3 + LOWORD(extent), 2 + 13}));
}

TEST_F(GdiText, CentredTextStaysInsideItsRectangle) {
    TextCanvas canvas(100, 30, dialog_font_);
    RECT r{10, 5, 90, 25};
    // The returned height runs from the top of the rectangle to the bottom of the text: 3 pixels
    // of space above and 13 of cell make 16.
    int height = DrawText(canvas.dc(), "Centre", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Rect ink = canvas.ink_box();
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 90);
    // Compares the free space on both sides. Two pixels of difference are allowed, since glyphs
    // need not fill their cells and halving an odd remainder rounds.
    EXPECT_LE(std::abs((ink.left - 10) - (90 - ink.right)), 2); // centred across
    // (20 - 13) / 2 is 3 in whole pixels, so the cell starts at y 8.
    int cell_top = 5 + (20 - 13) / 2;
    EXPECT_GE(ink.top, cell_top);
    EXPECT_LE(ink.bottom, cell_top + 13);
    EXPECT_EQ(height, cell_top - 5 + 13);

    TextCanvas right(100, 30, dialog_font_);
    DrawText(right.dc(), "Right", -1, &r, DT_RIGHT);
    EXPECT_LE(right.ink_box().right, 90);
    // The last glyph may leave a few blank columns at its right, so the ink can end up to three
    // pixels before the edge.
    EXPECT_GE(right.ink_box().right, 87);
    EXPECT_GE(right.ink_box().top, 5);
}

TEST_F(GdiText, WordBreakWrapsWithinTheWidth) {
    const char* text = "The quick brown fox jumps over the lazy dog";
    TextCanvas canvas(120, 100, dialog_font_);
    RECT r{0, 0, 60, 100};
    // DT_CALCRECT writes its result into the rectangle, so it gets a copy and r keeps the full
    // size for drawing.
    RECT measured = r;
    int height = DrawText(canvas.dc(), text, -1, &measured, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_TRUE(canvas.lit().empty()); // measuring draws nothing
    EXPECT_GE(height, 3 * 13);
    // Holds for whole lines only, each 13 pixels high.
    EXPECT_EQ(height % 13, 0);
    // Equal only because the rectangle starts at y 0; otherwise the bottom would be the top plus
    // the height.
    EXPECT_EQ(measured.bottom, height);
    EXPECT_LE(measured.right, 60);

    // Drawing must break the lines where measuring did, or the two heights would differ.
    EXPECT_EQ(DrawText(canvas.dc(), text, -1, &r, DT_WORDBREAK), height);
    Rect ink = canvas.ink_box();
    EXPECT_LE(ink.right, measured.right);
    // There is ink in the last line, so the text was drawn to its end.
    EXPECT_GT(ink.bottom, height - 13);
    EXPECT_LE(ink.bottom, height);

    // Without a break the text runs on, cut at the rectangle unless DT_NOCLIP.
    TextCanvas clipped(200, 20, dialog_font_);
    RECT narrow{0, 0, 60, 20};
    DrawText(clipped.dc(), text, -1, &narrow, DT_SINGLELINE);
    EXPECT_LE(clipped.ink_box().right, 60);
    TextCanvas unclipped(200, 20, dialog_font_);
    DrawText(unclipped.dc(), text, -1, &narrow, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(unclipped.ink_box().right, 100);
}

// Draws the same word without a mnemonic, with one, and with prefixes switched off, then compares
// the lit pixels.
TEST_F(GdiText, TheMnemonicIsUnderlined) {
    RECT r{0, 0, 100, 20};
    TextCanvas plain(100, 20, dialog_font_);
    DrawText(plain.dc(), "File", -1, &r, DT_LEFT);
    TextCanvas marked(100, 20, dialog_font_);
    DrawText(marked.dc(), "&File", -1, &r, DT_LEFT);
    TextCanvas literal(100, 20, dialog_font_);
    DrawText(literal.dc(), "&File", -1, &r, DT_LEFT | DT_NOPREFIX);

    // The only difference is one row under the 'F'.
    int f_width = LOWORD(GetTextExtent(plain.dc(), "F", 1));
    gdi_test::PixelSet extra;
    // Collects the pixels lit only in the marked version, which leaves the underline.
    for (auto p : marked.lit())
        if (!plain.lit().count(p))
            extra.insert(p);
    ASSERT_FALSE(extra.empty());
    // The pairs are (x, y), so second is the row; every other pixel must share it.
    int row = extra.begin()->second;
    for (auto [x, y] : extra) {
        EXPECT_EQ(y, row);
        EXPECT_LT(x, f_width);
    }
    TEXTMETRIC tm{};
    GetTextMetrics(plain.dc(), &tm);
    // Rows 0 to tmAscent - 1 lie above the baseline, so row tmAscent is the first one below it.
    // The underline must also stay inside the cell.
    EXPECT_GE(row, tm.tmAscent);
    EXPECT_LT(row, tm.tmHeight);
    EXPECT_NE(literal.lit(), plain.lit()); // the '&' itself is drawn
}

TEST_F(GdiText, CalcRectMeasuresLines) {
    TextCanvas canvas(10, 10, dialog_font_);
    // One pixel in size and away from the origin, so the checks show that the corner stays while
    // right and bottom grow with the text.
    RECT r{5, 7, 6, 8};
    EXPECT_EQ(DrawText(canvas.dc(), "ab\nlonger line", -1, &r, DT_CALCRECT), 26);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.bottom, 7 + 26);
    // The widest line sets the right edge, here the second one.
    EXPECT_EQ(r.right, 5 + LOWORD(GetTextExtent(canvas.dc(), "longer line", 11)));
    EXPECT_TRUE(canvas.lit().empty());
}

// DrawText lays out at most the longest text of the layer (32766 bytes), and
// sizes that an INT cannot carry stop at 32767 instead of wrapping round.
TEST_F(GdiText, DrawTextTakesTheLongestTextAndSizesStopAtTheEndOfAnInt) {
    TextCanvas canvas(100, 40, dialog_font_);
    std::string words;
    // Five bytes a turn until 16 MiB are reached, far beyond the longest text that is laid out.
    while (words.size() < (16u << 20))
        words += "word ";
    // A word a line: 6553 lines of 13 pixels.
    RECT whole{0, 0, 20, 0};
    INT height = DrawText(canvas.dc(), words.c_str(), -1, &whole, DT_WORDBREAK | DT_CALCRECT);
    RECT cut{0, 0, 20, 0};
    // Naming the limit as the count must give the same result as -1, which takes the length from
    // the terminating zero.
    EXPECT_EQ(DrawText(canvas.dc(), words.c_str(), 32766, &cut, DT_WORDBREAK | DT_CALCRECT),
              height);
    EXPECT_EQ(whole.bottom, cut.bottom);
    // 6553 lines of 13 pixels would be 85189, so the height stops at the largest INT.
    EXPECT_EQ(height, 32767);
    RECT box{0, 0, 20, 40};
    // The returned height is that of the whole text, though only the lines inside the 40-pixel box
    // can leave ink.
    EXPECT_EQ(DrawText(canvas.dc(), words.c_str(), -1, &box, DT_WORDBREAK), 32767);
    EXPECT_LE(canvas.ink_box().bottom, 40);

    // One word wider than an INT reaches.
    std::string word(32766, 'W');
    // Starts at x 10 to show that the edge itself is limited: a width cut to 32767 and then added
    // to 10 would wrap to a negative number.
    RECT wide{10, 0, 20, 0};
    DrawText(canvas.dc(), word.c_str(), -1, &wide, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(wide.right, 32767);
    EXPECT_EQ(wide.bottom, 13);
}

} // namespace
