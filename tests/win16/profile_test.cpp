// The profile functions: Windows 3.1 reading rules, writes that keep the
// rest of the file byte for byte, atomic and locked replacement, failures
// that leave the old file, and the password kept out of the trace.
#include "support/test_support.h"

#include "core/config.h"
#include "core/faults.h"
#include "profile/ini_document.h"
#include "text/ansi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::TempWindowsDir;
using testing_support::TraceCapture;
using win16::profile::IniDocument;

namespace {

// GetPrivateProfileString into a buffer of `size`, checking the count.
std::string read_text(const char* section, const char* key, const char* fallback = "dflt",
                      const char* file = "control.ini", INT size = 64) {
    // Filled with '#' so that the NUL strlen finds below is one the call wrote. The size has to be
    // at least 1, or there is no room for that NUL.
    std::vector<char> buffer(static_cast<size_t>(size), '#');
    INT count = GetPrivateProfileString(section, key, fallback, buffer.data(), size, file);
    // The count leaves out the terminating NUL. Values with a NUL inside, such as key lists, would
    // fail this check, so those tests call the function directly.
    EXPECT_EQ(static_cast<size_t>(count), std::strlen(buffer.data()));
    return buffer.data();
}

// Permission bits only: the mask 07777 drops the file type that st_mode also carries.
mode_t mode_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Sorted, because a directory is iterated in no fixed order. Names that start with a dot are
// included, so lock files and temporary files show up in the comparisons.
std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own empty Windows directory. Faults are global to the process, so they are
// cleared on both sides: a test that sets one and ends early on an ASSERT must not make the next
// test fail.
class Profile : public ::testing::Test {
  protected:
    void SetUp() override { win16::faults::set(""); }
    void TearDown() override { win16::faults::set(""); }
    TempWindowsDir dir;
};

// ---- Reading ----

const char* const read_fixture = "Orphan=before any section\n"
                                 "; a comment\n"
                                 "[Desktop]\n"
                                 "Pattern=(None)\n"
                                 "[ScreenSaver.Quivera]\n"
                                 "  Line1 = 12  \n"
                                 "LINE2=7\n"
                                 "line1=99\n"
                                 ";Sound=1\n"
                                 "Colour1=\"1 2 3\"\n"
                                 "Colour2='4 5 6'\n"
                                 "Colour3=\"7 8\n"
                                 "Mixed=\"a'\n"
                                 "Empty=\n"
                                 "Latin=caf\xe9 \xff\xa0\n"
                                 "Inner = a = b\n"
                                 "NoEquals\n"
                                 "\t[ Spaced ]  trailing text\n"
                                 "Key=spaced\n"
                                 "[screensaver.quivera]\n"
                                 "Line3=5\n";

// One lookup. An expected "dflt" means not found, since that is the default read_text passes when
// none is given.
struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

// The fixture holds the traps: Line1 twice in one section, and a second section of the same name
// in other case. Line1 has to be 12 and not 99, and Line3, which stands in the second section
// alone, has to be absent.
TEST_F(Profile, ReadsByWindowsRules) {
    dir.write("control.ini", read_fixture);
    const ReadCase cases[] = {
        {"ScreenSaver.Quivera", "Line1", "12"}, // blanks around key and value
        {"SCREENSAVER.quivera", "line1", "12"}, // case of section and key; first key wins
        {"ScreenSaver.Quivera", "Line2", "7"},
        {" ScreenSaver.Quivera ", " Line2 ", "7"}, // blanks around the names asked
        {"ScreenSaver.Quivera", "Sound", "dflt"},  // a comment is no key
        {"ScreenSaver.Quivera", ";Sound", "dflt"},
        {"ScreenSaver.Quivera", "Colour1", "1 2 3"}, // one pair of quotes stripped
        {"ScreenSaver.Quivera", "Colour2", "4 5 6"},
        {"ScreenSaver.Quivera", "Colour3", "\"7 8"}, // unmatched quote kept
        {"ScreenSaver.Quivera", "Mixed", "\"a'"},
        {"ScreenSaver.Quivera", "Empty", ""},
        {"ScreenSaver.Quivera", "Latin", "caf\xe9 \xff\xa0"}, // 8-bit bytes kept, 0xA0 no blank
        {"ScreenSaver.Quivera", "Inner", "a = b"},            // the first '=' ends the key
        {"ScreenSaver.Quivera", "NoEquals", "dflt"},
        {"ScreenSaver.Quivera", "Line3", "dflt"}, // only the first matching section counts
        {"Spaced", "Key", "spaced"},
        {"Desktop", "Pattern", "(None)"},
        {"Desktop", "Line1", "dflt"},
        {"", "Orphan", "dflt"}, // no section, no key
        {"Missing", "Line1", "dflt"},
        {"\xc4sthetik", "x", "dflt"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(read_text(c.section, c.key), c.expected) << c.section << " / " << c.key;
}

// 0xC4 and 0xE4 are one letter in two cases in the Windows ANSI set, and so are 0xC9 and 0xE9. A
// comparison that folds just A to Z would miss both the section and the key.
TEST_F(Profile, AnsiLettersMatchWithoutRegardToCase) {
    dir.write("control.ini", "[\xc4RGER]\n\xe9t\xe9=1\n");
    EXPECT_EQ(read_text("\xe4rger", "\xc9T\xc9"), "1");
}

TEST_F(Profile, MissingFileSectionOrKeyGiveTheDefault) {
    EXPECT_EQ(read_text("ScreenSaver", "Password", ""), "");
    // A null default counts as an empty string.
    EXPECT_EQ(read_text("ScreenSaver", "Password", nullptr), "");
    EXPECT_EQ(read_text("a", "b", "255 255 255"), "255 255 255");
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Quivera", "Line1", 15, "control.ini"), 15u);
    // The default passes through a 16-bit unsigned result, so -1 comes back as 65536 - 1 = 65535.
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Quivera", "Line1", -1, "control.ini"), 65535u);
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>()); // reads create nothing
}

TEST_F(Profile, FileNamesMatchWithoutRegardToCase) {
    dir.write("CONTROL.INI", "[S]\nk=upper\n");
    EXPECT_EQ(read_text("S", "k", "", "control.ini"), "upper");
    EXPECT_EQ(read_text("S", "k", "", "Control.Ini"), "upper");
    // The write has to find the existing file in the same way as a read. Creating "control.ini"
    // beside it would split the settings between two files.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "written", "control.ini"));
    EXPECT_EQ(dir.read("CONTROL.INI"), "[S]\nk=written\n");
    EXPECT_EQ(read_text("S", "k", "", "CONTROL.INI"), "written");
    // Names with a leading dot are let through because a write leaves its lock file in the folder.
    for (const std::string& name : files_in(dir.path()))
        EXPECT_TRUE(name == "CONTROL.INI" || name[0] == '.') << name; // no second file
}

TEST_F(Profile, TheExactSpellingWinsOverOtherMatches) {
    dir.write("CONTROL.INI", "[S]\nk=upper\n");
    dir.write("control.ini", "[S]\nk=lower\n");
    EXPECT_EQ(read_text("S", "k", "", "control.ini"), "lower");
    EXPECT_EQ(read_text("S", "k", "", "CONTROL.INI"), "upper");
    // Neither file is spelled like this, so byte order decides: 'O' (0x4F) comes before 'o'
    // (0x6F), which puts CONTROL.INI first.
    EXPECT_EQ(read_text("S", "k", "", "Control.ini"), "upper"); // first in byte order
}

// The second directory takes over while the first still exists. A path or content remembered from
// the first call would give "first" again, or send the write to the wrong folder.
TEST_F(Profile, TheWindowsDirectoryIsReadAtEachCall) {
    dir.write("control.ini", "[S]\nk=first\n");
    EXPECT_EQ(read_text("S", "k"), "first");
    TempWindowsDir other; // now the Windows directory
    EXPECT_EQ(read_text("S", "k"), "dflt");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "second", "control.ini"));
    EXPECT_EQ(other.read("control.ini"), "[S]\nk=second\n");
    EXPECT_EQ(dir.read("control.ini"), "[S]\nk=first\n");
}

