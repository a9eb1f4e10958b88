// Password encoding: the stored form, byte for byte.
#include "core/trace.h"
#include "password/encode.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text may hold at most PASSWORD_MAX_CHARS characters, because the copy takes its terminator
// too and has no length check of its own.
std::string Encoded(std::string text) {
    char buffer[PASSWORD_MAX_CHARS + 1] = {};
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    EncodePassword(buffer);
    return buffer;
}

// AnsiUpper works in place, so it changes this function's own copy and the caller's text stays as
// typed.
std::string Upper(std::string text) {
    AnsiUpper(text.data());
    return text;
}

TEST(MixByte, AppliesTheXorOnlyWhenTheResultIsAccepted) {
    struct Case {
        BYTE byte;
        WORD mix;
        BYTE result;
    };
    // A refused result leaves the byte as it was: 0x41 ^ 0x7C is 0x3D, which is "=", so 0x41
    // stays. 0x41 ^ 5 is 0x44 and is kept.
    const Case cases[] = {
        {0x41, 5, 0x44},                         // "D"
        {0x41, 0x7C, 0x41},                      // "=" is refused
        {0x41, 0x61, 0x41},                      // the blank is refused
        {0x41, 0x105, 0x44},                     // only the low byte mixes
        {0x41, 0x1A, 0x41},                      // "[" is refused
        {0x41, 0x1C, 0x41},                      // "]" is refused
        {0x41, 0xC1, 0x41},                      // 0x80 is refused
        {0x41, 0xD0, 0x91},                      // 0x91 is accepted
        {0x41, 0xE1, 0xA0},                      // 0xA0 is accepted
        {0x41, 0, 0x41},     {0x41, 0x41, 0x41}, // 0 is refused
        {0xFF, 0x80, 0xFF},                      // 0x7F is refused
        {0xFF, 0x81, 0x7E},
    };
    for (const Case& c : cases) {
        BYTE byte = c.byte;
        MixByte(&byte, c.mix);
        EXPECT_EQ(byte, c.result) << std::hex << int(c.byte) << " with " << c.mix;
    }
}

TEST(IsAcceptedCode, AcceptsExactlyTheCodesSafeInAnIniValue) {
    struct Range {
        int first, last;
        bool accepted;
    };
    // The ranges join without gap or overlap from 0x00 to 0xFF, so a changed bound has to move in
    // its neighbour as well.
    const Range ranges[] = {
        {0x00, 0x20, false}, {0x21, 0x3C, true}, {0x3D, 0x3D, false}, {0x3E, 0x5A, true},
        {0x5B, 0x5B, false}, {0x5C, 0x5C, true}, {0x5D, 0x5D, false}, {0x5E, 0x7E, true},
        {0x7F, 0x90, false}, {0x91, 0x92, true}, {0x93, 0x9F, false}, {0xA0, 0xFF, true},
    };
    int accepted = 0;
    // The counter is an int because a BYTE would wrap from 0xFF to 0 and the last range would
    // never end.
    for (const Range& range : ranges)
        for (int code = range.first; code <= range.last; code++) {
            EXPECT_EQ(IsAcceptedCode((BYTE)code) != FALSE, range.accepted) << std::hex << code;
            accepted += IsAcceptedCode((BYTE)code) != FALSE;
        }
    // The accepted ranges add up to 28 + 29 + 1 + 33 + 2 + 96 = 189.
    EXPECT_EQ(accepted, 189);
}

TEST(EncodePassword, GivesTheStoredForm) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // "A" becomes "@" because 0x41 ^ 1 is 0x40, which is accepted, and the second mix leaves it
    // there. In "\xE9t\xE9" the t is no hex digit, so it ends the escape before it.
    const Case cases[] = {
        {"", ""},
        {"A", "@"},
        {"AB", "AC"},
        {"abc", "ABA"},
        {"Password", "PAYXSORC"},
        {"~~~~", "/.{U"},
        {"\xE9t\xE9", "\xC9T\xCB"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGOUJKLMNUPQRSG"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encoded(c.typed), c.stored) << "typed \"" << c.typed << "\"";
        // A second run must give the same bytes, so no state may carry over from one call to the
        // next.
        EXPECT_EQ(Encoded(c.typed), Encoded(c.typed)) << "typed \"" << c.typed << "\"";
    }
}

