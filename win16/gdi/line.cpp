#include "gdi/line.h"

#include <algorithm>
#include <cstdlib>

namespace win16::gdi {
namespace {

using i64 = int64_t;

// Rounds up; the divisor is positive.
i64 ceil_div(i64 n, i64 m) {
    return n >= 0 ? (n + m - 1) / m : -(-n / m);
}

// A segment walked along its major axis from its lower end. Step t lies at
// major0 + t on the major axis and at minor0 + sign * u(t) on the minor one,
// u(t) = floor((2 a t + d) / (2 d)): the exact a t / d rounded half up.
struct Walk {
    bool x_major;
    i64 major0;
    i64 minor0;
    i64 d; // steps along the major axis, > 0
    i64 a; // steps along the minor axis, >= 0
    int sign;
    i64 first; // the steps that are drawn
    i64 last;
};

Walk make_walk(Point from, Point to) {
    i64 dx = i64{to.x} - from.x;
    i64 dy = i64{to.y} - from.y;
    Walk w{};
    w.x_major = std::llabs(dx) >= std::llabs(dy);
    i64 major_delta = w.x_major ? dx : dy;
    // Walk from the lower end; the excluded end point is `to`, which is then
    // either the first or the last step.
    bool reversed = major_delta < 0;
    Point start = reversed ? to : from;
    Point end = reversed ? from : to;
    w.major0 = w.x_major ? start.x : start.y;
    w.minor0 = w.x_major ? start.y : start.x;
    i64 minor_delta = w.x_major ? i64{end.y} - start.y : i64{end.x} - start.x;
    w.d = std::llabs(major_delta);
    w.a = std::llabs(minor_delta);
    w.sign = minor_delta < 0 ? -1 : 1;
    w.first = reversed ? 1 : 0;
    w.last = reversed ? w.d : w.d - 1;
    return w;
}

i64 minor_at(const Walk& w, i64 t) {
    return w.minor0 + w.sign * ((2 * w.a * t + w.d) / (2 * w.d));
}

Rect box_of(const Walk& w, i64 t_first, i64 t_last) {
    i64 m1 = minor_at(w, t_first);
    i64 m2 = minor_at(w, t_last);
    int major_first = static_cast<int>(w.major0 + t_first);
    int major_last = static_cast<int>(w.major0 + t_last);
    int minor_first = static_cast<int>(std::min(m1, m2));
    int minor_last = static_cast<int>(std::max(m1, m2));
    return w.x_major ? Rect{major_first, minor_first, major_last + 1, minor_last + 1}
                     : Rect{minor_first, major_first, minor_last + 1, major_last + 1};
}

// Marks the tiles of steps t_lo..t_hi chunk by chunk: within one tile of the
// major axis the minor coordinate runs from the chunk's first step to its
// last, so the chunk's bounding box holds exactly the tiles it touches.
void mark_walk(DirtyTracker& dirty, const Walk& w, i64 t_lo, i64 t_hi) {
    constexpr i64 tile_mask = DirtyTracker::tile_size - 1;
    for (i64 t = t_lo; t <= t_hi;) {
        i64 chunk_last = std::min(t_hi, t + (tile_mask - ((w.major0 + t) & tile_mask)));
        dirty.mark(box_of(w, t, chunk_last));
        t = chunk_last + 1;
    }
}

// The steps t_lo..t_hi of the walk that lie in the clip rectangle, or
// nothing: the major range directly, the minor range through u(t) >= k
// <=> t >= ceil((2 d k - d) / (2 a)), for 0 < k <= a.
bool clip_walk(const Walk& w, const Rect& clip, i64& t_lo, i64& t_hi) {
    i64 major_lo = w.x_major ? clip.left : clip.top;
    i64 major_hi = (w.x_major ? clip.right : clip.bottom) - 1;
    i64 minor_lo = w.x_major ? clip.top : clip.left;
    i64 minor_hi = (w.x_major ? clip.bottom : clip.right) - 1;
    t_lo = std::max(w.first, major_lo - w.major0);
    t_hi = std::min(w.last, major_hi - w.major0);
    if (t_lo > t_hi)
        return false;
    i64 u_lo = w.sign > 0 ? minor_lo - w.minor0 : w.minor0 - minor_hi;
    i64 u_hi = w.sign > 0 ? minor_hi - w.minor0 : w.minor0 - minor_lo;
    if (u_hi < 0 || u_lo > w.a)
        return false;
    if (u_lo > 0)
        t_lo = std::max(t_lo, ceil_div(2 * w.d * u_lo - w.d, 2 * w.a));
    if (u_hi < w.a)
        t_hi = std::min(t_hi, ceil_div(2 * w.d * (u_hi + 1) - w.d, 2 * w.a) - 1);
    return t_lo <= t_hi;
}

void draw_in_rect(Surface& surface, const Walk& w, const Rect& clip, uint32_t colour) {
    i64 t_lo = 0;
    i64 t_hi = 0;
    if (!clip_walk(w, clip, t_lo, t_hi))
        return;
    if (w.a == 0) { // horizontal or vertical: a fill
        surface.fill(box_of(w, t_lo, t_hi), colour);
        return;
    }
    mark_walk(surface.dirty(), w, t_lo, t_hi);

    // The state of the walk at its first visible step, then a plain walk.
    i64 numerator = 2 * w.a * t_lo + w.d;
    i64 remainder = numerator % (2 * w.d);
    i64 major = w.major0 + t_lo;
    i64 minor = w.minor0 + w.sign * (numerator / (2 * w.d));
    const ptrdiff_t pitch = surface.pitch();
    const ptrdiff_t major_step = w.x_major ? 1 : pitch;
    const ptrdiff_t minor_step = w.x_major ? w.sign * pitch : w.sign;
    ptrdiff_t at = w.x_major ? minor * pitch + major : major * pitch + minor;
    uint32_t* pixels = surface.row(0);
    const i64 a2 = 2 * w.a;
    const i64 d2 = 2 * w.d;
    for (i64 t = t_lo; t <= t_hi; ++t) {
        pixels[at] = colour;
        at += major_step;
        remainder += a2;
        if (remainder >= d2) {
            remainder -= d2;
            at += minor_step;
        }
    }
}

} // namespace

void draw_line(Surface& surface, std::span<const Rect> clip, Point from, Point to,
               uint32_t colour) {
    if (from == to)
        return;
    Walk walk = make_walk(from, to);
    for (const Rect& r : clip)
        draw_in_rect(surface, walk, r.intersect(surface.bounds()), colour);
}

} // namespace win16::gdi