TEST_F(Profile, NamesWithAFolderAreRefused) {
    // Both files really exist and hold the key, so a name that was followed after all would give
    // "inside" or "top" instead of the default.
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("sub/control.ini", "[S]\nk=inside\n");
    dir.write("control.ini", "[S]\nk=top\n");
    // Both kinds of slash, a step up, an absolute path, an empty name, a leading dot and two dots
    // inside a name are each refused, for reads and writes alike.
    for (const char* name : {"sub/control.ini", "../control.ini", "..", "sub\\control.ini",
                             "/tmp/control.ini", "", ".control.ini", "a..ini"}) {
        EXPECT_EQ(read_text("S", "k", "dflt", name), "dflt") << name;
        EXPECT_EQ(GetPrivateProfileInt("S", "k", 3, name), 3u) << name;
        EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", name)) << name;
    }
    // A null file name is treated like a refused one; it does not stand for some default file.
    EXPECT_EQ(read_text("S", "k", "dflt", nullptr), "dflt");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", nullptr));
    EXPECT_EQ(dir.read("sub/control.ini"), "[S]\nk=inside\n");
    EXPECT_EQ(dir.read("control.ini"), "[S]\nk=top\n");
}

// The size counts the terminating NUL and the count does not: 6 bytes hold "abcde" and give 5.
struct CutCase {
    INT size;
    const char* expected;
    INT count;
};

TEST_F(Profile, StringsAreCutToTheBuffer) {
    dir.write("control.ini", "[S]\nk=abcdef\n");
    // Size 7 is the smallest that holds all of "abcdef" with its NUL; size 1 has room for the NUL
    // alone.
    const CutCase cases[] = {{64, "abcdef", 6}, {7, "abcdef", 6}, {6, "abcde", 5},
                             {4, "abc", 3},     {2, "a", 1},      {1, "", 0}};
    for (const CutCase& c : cases) {
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetPrivateProfileString("S", "k", "", buffer, c.size, "control.ini"), c.count);
        EXPECT_STREQ(buffer, c.expected) << c.size;
        // The byte just past the stated size must still be the filler. The array has 80 bytes, so
        // even the largest size, 64, leaves this index inside it.
        EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer of " << c.size;
    }
    // The default is cut in the same way.
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // Four bytes take three characters and the NUL.
    EXPECT_EQ(GetPrivateProfileString("S", "missing", "0123456789", buffer, 4, "control.ini"), 3);
    EXPECT_STREQ(buffer, "012");
    // Size 0, a negative size or no buffer: nothing written.
    for (INT size : {0, -1, -32768}) {
        // Filled again each round, so that a byte written for one size cannot hide behind the
        // next.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetPrivateProfileString("S", "k", "", buffer, size, "control.ini"), 0);
        EXPECT_EQ(buffer[0], '#');
    }
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", nullptr, 10, "control.ini"), 0);
}

// A null key asks for the names in the section, each ended by a NUL, with one more NUL after the
// last. The comment, the repeated "ab", the line without '=' and the one with an empty name do not
// appear.
TEST_F(Profile, NullKeyListsTheKeysOfTheSection) {
    dir.write("control.ini", "[S]\nab=1\n; c=2\nCD=3\nab=4\nnone\n=5\n[T]\nx=1\n");
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    // The count takes in the NUL after each name but not the closing one: "ab", NUL, "CD", NUL
    // makes 6, and the seventh byte ends the list.
    EXPECT_EQ(GetPrivateProfileString("s", nullptr, "", buffer, sizeof buffer, "control.ini"), 6);
    // The length is given because a string built from the pointer alone would stop at the first
    // NUL.
    EXPECT_EQ(std::string(buffer, 7), std::string("ab\0CD\0\0", 7));
    std::memset(buffer, '#', sizeof buffer);
    // A list that does not fit is cut to the size less two, here 6 - 2 = 4, even in the middle of
    // a name, because two NULs have to follow.
    EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buffer, 6, "control.ini"), 4);
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\0C\0\0", 6)); // cut, ends with two NULs
    std::memset(buffer, '#', sizeof buffer);
    // With no such section the default, an empty string, makes an empty list, and that too ends
    // with two NULs.
    EXPECT_EQ(GetPrivateProfileString("Missing", nullptr, "", buffer, 5, "control.ini"), 0);
    EXPECT_EQ(std::string(buffer, 2), std::string("\0\0", 2));
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer, 5, "control.ini"), 0);
    EXPECT_EQ(buffer[0], '\0');
}

