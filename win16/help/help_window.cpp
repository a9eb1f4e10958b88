/*
 * Runs the help window: it keeps the current file, topic and history, lays the topic out, paints
 * it and turns messages into commands, scrolling and link jumps. show must bring in a file before
 * there is text; from then on each change of topic passes through go_to, which resets the scroll
 * position and link focus, lays out again and queues a repaint. Layout lines stay in content
 * coordinates, and client_point and content_point convert by the view's corner and the scroll
 * position. Mouse handling shares press_, set on button down and cleared by cancel_press. Input
 * handlers change state and invalidate, while drawing happens in WM_PAINT.
 */
#include "help/help_window.h"

#include "controls/button.h"
#include "window/metrics.h"
#include "window/rects.h"
#include "window/state.h"

#include <algorithm>
#include <cstring>

namespace win16::help {
namespace {

using window::from_rect;
using window::sys_color;
using window::to_rect;

// As many topics as Windows 3.1 help kept for going back.
constexpr size_t history_limit = 40;
// Links in the colour of Windows 3.1 help's jumps.
constexpr COLORREF link_colour = RGB(0, 128, 0);

// The 16-bit halves are signed: with the mouse captured, a point 5 pixels left of the window
// arrives as 0xFFFB and must become -5, not 65531.
Point point_of(LPARAM lParam) {
    return {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

} // namespace

// metrics_ is built from fonts_, which works because the class declares fonts_ first; members are
// initialised in order of declaration.
HelpWindow::HelpWindow(HWND hwnd, std::string file_name)
    : hwnd_(hwnd), file_name_(std::move(file_name)), metrics_(fonts_.metrics()),
      bar_brush_(sys_color(COLOR_BTNFACE)) {
    HFONT font = fonts_.button();
    bar_.lay_out([font](std::string_view text) { return text_width(font, text); },
                 line_height(font));
}

bool HelpWindow::show(HelpFile file, uint32_t context) {
    // Checked before any member changes, so that a refusal leaves the old file and topic on show.
    if (!find_topic(file, context))
        return false;
    if (!showing_)
        make_buttons();
    file_ = std::move(file);
    // Topics that the file no longer has cannot be gone back to.
    std::erase_if(history_, [this](uint32_t c) { return !find_topic(file_, c); });
    // The topic being left is remembered only if there was one and the new file still has it;
    // otherwise Back would lead to a missing topic.
    go_to(context, showing_ && find_topic(file_, context_));
    return true;
}

// With the view's top at 30 and the scroll position at 50, content y 60 shows at client y 40.
// content_point is the exact inverse.
Point HelpWindow::client_point(Point content) const {
    return {content.x + view_.left, content.y + view_.top - scroll_.pos()};
}

Point HelpWindow::content_point(Point client) const {
    return {client.x - view_.left, client.y - view_.top + scroll_.pos()};
}

void HelpWindow::make_buttons() {
    // The layer's controls may not be registered yet in this session.
    if (!window::state().classes.find("BUTTON", 0))
        controls::register_button_class();
    for (const BarButton& b : bar_.buttons()) {
        HWND button = CreateWindow("BUTTON", b.label.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                   static_cast<INT>(b.rect.left), static_cast<INT>(b.rect.top),
                                   static_cast<INT>(b.rect.width()),
                                   static_cast<INT>(b.rect.height()), hwnd_, b.id, 0, nullptr);
        SendMessage(button, WM_SETFONT, fonts_.button(), FALSE);
        // Index i here must stay the control of bar_.buttons()[i], as button_window pairs the two
        // lists by position.
        button_windows_.push_back(button);
    }
}

HWND HelpWindow::button_window(HelpCommand command) const {
    const auto& buttons = bar_.buttons();
    for (size_t i = 0; i < buttons.size() && i < button_windows_.size(); ++i)
        if (buttons[i].command == command)
            return button_windows_[i];
    return 0;
}

// `context` is taken by value, which matters because callers pass an element of layout_.links and
// lay_out replaces that list. Going to the topic already on show adds no history, so Back does not
// lead to the same page.
void HelpWindow::go_to(uint32_t context, bool remember) {
    if (remember && context != context_) {
        history_.push_back(context_);
        if (history_.size() > history_limit)
            history_.erase(history_.begin());
    }
    context_ = context;
    showing_ = true;
    focus_link_ = -1;
    scroll_.scroll_to(0);
    lay_out();
    update_buttons();
    invalidate(client_);
}

// Lays the topic out at full width first, and again beside a scroll bar if it proves too tall. For
// example, a 300 by 200 client with a 30 pixel button bar gives a view of 300 by 170; if the text
// is 400 high and the scroll bar 16 wide, the view narrows to 284 and the bar takes x 284 to 300.
// The text must be wrapped again then, since its height depends on the width.
void HelpWindow::lay_out() {
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    client_ = from_rect(rc);
    // The minimum keeps the view's height from going negative in a window shorter than the button
    // bar.
    view_ = {0, std::min(bar_.height(), client_.bottom), client_.right, client_.bottom};
    scroll_area_ = {};
    layout_ = {};
    if (const HelpTopic* topic = showing_ ? find_topic(file_, context_) : nullptr) {
        layout_ = lay_out_topic(*topic, view_.width(), metrics_);
        int bar_width = window::metric(SM_CXVSCROLL);
        // A view no wider than the scroll bar goes without one, so that some width is left for
        // text.
        if (layout_.height > view_.height() && view_.width() > bar_width) {
            view_.right -= bar_width;
            scroll_area_ = {view_.right, view_.top, client_.right, client_.bottom};
            layout_ = lay_out_topic(*topic, view_.width(), metrics_);
        }
    }
    // Set from the final layout, since the second pass may have changed the height.
    scroll_.set_extent(layout_.height, view_.height());
}

void HelpWindow::update_buttons() {
    bool can_go_back = !history_.empty();
    bar_.enable(HelpCommand::back, can_go_back);
    HWND back = button_window(HelpCommand::back);
    // The control is touched only when its state differs.
    if (back && (IsWindowEnabled(back) != 0) != can_go_back)
        EnableWindow(back, can_go_back);
}

void HelpWindow::invalidate(const Rect& r) {
    // Callers rely on this: cancel_press and move_link_focus pass an empty rectangle when there is
    // nothing to redraw.
    if (r.empty())
        return;
    RECT rc = to_rect(r);
    InvalidateRect(hwnd_, &rc, FALSE);
}

ScrollBarParts HelpWindow::scroll_parts() const {
    // One pixel past the client area on the right and at the bottom, so
    // that the bar's outline there falls on the window's border.
    return scroll_bar_parts(scroll_outline(), scroll_);
}

// The top also goes up one pixel, onto the row where paint_bar draws its frame line, so the two
// lines fall together. An area of (284, 30, 300, 200) gives (284, 29, 301, 201).
Rect HelpWindow::scroll_outline() const {
    return {scroll_area_.left, scroll_area_.top - 1, scroll_area_.right + 1,
            scroll_area_.bottom + 1};
}

// ---- Painting ----

void HelpWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (dc) {
        paint_bar(dc, from_rect(ps.rcPaint));
        if (!scroll_area_.empty()) {
            // The part looks pushed only while the cursor is over it; under_press, through
            // on_mouse_move, keeps `inside` current.
            ScrollPart pushed = press_.kind == Press::Kind::scroll && press_.inside
                                    ? press_.part
                                    : ScrollPart::none;
            draw::scroll_bar(dc, scroll_outline(), scroll_parts(), pushed);
        }
        // Last, as it narrows the clip to the text.
        paint_text(dc, from_rect(ps.rcPaint));
    }
    EndPaint(hwnd_, &ps);
}

void HelpWindow::paint_bar(HDC dc, const Rect& clip) {
    int bottom = std::min(bar_.height(), client_.bottom);
    // The bar's last row is left out of the face, as the frame line below takes it.
    RECT face = to_rect(Rect{0, 0, client_.right, bottom - 1}.intersect(clip));
    if (face.right > face.left && face.bottom > face.top)
        FillRect(dc, &face, bar_brush_.get());
    draw::fill(dc, {0, bottom - 1, client_.right, bottom}, sys_color(COLOR_WINDOWFRAME));
}

void HelpWindow::paint_text(HDC dc, const Rect& clip) {
    Rect area = view_.intersect(clip);
    if (area.empty())
        return;
    // Keeps a line that is partly scrolled off the top from running over the buttons.
    IntersectClipRect(dc, static_cast<INT>(view_.left), static_cast<INT>(view_.top),
                      static_cast<INT>(view_.right), static_cast<INT>(view_.bottom));
    // WM_ERASEBKGND erases nothing, so the background must be filled here before the text.
    draw::fill(dc, area, sys_color(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    // Remembers the DC's own font, which is selected again at the end so that none of the window's
    // fonts stays in the DC.
    HGDIOBJ old_font = SelectObject(dc, fonts_.style(LineStyle::text));
    int dy = view_.top - scroll_.pos();
    for (const LayoutLine& line : layout_.lines) {
        Rect r = line.rect.offset(view_.left, dy);
        // Bottom edges are exclusive, so a line that ends exactly at area.top has no pixel in it.
        if (r.bottom <= area.top || r.top >= area.bottom)
            continue;
        // The mark uses the text font at the margin, while r.left already includes the item's
        // indent.
        if (line.bullet) {
            SelectObject(dc, fonts_.style(LineStyle::text));
            SetTextColor(dc, sys_color(COLOR_WINDOWTEXT));
            TextOut(dc, static_cast<INT>(view_.left + metrics_.margin), static_cast<INT>(r.top),
                    bullet_mark, static_cast<INT>(std::strlen(bullet_mark)));
        }
        // The focus colours take precedence over the link colour, which would be drawn on the
        // highlight otherwise.
        bool focused = line.link >= 0 && line.link == focus_link_;
        COLORREF colour = sys_color(COLOR_WINDOWTEXT);
        if (focused) {
            draw::fill(dc, r, sys_color(COLOR_HIGHLIGHT));
            colour = sys_color(COLOR_HIGHLIGHTTEXT);
        } else if (line.style == LineStyle::link) {
            colour = link_colour;
        }
        SelectObject(dc, fonts_.style(line.style));
        SetTextColor(dc, colour);
        TextOut(dc, static_cast<INT>(r.left), static_cast<INT>(r.top), line.text.c_str(),
                static_cast<INT>(line.text.size()));
    }
    SelectObject(dc, old_font);
}

// ---- Input ----

LRESULT HelpWindow::on_message(UINT message, WPARAM wParam, LPARAM lParam) {
    // Commands reached from here may destroy the window, so those cases return at once without
    // touching a member.
    switch (message) {
    case WM_SIZE:
        lay_out();
        invalidate(client_);
        return 0;
    case WM_ERASEBKGND: return 1; // WM_PAINT covers every pixel
    case WM_PAINT: paint(); return 0;
    case WM_KEYDOWN: on_key(wParam); return 0;
    case WM_CHAR: on_mnemonic(static_cast<char>(wParam)); return 0;
    case WM_SYSCHAR:
        // Alt with a key that is not a button's mnemonic goes on to DefWindowProc, which handles
        // menu keys such as Alt+Space.
        if (bar_.command_for_key(static_cast<char>(wParam))) {
            on_mnemonic(static_cast<char>(wParam));
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: on_button_down(point_of(lParam)); return 0;
    case WM_MOUSEMOVE: on_mouse_move(point_of(lParam)); return 0;
    case WM_LBUTTONUP: on_button_up(point_of(lParam)); return 0;
    // Breaks rather than returns, so that DefWindowProc does its own cancelling too.
    case WM_CANCELMODE: cancel_press(); break;
    case WM_COMMAND: on_command(wParam); return 0;
    case WM_CTLCOLOR:
        if (HIWORD(lParam) == CTLCOLOR_BTN) {
            SetBkColor(static_cast<HDC>(wParam), sys_color(COLOR_BTNFACE));
            // The brush stays owned by this window and must outlive the button's painting, hence a
            // member and not a local.
            return bar_brush_.get();
        }
        break;
    default: break;
    }
    return DefWindowProc(hwnd_, message, wParam, lParam);
}

void HelpWindow::run(HelpCommand command) {
    switch (command) {
    case HelpCommand::contents: go_to(file_.index_context, true); break;
    case HelpCommand::back:
        // The history is popped before go_to, so that update_buttons sees the shortened list and
        // disables Back after the last step. Passing false keeps the topic being left out of the
        // history; otherwise Back would swing between two topics.
        if (!history_.empty()) {
            uint32_t previous = history_.back();
            history_.pop_back();
            go_to(previous, false);
        }
        break;
    case HelpCommand::close: DestroyWindow(hwnd_); break;
    }
}

void HelpWindow::on_command(WORD id) {
    std::optional<HelpCommand> command = bar_.command_for_id(id);
    if (!command)
        return;
    // A button takes the focus when clicked; the keys belong to the window.
    SetFocus(hwnd_);
    run(*command);
}

void HelpWindow::on_key(WPARAM vk) {
    switch (vk) {
    case VK_UP: scroll_part(ScrollPart::line_up); break;
    case VK_DOWN: scroll_part(ScrollPart::line_down); break;
    case VK_PRIOR: scroll_part(ScrollPart::page_up); break;
    case VK_NEXT: scroll_part(ScrollPart::page_down); break;
    case VK_HOME: scroll_to(0); break;
    case VK_END: scroll_to(scroll_.limit()); break;
    // GetKeyState is negative while the key is down, so a value of 0 or more means no Shift, and
    // forward.
    case VK_TAB: move_link_focus(GetKeyState(VK_SHIFT) >= 0); break;
    case VK_RETURN:
        if (focus_link_ >= 0)
            go_to(layout_.links[static_cast<size_t>(focus_link_)], true);
        break;
    case VK_ESCAPE: run(HelpCommand::close); break;
    default: break;
    }
}

void HelpWindow::on_mnemonic(char c) {
    if (std::optional<HelpCommand> command = bar_.command_for_key(c))
        run(*command);
}

void HelpWindow::on_button_down(Point p) {
    // Ends a press still in progress, for example when its button-up never arrived.
    cancel_press();
    // Built in a local and stored only on a hit, so the early returns below leave press_ at none
    // and the mouse uncaptured.
    Press press;
    press.inside = true;
    if (scroll_area_.contains(p)) {
        ScrollBarParts parts = scroll_parts();
        press.part = scroll_part_at(parts, p);
        if (press.part == ScrollPart::none)
            return;
        press.kind = Press::Kind::scroll;
        // Pressing at y 57 on a thumb whose top is 50 gives a grab of 7; moving to y 80 then asks
        // for a thumb top of 73, and the thumb does not jump to the cursor.
        press.grab = p.y - parts.thumb.top;
        // An arrow or page area scrolls once, on the press. For the thumb this does nothing, and
        // dragging does the work.
        scroll_part(press.part);
        invalidate(scroll_area_);
    } else if (view_.contains(p)) {
        press.link = link_at(layout_, content_point(p));
        if (press.link < 0)
            return;
        press.kind = Press::Kind::link;
    } else {
        return;
    }
    press_ = press;
    // Capture brings moves and the release here even when the cursor has left the window.
    SetCapture(hwnd_);
}

bool HelpWindow::under_press(Point p) const {
    switch (press_.kind) {
    case Press::Kind::scroll: return scroll_part_at(scroll_parts(), p) == press_.part;
    case Press::Kind::link:
        // The view test is needed because a point over the buttons can map to a content line that
        // is scrolled out of sight.
        return view_.contains(p) && link_at(layout_, content_point(p)) == press_.link;
    case Press::Kind::none: break;
    }
    return false;
}

void HelpWindow::on_mouse_move(Point p) {
    // A thumb drag follows the cursor's height wherever it goes sideways, and so skips the inside
    // test.
    if (press_.kind == Press::Kind::scroll && press_.part == ScrollPart::thumb) {
        scroll_to(pos_for_thumb_top(scroll_parts(), scroll_, p.y - press_.grab));
        return;
    }
    bool inside = under_press(p);
    if (press_.kind == Press::Kind::none || inside == press_.inside)
        return;
    press_.inside = inside;
    // A pressed link has no look of its own, so only the scroll bar needs a repaint.
    if (press_.kind == Press::Kind::scroll)
        invalidate(scroll_area_);
}

void HelpWindow::on_button_up(Point p) {
    // The copy and under_press must come before cancel_press, which clears press_.
    Press press = press_;
    bool released_over = under_press(p);
    cancel_press();
    // The link opens only if released over the link that was pressed. That test looks in the
    // current layout, so the index is valid there even if the text was laid out again during the
    // press.
    if (released_over && press.kind == Press::Kind::link)
        go_to(layout_.links[static_cast<size_t>(press.link)], true);
}

void HelpWindow::cancel_press() {
    if (press_.kind == Press::Kind::none)
        return;
    Rect pressed = press_.kind == Press::Kind::scroll ? scroll_area_ : Rect{};
    press_ = {};
    // Capture that has since passed to another window is left alone.
    if (GetCapture() == hwnd_)
        ReleaseCapture();
    invalidate(pressed);
}

// ---- Scrolling and links ----

void HelpWindow::scroll_to(int pos) {
    if (!scroll_.scroll_to(pos))
        return;
    // Text and thumb move together, so both areas are redrawn.
    invalidate(view_);
    invalidate(scroll_area_);
}

void HelpWindow::scroll_part(ScrollPart part) {
    int line = metrics_.styles[static_cast<size_t>(LineStyle::text)].line_height;
    // A page keeps one line of the last in sight.
    int page = std::max(line, scroll_.page() - line);
    switch (part) {
    case ScrollPart::line_up: scroll_to(scroll_.pos() - line); break;
    case ScrollPart::line_down: scroll_to(scroll_.pos() + line); break;
    case ScrollPart::page_up: scroll_to(scroll_.pos() - page); break;
    case ScrollPart::page_down: scroll_to(scroll_.pos() + page); break;
    case ScrollPart::thumb:
    case ScrollPart::none: break;
    }
}

void HelpWindow::move_link_focus(bool forward) {
    int count = static_cast<int>(layout_.links.size());
    if (count == 0)
        return;
    int old = focus_link_;
    // With no focus yet, Tab starts at the first link and Shift+Tab at the last. Going back adds
    // count - 1 instead of subtracting 1, which keeps the remainder from going negative: with 3
    // links, from 0, (0 + 2) % 3 is 2.
    if (old < 0)
        focus_link_ = forward ? 0 : count - 1;
    else
        focus_link_ = (old + (forward ? 1 : count - 1)) % count;
    Rect bounds = link_bounds(layout_, focus_link_);
    // Must come before on_screen is used, as it may change the scroll position that client_point
    // reads.
    reveal(bounds);
    auto on_screen = [this](const Rect& content) {
        Point top_left = client_point({content.left, content.top});
        return Rect{top_left.x, top_left.y, top_left.x + content.width(),
                    top_left.y + content.height()};
    };
    // With no earlier focus, `old` is -1, its bounds are empty and nothing is redrawn for it.
    invalidate(on_screen(link_bounds(layout_, old)));
    invalidate(on_screen(bounds));
}

void HelpWindow::reveal(const Rect& content) {
    // Scrolls just far enough to show the target with a margin beyond it, and not at all if it is
    // fully in sight. With position 0, page 170 and margin 8, a target ending at 240 scrolls to
    // 240 + 8 - 170 = 78.
    if (content.top < scroll_.pos())
        scroll_to(content.top - metrics_.margin);
    else if (content.bottom > scroll_.pos() + scroll_.page())
        scroll_to(content.bottom + metrics_.margin - scroll_.page());
}

} // namespace win16::help
