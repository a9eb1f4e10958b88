// The headless host's script: what each line turns into, the key names with
// their modifiers and typed text, and the errors that name the bad line.
#include "host/headless/script.h"
#include "host/key_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using win16::HostEvent;
using win16::parse_script;
using win16::Screenshot;
using win16::Script;
using win16::ScriptError;

namespace {

// Given to the parser so that it can refuse a "move" off the screen: 639,479 is the last point it
// accepts, and 640,0 is an error.
constexpr win16::Size screen{640, 480};

// The letters come in a fixed order whatever order the keys went down in, so Ctrl followed by
// Shift reads " [SC]". With no modifier the result is empty, without brackets.
std::string mods(unsigned m) {
    std::string s;
    if (m & HostEvent::Shift)
        s += 'S';
    if (m & HostEvent::Ctrl)
        s += 'C';
    if (m & HostEvent::Alt)
        s += 'A';
    return s.empty() ? "" : " [" + s + "]";
}

std::string quoted(const std::string& text) {
    std::string out = " \"";
    // The bytes are taken as unsigned: 0xE9 in a signed char would be negative, fall below 0x20
    // and print with its sign extended instead of as \xe9.
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// One step as "@ms what", with only the fields that the kind uses.
std::string describe(const win16::ScriptStep& step) {
    std::string at = "@" + std::to_string(step.at_ms) + " ";
    // A step holds either a screenshot or an input event, so after this return the event can be
    // taken out without a check.
    if (const auto* shot = std::get_if<Screenshot>(&step.action))
        return at + "shot " + shot->path;
    const HostEvent& e = std::get<HostEvent>(step.action);
    // Indexed by the event's button number, so the order has to follow the values of HostEvent's
    // buttons.
    const char* buttons[] = {"left", "right", "middle"};
    char vk[8];
    // The key code as two hexadecimal digits, so F1 shows as 70 and a character without a key as
    // 00.
    std::snprintf(vk, sizeof vk, "%02X", e.vk);
    switch (e.kind) {
    case HostEvent::Kind::MouseMove:
        return at + "move " + std::to_string(e.x) + "," + std::to_string(e.y) + mods(e.modifiers);
    case HostEvent::Kind::ButtonDown: return at + "press " + buttons[e.button] + mods(e.modifiers);
    case HostEvent::Kind::ButtonUp: return at + "release " + buttons[e.button] + mods(e.modifiers);
    case HostEvent::Kind::KeyDown:
        // A repeated keydown is marked "again", and the typed text is added only if there is some,
        // so a key that types nothing has no quotes at all.
        return at + "down " + vk + (e.repeat ? " again" : "") + mods(e.modifiers) +
               (e.text.empty() ? "" : quoted(e.text));
    case HostEvent::Kind::KeyUp: return at + "up " + vk + mods(e.modifiers);
    // An event of another kind still gives a line, so it shows up as a difference from the
    // expected steps and is not lost.
    default: return at + "other";
    }
}

std::vector<std::string> describe(const Script& script) {
    std::vector<std::string> out;
    for (const auto& step : script.steps)
        out.push_back(describe(step));
    return out;
}

// The route the tables take: text to steps, steps to short strings, which then compare as plain
// vectors. A bad script throws out of here and fails the test.
std::vector<std::string> parse(const std::string& text) {
    return describe(parse_script(text, "test.script", screen));
}

// A script on one line, for the names of the cases.
std::string one_line(const char* script) {
    std::string s;
    // Line breaks become " | " and carriage returns a visible \r, so "wait 5\nclick" is shown as
    // "wait 5 | click".
    for (const char* p = script; *p; ++p)
        s += *p == '\n' ? std::string(" | ") : *p == '\r' ? std::string("\\r") : std::string(1, *p);
    return s;
}

struct GoodCase {
    const char* script;
    std::vector<std::string> steps;
    // GoogleTest finds this function through the type of its argument and uses it to show the
    // parameter; without it the case would be printed as raw bytes.
    friend void PrintTo(const GoodCase& c, std::ostream* out) { *out << one_line(c.script); }
};

class ScriptLines : public testing::TestWithParam<GoodCase> {};

TEST_P(ScriptLines, BecomeTheirEvents) {
    EXPECT_EQ(parse(GetParam().script), GetParam().steps) << GetParam().script;
}

// In a key with modifiers, the modifiers go down in the order written and come up in reverse, and
// each event shows those held after it. For Ctrl+Shift+Home: 11 down with [C], 10 down with [SC],
// Home down and up with [SC], then 10 up with [C] left, and 11 up with none. Ctrl turns a letter
// into its control character, so Ctrl+A types \x01, while the Alt cases type no text.
INSTANTIATE_TEST_SUITE_P(
    Host, ScriptLines,
    testing::Values(
        GoodCase{"move 10 20\nwait 100\nmove 639 479", {"@0 move 10,20", "@100 move 639,479"}},
        GoodCase{"click", {"@0 press left", "@0 release left"}},
        GoodCase{"click right\nclick middle",
                 {"@0 press right", "@0 release right", "@0 press middle", "@0 release middle"}},
        GoodCase{"press\nwait 5\nrelease left", {"@0 press left", "@5 release left"}},
        GoodCase{"key F1\nkey f12", {"@0 down 70", "@0 up 70", "@0 down 7B", "@0 up 7B"}},
        GoodCase{"key Return\nkey Enter",
                 {"@0 down 0D \"\\x0d\"", "@0 up 0D", "@0 down 0D \"\\x0d\"", "@0 up 0D"}},
        GoodCase{"key Escape\nkey BackSpace\nkey Space",
                 {"@0 down 1B \"\\x1b\"", "@0 up 1B", "@0 down 08 \"\\x08\"", "@0 up 08",
                  "@0 down 20 \" \"", "@0 up 20"}},
        GoodCase{"key a\nkey Shift+a\nkey 7",
                 {"@0 down 41 \"a\"", "@0 up 41", "@0 down 10 [S]", "@0 down 41 [S] \"A\"",
                  "@0 up 41 [S]", "@0 up 10", "@0 down 37 \"7\"", "@0 up 37"}},
        GoodCase{"key Shift+Tab",
                 {"@0 down 10 [S]", "@0 down 09 [S] \"\\x09\"", "@0 up 09 [S]", "@0 up 10"}},
        GoodCase{"key Alt+F4", {"@0 down 12 [A]", "@0 down 73 [A]", "@0 up 73 [A]", "@0 up 12"}},
        GoodCase{"key Alt+Down", {"@0 down 12 [A]", "@0 down 28 [A]", "@0 up 28 [A]", "@0 up 12"}},
        GoodCase{"key Ctrl+A",
                 {"@0 down 11 [C]", "@0 down 41 [C] \"\\x01\"", "@0 up 41 [C]", "@0 up 11"}},
        GoodCase{"key Ctrl+Shift+Home",
                 {"@0 down 11 [C]", "@0 down 10 [SC]", "@0 down 24 [SC]", "@0 up 24 [SC]",
                  "@0 up 10 [C]", "@0 up 11"}},
        // Held keys: modifiers reach every event until released; a second
        // keydown repeats.
        GoodCase{"keydown Shift\nkey b\nclick\nkeyup Shift",
                 {"@0 down 10 [S]", "@0 down 42 [S] \"B\"", "@0 up 42 [S]", "@0 press left [S]",
                  "@0 release left [S]", "@0 up 10"}},
        GoodCase{"keydown Prior\nkeydown Prior\nkeyup Prior",
                 {"@0 down 21", "@0 down 21 again", "@0 up 21"}},
        // Text in UTF-8 is typed in Windows ANSI; a character without a key
        // has key 0.
        GoodCase{"type A b\xc3\xa9",
                 {"@0 down 41 \"A\"", "@0 up 41", "@0 down 20 \" \"", "@0 up 20",
                  "@0 down 42 \"b\"", "@0 up 42", "@0 down 00 \"\\xe9\"", "@0 up 00"}},
        // The text starts after the one blank that ends the command.
        GoodCase{"type  x", {"@0 down 20 \" \"", "@0 up 20", "@0 down 58 \"x\"", "@0 up 58"}},
        GoodCase{"# a comment\n\n   \r\n  wait 5\r\n\t# another\nclick\r\n",
                 {"@5 press left", "@5 release left"}}));

// On a US keyboard # is on the 3 key and ! on the 1 key, so the codes are 33 and 31. The text is
// already the shifted character, but "type" sends no Shift key and sets no modifier.
TEST(HostScript, TypesPunctuationWithTheKeysOfAUsKeyboard) {
    EXPECT_EQ(parse("type #!"), (std::vector<std::string>{"@0 down 33 \"#\"", "@0 up 33",
                                                          "@0 down 31 \"!\"", "@0 up 31"}));
}

TEST(HostScript, ShotTakesItsPathFromTheCurrentDirectory) {
    // The expected path is built from the folder the test runs in: a relative name is made
    // absolute while parsing, and an absolute one stays as it is. Blanks inside the name are kept,
    // those at the end of the line are dropped.
    std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(
        parse("wait 7\nshot out dir/a.png\nshot /tmp/b.png \t"),
        (std::vector<std::string>{"@7 shot " + here + "/out dir/a.png", "@7 shot /tmp/b.png"}));
}

TEST(HostScript, EndsAfterItsLastWait) {
    Script script = parse_script("click\nwait 40\nwait 2", "t", screen);
    // Waits after the last event still count: 40 + 2. The host runs until this time before it
    // reports that the script has run out.
    EXPECT_EQ(script.end_ms, 42u);
    EXPECT_EQ(parse_script("", "t", screen).steps.size(), 0u);
}

struct BadCase {
    const char* line;
    // A part of the message and not all of it, searched for after the file name and line have been
    // checked.
    const char* says;
    friend void PrintTo(const BadCase& c, std::ostream* out) { *out << c.line; }
};

class BadScriptLines : public testing::TestWithParam<BadCase> {};

// The bad line comes second, so that the number is its own.
TEST_P(BadScriptLines, AreErrorsThatNameTheLine) {
    try {
        // The good lines on both sides show that the error is tied to the bad one: a parser that
        // counted from 0 or named the last line would not report 2.
        parse_script(std::string("wait 1\n") + GetParam().line + "\nclick\n", "bad.script", screen);
        FAIL() << "no error for " << GetParam().line;
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 2);
        std::string what = e.what();
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the file and line.
        EXPECT_EQ(what.rfind("bad.script:2: ", 0), 0u) << what;
        EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
    }
}

// The three long waits fail in different ways. 86400001 is over a day by itself.
// 18446744073709551614 is 2^64 - 2, which still fits 64 bits, so it is read as a number and
// refused by the limit. 18446744073709551616 is 2^64, which does not fit, so it is not taken as a
// number of milliseconds. "Wait 3" fails because commands are case-sensitive, unlike key names
// such as "f12".
INSTANTIATE_TEST_SUITE_P(
    Host, BadScriptLines,
    testing::Values(BadCase{"jump 3", "unknown command \"jump\""}, BadCase{"Wait 3", "unknown"},
                    BadCase{"wait", "milliseconds"}, BadCase{"wait -1", "milliseconds"},
                    BadCase{"wait 1x", "milliseconds"}, BadCase{"wait 1 2", "milliseconds"},
                    BadCase{"move 10", "X and Y"}, BadCase{"move a b", "X and Y"},
                    BadCase{"move 640 0", "off the 640x480 screen"},
                    BadCase{"move 0 -1", "off the"}, BadCase{"click up", "left, right"},
                    BadCase{"press left right", "left, right"}, BadCase{"key", "one key"},
                    BadCase{"key Foo", "unknown key \"Foo\""}, BadCase{"key Shift+", "unknown key"},
                    BadCase{"key Shift+Shift+A", "unknown key"}, BadCase{"key F13", "unknown key"},
                    BadCase{"key A+B", "unknown key"}, BadCase{"key Alt F4", "one key"},
                    BadCase{"keydown Shift+A", "without modifiers"},
                    BadCase{"keyup Ctrl+A", "without modifiers"}, BadCase{"type", "text to type"},
                    BadCase{"shot", "file name"},
                    BadCase{"wait 86400001", "would pass 86400000 ms (a day)"},
                    BadCase{"wait 18446744073709551614", "the longest a script may run"},
                    BadCase{"wait 18446744073709551616", "milliseconds"}));

// The clock may run a day in all, and no further, however the waits add up.
TEST(HostScript, TheClockStopsAtADay) {
    // 86399999 + 1 is exactly the day of 86400000 ms, which is still allowed.
    Script day = parse_script("wait 86399999\nclick\nwait 1\n", "t", screen);
    EXPECT_EQ(day.end_ms, win16::max_script_ms);
    try {
        parse_script("wait 86399999\nwait 1\n\nwait 1\n", "long.script", screen);
        FAIL() << "a clock past a day";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 4);
    }
}