// Each name once, however many keys: a later line of the same name in any
// case (Windows ANSI letters too) is no new key.
TEST_F(Profile, TheKeyListOfALargeSectionHoldsEachNameOnceInFileOrder) {
    // Each name comes twice. The second round runs backwards and in capitals, so neither a
    // comparison with the previous line nor one with regard to case would find the repeats.
    std::string file = "[Big]\n\xe4rger=1\n";
    std::vector<std::string> expected{"\xe4rger"};
    for (int i = 0; i < 5000; ++i) {
        file += "key" + std::to_string(i) + "=a\n";
        // The first spelling is the one listed, so the lower-case names are expected.
        expected.push_back("key" + std::to_string(i));
    }
    for (int i = 4999; i >= 0; --i)
        file += "KEY" + std::to_string(i) + "=b\n";
    file += "\xc4RGER=2\n[Next]\nkey1=c\n";
    dir.write("control.ini", file);
    // The parser is asked first, with no buffer to cut the list; the call below then shows the
    // cutting.
    EXPECT_EQ(IniDocument(file).keys("big"), expected);

    // 32767 is the largest size a 16-bit INT can state.
    std::vector<char> buffer(32767, '#');
    INT count = GetPrivateProfileString("Big", nullptr, "", buffer.data(), 32767, "control.ini");
    std::string list;
    for (const std::string& key : expected)
        list += key + '\0';
    // The names with their NULs come to 38896 bytes, so the list must overflow the buffer, or the
    // count below would not test the cut.
    ASSERT_GT(list.size(), 32765u);
    // 32767 less the two closing NULs.
    EXPECT_EQ(count, 32765);
    EXPECT_EQ(std::string(buffer.data(), 32765), list.substr(0, 32765));
}

struct IntCase {
    const char* value;
    UINT expected;
};

// The result is the low 16 bits of the number: 70000 - 65536 = 4464, and -70000 + 131072 = 61072.
// Twenty nines are one less than 10^20, a multiple of 65536, so they give 65535. Reading stops at
// the first character that is no digit, and a '+' is no sign, so "+5" gives 0.
TEST_F(Profile, IntegersReadAsWindows31ReadsThem) {
    const IntCase cases[] = {
        {"0", 0},
        {"15", 15},
        {"  42", 42},
        {"\t7", 7},
        {"-1", 65535},
        {"-0", 0},
        {"65535", 65535},
        {"65536", 0},
        {"70000", 4464},
        {"-70000", 61072},
        {"12abc", 12},
        {"3 4", 3},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+5", 0},
        {"\"40\"", 40},
        {"0x10", 0},
        {"99999999999999999999", 65535},
    };
    std::string file = "[S]\n";
    // Each value gets a key of its own, so one file serves all the cases.
    for (size_t i = 0; i < std::size(cases); ++i)
        file += "k" + std::to_string(i) + "=" + cases[i].value + "\n";
    dir.write("control.ini", file);
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string key = "k" + std::to_string(i);
        // A key that exists but holds no number gives 0. The default of 15 is for a key that is
        // not there, so "abc" and the empty value must not return it.
        EXPECT_EQ(GetPrivateProfileInt("S", key.c_str(), 15, "control.ini"), cases[i].expected)
            << "value \"" << cases[i].value << "\"";
    }
    EXPECT_EQ(GetPrivateProfileInt("S", "missing", 15, "control.ini"), 15u);
    // The negative default wraps like a negative value: 65536 - 2 = 65534.
    EXPECT_EQ(GetPrivateProfileInt("S", "missing", -2, "control.ini"), 65534u);
}

// ---- Writing ----

TEST_F(Profile, WrittenValuesReadBackUnchanged) {
    // Reading trims outer blanks and strips one pair of quotes, so a value such as " leading" or
    // one already in quotes would come back changed if it were written as it stands. The write has
    // to make up for that; the values with '=', brackets or ';' check that syntax inside a value
    // stays plain text.
    const char* const values[] = {
        "15",
        "255 255 255",
        "",
        " leading",
        "trailing ",
        "  both  ",
        "\"quoted\"",
        "'single'",
        "\"",
        "'",
        "\"mixed'",
        "a=b",
        "[x]",
        "; not a comment",
        "\xa0\xff\xe9\x91\x92",
        "!#$%&()*+,-./:<>?@\\^_`{|}~",
        "\"\"",
        "\t",
    };
    for (const char* value : values) {
        ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", value, "control.ini"))
            << value;
        // The default differs from every value in the list, so the empty string has to come from
        // the file.
        EXPECT_EQ(read_text("ScreenSaver", "Password", "dflt"), value);
    }
}

TEST_F(Profile, EveryAcceptedPasswordByteReadsBack) {
    std::string value;
    // From 0x21 to 0xFF there are 223 bytes. Three are taken out for '=', '[' and ']', 18 for 0x7F
    // to 0x90 and 13 for 0x93 to 0x9F, which leaves the 189 checked below.
    for (int c = 0x21; c <= 0xFF; ++c)
        if (c != '=' && c != '[' && c != ']' && (c < 0x7F || c > 0x90) && (c < 0x93 || c > 0x9F))
            value += static_cast<char>(c);
    ASSERT_EQ(value.size(), 189u);
    // Pieces of 20 bytes: nine full ones and a last one of 9.
    for (size_t at = 0; at < value.size(); at += 20) {
        std::string password = value.substr(at, 20);
        ASSERT_TRUE(
            WritePrivateProfileString("ScreenSaver", "Password", password.c_str(), "control.ini"));
        // 21 bytes are just enough for 20 characters and the NUL, so a value stored in quotes must
        // lose them before it is cut to the buffer.
        EXPECT_EQ(read_text("ScreenSaver", "Password", "", "control.ini", 21), password);
    }
}

