// What an EDIT looks like on the screen: the field and its text, the
// selection and the caret while focused, stars for a password, grey text
// when disabled; and screenshots of the four.
#include "edit_fixture.h"

#include "host/headless/png_writer.h"

#include <filesystem>

namespace edit_test {
namespace {

using win16::Rect;
using win16::controls::EditView;

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t black = 0x000000;
constexpr uint32_t highlight = 0x000080;
constexpr uint32_t grey = 0x808080;

class EditPaintTest : public EditTest {
  protected:
    EditPaintTest() : font(dialog_font()) {}
    ~EditPaintTest() override { DeleteObject(font); }

    HWND field(WORD id, int y, const char* text, DWORD style = ES_AUTOHSCROLL | WS_BORDER) {
        HWND e = edit(id, style, 20, y, 150, 22, text);
        SendMessage(e, WM_SETFONT, font, TRUE);
        notes().clear();
        return e;
    }

    // The pixels of r, row by row.
    std::vector<uint32_t> pixels(const Rect& r) const {
        std::vector<uint32_t> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(pixel(x, y));
        return out;
    }

    // The box around the pixels of r that are not white; empty when all are.
    Rect ink(const Rect& r) const {
        Rect box{r.right, r.bottom, r.left, r.top};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (pixel(x, y) != white)
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
        return box.empty() ? Rect{} : box;
    }

    int count(const Rect& r, uint32_t colour) const {
        int n = 0;
        for (uint32_t p : pixels(r))
            n += p == colour;
        return n;
    }

    // The 8-connected shapes that pixels of this colour make in r, left to
    // right: each one's bounding box.
    std::vector<Rect> shapes(const Rect& r, uint32_t colour) const {
        std::vector<bool> seen(static_cast<size_t>(r.width() * r.height()));
        auto of = [&](int x, int y) -> std::vector<bool>::reference {
            return seen[static_cast<size_t>((y - r.top) * r.width() + (x - r.left))];
        };
        std::vector<Rect> found;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                if (pixel(x, y) != colour || of(x, y))
                    continue;
                Rect box{x, y, x + 1, y + 1};
                std::vector<std::pair<int, int>> todo{{x, y}};
                of(x, y) = true;
                while (!todo.empty()) {
                    auto [px, py] = todo.back();
                    todo.pop_back();
                    box = {std::min(box.left, px), std::min(box.top, py),
                           std::max(box.right, px + 1), std::max(box.bottom, py + 1)};
                    for (int ny = py - 1; ny <= py + 1; ++ny)
                        for (int nx = px - 1; nx <= px + 1; ++nx)
                            if (r.contains(win16::Point{nx, ny}) && pixel(nx, ny) == colour &&
                                !of(nx, ny)) {
                                of(nx, ny) = true;
                                todo.push_back({nx, ny});
                            }
                }
                found.push_back(box);
            }
        std::sort(found.begin(), found.end(),
                  [](const Rect& a, const Rect& b) { return a.left < b.left; });
        return found;
    }

    int line_height() const { return win16::gdi::font_metrics(font).height; }
    int text_top(const Rect& client) const {
        return client.top + std::max(0, (client.height() - line_height()) / 2);
    }

    HFONT font;
};

TEST_F(EditPaintTest, FieldWithBorderAndTextInside) {
    start();
    HWND e = field(1, 20, "Quivera 15");
    Rect client = client_of(e);
    // The one-pixel black border round a white field.
    for (int x = client.left - 1; x <= client.right; ++x) {
        EXPECT_EQ(pixel(x, client.top - 1), black) << x;
        EXPECT_EQ(pixel(x, client.bottom), black) << x;
    }
    for (int y = client.top; y < client.bottom; ++y) {
        EXPECT_EQ(pixel(client.left - 1, y), black) << y;
        EXPECT_EQ(pixel(client.right, y), black) << y;
    }
    // The text, black, stands clear of the border, three pixels in at least,
    // and stays in its line.
    Rect box = ink(client);
    int top = text_top(client);
    EXPECT_GE(box.left, client.left + 3);
    EXPECT_LE(box.left, client.left + EditView::left_margin + 2);
    EXPECT_LE(box.right, client.left + EditView::left_margin + text_width(font, "Quivera 15") + 1);
    EXPECT_GE(box.top, top);
    EXPECT_LE(box.bottom, top + line_height());
    EXPECT_GT(count(client, black), 30);
    EXPECT_EQ(count(client, highlight), 0); // no selection shows without the focus
}

TEST_F(EditPaintTest, SelectionAndCaretShowOnlyWhileFocused) {
    start();
    HWND e = field(1, 20, "selected text");
    SetFocus(e);
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 8));
    Rect client = client_of(e);
    int top = text_top(client);
    int x0 = client.left + EditView::left_margin;
    Rect selection{x0, top, x0 + text_width(font, "selected"), top + line_height()};
    EXPECT_GT(count(selection, highlight), selection.width() * selection.height() / 2);
    EXPECT_EQ(count(selection, black), 0);
    EXPECT_GT(count(selection, white), 10); // the selected text
    EXPECT_EQ(count(client, highlight), count(selection, highlight));
    // The caret, which would invert a column of the highlight, waits for
    // the selection to go.
    EXPECT_EQ(count(client, 0xFFFF7F), 0);
    // The caret stands at the left edge of the cell after the text, so the
    // text's own blank column stays before it.
    SendMessage(e, WM_KEYDOWN, VK_END, 0);
    int end_x = x0 + text_width(font, "selected text");
    for (int y = top; y < top + line_height(); ++y)
        EXPECT_EQ(pixel(end_x, y), black) << y;
    EXPECT_EQ(count(Rect{end_x - 1, top, end_x, top + line_height()}, black), 0);
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 8));

    SetFocus(parent);
    EXPECT_EQ(count(client, highlight), 0);
    EXPECT_GT(count(selection, black), 10);

    // An empty field shows the caret alone: a bar in the text's first column.
    SetWindowText(e, "");
    SetFocus(e);
    int caret_x = x0;
    for (int y = client.top; y < client.bottom; ++y)
        EXPECT_EQ(pixel(caret_x, y), y >= top && y < top + line_height() ? black : white) << y;
    EXPECT_EQ(ink(client), (Rect{caret_x, top, caret_x + 1, top + line_height()}));
    SetFocus(parent);
    EXPECT_EQ(ink(client), Rect{});
}

