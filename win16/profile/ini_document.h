// An initialisation (INI) file in memory, as Windows 3.1 reads it, kept as
// the list of its raw lines so that a change rewrites only the lines it
// touches and every other byte of the file comes back as it was.
//
// Reading rules (Windows 3.1):
// - A line is its bytes up to an end of line: LF, CR LF or a lone CR. The
//   last line may have none.
// - Blanks (space and tab) around names and values are ignored.
// - A line whose first non-blank byte is ';' is a comment.
// - A line whose first non-blank byte is '[' opens a section; its name runs
//   up to the first ']' (text after it is ignored). A header that lacks the
//   ']' still opens a section, named by the rest of the line.
// - Any other line with an '=' is a key: the name before the first '=', the
//   value after it. Lines without '=' are kept but never match.
// - Lines before the first section header belong to no section.
// - Section and key names match without regard to case (Windows ANSI
//   rules); the first matching section and, inside it, the first matching
//   key win.
// - A value enclosed in one pair of double or single quotes is read without
//   them, as Windows does. So that every written value reads back as it
//   was, a value that would otherwise lose bytes on reading (surrounding
//   blanks, or a pair of enclosing quotes of its own) is written inside one
//   more pair of double quotes.
//
// The file holds the screen-saver password, so every byte of it that the
// document keeps is zeroed when let go (core/wipe.h).
#pragma once

#include "core/wipe.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::profile {

class IniDocument {
  public:
    enum class Kind { Blank, Comment, Section, Key, Other };

    struct Line {
        WipedString text;   // the line's bytes without its end of line
        WipedString ending; // "", "\n", "\r\n" or "\r"
        Kind kind = Kind::Other;
        size_t name_begin = 0; // the section or key name, blanks trimmed
        size_t name_end = 0;
        size_t value_begin = 0; // a key's value, blanks trimmed
        size_t value_end = 0;

        std::string_view name() const {
            return std::string_view(text).substr(name_begin, name_end - name_begin);
        }
        std::string_view raw_value() const {
            return std::string_view(text).substr(value_begin, value_end - value_begin);
        }
    };

    IniDocument() = default;
    explicit IniDocument(std::string_view bytes);

    // The file's bytes: every line and its end of line, in order. The
    // caller wipes them once used.
    std::string serialise() const;

    using Lines = std::vector<Line, WipingAllocator<Line>>;
    const Lines& lines() const { return lines_; }

    // The value of the first matching key of the first matching section,
    // quotes stripped; nothing when the section or the key is missing. The
    // caller wipes it once used.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Whether that key is there, without a copy of its value.
    bool has_value(std::string_view section, std::string_view key) const;

    // The names of the keys of the first matching section, each once, in
    // file order and with the spelling of their first line; empty names left out.
    std::vector<std::string> keys(std::string_view section) const;

    // Names and values that a file can hold and read back unchanged: no
    // line break, no '=' in a key, no ']' in a section name, nothing empty,
    // and no key that would read as a comment or a section header.
    static bool valid_section_name(std::string_view section);
    static bool valid_key_name(std::string_view key);
    static bool valid_value(std::string_view value);

    // Sets the value of the key: replaces the value of its first line in
    // the first matching section (keeping the key's spelling), else adds the
    // key after the section's last key, else adds the section at the end of
    // the file. Names and value must be valid (see above).
    void set(std::string_view section, std::string_view key, std::string_view value);

    // Removes the key's lines from the first matching section, so that the
    // key reads as missing. True when a line was removed.
    bool remove_key(std::string_view section, std::string_view key);

    // Removes every section of that name: its header and all its lines up to
    // the next header. True when a line was removed.
    bool remove_section(std::string_view section);

    // The end of line used by most lines; LF for a file that has none.
    std::string_view dominant_ending() const;

    // Blanks around a name or value, as the reading rules trim them.
    static std::string_view trim(std::string_view text);

  private:
    // Sets the kind and the name and value ranges from the line's text.
    static void classify(Line& line);
    // The value as written: in quotes where reading would lose bytes of it.
    static void append_value(WipedString& text, std::string_view value);
    // The index of the value's key line, or lines_.size().
    size_t find_value(std::string_view section, std::string_view key) const;

    // Index of the first matching section header; lines_.size() if none.
    size_t find_section(std::string_view section) const;
    // One past the last line of the section whose header is at `header`.
    size_t section_end(size_t header) const;
    size_t find_key(size_t header, std::string_view key) const;
    // A new line at `at` whose text the caller fills in, then classifies.
    Line& insert_line(size_t at);

    Lines lines_;
};

} // namespace win16::profile