// Has what a careless rewrite would lose: text before the first section, a comment, blanks around
// '=', a line without '=' and an empty line between sections.
const char* const messy = "junk before any section\n"
                          "[Colors]\n"
                          "Background=0 0 0\n"
                          "; a comment\n"
                          "[ScreenSaver.Quivera]\n"
                          "Line1 = 15\n"
                          "  a line without equals\n"
                          "colour1=255 255 255\n"
                          "\n"
                          "[Other]\n"
                          "x=1\n";

// One write to a fresh copy of messy, with the whole file expected afterwards.
struct WriteCase {
    const char* name;
    const char* section;
    const char* key;   // NULL: delete the section
    const char* value; // NULL: delete the key
    const char* expected;
};

// A new key goes after the last key of its section, ahead of any comment or empty line that
// follows. A new section goes to the end, behind an empty line. A section reaches up to the next
// header, so deleting one takes its trailing empty line as well.
TEST_F(Profile, WritesKeepEveryOtherByte) {
    const WriteCase cases[] = {
        {"replace keeps spelling and blanks", "screensaver.quivera", "LINE1", "40",
         "junk before any section\n[Colors]\nBackground=0 0 0\n; a comment\n"
         "[ScreenSaver.Quivera]\nLine1 = 40\n  a line without equals\ncolour1=255 255 255\n\n"
         "[Other]\nx=1\n"},
        {"new key after the last key", "ScreenSaver.Quivera", "Sound", "1",
         "junk before any section\n[Colors]\nBackground=0 0 0\n; a comment\n"
         "[ScreenSaver.Quivera]\nLine1 = 15\n  a line without equals\ncolour1=255 255 255\n"
         "Sound=1\n\n[Other]\nx=1\n"},
        {"new key in the last section", "Other", "y", "2",
         "junk before any section\n[Colors]\nBackground=0 0 0\n; a comment\n"
         "[ScreenSaver.Quivera]\nLine1 = 15\n  a line without equals\ncolour1=255 255 255\n\n"
         "[Other]\nx=1\ny=2\n"},
        {"new key before a comment", "Colors", "Window", "1 1 1",
         "junk before any section\n[Colors]\nBackground=0 0 0\nWindow=1 1 1\n; a comment\n"
         "[ScreenSaver.Quivera]\nLine1 = 15\n  a line without equals\ncolour1=255 255 255\n\n"
         "[Other]\nx=1\n"},
        {"new section at the end", "ScreenSaver", "Password", "ABC",
         "junk before any section\n[Colors]\nBackground=0 0 0\n; a comment\n"
         "[ScreenSaver.Quivera]\nLine1 = 15\n  a line without equals\ncolour1=255 255 255\n\n"
         "[Other]\nx=1\n\n[ScreenSaver]\nPassword=ABC\n"},
        {"delete a key", "ScreenSaver.Quivera", "Colour1", nullptr,
         "junk before any section\n[Colors]\nBackground=0 0 0\n; a comment\n"
         "[ScreenSaver.Quivera]\nLine1 = 15\n  a line without equals\n\n[Other]\nx=1\n"},
        {"delete a section", "screensaver.quivera", nullptr, nullptr,
         "junk before any section\n[Colors]\nBackground=0 0 0\n; a comment\n[Other]\nx=1\n"},
        {"delete a missing key", "Other", "nothing", nullptr, messy},
        {"delete a missing section", "Nothing", nullptr, nullptr, messy},
        {"same value", "Other", "x", "1", messy},
    };
    for (const WriteCase& c : cases) {
        // Put back before each case, so that no case depends on the one before.
        dir.write("control.ini", messy);
        // Deleting what is not there counts as done: it returns TRUE and leaves the file as it
        // was.
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "control.ini")) << c.name;
        EXPECT_EQ(dir.read("control.ini"), c.expected) << c.name;
    }
}

TEST_F(Profile, DeletedKeysAndSectionsReadAsMissing) {
    dir.write("control.ini", "[S]\nk=1\nK=2\nj=3\n[T]\nk=4\n[s]\nk=5\n");
    // This touches the first [S] alone. The later "[s]" keeps its k=5, yet the read below gives
    // the default, because a lookup stops at the first section of the name.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", nullptr, "control.ini"));
    EXPECT_EQ(read_text("S", "k"), "dflt"); // every line of the key in that section went
    EXPECT_EQ(read_text("S", "j"), "3");
    EXPECT_EQ(read_text("T", "k"), "4");
    // Had just the first section gone, the later one would become the first match and k would
    // suddenly read as 5.
    ASSERT_TRUE(WritePrivateProfileString("S", nullptr, nullptr, "control.ini"));
    EXPECT_EQ(read_text("S", "j"), "dflt");
    EXPECT_EQ(read_text("S", "k"), "dflt"); // the later "[s]" went too
    EXPECT_EQ(dir.read("control.ini"), "[T]\nk=4\n");
    // Deleting from a missing file creates nothing.
    TempWindowsDir empty;
    EXPECT_TRUE(WritePrivateProfileString("S", "k", nullptr, "control.ini"));
    EXPECT_TRUE(WritePrivateProfileString("S", nullptr, nullptr, "control.ini"));
    // The write takes its lock before it finds that there is nothing to do, so the lock file is
    // there, named in capitals, but no control.ini.
    EXPECT_EQ(files_in(empty.path()), std::vector<std::string>{".CONTROL.INI.lock"});
}

TEST_F(Profile, CrlfFilesStayCrlf) {
    dir.write("control.ini", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "9", "control.ini"));
    // The new line goes in before the empty line that separates the sections, and takes the file's
    // CR LF.
    ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", "control.ini"));
    ASSERT_TRUE(WritePrivateProfileString("C", "w", "4", "control.ini"));
    EXPECT_EQ(dir.read("control.ini"), "[A]\r\nx=9\r\nz=3\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\nw=4\r\n");
}

