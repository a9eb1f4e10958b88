// A help topic laid out in lines for a text area of a given width: where
// each line goes and in which style, apart from fonts and pixels.
//
// The topic's name comes first, as its title; a topic that opens with a
// heading of its own name gets that heading as the title instead of both.
// Paragraphs follow, each wrapped to the width within the margins; a bullet
// item's lines are indented, its mark standing at the margin on its first
// line. Links are lines of their own that remember which link they are.
#pragma once

#include "gdi/geometry.h"
#include "help/help_file.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::help {

enum class LineStyle { title, heading, text, link };
constexpr size_t line_style_count = 4;

struct StyleMeasure {
    std::function<int(std::string_view)> width; // of a text on one line
    int line_height = 0;
};

struct LayoutMetrics {
    std::array<StyleMeasure, line_style_count> styles; // by LineStyle
    int margin = 0;                                    // between the text and each edge
    int bullet_indent = 0;                             // of a bullet item's text, from the margin
    int paragraph_gap = 0;                             // between paragraphs
};

struct LayoutLine {
    LineStyle style = LineStyle::text;
    std::string text;
    Rect rect;           // in the content, whose top left is (0, 0)
    bool bullet = false; // a bullet item's first line: its mark goes at the margin
    int link = -1;       // which of TopicLayout::links this line shows, or -1
};

struct TopicLayout {
    std::vector<LayoutLine> lines;
    std::vector<uint32_t> links; // each link's target context, in order
    int height = 0;              // of the content, margins included
};

TopicLayout lay_out_topic(const HelpTopic& topic, int width, const LayoutMetrics& metrics);

// The link whose text covers p (content coordinates); -1 for none.
int link_at(const TopicLayout& layout, Point p);

// The rectangle that holds every line of link i; empty for no such link.
Rect link_bounds(const TopicLayout& layout, int link);

} // namespace win16::help
