// WinHelp and the help window on a screen of their own: finding and
// refusing help files, the topic on show, one window per file, closing it,
// links, keys and the scroll bar, and how it looks. Input goes in through
// the host, so that hit testing, capture and focus are the window manager's.
#include "support/control_harness.h"
#include "support/test_support.h"

#include "core/faults.h"
#include "help/help_window_registry.h"
#include "host/headless/png_writer.h"
#include "window/state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <unistd.h>

using namespace win16;
using namespace win16::help;
using testing_support::TempWindowsDir;
using testing_support::TraceCapture;
using Kind = win16::HostEvent::Kind;

namespace {

// Drives WinHelp through a window session on a 640 by 480 host and checks the result in the
// HelpWindow's state, among the top-level windows and in the pixels of the host's screen. The
// fixture puts two help files into a temporary Windows directory. open() makes the request, pumps
// and looks the window up by file name; key(), mouse() and click() queue host events and pump, so
// their effects can be checked as soon as they return. Colours are checked by counting matching
// pixels in a client rectangle.
constexpr Size screen_extent{640, 480};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string
// without an error, so a wrong path shows up only in the test that uses the content.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Takes the real help files from the source tree, so the titles, context numbers, link lists and
// bullet count expected below depend on their text and must change with it.
std::string shipped(const std::string& name) {
    return read_file(std::string(ZORVANE_SOURCE_DIR) + "/res/" + name);
}

// A file beside the test program for as long as this lives.
class FileBesideProgram {
  public:
    // The link /proc/self/exe names the running program, so the file lands in its folder whatever
    // the current directory is.
    FileBesideProgram(const std::string& name, const std::string& content)
        : path_(std::filesystem::read_symlink("/proc/self/exe").parent_path() / name) {
        // The temporary stream is closed at the end of this statement, so the content is written
        // out before the constructor returns.
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~FileBesideProgram() {
        // With an error code, remove() reports a file already gone without throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    // With two copies, the first one destroyed would delete the file the other still stands for.
    FileBesideProgram(const FileBesideProgram&) = delete;
    FileBesideProgram& operator=(const FileBesideProgram&) = delete;

  private:
    std::filesystem::path path_;
};

LRESULT plain_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The zeroed buffer makes a window without text read as an empty string; a caption over 255
// characters would be cut.
std::string window_text(HWND hwnd) {
    char buffer[256] = {};
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
}

// Green must lead both other channels by more than 60: 0x008000 passes with 128 against 0, while
// white and greys fail because their channels are equal.
bool greenish(uint32_t pixel) {
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return g > r + 60 && g > b + 60;
}

// True when the channels average below 96, that is, when their sum is below 288. 0xC0C0C0 sums to
// 576 and fails; 0x008000 sums to 128 and passes, so this alone does not tell black text from a
// green link.
bool dark(uint32_t pixel) {
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r + g + b < 3 * 96;
}

class WinHelpTest : public ::testing::Test {
  public:
    WinHelpTest() : session_(host_) {
        faults::set("");
        windir_.write("ZORVANE.HLP", shipped("ZORVANE.HLP"));
        windir_.write("control.hlp", shipped("control.hlp"));
    }
    // Set here as well as in the constructor, so that a fault named by one test does not reach the
    // next.
    ~WinHelpTest() override { faults::set(""); }

    // Takes and handles everything that is waiting, paints included.
    void pump() {
        MSG msg;
        // Runs until the queue is empty, so messages posted by handlers are handled in the same
        // call and the screen can be read afterwards. TranslateMessage must come before the
        // dispatch, as it makes the character messages from key presses.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // A key pressed and released; text is what it types, as a host says.
    void key(WORD vk, unsigned modifiers = 0, std::string text = {}) {
        HostEvent e;
        e.kind = Kind::KeyDown;
        e.vk = vk;
        e.modifiers = modifiers;
        e.text = std::move(text);
        host_.queue(e);
        e.kind = Kind::KeyUp;
        e.text.clear();
        host_.queue(e);
        pump();
    }

    // Mouse events at a point of hwnd's client area.
    void mouse(Kind kind, HWND hwnd, Point p) {
        // Callers think in client coordinates, while the host's events are in screen coordinates.
        // A button event is preceded by a move to the same point, so the pointer is already there
        // when the button changes.
        POINT at{static_cast<INT>(p.x), static_cast<INT>(p.y)};
        ClientToScreen(hwnd, &at);
        HostEvent e;
        e.kind = Kind::MouseMove;
        e.x = at.x;
        e.y = at.y;
        host_.queue(e);
        if (kind != Kind::MouseMove) {
            e.kind = kind;
            host_.queue(e);
        }
        pump();
    }
    // The press is handled completely before the release is queued, so capture and repainting
    // caused by the press are in place by then.
    void click(HWND hwnd, Point p) {
        mouse(Kind::ButtonDown, hwnd, p);
        mouse(Kind::ButtonUp, hwnd, p);
    }

    // Opens help and hands out its window, after everything is painted.
    HelpWindow& open(const char* file, UINT command, DWORD data, HWND caller = 0) {
        EXPECT_TRUE(WinHelp(caller, file, command, data)) << file;
        pump();
        // Looks the window up by the same name the request used, so a name in other capitals must
        // lead to the window already open for that file.
        HelpWindow* w = find_help_window(file);
        EXPECT_NE(w, nullptr) << file;
        return *w;
    }

    // Walks the desktop's children from the top of the z-order down, so front() is the topmost
    // window. Hidden windows are listed too.
    std::vector<HWND> top_level_windows() {
        std::vector<HWND> out;
        for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            out.push_back(h);
        return out;
    }

    // A test may call this twice. The result of RegisterClass is not looked at, because the class
    // from the first call serves the second window too.
    HWND plain_window(DWORD style, HWND owner, Rect r) {
        WNDCLASS wc{};
        wc.lpfnWndProc = plain_proc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "WinHelpTestWindow";
        RegisterClass(&wc);
        HWND hwnd = CreateWindow("WinHelpTestWindow", "Caller", style | WS_VISIBLE, r.left, r.top,
                                 r.width(), r.height(), owner, 0, 0, nullptr);
        pump();
        return hwnd;
    }

    // Drops the top byte, so colours can be compared with plain values such as 0xC0C0C0.
    uint32_t pixel(int x, int y) { return host_.screen().pixel(x, y) & 0xFFFFFF; }

    // How many pixels of a rectangle of hwnd's client area match.
    template <class F> int count(HWND hwnd, const Rect& r, F matches) {
        // The origin is converted once and added to each point. The pixels come from the screen,
        // so a window lying over hwnd is counted in its place. The right and bottom edges are not
        // included.
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += matches(pixel(origin.x + x, origin.y + y)) ? 1 : 0;
        return n;
    }

    // The pixels of a rectangle of hwnd's client area.
    std::vector<uint32_t> pixels(HWND hwnd, const Rect& r) {
        std::vector<uint32_t> out;
        // Uses count() only for its walk, row by row from the top left, so two results for the
        // same rectangle can be compared place by place. The returned false keeps the unused count
        // at 0.
        count(hwnd, r, [&out](uint32_t p) {
            out.push_back(p);
            return false;
        });
        return out;
    }

    // What the window shows is what painting it whole anew shows.
    void expect_up_to_date(HWND hwnd, const Rect& r, const char* after) {
        // Keeps what partial painting or scrolling left on the screen, then repaints everything
        // and compares; a difference means stale pixels. EXPECT_TRUE on the comparison keeps a
        // failure from printing thousands of values.
        std::vector<uint32_t> shown = pixels(hwnd, r);
        InvalidateRect(hwnd, nullptr, TRUE);
        pump();
        EXPECT_TRUE(shown == pixels(hwnd, r)) << "after " << after;
    }

    // A line of the content as it shows in the client area now.
    static Rect on_screen(const HelpWindow& w, const Rect& content) {
        Point p = w.client_point({content.left, content.top});
        return {p.x, p.y, p.x + content.width(), p.y + content.height()};
    }

    // Matches the whole text of a line and gives the first such line, or nullptr. The pointer
    // leads into the window's layout, so it holds no longer than that layout does.
    static const LayoutLine* line_with(const HelpWindow& w, const std::string& text) {
        for (const LayoutLine& line : w.layout().lines)
            if (line.text == text)
                return &line;
        return nullptr;
    }

    static Point centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // Saves the whole screen, not just the help window, so anything else on show is in the
    // picture.
    void shot(const std::string& name) {
        std::string path = std::string(ZORVANE_BINARY_DIR) + "/" + name + ".png";
        std::string error;
        EXPECT_TRUE(write_png(host_.screen(), path, error)) << error;
        std::cout << "screenshot: " << path << '\n';
    }

  protected:
    // The order of these members matters: session_ is built from host_, so host_ must come first.
    // Destruction runs backwards, so the session ends while its host and the directory still
    // exist.
    TempWindowsDir windir_;
    control_harness::QueueHost host_{screen_extent};
    window::Session session_;
};

// ---- Finding the file ----

TEST_F(WinHelpTest, OpensTheIndexOfAFileInTheWindowsDirectory) {
    HelpWindow& w = open("ZORVANE.HLP", HELP_INDEX, 0);
    HWND hwnd = w.handle();
    EXPECT_EQ(window_text(hwnd), "Quivera Help");
    EXPECT_EQ(w.topic_context(), 1u);
    EXPECT_EQ(w.layout().lines.front().text, "Contents");
    EXPECT_EQ(w.layout().links, (std::vector<uint32_t>{10, 20, 30, 40, 50, 60, 70, 80}));

    // A top-level window with a caption and a system menu, active and on
    // top, three fifths by seven tenths of the screen at its right.
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_POPUP), 0u);
    // WS_CAPTION is made of two bits, one of which is WS_BORDER, so the whole mask is compared; a
    // nonzero test would accept a mere border.
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(top_level_windows().front(), hwnd);
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // Three fifths of 640 is 384 and seven tenths of 480 is 336, so the window spans x from 256 to
    // 640.
    EXPECT_EQ(rc.right, 640);
    EXPECT_EQ(rc.right - rc.left, 384);
    EXPECT_EQ(rc.bottom - rc.top, 336);
}

TEST_F(WinHelpTest, OpensOnTheMonitorOfTheDialogs) {
    // Two monitors side by side, the pointer on the right one.
    host_.set_dialog_area({320, 0, 640, 480});
    HWND hwnd = open("ZORVANE.HLP", HELP_INDEX, 0).handle();
    RECT rc;
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.right, 640);
    EXPECT_EQ(rc.right - rc.left, 192);
    EXPECT_EQ(rc.bottom - rc.top, 336);
}

TEST_F(WinHelpTest, OpensAFileBesideTheProgram) {
    // The process number keeps test programs running at the same time from sharing a file. The
    // name is in no other place the fixture fills, so only the program's folder can supply it.
    std::string name = "winhelp-beside-" + std::to_string(getpid()) + ".hlp";
    FileBesideProgram beside(name, shipped("control.hlp"));
    HelpWindow& w = open(name.c_str(), HELP_CONTEXT, 9000);
    EXPECT_EQ(w.topic_context(), 9000u);
    EXPECT_EQ(window_text(w.handle()), "Control Panel Help");
}

TEST_F(WinHelpTest, ShowsNothingForWhatItCannotShow) {
    std::string damaged = shipped("control.hlp");
    // If the text held no "end", rfind would give npos and resize would throw, so the test cannot
    // go on with an undamaged file.
    damaged.resize(damaged.rfind("end")); // cut off: its last line is missing
    windir_.write("damaged.hlp", damaged);
    struct Case {
        const char* why;
        const char* file;
        UINT command;
        DWORD data;
        const char* faults;
    };
    // The names with a folder end in control.hlp, which is in the Windows directory, so code that
    // dropped the folder would open it and fail the row. The last row is a request that succeeds
    // elsewhere, so only the fault can refuse it.
    const Case cases[] = {
        {"missing file", "missing.hlp", HELP_INDEX, 0, ""},
        {"parent folder", "../control.hlp", HELP_INDEX, 0, ""},
        {"folder", "help/control.hlp", HELP_INDEX, 0, ""},
        {"backslash", "C:\\WINDOWS\\control.hlp", HELP_INDEX, 0, ""},
        {"damaged file", "damaged.hlp", HELP_INDEX, 0, ""},
        {"no such context", "control.hlp", HELP_CONTEXT, 9001, ""},
        {"no file name", nullptr, HELP_INDEX, 0, ""},
        {"keyword", "control.hlp", HELP_KEY, 0, ""},
        {"help on help", "control.hlp", HELP_HELPONHELP, 0, ""},
        {"injected fault", "control.hlp", HELP_CONTEXT, 9000, "WinHelp"},
    };
    for (const Case& c : cases) {
        faults::set(c.faults);
        EXPECT_EQ(WinHelp(0, c.file, c.command, c.data), FALSE) << c.why;
        pump();
        EXPECT_TRUE(top_level_windows().empty()) << c.why;
    }
}

TEST_F(WinHelpTest, ARefusedRequestLeavesTheOpenWindowAsItWas) {
    HelpWindow& w = open("control.hlp", HELP_CONTEXT, 9000);
    // Scrolls away from the top first: at position 0, a refused request that reset the scrolling
    // would go unnoticed.
    key(VK_END);
    int pos = w.scroll().pos();
    ASSERT_GT(pos, 0);
    EXPECT_FALSE(WinHelp(0, "control.hlp", HELP_CONTEXT, 4));
    EXPECT_EQ(find_help_window("control.hlp"), &w);
    EXPECT_EQ(w.topic_context(), 9000u);
    EXPECT_EQ(w.scroll().pos(), pos);
}

// ---- What is shown ----

TEST_F(WinHelpTest, AContextShowsThatTopicLaidOut) {
    HelpWindow& w = open("control.hlp", HELP_CONTEXT, 9000);
    EXPECT_EQ(window_text(w.handle()), "Control Panel Help");
    const auto& lines = w.layout().lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().text, "Screen-Saver Password");
    EXPECT_EQ(lines.front().style, LineStyle::title);
    // The opening heading of the same name is the title, not a line more.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const LayoutLine& l) { return l.text == "Screen-Saver Password"; }),
              1);
    for (const char* heading :
         {"Setting a password", "Changing a password", "Clearing a password", "Good to know"}) {
        const LayoutLine* line = line_with(w, heading);
        ASSERT_NE(line, nullptr) << heading;
        EXPECT_EQ(line->style, LineStyle::heading) << heading;
    }
    // Every bullet's lines hang from the indent, to the right of the margin.
    int margin = lines.front().rect.left;
    // Counted because the loop would also pass if no line were marked as a bullet.
    int bullets = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].bullet)
            continue;
        ++bullets;
        EXPECT_GT(lines[i].rect.left, margin + 8) << lines[i].text;
    }
    EXPECT_EQ(bullets, 9);
    EXPECT_EQ(w.layout().links, std::vector<uint32_t>{9010});
    // Longer than the window: it has its scroll bar, and no line passes it.
    EXPECT_FALSE(w.scroll_bar_area().empty());
    EXPECT_TRUE(w.scroll().scrollable());
    for (const LayoutLine& line : lines)
        EXPECT_LE(line.rect.right, w.text_area().width()) << line.text;
}

