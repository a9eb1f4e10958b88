/*
 * Set operations on areas made of rectangles. A region keeps its rectangles disjoint and in bands:
 * from top to bottom, and from left to right within a band, where all share top and bottom. Union,
 * subtraction and intersection all go through combine(), which rebuilds the list in that form; the
 * public methods only sort out empty operands first. Moving a region shifts all rectangles alike
 * and so keeps the order.
 */
#include "gdi/region.h"

#include <algorithm>

namespace win16 {
namespace {

// Half-open like Rect: right is outside, so spans that share an edge value touch without
// overlapping.
struct Span {
    int left;
    int right;
    bool operator==(const Span&) const = default;
};
using Spans = std::vector<Span>;

// The spans of the rectangles that cover all of the slab [top, bottom),
// sorted and with touching or overlapping spans merged.
void spans_in_slab(const std::vector<Rect>& rects, int top, int bottom, Spans& out) {
    out.clear();
    // The slab's edges are neighbours among all edges in play, so a rectangle either covers the
    // slab or misses it; none covers it in part.
    for (const Rect& r : rects)
        if (r.top <= top && r.bottom >= bottom)
            out.push_back({r.left, r.right});
    std::sort(out.begin(), out.end(), [](Span a, Span b) { return a.left < b.left; });
    size_t kept = 0;
    for (const Span& s : out) {
        // Compares with the last span kept, in place: {0, 5}, {5, 8}, {10, 12} become {0, 8}, {10,
        // 12}. This needs the sort by left edge.
        if (kept > 0 && s.left <= out[kept - 1].right)
            out[kept - 1].right = std::max(out[kept - 1].right, s.right);
        else
            out[kept++] = s;
    }
    out.resize(kept);
}

// Cuts the line at every span edge and asks keep about each piece, which is wholly inside or
// outside either list. Subtracting {4, 6} from {0, 10} cuts at 0, 4, 6 and 10, drops the middle
// piece and leaves {0, 4} and {6, 10}. Both lists must be sorted and merged.
template <class Keep> void combine_spans(const Spans& a, const Spans& b, Keep keep, Spans& out) {
    out.clear();
    std::vector<int> xs;
    xs.reserve(2 * (a.size() + b.size()));
    for (const Spans* list : {&a, &b})
        for (const Span& s : *list) {
            xs.push_back(s.left);
            xs.push_back(s.right);
        }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    size_t ia = 0;
    size_t ib = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        int x = xs[i];
        // x only grows, so spans that end at or before it are done with and neither index has to
        // go back.
        while (ia < a.size() && a[ia].right <= x)
            ++ia;
        while (ib < b.size() && b[ib].right <= x)
            ++ib;
        bool in_a = ia < a.size() && a[ia].left <= x;
        bool in_b = ib < b.size() && b[ib].left <= x;
        if (!keep(in_a, in_b))
            continue;
        // Joins neighbouring pieces again, so that equal areas give equal spans; the band
        // comparison in combine() depends on it.
        if (!out.empty() && out.back().right == x)
            out.back().right = xs[i + 1];
        else
            out.push_back({x, xs[i + 1]});
    }
}

} // namespace

Region::Region(const Rect& r) {
    if (!r.empty())
        rects_.push_back(r);
}

Rect Region::bounds() const {
    if (rects_.empty())
        return {};
    Rect b = rects_.front();
    // Left and right need a look at every rectangle, but the band order puts the lowest top first
    // and the greatest bottom last.
    for (const Rect& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.right = std::max(b.right, r.right);
    }
    b.bottom = rects_.back().bottom;
    return b;
}

bool Region::contains(Point p) const {
    return std::any_of(rects_.begin(), rects_.end(), [p](const Rect& r) { return r.contains(p); });
}

void Region::add(const Rect& r) {
    if (!r.empty())
        combine({r}, Op::Union);
}

void Region::add(const Region& other) {
    combine(other.rects_, Op::Union);
}

void Region::subtract(const Rect& r) {
    if (!r.empty() && !rects_.empty())
        combine({r}, Op::Subtract);
}

void Region::subtract(const Region& other) {
    if (!rects_.empty())
        combine(other.rects_, Op::Subtract);
}

// An empty rectangle leaves nothing of the region, while for add and subtract it changes nothing.
void Region::intersect(const Rect& r) {
    if (r.empty())
        rects_.clear();
    else
        combine({r}, Op::Intersect);
}

void Region::intersect(const Region& other) {
    combine(other.rects_, Op::Intersect);
}

void Region::offset(int dx, int dy) {
    for (Rect& r : rects_)
        r = r.offset(dx, dy);
}

// Cuts both sets into horizontal slabs at every top and bottom edge, combines
// the spans slab by slab, and merges equal neighbouring slabs into bands.
void Region::combine(const std::vector<Rect>& other, Op op) {
    auto keep = [op](bool in_a, bool in_b) {
        switch (op) {
        case Op::Union: return in_a || in_b;
        case Op::Subtract: return in_a && !in_b;
        case Op::Intersect: return in_a && in_b;
        }
        return false;
    };

    std::vector<int> ys;
    ys.reserve(2 * (rects_.size() + other.size()));
    for (const std::vector<Rect>* list : {static_cast<const std::vector<Rect>*>(&rects_), &other})
        for (const Rect& r : *list)
            if (!r.empty()) {
                ys.push_back(r.top);
                ys.push_back(r.bottom);
            }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<Rect> result;
    Spans a, b, combined, band;
    size_t band_start = 0;
    int band_bottom = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int top = ys[i];
        int bottom = ys[i + 1];
        spans_in_slab(rects_, top, bottom, a);
        spans_in_slab(other, top, bottom, b);
        combine_spans(a, b, keep, combined);
        // A gap ends the band; a later slab with the same spans must start a new one, not stretch
        // over the gap.
        if (combined.empty()) {
            band.clear();
            continue;
        }
        // Same spans directly below: the band's rectangles grow down instead of new ones being
        // added. Rows 0 to 5 and 5 to 8, both with span {0, 10}, end as one rectangle from 0 to 8.
        if (!band.empty() && band_bottom == top && combined == band) {
            for (size_t k = band_start; k < result.size(); ++k)
                result[k].bottom = bottom;
        } else {
            band_start = result.size();
            for (const Span& s : combined)
                result.push_back({s.left, top, s.right, bottom});
            band = combined;
        }
        band_bottom = bottom;
    }
    // Replaced only now, since other may be this region's own list, as when a region is subtracted
    // from itself.
    rects_ = std::move(result);
}

} // namespace win16
