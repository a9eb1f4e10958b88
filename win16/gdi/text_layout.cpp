/*
 * Turns a text into measured lines in two passes. The text is first split at line breaks and freed
 * of its prefix characters, with the underlined positions kept as indexes, and then each paragraph
 * is broken between words if the format asks for it. As the prefixes are gone before anything is
 * measured, they take up no width.
 */
#include "gdi/text_layout.h"

namespace win16::gdi {
namespace {

// Splits at line breaks and resolves the prefixes.
std::vector<TextLine> paragraphs(std::string_view text, UINT format) {
    const bool single_line = (format & DT_SINGLELINE) != 0;
    const bool prefixes = (format & DT_NOPREFIX) == 0;
    std::vector<TextLine> result;
    if (text.empty())
        return result;
    // The first line exists before the loop, so result.back() is valid from the start.
    result.emplace_back();
    bool underline_next = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (!single_line) {
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                result.emplace_back();
            }
            // A lone '&' at the end of a line does not underline the first character of the next.
            underline_next = false;
            continue;
        }
        if (prefixes && c == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                // Skips to the second '&'; c already holds '&' and is appended below like any
                // other character.
                ++i;
            } else {
                underline_next = true;
                continue;
            }
        }
        TextLine& line = result.back();
        // The index is taken before the character is appended, so "&File" gives "File" with index
        // 0.
        if (underline_next)
            line.underlined.push_back(static_cast<int>(line.text.size()));
        underline_next = false;
        line.text.push_back(c);
    }
    // Drops just one empty line: "a\n" gives one line, "a\n\n" two.
    if (result.size() > 1 && result.back().text.empty())
        result.pop_back();
    return result;
}

TextLine slice(const TextLine& from, size_t begin, size_t end) {
    TextLine line;
    line.text = from.text.substr(begin, end - begin);
    for (int index : from.underlined)
        if (static_cast<size_t>(index) >= begin && static_cast<size_t>(index) < end)
            line.underlined.push_back(index - static_cast<int>(begin));
    return line;
}

void break_words(const TextLine& paragraph, int max_width, const MeasureText& measure,
                 std::vector<TextLine>& out) {
    const std::string& s = paragraph.text;
    if (s.empty()) {
        out.push_back(paragraph);
        return;
    }
    size_t start = 0;
    while (start < s.size()) {
        size_t fit = start; // end of the words that fit so far
        // Each round tries to add the blanks at pos and the word after them. At one unit per
        // character and a width of 5, "ab cd ef" takes "ab", then "ab cd", and stops at 8 units;
        // the next line starts at "ef".
        for (size_t pos = start;;) {
            size_t end = pos;
            while (end < s.size() && s[end] == ' ')
                ++end;
            while (end < s.size() && s[end] != ' ')
                ++end;
            if (end == pos)
                break;
            bool first = fit == start;
            if (!first && measure(std::string_view(s).substr(start, end - start)) > max_width)
                break;
            fit = end;
            pos = end;
            // The first word is accepted whatever its width, so start moves forward on each pass
            // and the outer loop ends.
            if (first && measure(std::string_view(s).substr(start, end - start)) > max_width)
                break;
        }
        out.push_back(slice(paragraph, start, fit));
        start = fit;
        while (start < s.size() && s[start] == ' ')
            ++start;
    }
}

} // namespace

std::vector<TextLine> layout_text(std::string_view text, UINT format, int max_width,
                                  const MeasureText& measure) {
    std::vector<TextLine> lines;
    for (TextLine& paragraph : paragraphs(text, format)) {
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            break_words(paragraph, max_width, measure, lines);
        else
            lines.push_back(std::move(paragraph));
    }
    for (TextLine& line : lines)
        line.width = measure(line.text);
    return lines;
}

} // namespace win16::gdi