TEST_F(WinHelpTest, ScreenshotsOfTheIndexAndOfTheScreenSaverPasswordTopic) {
    struct Case {
        const char* file;
        UINT command;
        DWORD data;
        const char* shot;
    };
    const Case cases[] = {{"ZORVANE.HLP", HELP_INDEX, 0, "winhelp_zorvane_index"},
                          {"control.hlp", HELP_CONTEXT, 9000, "winhelp_control_9000"}};
    for (const Case& c : cases) {
        HelpWindow& w = open(c.file, c.command, c.data);
        HWND hwnd = w.handle();
        shot(c.shot);
        // Dark text on white, links in green, the buttons' row in grey.
        const LayoutLine& title = w.layout().lines.front();
        // More than 20 dark pixels show that text was drawn without tying the test to the exact
        // shapes of a font.
        EXPECT_GT(count(hwnd, on_screen(w, title.rect), dark), 20) << c.shot;
        EXPECT_EQ(count(hwnd, on_screen(w, title.rect), greenish), 0) << c.shot;
        for (const LayoutLine& line : w.layout().lines) {
            // Lines below the window's end have rectangles outside the text area, where the screen
            // shows something else. They are clipped, and skipped if nothing remains.
            Rect r = on_screen(w, line.rect).intersect(w.text_area());
            if (line.style == LineStyle::link && !r.empty()) {
                EXPECT_GT(count(hwnd, r, greenish), 10) << line.text;
            }
        }
        Rect text = w.text_area();
        EXPECT_GT(count(hwnd, {text.right - 4, text.bottom - 4, text.right, text.bottom},
                        [](uint32_t p) { return p == 0xFFFFFF; }),
                  0);
        // The strip is 28 by 2, 56 pixels in all, so nearly the whole of it must be grey.
        EXPECT_GT(count(hwnd, {text.right - 30, 1, text.right - 2, 3},
                        [](uint32_t p) { return p == 0xC0C0C0; }),
                  50);
        // Closes this window so that the next picture holds only its own.
        EXPECT_TRUE(WinHelp(0, c.file, HELP_QUIT, 0));
        pump();
    }
}

