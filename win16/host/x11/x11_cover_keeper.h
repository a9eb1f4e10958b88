// Keeps a running saver's cover whole against other clients. X lets any
// client move, resize, reshape, restack, unmap, reparent or destroy another
// client's window, or clear its override-redirect attribute (after which
// the window manager would take it at its next map). Each is undone as its
// event comes; a check a few times a second finds what no event tells (an
// attribute changed), and a destroyed cover is replaced at once by a new one.
// The keyboard and pointer grabs are on the root, so they outlive any cover.
#pragma once

#include "gdi/geometry.h"

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace win16::x11 {

class CoverKeeper {
  public:
    // The cover mapped over the whole root, on top; null, with the reason in
    // error, when the server does not make it.
    static std::unique_ptr<CoverKeeper> open(Display* display, Visual* visual, int depth,
                                             std::string& error);
    ~CoverKeeper();
    CoverKeeper(const CoverKeeper&) = delete;
    CoverKeeper& operator=(const CoverKeeper&) = delete;

    ::Window window() const { return window_; }
    Size size() const { return size_; }
    // Where the cover's top-left lies on the root, once mapped.
    Point origin() const { return origin_; }

    // Sees every event first; true when it was the cover's business.
    bool watch(const XEvent& event);
    // The check that no event is needed for, when it is due; true when it
    // waited for the server's answers (events may have come with them).
    bool check();
    // How long a wait may last before the check is due, at most limit_ms
    // (-1: no limit).
    int wait_within(int limit_ms) const;

    // Since last asked: the cover is a new window (its pixels are gone), the
    // root's size changed (and the cover's with it).
    bool take_replaced() { return std::exchange(replaced_, false); }
    bool take_resized() { return std::exchange(resized_, false); }
    // The cursor shown over the cover, kept on a new one too.
    void define_cursor(Cursor cursor);

  private:
    CoverKeeper(Display* display, Visual* visual, int depth);

    bool make_window(bool first);
    void wait_until_mapped();
    void raise();
    void remap();
    void reparent_back();
    void fix_geometry(int x, int y, int width, int height, int border);
    void fix_shape();
    void replace();
    void check_whole();
    void root_resized(int width, int height);

    Display* display_;
    ::Window root_;
    Visual* visual_;
    int depth_;
    ::Window window_ = None;
    Size size_;
    Point origin_;
    Cursor cursor_ = None;
    int shape_event_ = -1; // the Shape extension's ShapeNotify, -1 without it
    bool replaced_ = false;
    bool resized_ = false;
    std::chrono::steady_clock::time_point next_check_;
};

} // namespace win16::x11
