/*
 * Turns a parsed topic into lines with a place, a style and a link number, in content coordinates
 * that know nothing of scrolling. lay_out_topic walks the paragraphs and drives a Builder, whose
 * running y_ moves down past each line and gap. A link paragraph is entered in the layout's list
 * first, and its index there is then stamped on the lines its text wraps to. link_at and
 * link_bounds work back from that stamp, so a link that wraps still acts as one.
 */
#include "help/help_layout.h"

#include <algorithm>

namespace win16::help {
namespace {

using Kind = HelpParagraph::Kind;

LineStyle style_of(Kind kind) {
    switch (kind) {
    case Kind::heading: return LineStyle::heading;
    case Kind::link: return LineStyle::link;
    case Kind::text:
    case Kind::bullet: break;
    }
    return LineStyle::text;
}

// The space above a paragraph, given the one before it: a list of links or
// of bullet items holds together, a heading stands apart from what it ends.
int gap_before(Kind previous, Kind next, int gap) {
    // With a gap of 10, link after link gets 0, bullet after bullet 5, a heading 20 and other
    // pairs 10. The half rounds down, so 7 gives 3.
    if (previous == Kind::link && next == Kind::link)
        return 0;
    if (previous == Kind::bullet && next == Kind::bullet)
        return gap / 2;
    if (next == Kind::heading)
        return gap * 2;
    return gap;
}

class Builder {
  public:
    Builder(int width, const LayoutMetrics& metrics) : width_(width), metrics_(metrics) {
        y_ = metrics.margin;
    }

    void add(const std::string& text, LineStyle style, int indent, bool bullet, int link) {
        // The style's enum value is the index, so LayoutMetrics::styles must be filled in the
        // order of LineStyle.
        const StyleMeasure& measure = metrics_.styles[static_cast<size_t>(style)];
        int left = metrics_.margin + indent;
        // With a width of 200, a margin of 8 and an indent of 12, left is 20 and room 172. The
        // floor of 1 keeps the wrapping width positive in a window narrower than its margins.
        int room = std::max(1, width_ - left - metrics_.margin);
        bool first = true;
        for (std::string& line : wrap_paragraph(text, room, measure.width)) {
            LayoutLine out;
            out.style = style;
            // Measured before the text is moved out of `line` below.
            out.rect = {left, y_, left + measure.width(line), y_ + measure.line_height};
            out.text = std::move(line);
            out.bullet = bullet && first;
            out.link = link;
            layout_.lines.push_back(std::move(out));
            y_ += measure.line_height;
            first = false;
        }
    }

    void skip(int dy) { y_ += dy; }

    int add_link(uint32_t target) {
        layout_.links.push_back(target);
        return static_cast<int>(layout_.links.size()) - 1;
    }

    TopicLayout finish() {
        layout_.height = y_ + metrics_.margin;
        // Moves the layout out, so a Builder can finish once.
        return std::move(layout_);
    }

  private:
    int width_;
    const LayoutMetrics& metrics_;
    int y_ = 0;
    TopicLayout layout_;
};

} // namespace

TopicLayout lay_out_topic(const HelpTopic& topic, int width, const LayoutMetrics& metrics) {
    Builder out(width, metrics);
    const auto& paragraphs = topic.paragraphs;
    size_t first = 0;
    // The comparison is exact: a heading that differs in case stays, below the title.
    if (!paragraphs.empty() && paragraphs.front().kind == Kind::heading &&
        paragraphs.front().text == topic.name)
        first = 1;
    out.add(topic.name, LineStyle::title, 0, false, -1);

    // The title counts as a heading for the gap below it.
    Kind previous = Kind::heading;
    for (size_t i = first; i < paragraphs.size(); ++i) {
        const HelpParagraph& p = paragraphs[i];
        out.skip(gap_before(previous, p.kind, metrics.paragraph_gap));
        bool bullet = p.kind == Kind::bullet;
        int link = p.kind == Kind::link ? out.add_link(p.target) : -1;
        out.add(p.text, style_of(p.kind), bullet ? metrics.bullet_indent : 0, bullet, link);
        previous = p.kind;
    }
    return out.finish();
}

int link_at(const TopicLayout& layout, Point p) {
    for (const LayoutLine& line : layout.lines)
        if (line.link >= 0 && line.rect.contains(p))
            return line.link;
    return -1;
}

Rect link_bounds(const TopicLayout& layout, int link) {
    Rect bounds;
    // Lines that are not links carry -1 and would otherwise match a negative number.
    if (link < 0)
        return bounds;
    // Without this flag the first union would take in the empty default rectangle and stretch the
    // bounds to its corner.
    bool found = false;
    for (const LayoutLine& line : layout.lines) {
        if (line.link != link)
            continue;
        bounds =
            found ? Rect{std::min(bounds.left, line.rect.left), std::min(bounds.top, line.rect.top),
                         std::max(bounds.right, line.rect.right),
                         std::max(bounds.bottom, line.rect.bottom)}
                  : line.rect;
        found = true;
    }
    return bounds;
}

} // namespace win16::help