// ---- One window per file ----

TEST_F(WinHelpTest, ASecondRequestReusesTheWindowAndBringsItToTheTop) {
    HelpWindow& w = open("control.hlp", HELP_CONTEXT, 9000);
    HWND hwnd = w.handle();
    // Covers the whole screen and takes the activation, so the second request has to bring the
    // help window up again.
    HWND other = plain_window(WS_OVERLAPPED | WS_CAPTION, 0, {0, 0, 640, 480});
    ASSERT_EQ(GetActiveWindow(), other);

    // The name is the same file without regard to case.
    HelpWindow& again = open("CONTROL.HLP", HELP_INDEX, 0);
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(again.handle(), hwnd);
    EXPECT_EQ(w.topic_context(), 1u);
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(top_level_windows().front(), hwnd);
    // The help window and the covering one: a second window for the same file would make three.
    EXPECT_EQ(top_level_windows().size(), 2u);

    // The topic it showed before is one Back away.
    key('B', 0, "b");
    EXPECT_EQ(w.topic_context(), 9000u);

    // Another file has a window of its own.
    HelpWindow& zorvane = open("ZORVANE.HLP", HELP_INDEX, 0);
    EXPECT_NE(zorvane.handle(), hwnd);
    EXPECT_EQ(top_level_windows().size(), 3u);
}