TEST(EncodePassword, OneCharacterTakesOnePass) {
    // Code 0 is left out because it would be the terminator, that is, an empty password.
    for (int code = 1; code < 256; code++) {
        std::string typed(1, (char)code);
        BYTE expected = (BYTE)Upper(typed)[0];
        // The order of the two mixes matters: a refused mix is skipped, so swapping them can give
        // another byte.
        MixByte(&expected, 1);
        MixByte(&expected, PASSWORD_MIX_BYTE);
        EXPECT_EQ((BYTE)Encoded(typed)[0], expected) << std::hex << code;
    }
}

TEST(EncodePassword, IgnoresCase) {
    for (const char* word : {"secret", "zorro", "a1b2c3", "\xE0\xE9\xFE", "twenty characters!!!"})
        EXPECT_EQ(Encoded(word), Encoded(Upper(word))) << word;
}

// Every byte is either mixed into the accepted set or the upper-cased typed one.
TEST(EncodePassword, WritesOnlyAcceptedOrTypedBytes) {
    // The fixed seed makes each run test the same 2000 samples, so a failing sample number can be
    // reproduced.
    uint32_t state = 12345;
    for (int sample = 0; sample < 2000; sample++) {
        std::string typed;
        // The lengths cycle from 0 to PASSWORD_MAX_CHARS, which covers the empty and the full
        // password.
        for (int length = sample % (PASSWORD_MAX_CHARS + 1); length > 0; length--) {
            state = state * 1103515245u + 12345u;
            // The remainder is 0 to 254, so the byte is 1 to 255 and can't end the string early.
            typed += (char)(1 + (state >> 16) % 255);
        }
        std::string upper = Upper(typed);
        std::string stored = Encoded(typed);
        // This one is an ASSERT because the loop below indexes both strings by the same position.
        ASSERT_EQ(stored.size(), typed.size());
        for (size_t i = 0; i < stored.size(); i++)
            ASSERT_TRUE(IsAcceptedCode((BYTE)stored[i]) || stored[i] == upper[i])
                << "sample " << sample << " position " << i;
    }
}

TEST(EncodePassword, TwentyCharactersStayInTheirBuffer) {
    // One byte more than the text and its terminator need: the last holds a marker that a write
    // past the end would change.
    char buffer[PASSWORD_MAX_CHARS + 2];
    std::memcpy(buffer, "abcdefghijklmnopqrst", PASSWORD_MAX_CHARS + 1);
    buffer[PASSWORD_MAX_CHARS + 1] = '#';
    EncodePassword(buffer);
    EXPECT_EQ(std::string(buffer), "ABCDEFGOUJKLMNUPQRSG");
    EXPECT_EQ(buffer[PASSWORD_MAX_CHARS + 1], '#');
}

// The text is upper-cased as a string and measured by the platform; a
// password buffer stays hidden in the trace.
TEST(EncodePassword, UsesTheStringCallsAndKeepsASecretHidden) {
    char buffer[PASSWORD_MAX_CHARS + 1] = "hunter";
    // The mark covers the whole array, and it is cleared again before the buffer goes out of
    // scope.
    win16::trace::mark_secret(buffer, sizeof(buffer));
    testing_support::TraceCapture trace;
    EncodePassword(buffer);
    win16::trace::clear_secret(buffer, sizeof(buffer));

    // The count is asserted first since the next checks index both lines.
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_EQ(trace.lines()[0].rfind("AnsiUpper(", 0), 0u);
    EXPECT_EQ(trace.lines()[1].rfind("lstrlen(", 0), 0u);
    EXPECT_TRUE(trace.lines()[1].ends_with(" = 6"));
    for (const std::string& line : trace.lines())
        for (const std::string& shown :
             {std::string("hunter"), std::string("HUNTER"), std::string(buffer)})
            EXPECT_EQ(line.find(shown), std::string::npos) << line;
    // Encoded runs on an unmarked buffer, so marking must not alter the stored form.
    EXPECT_EQ(std::string(buffer), Encoded("HUNTER"));
}

} // namespace
