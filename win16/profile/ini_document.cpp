/*
 * Cuts INI bytes into lines, then looks up, edits and joins those lines again. The constructor
 * splits the bytes, and classify records for each line a kind and the offsets of its name and
 * value. Look-ups go by these records without parsing the text again, so a line whose text changes
 * must be classified before the next look-up. They pass indexes into lines_ around, with an end
 * index standing for "not found". The set and remove methods insert or erase entries of lines_,
 * after which indexes and Line references taken earlier may no longer hold.
 */
#include "profile/ini_document.h"

#include "text/ansi.h"

#include <algorithm>
#include <unordered_set>

namespace win16::profile {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

bool is_quote(char c) {
    return c == '"' || c == '\'';
}

// True when Windows would read the text without its first and last byte.
bool enclosed_in_quotes(std::string_view text) {
    // The size test keeps a lone quote from counting as both ends of a pair.
    return text.size() >= 2 && is_quote(text.front()) && text.front() == text.back();
}

bool same_name(std::string_view a, std::string_view b) {
    return text::compare_no_case(a, b) == 0;
}

// The name as same_name compares it.
std::string upper(std::string_view name) {
    std::string out(name);
    // The cast through unsigned char keeps bytes from 0x80 up from becoming negative where char is
    // signed.
    for (char& c : out)
        c = static_cast<char>(text::to_upper(static_cast<unsigned char>(c)));
    return out;
}

bool has_any_of(std::string_view text, std::string_view bytes) {
    return text.find_first_of(bytes) != std::string_view::npos;
}

// Bytes that no name or value may hold: they would end the line (or the C string).
constexpr std::string_view line_breaks("\r\n\0", 3);

} // namespace

// The result is a view into the same bytes, even when it is empty; classify relies on that to turn
// it into offsets.
std::string_view IniDocument::trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

IniDocument::IniDocument(std::string_view bytes) {
    size_t at = 0;
    // "a=1\r\n\rb" gives three lines: "a=1" with CR LF, an empty one with CR, and "b" with no
    // ending. Bytes that end in a line break add no empty line after it.
    while (at < bytes.size()) {
        // Each line is made in its place: no copy of it is left on the way.
        Line& line = lines_.emplace_back();
        size_t brk = bytes.find_first_of("\r\n", at);
        if (brk == std::string_view::npos) {
            line.text.assign(bytes.substr(at));
            classify(line);
            break;
        }
        size_t next = brk + 1;
        if (bytes[brk] == '\r' && next < bytes.size() && bytes[next] == '\n')
            ++next;
        line.text.assign(bytes.substr(at, brk - at));
        line.ending.assign(bytes.substr(brk, next - brk));
        classify(line);
        at = next;
    }
}

// Stores offsets rather than views, because the vector moves its lines about and a view into a
// moved string could dangle. The order of the tests matters: ";a=1" is a comment and "[a=b" a
// section, although both hold an '='.
void IniDocument::classify(Line& line) {
    std::string_view view(line.text);
    std::string_view trimmed = trim(view);
    size_t start = static_cast<size_t>(trimmed.data() - view.data());
    auto range_of = [&](std::string_view part, size_t& begin, size_t& end) {
        begin = static_cast<size_t>(part.data() - view.data());
        end = begin + part.size();
    };
    line.kind = Kind::Other;
    line.name_begin = line.name_end = line.value_begin = line.value_end = 0;
    if (trimmed.empty()) {
        line.kind = Kind::Blank;
    } else if (trimmed.front() == ';') {
        line.kind = Kind::Comment;
    } else if (trimmed.front() == '[') {
        line.kind = Kind::Section;
        std::string_view inner = view.substr(start + 1);
        // Without a ']' find gives npos, and substr then keeps the whole rest. For "  [ Main ] x"
        // start is 2, inner begins at 3 and the name range becomes 4 to 8.
        inner = inner.substr(0, inner.find(']'));
        range_of(trim(inner), line.name_begin, line.name_end);
    } else if (size_t equals = view.find('='); equals != std::string_view::npos) {
        line.kind = Kind::Key;
        range_of(trim(view.substr(0, equals)), line.name_begin, line.name_end);
        range_of(trim(view.substr(equals + 1)), line.value_begin, line.value_end);
    }
}

std::string IniDocument::serialise() const {
    // Sized beforehand so that the appends do not reallocate, which would leave unwiped copies of
    // the bytes in freed memory.
    size_t size = 0;
    for (const Line& line : lines_)
        size += line.text.size() + line.ending.size();
    std::string out;
    out.reserve(size);
    for (const Line& line : lines_) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

std::string_view IniDocument::dominant_ending() const {
    size_t lf = 0, crlf = 0, cr = 0;
    for (const Line& line : lines_) {
        if (line.ending == "\n")
            ++lf;
        else if (line.ending == "\r\n")
            ++crlf;
        else if (line.ending == "\r")
            ++cr;
    }
    // LF wins a tie with either of the others, and CR LF wins one with CR alone: 2 LF and 2 CR LF
    // give LF.
    if (crlf > lf && crlf >= cr)
        return "\r\n";
    if (cr > lf && cr > crlf)
        return "\r";
    return "\n";
}

size_t IniDocument::find_section(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && same_name(lines_[i].name(), section))
            return i;
    return lines_.size();
}