TEST_F(WinHelpTest, QuitClosesTheWindowOfThatFileOnly) {
    HWND control = open("control.hlp", HELP_CONTEXT, 9000).handle();
    HWND zorvane = open("ZORVANE.HLP", HELP_INDEX, 0).handle();
    EXPECT_TRUE(WinHelp(0, "Control.HLP", HELP_QUIT, 0));
    // There is no pump before this check, so the window must already be gone when WinHelp returns.
    EXPECT_FALSE(IsWindow(control));
    EXPECT_TRUE(IsWindow(zorvane));
    EXPECT_EQ(find_help_window("control.hlp"), nullptr);
    // Nothing open for that file: still TRUE.
    EXPECT_TRUE(WinHelp(0, "control.hlp", HELP_QUIT, 0));
    // Without a file name, every help window goes.
    EXPECT_TRUE(WinHelp(0, nullptr, HELP_QUIT, 0));
    EXPECT_FALSE(IsWindow(zorvane));
    // Help opens anew afterwards.
    EXPECT_EQ(open("control.hlp", HELP_CONTEXT, 9000).topic_context(), 9000u);
}

TEST_F(WinHelpTest, TheWindowBelongsToNoDialog) {
    // A dialog running modally: its owner disabled, the dialog active.
    HWND app = plain_window(WS_OVERLAPPED | WS_CAPTION, 0, {0, 0, 400, 300});
    HWND dialog = plain_window(WS_POPUP | WS_CAPTION, app, {40, 40, 300, 200});
    EnableWindow(app, FALSE);
    SetActiveWindow(dialog);

    // The dialog is passed as the caller, the case in which the help window could wrongly become
    // its property.
    HelpWindow& w = open("control.hlp", HELP_CONTEXT, 9000, dialog);
    HWND hwnd = w.handle();
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), 0);
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_EQ(GetActiveWindow(), hwnd);
    // Shows that input reaches the help window even while the application's main window is
    // disabled.
    key(VK_DOWN);
    EXPECT_GT(w.scroll().pos(), 0);

    // Destroying a window also destroys those it owns, so the help window survives only because it
    // has no owner.
    DestroyWindow(dialog);
    pump();
    EXPECT_TRUE(IsWindow(hwnd));
}