// Each character shows as one star alone in its cell, with a column of
// space after it, so that a user can count them; the text never shows.
TEST_F(EditPaintTest, PasswordShowsAStarPerCharacterAndNeverTheText) {
    start();
    HWND pw = field(107, 20, "", ES_PASSWORD | WS_BORDER);
    HWND other = field(108, 60, "", ES_PASSWORD | WS_BORDER);
    HWND plain = field(2, 100, "hunter2", WS_BORDER);
    SetWindowText(pw, "hunter2");
    SetWindowText(other, "WWWWWWW");
    EXPECT_EQ(pixels(client_of(pw)), pixels(client_of(other)));
    EXPECT_NE(pixels(client_of(pw)), pixels(client_of(plain)));
    std::vector<Rect> stars = shapes(client_of(pw), black);
    ASSERT_EQ(stars.size(), 7u);
    for (size_t i = 1; i < stars.size(); ++i) {
        EXPECT_GT(stars[i].left, stars[i - 1].right) << i;
        EXPECT_EQ(stars[i].left - stars[i - 1].left, stars[1].left - stars[0].left) << i;
    }
    EXPECT_GE(stars.front().left, client_of(pw).left + EditView::left_margin);

    // Focused, all selected: still stars, each alone, white on the highlight.
    SetFocus(pw);
    SendMessage(pw, EM_SETSEL, 0, MAKELPARAM(0, -1));
    std::vector<uint32_t> focused = pixels(client_of(pw));
    std::vector<Rect> selected = shapes(client_of(pw), highlight);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(shapes(selected.front(), white).size(), 7u);
    SetFocus(other);
    SendMessage(other, EM_SETSEL, 0, MAKELPARAM(0, -1));
    EXPECT_EQ(focused, pixels(client_of(other)));

    // The caret after the last star has a column of space before it.
    SendMessage(other, WM_KEYDOWN, VK_END, 0);
    std::vector<Rect> with_caret = shapes(client_of(other), black);
    ASSERT_EQ(with_caret.size(), 8u);
    EXPECT_EQ(with_caret.back().width(), 1);
    EXPECT_GT(with_caret.back().left, with_caret[6].right);
}

TEST_F(EditPaintTest, DisabledTextIsGrey) {
    start();
    HWND e = field(1, 20, "15");
    EnableWindow(e, FALSE);
    Rect client = client_of(e);
    EXPECT_EQ(count(client, black), 0);
    EXPECT_GT(count(client, grey), 10);
    EnableWindow(e, TRUE);
    EXPECT_GT(count(client, black), 10);
}

// The four looks side by side, written for a person to look at: at the
// screen's size and three times as large.
TEST_F(EditPaintTest, Screenshots) {
    start();
    field(1, 20, "Quivera 15");
    HWND sel = field(2, 50, "selected text");
    HWND pw = field(3, 80, "", ES_PASSWORD | WS_BORDER);
    HWND off = field(4, 110, "15");
    SetWindowText(pw, "hunter2");
    EnableWindow(off, FALSE);
    SetFocus(sel);
    SendMessage(sel, EM_SETSEL, 0, MAKELPARAM(0, 8));
    pump();

    std::string dir = std::string(ZORVANE_BINARY_DIR) + "/edit-screens";
    std::filesystem::create_directories(dir);
    const win16::Surface& screen = host->screen();
    win16::Surface large(screen.width() * 3, screen.height() * 3);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.set_pixel(x, y, screen.pixel(x / 3, y / 3));
    std::string error;
    EXPECT_TRUE(win16::write_png(screen, dir + "/edits.png", error)) << error;
    EXPECT_TRUE(win16::write_png(large, dir + "/edits-x3.png", error)) << error;
}

} // namespace
} // namespace edit_test
