// The help window's pure parts: a topic laid out in lines, the scroll model
// and scroll bar geometry, and the button row's mnemonics.
#include "help/help_layout.h"
#include "help/help_window_buttons.h"
#include "help/help_window_scroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace win16;
using namespace win16::help;
using Kind = HelpParagraph::Kind;

namespace {

// Every character is one unit wide; line heights differ by style so that a
// line's style shows in the layout.
LayoutMetrics fixed_metrics() {
    LayoutMetrics m;
    // Indexed by the number of the line style, so the order here must match the order of the
    // styles. The four distinct heights let a test tell from a rectangle which style a line was
    // given.
    constexpr int heights[] = {20, 15, 10, 11}; // title, heading, text, link
    for (size_t i = 0; i < line_style_count; ++i) {
        // A width limit in units is therefore also a limit in characters, which lets the tests
        // work out their line breaks by counting letters.
        m.styles[i].width = [](std::string_view s) { return static_cast<int>(s.size()); };
        m.styles[i].line_height = heights[i];
    }
    m.margin = 2;
    m.bullet_indent = 3;
    m.paragraph_gap = 4;
    return m;
}

// The 7 is a filler that no test here reads back. Name and paragraphs are taken by value and moved
// on, so a test can pass braced lists.
HelpTopic topic(std::string name, std::vector<HelpParagraph> paragraphs) {
    return HelpTopic{7, std::move(name), std::move(paragraphs)};
}

// Drops the geometry, so that line breaks are compared first and a wrong break shows as text,
// before rectangles are looked at by index.
std::vector<std::string> texts(const TopicLayout& layout) {
    std::vector<std::string> out;
    for (const LayoutLine& line : layout.lines)
        out.push_back(line.text);
    return out;
}

} // namespace

// ---- Laying a topic out ----

TEST(HelpLayout, WrapsEachParagraphWithinTheMargins) {
    // 14 wide: 10 units of text between the margins.
    TopicLayout layout = lay_out_topic(topic("Name", {{Kind::text, "one two three four five", 0}}),
                                       14, fixed_metrics());
    // "one two" is 7 wide and would be 13 with "three", past the 10 allowed. "three four" is
    // exactly 10 and still fits, so the limit is inclusive.
    EXPECT_EQ(texts(layout), (std::vector<std::string>{"Name", "one two", "three four", "five"}));
    const auto& lines = layout.lines;
    EXPECT_EQ(lines[0].style, LineStyle::title);
    // Left and top are the margin of 2, right is 2 plus the 4 letters of "Name", bottom is 2 plus
    // the title height of 20. A rectangle covers its text, not the full width of the area.
    EXPECT_EQ(lines[0].rect, (Rect{2, 2, 6, 22}));
    // The title is followed by a paragraph gap, then lines of text 10 high.
    EXPECT_EQ(lines[1].rect, (Rect{2, 26, 9, 36}));
    EXPECT_EQ(lines[2].rect, (Rect{2, 36, 12, 46}));
    EXPECT_EQ(lines[3].rect, (Rect{2, 46, 6, 56}));
    // The last line ends at 56 and the bottom margin adds 2. No paragraph gap follows the last
    // paragraph.
    EXPECT_EQ(layout.height, 58);
    for (const LayoutLine& line : lines)
        EXPECT_LE(line.rect.right, 14 - 2) << line.text;
}

TEST(HelpLayout, BulletItemsHangTheirLinesFromTheIndent) {
    TopicLayout layout =
        lay_out_topic(topic("T", {{Kind::bullet, "aaa bbb ccc", 0}, {Kind::bullet, "ddd", 0}}), 11,
                      fixed_metrics());
    // 11 wide, margins 2 and indent 3: 4 units for a bullet's text.
    ASSERT_EQ(texts(layout), (std::vector<std::string>{"T", "aaa", "bbb", "ccc", "ddd"}));
    const auto& lines = layout.lines;
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rect.left, 5) << lines[i].text;
    // The flag is set on the first line of an item and not on its continuations, so an item that
    // wraps over three lines gets one bullet.
    EXPECT_TRUE(lines[1].bullet);
    EXPECT_FALSE(lines[2].bullet);
    EXPECT_FALSE(lines[3].bullet);
    EXPECT_TRUE(lines[4].bullet);
    // Bullet items of one list keep closer together than paragraphs.
    EXPECT_EQ(lines[4].rect.top - lines[3].rect.bottom, 2);
}