// ---- Links, keys and the scroll bar ----

TEST_F(WinHelpTest, LinksOpenTheirTopicByClickAndByTabAndEnter) {
    HelpWindow& w = open("control.hlp", HELP_INDEX, 0);
    HWND hwnd = w.handle();
    const LayoutLine* link = line_with(w, "Screen-Saver Password");
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->style, LineStyle::link);

    // A press that ends off the link opens nothing.
    Rect target = on_screen(w, link->rect);
    // Press and release are sent separately so that they can fall on different points; the release
    // is 40 pixels right of the link.
    mouse(Kind::ButtonDown, hwnd, centre(target));
    mouse(Kind::ButtonUp, hwnd, {target.right + 40, target.top});
    EXPECT_EQ(w.topic_context(), 1u);
    // Beside the link's text is not on it.
    click(hwnd, {target.right + 40, centre(target).y});
    EXPECT_EQ(w.topic_context(), 1u);

    click(hwnd, centre(target));
    EXPECT_EQ(w.topic_context(), 9000u);
    EXPECT_EQ(w.scroll().pos(), 0);

    // The Back button, then the keyboard: Tab picks the links in turn.
    click(w.button_window(HelpCommand::back), {10, 10});
    EXPECT_EQ(w.topic_context(), 1u);
    // The click must leave the focus with the help window, or the Tab keys below would go
    // elsewhere.
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_FALSE(IsWindowEnabled(w.button_window(HelpCommand::back)));
    key(VK_TAB);
    EXPECT_EQ(w.focused_link(), 0);
    key(VK_TAB);
    EXPECT_EQ(w.focused_link(), 1);
    key(VK_TAB);
    EXPECT_EQ(w.focused_link(), 0);
    // The index has two links, so Tab goes 0, 1 and round to 0, and Shift+Tab from 0 goes round to
    // 1. Enter then opens the second link, topic 9010.
    key(VK_TAB, HostEvent::Shift);
    EXPECT_EQ(w.focused_link(), 1);
    key(VK_RETURN);
    EXPECT_EQ(w.topic_context(), 9010u);
    EXPECT_EQ(w.focused_link(), -1);

    // Contents, by its button and by its mnemonic with Alt.
    click(w.button_window(HelpCommand::contents), {10, 10});
    EXPECT_EQ(w.topic_context(), 1u);
    // The link's place is worked out anew, since topics have changed since the last time.
    click(hwnd, centre(on_screen(w, line_with(w, "Typing the Password")->rect)));
    EXPECT_EQ(w.topic_context(), 9010u);
    key('C', HostEvent::Alt);
    EXPECT_EQ(w.topic_context(), 1u);
}