// A line longer than a person writes is an error on that line, not a run
// that types millions of keys.
TEST(HostScript, TooLongALineIsAnErrorOnIt) {
    // "type " takes 5 bytes, so the line is exactly as long as the limit allows, its line break
    // not counted.
    std::string fits = "type " + std::string(win16::max_line_length - 5, 'a');
    // Each letter gives a keydown and a keyup: with a limit of 4096 that is 2 * 4091 = 8182 steps.
    EXPECT_EQ(parse_script(fits, "t", screen).steps.size(), 2 * (win16::max_line_length - 5));
    try {
        parse_script("wait 1\n" + fits + "a\n", "long.script", screen);
        FAIL() << "no error for a line of " << fits.size() + 1 << " bytes";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_NE(std::string(e.what()).find("long.script:2: the line is longer than 4096 bytes"),
                  std::string::npos)
            << e.what();
    }
}

// The message of loading the file, or "" when it loads.
std::string load_error(const std::string& path) {
    try {
        win16::load_script(path, screen);
        return "";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 0);
        return e.what();
    }
}

TEST(HostScript, AFileThatIsNoScriptIsAnError) {
    EXPECT_EQ(load_error("/nonexistent/dir/x.script"),
              "/nonexistent/dir/x.script: cannot open the script");
    EXPECT_EQ(load_error("/tmp"), "/tmp: is a folder, not a script");
    EXPECT_EQ(load_error("/dev/zero"), "/dev/zero: the script is larger than 262144 bytes");

    // The most a script may hold loads; a byte more does not.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("script-size-" + std::to_string(::getpid()) + ".script");
    std::string lines;
    // Adds comment lines of 100 bytes each while another fits: "# ", 97 letters and the line
    // break. They stay well below the limit for a line and make no steps, so the size of the file
    // is the one thing under test.
    while (lines.size() + 100 <= win16::max_script_size)
        lines += "# " + std::string(97, 'x') + "\n";
    // Fills up to the exact limit: 2621 lines make 262100 bytes, and 43 signs with a line break
    // bring that to 262144. If the limit were a multiple of 100, nothing would be left and this
    // subtraction would wrap around.
    lines += std::string(win16::max_script_size - lines.size() - 1, '#') + "\n";
    ASSERT_EQ(lines.size(), win16::max_script_size);
    for (bool over : {false, true}) {
        // Opening the file empties it, so the second round writes the text afresh with one byte
        // more. The temporary stream closes at the end of the statement, before the file is
        // loaded.
        std::ofstream(path, std::ios::binary) << lines << (over ? "\n" : "");
        EXPECT_EQ(load_error(path.string()),
                  over ? path.string() + ": the script is larger than 262144 bytes" : "");
    }
    std::filesystem::remove(path);
}