TEST(HelpLayout, TheTitleIsNotRepeatedByAnOpeningHeadingOfTheSameName) {
    struct Case {
        std::string first_heading;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Sound", {"Sound", "text"}},
        {"Other", {"Sound", "Other", "text"}},
    };
    for (const Case& c : cases) {
        TopicLayout layout = lay_out_topic(
            topic("Sound", {{Kind::heading, c.first_heading, 0}, {Kind::text, "text", 0}}), 100,
            fixed_metrics());
        EXPECT_EQ(texts(layout), c.lines) << c.first_heading;
        // With equal names one of the two lines goes, and this shows it is the heading: the line
        // that remains has the title's style.
        EXPECT_EQ(layout.lines.front().style, LineStyle::title);
    }
}

TEST(HelpLayout, GapsSetListsTogetherAndHeadingsApart) {
    TopicLayout layout = lay_out_topic(topic("T", {{Kind::link, "A", 1},
                                                   {Kind::link, "B", 2},
                                                   {Kind::text, "x", 0},
                                                   {Kind::heading, "H", 0},
                                                   {Kind::text, "y", 0}}),
                                       100, fixed_metrics());
    // At width 100 nothing wraps, so paragraph n of the list is line n + 1, after the title.
    const auto& l = layout.lines;
    ASSERT_EQ(texts(layout), (std::vector<std::string>{"T", "A", "B", "x", "H", "y"}));
    EXPECT_EQ(l[2].rect.top - l[1].rect.bottom, 0); // link after link
    EXPECT_EQ(l[3].rect.top - l[2].rect.bottom, 4); // a paragraph
    EXPECT_EQ(l[4].rect.top - l[3].rect.bottom, 8); // before a heading
    EXPECT_EQ(l[4].style, LineStyle::heading);
    EXPECT_EQ(l[4].rect.height(), 15);
}

TEST(HelpLayout, LinksAreFoundWhereTheirLinesAre) {
    TopicLayout layout = lay_out_topic(topic("T", {{Kind::text, "plain", 0},
                                                   {Kind::link, "first link", 10},
                                                   {Kind::link, "second", 20}}),
                                       10, fixed_metrics());
    // "first link" wraps over two lines; both belong to link 0.
    ASSERT_EQ(texts(layout), (std::vector<std::string>{"T", "plain", "first", "link", "second"}));
    // A line holds an index into this list, not the target itself. Link 0 leads to 10 and link 1
    // to 20, and a link that wraps still has one entry; -1 on a line means no link.
    EXPECT_EQ(layout.links, (std::vector<uint32_t>{10, 20}));
    EXPECT_EQ(layout.lines[1].link, -1);
    EXPECT_EQ(layout.lines[2].link, 0);
    EXPECT_EQ(layout.lines[3].link, 0);
    EXPECT_EQ(layout.lines[4].link, 1);

    // This is the second line of link 0, with the text "link", and not the link whose text is
    // "second". It spans x from 2 up to, but not including, 6.
    Rect second = layout.lines[3].rect;
    EXPECT_EQ(link_at(layout, {second.left, second.top}), 0);
    // Right and bottom edges lie outside the rectangle, so the last point that hits is one unit in
    // from each.
    EXPECT_EQ(link_at(layout, {second.right - 1, second.bottom - 1}), 0);
    EXPECT_EQ(link_at(layout, {second.right, second.top}), -1); // past the text
    EXPECT_EQ(link_at(layout, {layout.lines[1].rect.left, layout.lines[1].rect.top}), -1);
    EXPECT_EQ(link_at(layout, {layout.lines[4].rect.left, layout.lines[4].rect.top}), 1);

    // The bounds enclose both lines of the link: the right edge 7 comes from "first", 5 wide, and
    // the bottom from the shorter "link" below it.
    EXPECT_EQ(link_bounds(layout, 0), (Rect{2, layout.lines[2].rect.top, 7, second.bottom}));
    // There are two links, so 2 is just past the end. Indexes out of range, including the -1 of a
    // miss, give an empty rectangle.
    EXPECT_TRUE(link_bounds(layout, 2).empty());
    EXPECT_TRUE(link_bounds(layout, -1).empty());
}