TEST_F(WinHelpTest, KeysAndTheScrollBarScrollWithinTheText) {
    HelpWindow& w = open("control.hlp", HELP_CONTEXT, 9000);
    HWND hwnd = w.handle();
    // A reference, so each check below reads the position as the latest key or click left it.
    const ScrollModel& s = w.scroll();
    const auto& lines = w.layout().lines;
    auto text_line = std::find_if(lines.begin(), lines.end(),
                                  [](const LayoutLine& l) { return l.style == LineStyle::text; });
    ASSERT_NE(text_line, lines.end());
    int line = text_line->rect.height();
    // Paging moves one line less than the visible height, so a line of the old page stays in
    // sight.
    int page = s.page() - line;

    key(VK_DOWN);
    EXPECT_EQ(s.pos(), line);
    key(VK_UP);
    // The second Up finds the position already at 0 and must leave it there.
    key(VK_UP);
    EXPECT_EQ(s.pos(), 0);
    key(VK_NEXT);
    // The limit applies when less than a page of text is left to scroll.
    EXPECT_EQ(s.pos(), std::min(page, s.limit()));
    key(VK_END);
    EXPECT_EQ(s.pos(), s.limit());
    key(VK_DOWN);
    key(VK_NEXT);
    EXPECT_EQ(s.pos(), s.limit());
    key(VK_HOME);
    EXPECT_EQ(s.pos(), 0);

    // The bar: its down arrow, the track below the thumb, the thumb dragged.
    Rect bar = w.scroll_bar_area();
    click(hwnd, {bar.left + 8, bar.bottom - 5});
    EXPECT_EQ(s.pos(), line);
    click(hwnd, {bar.left + 8, bar.top + 5});
    EXPECT_EQ(s.pos(), 0);
    click(hwnd, {bar.left + 8, bar.bottom - 30});
    EXPECT_EQ(s.pos(), std::min(page, s.limit()));
    // Puts the thumb back at the top, where the next line expects it.
    key(VK_HOME);
    int thumb_y = bar.top + 17 + 8; // the thumb stands below the up arrow
    mouse(Kind::ButtonDown, hwnd, {bar.left + 8, thumb_y});
    // The pointer is 40 pixels below the bar, so the drag goes on only because the mouse is
    // captured, and the position stops at the limit.
    mouse(Kind::MouseMove, hwnd, {bar.left + 8, bar.bottom + 40});
    EXPECT_EQ(s.pos(), s.limit());
    // Back at the point of the press the position is 0 again: what the pointer overshot is not
    // added up.
    mouse(Kind::MouseMove, hwnd, {bar.left + 8, thumb_y});
    EXPECT_EQ(s.pos(), 0);
    mouse(Kind::ButtonUp, hwnd, {bar.left + 8, thumb_y});
    // A capture left behind would draw later mouse input to this window.
    EXPECT_EQ(GetCapture(), 0);

    // What shows follows: at the end, the last line is drawn in sight.
    Rect client{0, 0, w.text_area().right + w.scroll_bar_area().width(), w.text_area().bottom};
    std::vector<uint32_t> at_top = pixels(hwnd, client);
    key(VK_END);
    // Makes sure scrolling really changed the picture; without that, comparing it with a repaint
    // would prove little.
    EXPECT_FALSE(at_top == pixels(hwnd, client));
    expect_up_to_date(hwnd, client, "End");
    Rect last = on_screen(w, lines.back().rect);
    EXPECT_LE(last.bottom, w.text_area().bottom);
    EXPECT_GE(last.top, w.text_area().top);
    // Being within the text area is only arithmetic; the dark pixels show that the line was drawn.
    EXPECT_GT(count(hwnd, last, dark), 20);
    key(VK_UP);
    expect_up_to_date(hwnd, client, "Up");
    // One line up from the end the thumb is still near the bottom, so this point hits the track
    // above it.
    click(hwnd, {bar.left + 8, bar.top + 30});
    expect_up_to_date(hwnd, client, "a click above the thumb");
}