// Three lines end in CR LF and one in LF, so the new line gets CR LF. The odd line keeps its LF:
// existing endings are not evened out.
TEST_F(Profile, NewLinesTakeTheDominantEnding) {
    dir.write("control.ini", "[A]\r\nx=1\ny=2\r\nz=3\r\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "n", "4", "control.ini"));
    EXPECT_EQ(dir.read("control.ini"), "[A]\r\nx=1\ny=2\r\nz=3\r\nn=4\r\n");
}

TEST_F(Profile, ALastLineWithoutEndGetsOneBeforeANewLine) {
    dir.write("control.ini", "[A]\nx=1");
    ASSERT_TRUE(WritePrivateProfileString("A", "y", "2", "control.ini"));
    EXPECT_EQ(dir.read("control.ini"), "[A]\nx=1\ny=2\n");
    dir.write("control.ini", "[A]\r\nx=1");
    // The header is the one line with an ending, so its CR LF is used three times over: to finish
    // "x=1", for the empty line, and for the new section's lines.
    ASSERT_TRUE(WritePrivateProfileString("B", "y", "2", "control.ini"));
    EXPECT_EQ(dir.read("control.ini"), "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    dir.write("control.ini", "[A]\nx=1");
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "2", "control.ini"));
    EXPECT_EQ(dir.read("control.ini"), "[A]\nx=2"); // a replaced line keeps its (missing) end
}

TEST_F(Profile, ANewFileHasOneSectionAndIsOwnerOnly) {
    // With the umask at 0 nothing is masked out of the mode, so 0600 has to be what the write
    // itself asked for.
    mode_t saved = ::umask(0);
    bool written = WritePrivateProfileString("ScreenSaver.Quivera", "Line1", "15", "control.ini");
    ::umask(saved);
    // Checked after the umask is back, since an ASSERT that fails leaves the test at once.
    ASSERT_TRUE(written);
    EXPECT_EQ(dir.read("control.ini"), "[ScreenSaver.Quivera]\nLine1=15\n");
    EXPECT_EQ(mode_of(dir.file("control.ini")), 0600u);
}

TEST_F(Profile, MissingFoldersAreCreatedOwnerOnly) {
    // None of the three folders exists yet, so the write must create the whole chain.
    win16::config().windir = dir.file("a/b/win16");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", "control.ini"));
    EXPECT_EQ(dir.read("a/b/win16/control.ini"), "[S]\nk=v\n");
    EXPECT_EQ(mode_of(dir.file("a/b/win16")), 0700u);
    // The outermost folder has to be as closed as the last one.
    EXPECT_EQ(mode_of(dir.file("a")), 0700u);
}

// The file is replaced by a new one, so its mode has to be carried over on purpose; 0640 is
// neither the 0600 of a new file nor a common default.
TEST_F(Profile, AReplacedFileKeepsItsPermissions) {
    dir.write("control.ini", "[S]\nk=1\n");
    ASSERT_EQ(::chmod(dir.file("control.ini").c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", "control.ini"));
    EXPECT_EQ(mode_of(dir.file("control.ini")), 0640u);
    // Once it holds the password, group and others lose their access.
    ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", "X", "control.ini"));
    EXPECT_EQ(mode_of(dir.file("control.ini")), 0600u);
    // Opened up again by hand. The next write sets another key, yet it must close the file,
    // because the password is still in it.
    ASSERT_EQ(::chmod(dir.file("control.ini").c_str(), 0644), 0);
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "3", "control.ini"));
    EXPECT_EQ(mode_of(dir.file("control.ini")), 0600u);
}

TEST_F(Profile, ASymbolicLinkIsFollowedAndKept) {
    std::filesystem::create_directory(dir.file("real"));
    dir.write("real/target.ini", "[S]\nk=1\n");
    // The link's target is relative, so it has to be resolved from the link's own folder and not
    // from the current one.
    std::filesystem::create_symlink("real/target.ini", dir.file("control.ini"));
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", "control.ini"));
    // Renaming a new file over the link's name would turn the link into a plain file and leave the
    // target with the old value. The replacement has to happen at the target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("control.ini")));
    EXPECT_EQ(dir.read("real/target.ini"), "[S]\nk=2\n");
}

// One write that must fail; null pointers are passed on as they are.
struct RefusedCase {
    const char* section;
    const char* key;
    const char* value;
};

// Each of these would be read back as something else: a line break starts a new line, '=' ends the
// key early, ']' closes the header, ';' makes a comment and '[' a header. Blank names count as
// empty. The rules hold for deleting too, and a null section never means the whole file.
TEST_F(Profile, LineBreaksAndSyntaxInNamesAreRefused) {
    const RefusedCase cases[] = {
        {"S", "k", "two\nlines"}, {"S", "k", "two\rlines"},
        {"S", "k", "end\r\n"},    {"S", "k\n", "v"},
        {"S", "a\rb", "v"},       {"S\n", "k", "v"},
        {"S\r", "k", "v"},        {"S", "a=b", "v"},
        {"S]", "k", "v"},         {"a]b", nullptr, nullptr},
        {"", "k", "v"},           {"  ", "k", "v"},
        {"S", "", "v"},           {"S", " ", "v"},
        {"S", ";k", "v"},         {"S", "[k", "v"},
        {nullptr, "k", "v"},      {nullptr, nullptr, nullptr},
    };
    // Written once for all the cases, since a refused write must not change a byte.
    dir.write("control.ini", messy);
    for (const RefusedCase& c : cases) {
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "control.ini"))
            << (c.section ? c.section : "NULL") << " / " << (c.key ? c.key : "NULL");
        EXPECT_EQ(dir.read("control.ini"), messy);
    }
}

// A file that no editor made: NULs, every byte value, a 100 KB line, mixed
// and missing ends of line, broken headers.
std::string damaged_file() {
    std::string bytes = "[Good]\r\nk=1\n";
    // The length is stated because the literal has NULs inside: 13 bytes, the last of them the
    // line feed.
    bytes += std::string("nul\0in=side\0\n", 13);
    for (int c = 0; c < 256; ++c)
        bytes += static_cast<char>(c);
    // A header without its ']' still opens the section, and the lone CR after "b=2" ends that
    // line, so "long" becomes a key of its own.
    bytes += "\n[Broken\nb=2\r";
    bytes += "long=" + std::string(100 * 1024, 'x') + "\n";
    // The second [Good] must stay hidden behind the first, and the last line has no ending.
    bytes += "]]]==[[[\n\r\n[\n=\n[Good]\nk=shadowed\n[Last]\nend=1";
    return bytes;
}

