// wsprintf: the Windows 3.1 conversions, 16-bit arguments without 'l', the
// 1024-character limit, and format errors that stop cleanly.
#include "support/test_support.h"

#include "core/trace.h"
#include "text/wsprintf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using testing_support::TraceCapture;
using win16::text::last_format_error;

namespace {

// Runs rows of wsprintf calls and compares the text, the returned count and last_format_error()
// with what is expected. A row pairs its expected text with a lambda that makes the call into a
// buffer the loop supplies, so one loop can drive calls whose arguments differ in number and type.
// The later tests call wsprintf directly for the error texts, the length limit, the trace with its
// secret marks, and null pointers. last_format_error() speaks of the latest call, so it has to be
// read before the next one.
struct Case {
    const char* expected;
    std::function<INT(LPSTR)> call;
    int line;
};

// A macro, so that the arguments reach wsprintf with their own types and __LINE__ gives the row's
// place for the failure messages. The lambda captures by reference: a local used in a row must
// outlive the table.
#define CASE(expected, ...)                                                                        \
    {                                                                                              \
        expected, [&](LPSTR out) { return wsprintf(out, __VA_ARGS__); }, __LINE__                  \
    }

TEST(Wsprintf, FormatsAsWindows31) {
    const char* null_text = nullptr;
    // Without 'l' the low 16 bits count: 70000 - 65536 = 4464 under %u, 40000 - 65536 = -25536
    // under %d, and 0x1FFFF leaves ffff under %x.
    const Case cases[] = {
        CASE("15", "%u", 15),
        CASE("65535 65535 65535", "%u %u %u", 65535, 65535, 65535),
        CASE("225 225 225", "%u %u %u", (WORD)225, (WORD)225, (WORD)225),
        CASE("65535", "%u", -1), // a UINT: the low 16 bits
        CASE("4464", "%u", 70000),
        CASE("0", "%u", 0),
        CASE("-5", "%d", -5),
        CASE("-25536", "%d", 40000), // an INT: the low 16 bits, signed
        CASE("32767", "%i", 32767),
        CASE("-32768", "%d", (INT)-32768),
        CASE("-100000", "%ld", (LONG)-100000),
        CASE("4000000000", "%lu", (DWORD)4000000000u),
        CASE("-2147483648", "%ld", (LONG)INT32_MIN),
        CASE("deadbeef", "%lx", (DWORD)0xDEADBEEFu),
        CASE("DEADBEEF", "%lX", (DWORD)0xDEADBEEFu),
        CASE("ffff", "%x", 0x1FFFF),
        CASE("FF", "%X", 255),
        CASE("   42", "%5d", 42),
        CASE("42   |", "%-5d|", 42),
        CASE("-0042", "%05d", -42),
        CASE("7    |", "%-05d|", 7), // '-' wins over '0'
        CASE("00ab", "%04x", 0xAB),
        CASE("0xff", "%#x", 255),
        CASE("0XFF", "%#X", 255),
        CASE("0", "%#x", 0),
        CASE("007", "%.3d", 7),
        CASE("  007", "%5.3u", 7),
        CASE("42", "%1d", 42), // a width never cuts
        CASE("abc", "%s", "abc"),
        CASE("(null)", "%s", null_text),
        CASE("    ab|", "%6s|", "ab"),
        CASE("ab    |", "%-6s|", "ab"),
        CASE("ab", "%.2s", "abcdef"),
        CASE("caf\xe9 \xff", "%s %c", "caf\xe9", 0xFF),
        CASE("A", "%c", 'A'),
        CASE("  x", "%3c", 'x'),
        CASE("100%", "100%%"),
        CASE("%", "%%"),
        CASE("Line1=15", "Line%u=%s", 1, "15"),
        CASE("", ""),
        CASE("ab", "%ls", "ab"), // 'l' before s or c changes nothing
    };
    for (const Case& c : cases) {
        char out[64];
        // Filled with '#' so that the comparison cannot pass thanks to a zero that was already in
        // the buffer.
        std::memset(out, '#', sizeof out);
        INT count = c.call(out);
        EXPECT_STREQ(out, c.expected) << "case at line " << c.line;
        // The count leaves out the terminating null: "Line1=15" gives 8.
        EXPECT_EQ(count, static_cast<INT>(std::strlen(c.expected))) << "case at line " << c.line;
        EXPECT_EQ(last_format_error(), "") << "case at line " << c.line;
    }
}

TEST(Wsprintf, UnknownConversionsStopTheOutputAndAreReported) {
    void* pointer = &pointer;
    // What was formatted before the bad conversion stays and the rest is dropped, even valid
    // conversions: "a%fb%d" leaves "a", and "%d %lld" leaves "1 " with a count of 2.
    const Case cases[] = {
        CASE("a", "a%fb%d", 1.5, 2), CASE("", "%n", &pointer), CASE("x=", "x=%p", pointer),
        CASE("", "%*d", 3, 4),       CASE("abc", "abc%"),      CASE("1 ", "%d %lld", 1, 2LL),
        CASE("", "%hd", 1),          CASE("", "%5.2f", 1.0),   CASE("", "%D", 1),
    };
    for (const Case& c : cases) {
        char out[64];
        std::memset(out, '#', sizeof out);
        INT count = c.call(out);
        EXPECT_STREQ(out, c.expected) << "case at line " << c.line;
        EXPECT_EQ(count, static_cast<INT>(std::strlen(c.expected))) << "case at line " << c.line;
        EXPECT_NE(last_format_error(), "") << "case at line " << c.line;
    }
    char out[16];
    wsprintf(out, "a%fb", 1.0);
    // The offset is that of the '%' in the format, counted from 0.
    EXPECT_EQ(last_format_error(), "unknown conversion \"%f\" at offset 1");
    wsprintf(out, "ab%");
    EXPECT_EQ(last_format_error(), "incomplete conversion \"%\" at offset 2");
    wsprintf(out, "%u", 1);
    EXPECT_EQ(last_format_error(), ""); // cleared by the next good call
}

TEST(Wsprintf, OutputStopsAt1024Characters) {
    std::string long_text(2000, 'a');
    // Larger than the limit, so an overrun stays inside the buffer and can be seen: the text fills
    // 0 to 1023, the null is at 1024, and 1025 must still hold '#'.
    std::vector<char> out(1100, '#');
    EXPECT_EQ(wsprintf(out.data(), "%s", long_text.c_str()), 1024);
    EXPECT_EQ(std::strlen(out.data()), 1024u);
    EXPECT_EQ(out[1025], '#');

    std::string long_format(1500, 'b');
    std::fill(out.begin(), out.end(), '#');
    EXPECT_EQ(wsprintf(out.data(), long_format.c_str()), 1024);
    EXPECT_EQ(out[1025], '#');

    std::fill(out.begin(), out.end(), '#');
    // The cut falls within the padding of the first number, so neither its digit nor the '|'
    // appears. Reaching the limit is no format error.
    EXPECT_EQ(wsprintf(out.data(), "%5000d|%u", 1, 2), 1024);
    EXPECT_EQ(out[1023], ' ');
    EXPECT_EQ(out[1024], '\0');
    EXPECT_EQ(last_format_error(), "");
}

TEST(Wsprintf, IsTracedAndKeepsSecretsOut) {
    TraceCapture trace;
    char out[40];
    EXPECT_EQ(wsprintf(out, "%u %u %u", 1, 2, 3), 5);
    char secret[21] = "HIDDEN";
    win16::trace::mark_secret(secret, sizeof secret);
    wsprintf(out, "[%s]", secret);
    // The mark follows the data: a marked argument marks the output, and the next call, with
    // unmarked text, lifts it from the same buffer.
    EXPECT_TRUE(win16::trace::is_secret(out));
    wsprintf(out, "%s", "shown");
    EXPECT_FALSE(win16::trace::is_secret(out));
    win16::trace::clear_secret(secret, sizeof secret);
    // The marked output is hidden but its count is not: two brackets and six letters make 8.
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                                 "wsprintf(\"1 2 3\", \"%u %u %u\") = 5",
                                 "wsprintf(\"***\", \"[%s]\") = 8",
                                 "wsprintf(\"shown\", \"%s\") = 5",
                             }));
}

TEST(Wsprintf, NullArgumentsAreSafe) {
    EXPECT_EQ(wsprintf(nullptr, "%u", 1), 0);
    char out[4] = "xyz";
    // A null format still writes the terminator, so the old "xyz" does not remain.
    EXPECT_EQ(wsprintf(out, nullptr), 0);
    EXPECT_STREQ(out, "");
}

} // namespace
