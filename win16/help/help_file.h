// Help files: plain text in Windows ANSI (code page 1252), written by hand.
//
//   WIN16HELP 1
//   title Quivera Help
//   index 1
//
//   topic 1 Contents
//   # Quivera Help
//   The saver draws three lines that bounce
//   off the edges of the screen.
//
//   - A bullet item, whose text may go on
//     over further lines.
//   > 2
//
//   topic 2 Sound
//   ...
//   end
//
// - The first line is exactly "WIN16HELP 1" (format and version). The last
//   is "end", after which only blank lines may follow, so that a cut-off
//   file is noticed.
// - Before the first topic: "title <text>" (required, the help window's
//   title) and "index <context>" (optional, the topic that HELP_INDEX opens;
//   default the first topic).
// - "topic <context> <name>" starts a topic: a context number (decimal,
//   0..4294967295, unique in the file) and the name shown for it in lists.
//   A topic needs at least one paragraph.
// - In a topic, paragraphs are separated by blank lines; the lines of a
//   paragraph are joined with one blank. "# <text>" is a heading (one line),
//   "- <text>" starts a bullet item, "> <context>" is a link to that topic
//   (one line, shown as the topic's name). A bullet or a plain paragraph also
//   ends where a heading, a bullet or a link starts.
// - A line whose first character is ';' is a comment. A backslash at the
//   start of a line is dropped and the rest is plain text: "\- x", "\end".
// - Lines end in LF or CR LF; tabs count as blanks; blanks at either end of
//   a line are dropped. Other control characters and the five bytes that
//   code page 1252 leaves undefined are refused, as are lines of more than
//   max_line_length bytes and files of more than max_file_size bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::help {

constexpr size_t max_file_size = 1 << 20;
constexpr size_t max_line_length = 1000;

struct HelpParagraph {
    enum class Kind { text, bullet, heading, link };
    Kind kind = Kind::text;
    std::string text;    // a link's is the target topic's name
    uint32_t target = 0; // a link's target context; 0 for the others
};

struct HelpTopic {
    uint32_t context = 0;
    std::string name;
    std::vector<HelpParagraph> paragraphs;
};

struct HelpFile {
    std::string title;
    std::vector<HelpTopic> topics; // in file order, never empty
    uint32_t index_context = 0;    // always names one of the topics
};

// The help file in `text`; nothing when it is damaged, and then `error` (when
// given) says why, with the line number.
std::optional<HelpFile> parse_help_file(std::string_view text, std::string* error = nullptr);

// The topic with that context number, or null.
const HelpTopic* find_topic(const HelpFile& file, uint32_t context);

// The lines of `text` laid out `width` wide, as measured by `measure`. Lines
// break at blanks, which are dropped there; a word wider than a line is
// broken between characters, at least one on each line. No words, no lines.
std::vector<std::string> wrap_paragraph(std::string_view text, int width,
                                        const std::function<int(std::string_view)>& measure);

} // namespace win16::help