TEST_F(Profile, ADamagedFileIsReadAndNoLineIsLost) {
    const std::string original = damaged_file();
    dir.write("control.ini", original);
    EXPECT_EQ(read_text("Good", "k"), "1");
    EXPECT_EQ(read_text("Broken", "b"), "2");
    EXPECT_EQ(read_text("Good", "nul"), "dflt"); // its key name holds a NUL
    EXPECT_EQ(read_text("Last", "end"), "1");
    EXPECT_EQ(read_text("Good", "long"), "dflt");
    // The value is 102400 bytes long. The largest possible buffer takes 32766 of them and the NUL.
    std::string longest = read_text("Broken", "long", "", "control.ini", 32767);
    EXPECT_EQ(longest, std::string(32766, 'x'));
    // The key exists and its text has no digits, so the result is 0 and not the default 5.
    EXPECT_EQ(GetPrivateProfileInt("Broken", "long", 5, "control.ini"), 0u);

    ASSERT_TRUE(WritePrivateProfileString("Good", "k", "2", "control.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Broken", "added", "3", "control.ini"));
    ASSERT_TRUE(WritePrivateProfileString("New", "n", "4", "control.ini"));
    // The expected file is made from the original by three small edits, so a byte lost anywhere
    // else shows up in the comparison.
    std::string expected = original;
    expected.replace(expected.find("k=1"), 3, "k=2");
    // "]]]==[[[" has an '=' and so counts as a key, the last one in [Broken]. The 9 steps over its
    // eight characters and the line feed.
    expected.insert(expected.find("]]]==[[[\n") + 9, "added=3\n"); // after the last key
    // The first line feed ends "end=1", the second makes the empty line before the new section.
    expected += "\n\n[New]\nn=4\n";
    EXPECT_EQ(dir.read("control.ini"), expected);
    EXPECT_EQ(read_text("Good", "k"), "2");
    EXPECT_EQ(read_text("Broken", "added"), "3");
    EXPECT_EQ(read_text("New", "n"), "4");
}

// A write reads the whole file, changes it and replaces it. Without a lock around all of that, one
// process could put back a copy made before the other's key was added, and the key would be gone.
TEST_F(Profile, TwoWritersAtOnceLoseNothing) {
    dir.write("control.ini", "[Keep]\nthis=line\n");
    constexpr int keys_each = 200;
    auto writer = [&](char prefix) {
        pid_t pid = ::fork();
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < keys_each; ++i) {
                std::string key = prefix + std::to_string(i);
                // The write stands before "&& ok" so that it is still carried out after an earlier
                // one has failed.
                ok = WritePrivateProfileString("Race", key.c_str(), key.c_str(), "control.ini") &&
                     ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        return pid;
    };
    // Both children are started before either is waited for, so that their writes overlap.
    pid_t first = writer('A');
    pid_t second = writer('B');
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    for (pid_t pid : {first, second}) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child reports through its exit code, since its failed checks would not be seen in this
        // process.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (char prefix : {'A', 'B'})
        for (int i = 0; i < keys_each; ++i) {
            std::string key = prefix + std::to_string(i);
            EXPECT_EQ(read_text("Race", key.c_str()), key);
        }
    EXPECT_EQ(read_text("Keep", "this"), "line");
    IniDocument document(dir.read("control.ini"));
    // 2 * 200 = 400 names: nothing is lost and nothing extra has been added.
    EXPECT_EQ(document.keys("Race").size(), 2u * keys_each);
}

// A writer killed between its temporary file and the rename leaves that
// file behind, with a whole copy of the settings in it. The next write
// removes it, but never the file of a writer that still runs (it holds a
// lock on it), nor files that only look alike.
TEST_F(Profile, AWriteRemovesWhatDeadWritersLeftBehind) {
    dir.write("control.ini", "[S]\nk=1\n");
    // A temporary file is named by a dot, the file's name, another dot and six letters or digits.
    // Each of the look-alikes breaks one part of that: seven characters, no leading dot, another
    // file's name, a '-' among the six.
    const std::vector<std::string> dead{".control.ini.AbC123", ".control.ini.zz9ZZ9"};
    const std::vector<std::string> others{".control.ini.AbC1234", "control.ini.AbC123",
                                          ".other.ini.AbC123", ".control.ini.Ab-123"};
    for (const std::string& name : dead)
        dir.write(name, "[ScreenSaver]\nPassword=SECRET\n");
    for (const std::string& name : others)
        dir.write(name, "keep");
    dir.write(".control.ini.Live01", "a writer that still runs");
    int live = ::open(dir.file(".control.ini.Live01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    // flock belongs to the open file and not to the process, so this lock keeps out the write
    // below although both run in the same process.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", "control.ini"));
    std::vector<std::string> expected = others;
    for (const char* name : {".CONTROL.INI.lock", ".control.ini.Live01", "control.ini"})
        expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    // Both dead files are gone, while the look-alikes and the locked file are still there.
    EXPECT_EQ(files_in(dir.path()), expected);
    EXPECT_EQ(read_text("S", "k"), "2");

    // A write that changes nothing clears them too; the live one goes once its writer has.
    ::close(live);
    dir.write(dead[0], "left again");
    // k is already 2, so there is nothing to replace, but the clearing has to take place all the
    // same.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", "control.ini"));
    std::erase(expected, ".control.ini.Live01");
    EXPECT_EQ(files_in(dir.path()), expected);
}

TEST_F(Profile, AFailedWriteLeavesTheOldFile) {
    dir.write("control.ini", messy);
    // No number after the name, so both writes fail: the one that changes a key and the one that
    // would add a section.
    win16::faults::set("WritePrivateProfileString");
    EXPECT_FALSE(WritePrivateProfileString("Other", "x", "2", "control.ini"));
    EXPECT_FALSE(WritePrivateProfileString("New", "x", "2", "control.ini"));
    EXPECT_EQ(dir.read("control.ini"), messy);
    win16::faults::set("WritePrivateProfileString#2");
    EXPECT_TRUE(WritePrivateProfileString("Other", "x", "2", "control.ini"));
    EXPECT_FALSE(WritePrivateProfileString("Other", "x", "3", "control.ini"));
    // The first write went through and the failed second one left its result in place.
    EXPECT_EQ(read_text("Other", "x"), "2");
}

// Replacing a file by rename needs write permission on the folder, not on the file, so a rename
// alone would succeed here. The write has to respect the file's own mode.
TEST_F(Profile, AReadOnlyFileIsNotWritten) {
    dir.write("control.ini", messy);
    ASSERT_EQ(::chmod(dir.file("control.ini").c_str(), 0444), 0);
    EXPECT_FALSE(WritePrivateProfileString("Other", "x", "2", "control.ini"));
    EXPECT_EQ(dir.read("control.ini"), messy);
    EXPECT_EQ(mode_of(dir.file("control.ini")), 0444u);
}

TEST_F(Profile, AReadOnlyFolderFailsTheWriteAndLeavesTheFile) {
    dir.write("control.ini", messy);
    // The lock file and the file itself stay writable: the temporary file is what fails.
    dir.write(".CONTROL.INI.lock", "");
    // Open to all, because the child may run as another user, and a refusal here would end the
    // write before it gets to the temporary file.
    ASSERT_EQ(::chmod(dir.file(".CONTROL.INI.lock").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.file("control.ini").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    // A child process, because giving up root cannot be undone and the rest of the run may need
    // it. The group goes first: once the user has changed, the child may no longer change its
    // group.
    pid_t pid = ::fork();
    if (pid == 0) {
        // Root writes anywhere: the child gives that up first.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        BOOL written = WritePrivateProfileString("Other", "x", "2", "control.ini");
        ::_exit(written ? 1 : 0);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::chmod(dir.path().c_str(), 0700);
    // The folder has its write permission back by now, so an ASSERT that ends the test here does
    // not leave a folder that cannot be emptied.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write succeeded; 2: could not drop root";
    EXPECT_EQ(dir.read("control.ini"), messy);
    // The failed write left no temporary file behind.
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{".CONTROL.INI.lock", "control.ini"}));
}

TEST_F(Profile, FailedReadsGiveTheDefault) {
    dir.write("control.ini", "[S]\nk=1\n");
    // Several functions can be named at once, separated by commas.
    win16::faults::set("GetPrivateProfileString,GetPrivateProfileInt");
    // A failed read looks to the caller like a key that is not there: the default comes back, not
    // an error.
    EXPECT_EQ(read_text("S", "k", "fallback"), "fallback");
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 7, "control.ini"), 7u);
    win16::faults::set("");
    EXPECT_EQ(read_text("S", "k", "fallback"), "1");
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 7, "control.ini"), 1u);
}

