/*
 * Converts text between code page 1252 and Unicode, and upper-cases and compares ANSI text byte by
 * byte. The conversions work on one code point at a time and share the table high_page, which
 * covers the range where the code page and Latin-1 differ. No state is kept between calls.
 */
#include "text/ansi.h"

#include <cstdint>

namespace win16::text {
namespace {

// Code points of 0x80-0x9F in code page 1252; 0 where the page has none.
constexpr char32_t high_page[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A byte without a table entry keeps its value as the code point: 0x81 becomes U+0081.
char32_t to_unicode(unsigned char c) {
    if (c >= 0x80 && c < 0xA0)
        return high_page[c - 0x80] ? high_page[c - 0x80] : c;
    return c;
}

unsigned char from_unicode(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    // The table's empty entries cannot match: they are 0, and code point 0 has been returned
    // above.
    for (int i = 0; i < 32; ++i)
        if (high_page[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

// Three bytes are enough, since to_unicode gives nothing above 0xFFFF: U+20AC goes out as E2 82
// AC.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

unsigned char to_upper(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // 0xFF stays as it is: its capital is 0x9F in this code page, not 32 below it.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    return c;
}

int compare_no_case(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    // Bytes compare as unsigned values, so accented letters come after ASCII. If one text begins
    // the other, the shorter is the lesser: "ab" comes before "ABC".
    for (size_t i = 0; i < n; ++i) {
        int ca = to_upper(static_cast<unsigned char>(a[i]));
        int cb = to_upper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string utf8_to_ansi(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many continuation bytes follow; the mask then keeps its payload
        // bits, 0x1F, 0x0F or 0x07 for one, two or three.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        // 0xC0 and 0xC1 could only start an overlong form, and bytes above 0xF4 a value past
        // U+10FFFF. The size test keeps the loop below inside the text.
        bool valid = c < 0x80 || (c >= 0xC2 && c <= 0xF4 && i + extra < utf8.size());
        for (int k = 1; valid && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Only this one byte is used up, so the scan resumes at the very next: E9 41 gives 0xE9
        // and then 'A'.
        if (!valid) { // not UTF-8: take the byte as Latin-1
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        out += static_cast<char>(from_unicode(cp));
        i += 1 + extra;
    }
    return out;
}

std::string ansi_to_utf8(std::string_view ansi) {
    std::string out;
    for (char c : ansi)
        append_utf8(out, to_unicode(static_cast<unsigned char>(c)));
    return out;
}

std::string utf16_to_ansi(std::u16string_view utf16) {
    std::string out;
    for (size_t i = 0; i < utf16.size(); ++i) {
        char16_t unit = utf16[i];
        // A pair gives one '?', not two: the index skips the low half while unit still holds the
        // high one.
        bool high = unit >= 0xD800 && unit < 0xDC00;
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000)
            ++i; // a pair: beyond the code page
        out += unit >= 0xD800 && unit < 0xE000 ? '?' : static_cast<char>(from_unicode(unit));
    }
    return out;
}

} // namespace win16::text