size_t IniDocument::section_end(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

// Returns section_end(header) when the key is missing. That may be the index of the next section's
// header, so callers compare with the section's end, not with lines_.size().
size_t IniDocument::find_key(size_t header, std::string_view key) const {
    size_t end = section_end(header);
    for (size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key && same_name(lines_[i].name(), key))
            return i;
    return end;
}

size_t IniDocument::find_value(std::string_view section, std::string_view key) const {
    size_t header = find_section(section);
    if (header == lines_.size())
        return lines_.size();
    size_t at = find_key(header, key);
    return at == section_end(header) ? lines_.size() : at;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    size_t at = find_value(section, key);
    if (at == lines_.size())
        return std::nullopt;
    std::string_view raw = lines_[at].raw_value();
    if (enclosed_in_quotes(raw))
        raw = raw.substr(1, raw.size() - 2);
    // Made where the caller gets it, with no temporary copy of it on the way.
    return std::optional<std::string>(std::in_place, raw);
}

bool IniDocument::has_value(std::string_view section, std::string_view key) const {
    return find_value(section, key) != lines_.size();
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> names;
    size_t header = find_section(section);
    if (header == lines_.size())
        return names;
    size_t end = section_end(header);
    // The names seen so far, upper-cased: one look-up a key, however many keys.
    std::unordered_set<std::string> seen;
    for (size_t i = header + 1; i < end; ++i) {
        std::string_view name = lines_[i].name();
        if (lines_[i].kind != Kind::Key || name.empty())
            continue;
        // insert reports false for a name already seen in another case, so "Font" followed by
        // "FONT" lists "Font" alone.
        if (seen.insert(upper(name)).second)
            names.emplace_back(name);
    }
    return names;
}

bool IniDocument::valid_section_name(std::string_view section) {
    // Trimmed first, so that a name of blanks alone counts as empty.
    section = trim(section);
    return !section.empty() && !has_any_of(section, line_breaks) &&
           section.find(']') == std::string_view::npos;
}

bool IniDocument::valid_key_name(std::string_view key) {
    key = trim(key);
    // A key written as ";x" or "[x" would read back as a comment or a header.
    return !key.empty() && !has_any_of(key, line_breaks) &&
           key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[';
}

bool IniDocument::valid_value(std::string_view value) {
    return !has_any_of(value, line_breaks);
}

void IniDocument::append_value(WipedString& text, std::string_view value) {
    // A value "a" with its own quotes is written ""a"", and value() takes off just the outer pair.
    // An empty value is written bare, which also guards front() and back().
    bool loses_bytes = !value.empty() && (is_blank(value.front()) || is_blank(value.back()) ||
                                          enclosed_in_quotes(value));
    if (loses_bytes)
        text += '"';
    text += value;
    if (loses_bytes)
        text += '"';
}

IniDocument::Line& IniDocument::insert_line(size_t at) {
    // Taken before the insertion, so that the new line's own empty ending plays no part. The
    // reference returned holds only until lines_ next grows or shrinks.
    WipedString ending(dominant_ending());
    // A last line without an end of line needs one before a line can follow it.
    if (at > 0 && lines_[at - 1].ending.empty())
        lines_[at - 1].ending = ending;
    Line& line = *lines_.emplace(lines_.begin() + static_cast<std::ptrdiff_t>(at));
    line.ending = std::move(ending);
    return line;
}

// Checks nothing itself: a line break in the value would split the line when the file is next
// read. The value must not be a view into this document, whose text is cut or moved before the
// value is copied.
void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    auto add_key_line = [&](size_t at) {
        Line& line = insert_line(at);
        line.text.append(key);
        line.text += '=';
        append_value(line.text, value);
        classify(line);
    };
    size_t header = find_section(section);
    if (header == lines_.size()) {
        // A blank line sets the new section off from what precedes it. Setting k=v in section A of
        // "[B]\nx=1" gives "[B]\nx=1\n\n[A]\nk=v\n".
        if (!lines_.empty() && lines_.back().kind != Kind::Blank)
            classify(insert_line(lines_.size()));
        Line& header_line = insert_line(lines_.size());
        header_line.text += '[';
        header_line.text.append(section);
        header_line.text += ']';
        // Done before the key line is added, since that insertion may reallocate lines_ and leave
        // header_line dangling.
        classify(header_line);
        add_key_line(lines_.size());
        return;
    }
    size_t end = section_end(header);
    size_t at = find_key(header, key);
    if (at != end) {
        Line& line = lines_[at];
        // Keep the key as spelt and the blanks after '=' when there was a value.
        size_t keep = line.text.find('=') + 1;
        if (line.value_end > line.value_begin)
            keep = line.value_begin;
        // Cuts the old value and any blanks after it: "k =  old " keeps 5 bytes and becomes "k =
        // new".
        line.text.resize(keep);
        append_value(line.text, value);
        classify(line);
        return;
    }
    // Starts at the header, so a section without keys gets its first one right below it. Blank
    // lines and comments after the last key stay below the new one.
    size_t last_key = header;
    for (size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key)
            last_key = i;
    add_key_line(last_key + 1);
}

bool IniDocument::remove_key(std::string_view section, std::string_view key) {
    size_t header = find_section(section);
    if (header == lines_.size())
        return false;
    size_t end = section_end(header);
    auto first = lines_.begin() + static_cast<std::ptrdiff_t>(header + 1);
    auto last = lines_.begin() + static_cast<std::ptrdiff_t>(end);
    // Takes out repeated lines of the key as well; otherwise the next one would become the first
    // match and show its value.
    auto kept = std::remove_if(first, last, [&](const Line& line) {
        return line.kind == Kind::Key && same_name(line.name(), key);
    });
    if (kept == last)
        return false;
    lines_.erase(kept, last);
    return true;
}

bool IniDocument::remove_section(std::string_view section) {
    bool removed = false;
    // Searches afresh after each erase, because the indexes have shifted. Each pass removes at
    // least the header it found, so the loop ends.
    for (size_t header = find_section(section); header != lines_.size();
         header = find_section(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(section_end(header)));
        removed = true;
    }
    return removed;
}

} // namespace win16::profile