// ---- Trace ----

TEST_F(Profile, CallsAreTraced) {
    dir.write("control.ini", "[ScreenSaver.Quivera]\nLine1=20\nColour1=1 2 3\n");
    // Capturing starts after the fixture is written, so the list below holds just the three calls.
    TraceCapture trace;
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Quivera", "Line1", 15, "control.ini"), 20u);
    char buffer[40];
    GetPrivateProfileString("ScreenSaver.Quivera", "Colour1", "255 255 255", buffer, 40,
                            "control.ini");
    WritePrivateProfileString("ScreenSaver.Quivera", "Sound", "1", "CONTROL.INI");
    // The names appear as the caller spelled them. The output buffer shows what the call put into
    // it, so this line can be written only after the value is known.
    EXPECT_EQ(trace.lines(),
              (std::vector<std::string>{
                  "GetPrivateProfileInt(\"ScreenSaver.Quivera\", \"Line1\", 15, "
                  "\"control.ini\") = 20",
                  "GetPrivateProfileString(\"ScreenSaver.Quivera\", \"Colour1\", "
                  "\"255 255 255\", \"1 2 3\", 40, \"control.ini\") = 5",
                  "WritePrivateProfileString(\"ScreenSaver.Quivera\", \"Sound\", \"1\", "
                  "\"CONTROL.INI\") = 1",
              }));
}

// The password is recognised by the same rules as a lookup, so other case and a blank before the
// key must not let it through. In a read both the default and the buffer are masked, and for the
// integer read the result is, since leading digits of the password would show there. Deleting
// traces a plain 0, as there is no value to hide.
TEST_F(Profile, ThePasswordNeverReachesTheTrace) {
    const char* const password = "S3CR\xe9T";
    TraceCapture trace;
    ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", password, "control.ini"));
    // Room for six characters here, though the size used is 20 and the NUL.
    char buffer[21];
    EXPECT_EQ(GetPrivateProfileString("screensaver", " PASSWORD", "", buffer, 21, "control.ini"),
              6);
    EXPECT_STREQ(buffer, password);
    GetPrivateProfileInt("ScreenSaver", "Password", 0, "control.ini");
    // The buffer, reused for another value, shows again.
    GetPrivateProfileString("ScreenSaver", "Other", "plain", buffer, 21, "control.ini");
    WritePrivateProfileString("ScreenSaver", "Password", nullptr, "control.ini");
    EXPECT_EQ(
        trace.lines(),
        (std::vector<std::string>{
            "WritePrivateProfileString(\"ScreenSaver\", \"Password\", \"***\", "
            "\"control.ini\") = 1",
            "GetPrivateProfileString(\"screensaver\", \" PASSWORD\", \"***\", \"***\", 21, "
            "\"control.ini\") = 6",
            "GetPrivateProfileInt(\"ScreenSaver\", \"Password\", 0, \"control.ini\") = \"***\"",
            "GetPrivateProfileString(\"ScreenSaver\", \"Other\", \"plain\", \"plain\", 21, "
            "\"control.ini\") = 5",
            "WritePrivateProfileString(\"ScreenSaver\", \"Password\", 0, "
            "\"control.ini\") = 1",
        }));
    // Looks for the plain letters as well, so the check still holds if the layout of the lines
    // above is changed.
    for (const std::string& line : trace.lines())
        EXPECT_EQ(line.find("S3CR"), std::string::npos) << line;
}

// ---- The parser on random input ----