TEST_F(WinHelpTest, TabBringsAnUnseenLinkIntoView) {
    HelpWindow& w = open("control.hlp", HELP_CONTEXT, 9000);
    ASSERT_EQ(w.scroll().pos(), 0);
    key(VK_TAB);
    ASSERT_EQ(w.focused_link(), 0);
    // Worked out after the Tab, as the scrolling has moved the link.
    Rect link = on_screen(w, link_bounds(w.layout(), 0));
    EXPECT_GE(link.top, w.text_area().top);
    EXPECT_LE(link.bottom, w.text_area().bottom);
    // The topic started at 0, so a positive position shows that Tab had to scroll to reach the
    // link.
    EXPECT_GT(w.scroll().pos(), 0);
    // The picked link shows highlighted.
    EXPECT_GT(count(w.handle(), link, [](uint32_t p) { return p == 0x000080; }), 50);
    expect_up_to_date(w.handle(), w.text_area(), "Tab");
}

TEST_F(WinHelpTest, EveryWayOfClosingClosesIt) {
    struct Case {
        const char* how;
        // The functions get the test as a WinHelpTest&. The helpers they call are public because a
        // derived test class may not reach protected members through a reference to its base.
        std::function<void(WinHelpTest&, HelpWindow&)> close;
    };
    const Case cases[] = {
        {"Close button",
         [](WinHelpTest& t, HelpWindow& w) {
             t.click(w.button_window(HelpCommand::close), {10, 10});
         }},
        {"Escape", [](WinHelpTest& t, HelpWindow&) { t.key(VK_ESCAPE); }},
        {"Alt+F4", [](WinHelpTest& t, HelpWindow&) { t.key(VK_F4, HostEvent::Alt); }},
        {"mnemonic", [](WinHelpTest& t, HelpWindow&) { t.key('L', 0, "l"); }},
        {"system menu Close",
         [](WinHelpTest& t, HelpWindow& w) {
             // Sent straight to the window, without the host; the pump then handles whatever the
             // closing leaves waiting.
             SendMessage(w.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
             t.pump();
         }},
    };
    for (const Case& c : cases) {
        HelpWindow& w = open("control.hlp", HELP_CONTEXT, 9000);
        // Taken while the window exists: the checks after closing use this handle and the file
        // name, not w.
        HWND hwnd = w.handle();
        c.close(*this, w);
        EXPECT_FALSE(IsWindow(hwnd)) << c.how;
        EXPECT_EQ(find_help_window("control.hlp"), nullptr) << c.how;
    }
}

// ---- The trace ----

TEST_F(WinHelpTest, OnlyTheCallItselfIsTraced) {
    TraceCapture trace;
    // Called directly and not through open(), whose pump makes message calls of its own.
    EXPECT_TRUE(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000));
    EXPECT_FALSE(WinHelp(0, "../x.hlp", HELP_INDEX, 0));
    EXPECT_TRUE(WinHelp(0, "control.hlp", HELP_QUIT, 0));
    // All captured lines are compared, so the creating and closing of the window inside WinHelp
    // must leave none. Commands appear as numbers, and the refused request still has its line,
    // ending in 0.
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                                 "WinHelp(0, \"control.hlp\", 1, 9000) = 1",
                                 "WinHelp(0, \"../x.hlp\", 3, 0) = 0",
                                 "WinHelp(0, \"control.hlp\", 2, 0) = 1",
                             }));
}

} // namespace