TEST(HostKeys, NamesAndTheTextTheyType) {
    using namespace win16::keys;
    // Names match in any case, and a single letter gives the code of its capital. The number of a
    // function key must be written plainly: F0 and F01 are not names.
    EXPECT_EQ(key_from_name("delete"), vk::del);
    EXPECT_EQ(key_from_name("NEXT"), vk::next);
    EXPECT_EQ(key_from_name("z"), uint16_t{'Z'});
    EXPECT_EQ(key_from_name("F0"), std::nullopt);
    EXPECT_EQ(key_from_name("F01"), std::nullopt);
    // Z is the 26th letter, so Ctrl gives character 26, or 0x1a, and Shift makes no difference to
    // it.
    EXPECT_EQ(key_text('Z', HostEvent::Ctrl | HostEvent::Shift), "\x1a");
    EXPECT_EQ(key_text('3', HostEvent::Shift), "#");
    // Ctrl changes what some keys type: Enter gives a line feed where it gives \x0d alone, and
    // Backspace gives \x7f where it gives \x08 alone.
    EXPECT_EQ(key_text(vk::enter, HostEvent::Ctrl), "\n");
    EXPECT_EQ(key_text(vk::back, HostEvent::Ctrl), "\x7f");
    EXPECT_EQ(key_text('A', HostEvent::Alt), "");
    EXPECT_EQ(key_text(vk::tab, HostEvent::Ctrl), "");
    EXPECT_EQ(key_text(vk::f1, 0), "");
    EXPECT_EQ(key_text(vk::oem_slash, HostEvent::Shift), "?");
    // control_text answers for control characters alone: a plain A has none and gives nothing,
    // though key_text would give a letter. Escape is one by itself, with Shift or without.
    EXPECT_EQ(control_text('A', 0), "");
    EXPECT_EQ(control_text(vk::escape, HostEvent::Shift), "\x1b");
}

} // namespace