// Random bytes, mostly the ones that INI syntax gives a meaning to.
std::string random_bytes(std::mt19937& rng, size_t max_size) {
    // The last two bytes are one ANSI letter in both cases, so names that differ in case alone
    // turn up too.
    static const char syntax[] = "[]=; \t\r\n\"'aAbB\xe9\xc9";
    // Zero is a possible size, so empty documents are tried as well.
    std::uniform_int_distribution<size_t> size(0, max_size);
    // Values 0 to 6 out of 0 to 9 choose a syntax byte, so about seven bytes in ten have a meaning
    // and the rest can be anything, NUL included.
    std::uniform_int_distribution<int> pick(0, 9);
    // The array's size counts its closing NUL, so the last real byte is at sizeof - 2.
    std::uniform_int_distribution<size_t> syntax_byte(0, sizeof syntax - 2);
    std::uniform_int_distribution<int> any_byte(0, 255);
    std::string bytes(size(rng), '\0');
    for (char& c : bytes)
        c = pick(rng) < 7 ? syntax[syntax_byte(rng)] : static_cast<char>(any_byte(rng));
    return bytes;
}

// One or two letters from three pairs of cases give 12 names when case is ignored. So few make it
// likely that the random document already holds the name; otherwise the rounds would mostly test
// adding. They contain no syntax, so a set can accept them.
std::string random_name(std::mt19937& rng) {
    static const char letters[] = "aAbB\xe9\xc9";
    std::uniform_int_distribution<size_t> size(1, 2);
    std::uniform_int_distribution<size_t> letter(0, sizeof letters - 2);
    std::string name(size(rng), ' ');
    for (char& c : name)
        c = letters[letter(rng)];
    return name;
}

// The lines of `after` are those of `before`, less the removed ones.
::testing::AssertionResult only_removed(const IniDocument& before, const IniDocument& after,
                                        const std::function<bool(size_t)>& removable) {
    // j is the next line of the new document still to be matched. With old lines a, b, c and new
    // lines a, c: a matches and j becomes 1, b does not match and must be removable, c matches and
    // j becomes 2, the end.
    size_t j = 0;
    const auto& old_lines = before.lines();
    const auto& new_lines = after.lines();
    for (size_t i = 0; i < old_lines.size(); ++i) {
        // The ending is compared with the text, so a line whose CR LF became LF counts as lost.
        bool kept = j < new_lines.size() && new_lines[j].text == old_lines[i].text &&
                    new_lines[j].ending == old_lines[i].ending;
        if (kept)
            ++j;
        else if (!removable(i))
            return ::testing::AssertionFailure() << "line " << i << " lost";
    }
    // Lines left over have no counterpart in the old document.
    if (j != new_lines.size())
        return ::testing::AssertionFailure() << "lines added";
    return ::testing::AssertionSuccess();
}

TEST(IniDocumentRandom, UnchangedLinesSurviveByteForByte) {
    // A fixed seed, so that a round reported as failing can be run again.
    std::mt19937 rng(20241220);
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = random_bytes(rng, 160);
        const IniDocument original(bytes);
        // Parsing must keep every byte, or the comparisons that follow would blame the edits for
        // what the parser lost.
        ASSERT_EQ(original.serialise(), bytes);
        std::string section = random_name(rng);
        std::string key = random_name(rng);
        std::string value = random_bytes(rng, 12);
        // A value with a line break would be refused or split the line, so these bytes, and NUL,
        // are replaced.
        for (char& c : value)
            if (c == '\r' || c == '\n' || c == '\0')
                c = '_';
        // The results are not looked at: these calls just have to cope with whatever the bytes
        // are.
        original.value(section, key);
        original.keys(section);

        // Setting changes the bytes of one line, or inserts lines (giving an
        // unended last line its end): everything else stays where it was.
        IniDocument changed = original;
        changed.set(section, key, value);
        ASSERT_EQ(changed.value(section, key), value) << "round " << round;
        std::string after = changed.serialise();
        // The change is found by cutting off what both texts share at the start and at the end.
        // From "k=1\nj=2\n" to "k=9\nj=2\n" the prefix is 2 and the suffix 5, which leaves the
        // single byte "1".
        size_t prefix = 0;
        while (prefix < bytes.size() && prefix < after.size() && bytes[prefix] == after[prefix])
            ++prefix;
        // The suffix may not reach back into the prefix. When "a\n" is added to "a\na\n" the
        // prefix already covers all four old bytes; counting the same bytes again from the end
        // would make the length below negative.
        size_t suffix = 0;
        while (suffix < bytes.size() - prefix && suffix < after.size() - prefix &&
               bytes[bytes.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
        std::string_view replaced =
            std::string_view(bytes).substr(prefix, bytes.size() - prefix - suffix);
        // What was replaced may not contain a line break, so at most one old line was touched. For
        // an insertion it is empty.
        EXPECT_EQ(replaced.find_first_of("\r\n"), std::string_view::npos)
            << "round " << round << ": a set rewrote more than one line";
        EXPECT_EQ(IniDocument(after).serialise(), after);
        // Read again from the text, because the value has to survive being written out and parsed,
        // not just stay in memory.
        EXPECT_EQ(IniDocument(after).value(section, key), value);

        // Deleting removes the key's lines of the first matching section only.
        IniDocument without_key = original;
        without_key.remove_key(section, key);
        EXPECT_FALSE(without_key.value(section, key).has_value());
        // A line may go if it is a key line of that name in any case; a comment, a header or
        // another key that disappears is an error.
        EXPECT_TRUE(only_removed(original, without_key,
                                 [&](size_t i) {
                                     const auto& line = original.lines()[i];
                                     return line.kind == IniDocument::Kind::Key &&
                                            win16::text::compare_no_case(line.name(), key) == 0;
                                 }))
            << "round " << round;

        // Deleting a section removes the lines of every section of that name.
        IniDocument without_section = original;
        without_section.remove_section(section);
        EXPECT_FALSE(without_section.value(section, key).has_value());
        // Marks each original line that belongs to a section of this name. For the lines [a], x=1,
        // [b], [A] and the name "a" that gives true, true, false, true.
        std::vector<bool> in_section;
        bool inside = false;
        for (const auto& line : original.lines()) {
            if (line.kind == IniDocument::Kind::Section)
                inside = win16::text::compare_no_case(line.name(), section) == 0;
            // Pushed after the header has been looked at, so a header belongs to its own section
            // and is removed with it. Lines before the first header are marked false and must
            // stay.
            in_section.push_back(inside);
        }
        EXPECT_TRUE(
            only_removed(original, without_section, [&](size_t i) { return in_section[i]; }))
            << "round " << round;
    }
}

} // namespace