TEST(HelpLayout, ANarrowAreaStillGetsEveryCharacter) {
    // An area of width 0 less two margins leaves less than nothing for text. Each line still takes
    // one character, so the layout ends and no text is lost.
    TopicLayout layout = lay_out_topic(topic("T", {{Kind::text, "abc", 0}}), 0, fixed_metrics());
    EXPECT_EQ(texts(layout), (std::vector<std::string>{"T", "a", "b", "c"}));
}

// ---- Scrolling ----

TEST(HelpScroll, ThePositionStaysWithinTheContent) {
    struct Case {
        int content, page, to, expected;
    };
    // The largest position is content less page, 100 - 30 = 70, and never below 0. The last two
    // cases have content that fits its page, so each move ends at 0.
    const Case cases[] = {
        {100, 30, 50, 50}, {100, 30, 70, 70}, {100, 30, 71, 70},
        {100, 30, -5, 0},  {20, 30, 10, 0},   {30, 30, 1, 0},
    };
    for (const Case& c : cases) {
        ScrollModel m;
        m.set_extent(c.content, c.page);
        m.scroll_to(c.to);
        EXPECT_EQ(m.pos(), c.expected) << c.content << " " << c.page << " to " << c.to;
        // Content exactly as tall as the page does not scroll, as the case of 30 and 30 shows.
        EXPECT_EQ(m.scrollable(), c.content > c.page);
    }
}

TEST(HelpScroll, MovesReportChangesAndNewSizesClampThePosition) {
    ScrollModel m;
    m.set_extent(100, 30);
    EXPECT_TRUE(m.scroll_by(60));
    EXPECT_FALSE(m.scroll_to(60));
    // Asks for 120 and is held at 70. The result is still true, because it tells whether the
    // position changed and not whether the whole distance was covered.
    EXPECT_TRUE(m.scroll_by(60));
    EXPECT_EQ(m.pos(), 70);
    EXPECT_FALSE(m.scroll_by(1));
    // The limit falls to 100 - 80 = 20, and set_extent itself pulls the old position of 70 down to
    // it without a further scroll call.
    m.set_extent(100, 80); // taller window: less to scroll
    EXPECT_EQ(m.pos(), 20);
    m.set_extent(50, 80);
    EXPECT_EQ(m.pos(), 0);
}

TEST(HelpScroll, TheBarHasArrowsAtItsEndsAndAThumbThatTravelsBetween) {
    const Rect bar{100, 0, 117, 117};
    ScrollModel m;
    // The bar is 17 wide and so are its square arrow boxes. The track is 85 high and the thumb 17,
    // which leaves 68 pixels of travel for 900 positions.
    m.set_extent(1000, 100); // limit 900
    ScrollBarParts top = scroll_bar_parts(bar, m);
    EXPECT_EQ(top.up, (Rect{100, 0, 117, 17}));
    EXPECT_EQ(top.down, (Rect{100, 100, 117, 117}));
    // The thumb overlaps the arrow boxes' outlines by a pixel at either end.
    EXPECT_EQ(top.track, (Rect{100, 16, 117, 101}));
    EXPECT_EQ(top.thumb, (Rect{100, 16, 117, 33}));

    m.scroll_to(900);
    ScrollBarParts bottom = scroll_bar_parts(bar, m);
    // At the limit the thumb has gone its full travel: 16 + 68 = 84.
    EXPECT_EQ(bottom.thumb, (Rect{100, 84, 117, 101}));

    m.scroll_to(450);
    ScrollBarParts middle = scroll_bar_parts(bar, m);
    // Half the limit is half the travel: 450 * 68 / 900 = 34.
    EXPECT_EQ(middle.thumb.top, 16 + 34);
    struct Hit {
        Point p;
        ScrollPart part;
    };
    // The thumb now covers y from 50 up to 67, so 20 is track above it and 90 is track below it.
    // The last point is one pixel left of the bar.
    const Hit hits[] = {
        {{105, 5}, ScrollPart::line_up},  {{105, 110}, ScrollPart::line_down},
        {{105, 20}, ScrollPart::page_up}, {{105, 90}, ScrollPart::page_down},
        {{105, 55}, ScrollPart::thumb},   {{99, 55}, ScrollPart::none},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(scroll_part_at(middle, h.p), h.part) << h.p.x << "," << h.p.y;

    // Dragging the thumb: its ends give the ends, beyond them too.
    EXPECT_EQ(pos_for_thumb_top(middle, m, 16), 0);
    EXPECT_EQ(pos_for_thumb_top(middle, m, 84), 900);
    EXPECT_EQ(pos_for_thumb_top(middle, m, -40), 0);
    EXPECT_EQ(pos_for_thumb_top(middle, m, 400), 900);
    // The inverse of the placement above: (50 - 16) * 900 / 68 = 450.
    EXPECT_EQ(pos_for_thumb_top(middle, m, 50), 450);
}

TEST(HelpScroll, NothingToScrollLeavesOnlyTheArrows) {
    ScrollModel m;
    m.set_extent(50, 100);
    ScrollBarParts parts = scroll_bar_parts({0, 0, 17, 100}, m);
    EXPECT_TRUE(parts.thumb.empty());
    // A point between the arrows would page if there were a thumb. Without one it belongs to no
    // part.
    EXPECT_EQ(scroll_part_at(parts, {5, 50}), ScrollPart::none);
    EXPECT_EQ(scroll_part_at(parts, {5, 5}), ScrollPart::line_up);
}

// ---- The button row ----

TEST(HelpButtons, MnemonicsIgnoreCaseAndDisabledButtons) {
    ButtonBar bar;
    EXPECT_EQ(bar.command_for_key('c'), HelpCommand::contents);
    EXPECT_EQ(bar.command_for_key('B'), HelpCommand::back);
    // Close answers to its second letter, since c already belongs to Contents.
    EXPECT_EQ(bar.command_for_key('l'), HelpCommand::close);
    EXPECT_EQ(bar.command_for_key('x'), std::nullopt);
    bar.enable(HelpCommand::back, false);
    EXPECT_EQ(bar.command_for_key('b'), std::nullopt);
    // Back is still disabled here, so this also shows that the lookup by id, unlike the one by
    // key, does not leave disabled buttons out.
    for (const BarButton& b : bar.buttons())
        EXPECT_EQ(bar.command_for_id(b.id), b.command);
}

TEST(HelpButtons, AllButtonsShareOneWidthInARow) {
    ButtonBar bar;
    bar.lay_out([](std::string_view s) { return static_cast<int>(s.size()) * 7; }, 16);
    const auto& b = bar.buttons();
    // Stops the test before the fixed indexes below could run past the end.
    ASSERT_EQ(b.size(), 3u);
    // "Contents" is the widest label: 8 characters and padding.
    for (const BarButton& button : b) {
        EXPECT_EQ(button.rect.width(), 8 * 7 + 16);
        EXPECT_EQ(button.rect.height(), 24);
    }
    // Strictly less, so neighbours have space between them and do not merely touch.
    EXPECT_LT(b[0].rect.right, b[1].rect.left);
    EXPECT_LT(b[1].rect.right, b[2].rect.left);
    EXPECT_GT(bar.height(), b[0].rect.bottom);
}

TEST(HelpButtons, LabelsLoseTheirMnemonicMarks) {
    // A single mark is dropped and the letter after it stays, a doubled one becomes one plain
    // ampersand, and one at the very end marks nothing and disappears.
    EXPECT_EQ(label_text("&Contents"), "Contents");
    EXPECT_EQ(label_text("C&lose"), "Close");
    EXPECT_EQ(label_text("A && B"), "A & B");
    EXPECT_EQ(label_text("end&"), "end");
}
