// Help files: the parser on good and damaged files, word wrapping, finding
// files beside the program or in the Windows directory, and the two help
// files that the program ships.
#include "support/test_support.h"

#include "core/config.h"
#include "help/help_file.h"
#include "help/help_locator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace std::literals;
using testing_support::TempWindowsDir;
using namespace win16::help;

namespace {

// The file in one line: title, index, then each topic with its paragraphs.
std::string render(const HelpFile& file) {
    // Puts the whole parsed file into one string, so one comparison covers title, index, order,
    // kinds and targets, and a failure shows the full result. A file with one topic reads "title=T
    // index=5 | 5 Five: [T:Hello.]".
    std::string out = "title=" + file.title + " index=" + std::to_string(file.index_context);
    for (const HelpTopic& topic : file.topics) {
        out += " | " + std::to_string(topic.context) + " " + topic.name + ":";
        for (const HelpParagraph& p : topic.paragraphs) {
            const char* kind = p.kind == HelpParagraph::Kind::text      ? "T"
                               : p.kind == HelpParagraph::Kind::bullet  ? "B"
                               : p.kind == HelpParagraph::Kind::heading ? "H"
                                                                        : "L";
            out += " [" + std::string(kind) + ":" + p.text;
            // Only links carry a target, written after the text as in "[L:Max Topic@4294967295]".
            if (p.kind == HelpParagraph::Kind::link)
                out += "@" + std::to_string(p.target);
            out += "]";
        }
    }
    return out;
}

// Binary mode keeps line ends and ANSI bytes as they are on disk. A file that cannot be opened
// gives an empty string, which the parser refuses as "empty", so the callers still fail on it.
std::string read_source(const std::string& relative) {
    std::ifstream in(std::string(ZORVANE_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every paragraph of every topic, joined.
std::string all_text(const HelpFile& file) {
    // The line end after each paragraph keeps a phrase from being found across the border of two
    // paragraphs.
    std::string text;
    for (const HelpTopic& topic : file.topics)
        for (const HelpParagraph& p : topic.paragraphs)
            text += p.text + "\n";
    return text;
}

const std::string head = "WIN16HELP 1\ntitle T\n";

// ---- Parsing ----

TEST(HelpFile, ParsesGoodFiles) {
    struct Case {
        std::string text, expected;
    };
    // Without an index line the first topic becomes the index, as with "topic 5 Five". Consecutive
    // lines join with one blank, and a blank line starts a new paragraph. A link takes the name of
    // its target as its text, even when that topic comes later in the file. A backslash at the
    // start of a line makes the rest plain text, so "\end" does not end the file. Bytes above 127
    // pass through unchanged.
    const Case cases[] = {
        {head + "topic 5 Five\nHello.\nend\n", "title=T index=5 | 5 Five: [T:Hello.]"},
        // CR LF, tabs, blanks at the ends, comments, blank runs, no final
        // line end, blank lines after "end".
        {"WIN16HELP 1\r\ntitle  My Help \r\n; note\r\n\r\ntopic 1 One\r\nfirst\tline\r\n"
         "  second line  \r\n\r\n\r\nnext\r\nend\r\n\r\n",
         "title=My Help index=1 | 1 One: [T:first line second line] [T:next]"},
        {"WIN16HELP 1\ntitle T\ntopic 1 One\nx\nend", "title=T index=1 | 1 One: [T:x]"},
        // Markers, continued bullets, a forward link, escapes, the largest
        // context, an explicit index.
        {head + "index 4294967295\ntopic 1 One\n# Head\ntext after head\n- item one\n  goes on\n"
                "- item two\n> 4294967295\n\\- not a bullet\n\\end\n#hash is text\n"
                "topic 4294967295 Max Topic\n; a comment\nword\nend\n",
         "title=T index=4294967295 | 1 One: [H:Head] [T:text after head] [B:item one goes on] "
         "[B:item two] [L:Max Topic@4294967295] [T:- not a bullet end #hash is text] | "
         "4294967295 Max Topic: [T:word]"},
        {head + "topic 0 Caf\xE9\n\x80 5 \xFFx\nend\n",
         "title=T index=0 | 0 Caf\xE9: [T:\x80 5 \xFFx]"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<HelpFile> file = parse_help_file(c.text, &error);
        // Must be fatal, since the next line dereferences the result.
        ASSERT_TRUE(file) << c.text << "\n" << error;
        EXPECT_EQ(render(*file), c.expected);
    }
}

TEST(HelpFile, RefusesDamagedFiles) {
    struct Case {
        const char* what;
        std::string text;
        std::string error; // a part of the message
    };
    const std::string topic = "topic 1 A\nx\n";
    // Each case has one defect in an otherwise complete file, so the message can be tied to it.
    // The limits are tried just past their ends: 1001 bytes in a line, context 4294967296, and a
    // file whose padding alone reaches max_file_size. The NUL case needs the s suffix, because a
    // plain literal would end at the zero byte when converted to a string.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"no header", "title T\n" + topic + "end\n", "line 1: not a help file"},
        {"marked UTF-8", "\xEF\xBB\xBFWIN16HELP 1\ntitle T\n" + topic + "end\n", "not a help file"},
        {"other version", "WIN16HELP 2\ntitle T\n" + topic + "end\n", "unsupported format version"},
        {"duplicate context", head + topic + "topic 1 B\ny\nend\n",
         "line 5: topic 1 is defined twice (first at line 3)"},
        {"NUL", head + "topic 1 A\nx\0y\nend\n"s, "line 4: the line holds a control character"},
        {"escape", head + "topic 1 A\nx\x1By\nend\n", "control character"},
        {"stray CR", head + "topic 1 A\nx\ry\nend\n", "control character"},
        {"undefined byte", head + "topic 1 A\nx\x81y\nend\n", "undefined"},
        {"huge line", head + "topic 1 A\n" + std::string(1001, 'a') + "\nend\n",
         "line 4: the line is longer than 1000 bytes"},
        {"huge file", head + topic + std::string(max_file_size, '\n') + "end\n", "larger than"},
        {"cut off in a topic", head + topic, "cut off"},
        {"cut off after the header", head, "cut off"},
        {"cut off in a line", head + topic + "en", "cut off"},
        {"topic without text", head + "topic 1 A\n\ntopic 2 B\nx\nend\n",
         "line 3: topic 1 has no text"},
        {"last topic without text", head + topic + "topic 2 B\nend\n", "topic 2 has no text"},
        {"text after end", head + topic + "end\nmore\n", "line 6: text after \"end\""},
        {"comment after end", head + topic + "end\n; x\n", "text after \"end\""},
        {"text before topics", head + "hello\n" + topic + "end\n", "text before the first topic"},
        {"escaped text before topics", head + "\\x\n" + topic + "end\n", "before the first topic"},
        {"no title", "WIN16HELP 1\n" + topic + "end\n", "no title"},
        {"no topics", head + "end\n", "no topics"},
        {"second title", head + "title U\n" + topic + "end\n", "second title"},
        {"empty title", "WIN16HELP 1\ntitle\n" + topic + "end\n", "empty title"},
        {"title in a topic", head + topic + "title U\nend\n", "after the first topic"},
        {"index in a topic", head + topic + "index 1\nend\n", "after the first topic"},
        {"second index", head + "index 1\nindex 1\n" + topic + "end\n", "second index"},
        {"index to nowhere", head + "index 7\n" + topic + "end\n",
         "line 3: the index names a missing topic 7"},
        {"index not a number", head + "index one\n" + topic + "end\n", "context number"},
        {"link to nowhere", head + topic + "> 8\nend\n", "line 5: a link to a missing topic 8"},
        {"link not a number", head + topic + "> A\nend\n", "a link needs a context number"},
        {"context too large", head + "topic 4294967296 A\nx\nend\n", "context number"},
        {"context with minus", head + "topic -1 A\nx\nend\n", "context number"},
        {"context with plus", head + "topic +1 A\nx\nend\n", "context number"},
        {"topic without name", head + "topic 1\nx\nend\n", "topic 1 has no name"},
        {"empty heading", head + topic + "#\nend\n", "\"#\" without text"},
        {"empty bullet", head + topic + "-  \nend\n", "\"-\" without text"},
        {"lone backslash", head + topic + "\\\nend\n", "without text"},
        {"end with more", head + topic + "end now\n", "\"end\" takes nothing"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_help_file(c.text, &error)) << c.what;
        // Only a part has to match, so the wording around it can change without touching the
        // table. This also fails when the parser refuses a file but leaves the message empty.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

// Damage anywhere in a real file is either refused with a reason or gives a
// file that keeps the parser's promises.
TEST(HelpFile, SurvivesRandomDamage) {
    // Starts from a real help file, so most edits land inside topics and not in the header.
    const std::string original = read_source("res/ZORVANE.HLP");
    // With an empty original no edit would ever run, and every round would pass by being refused.
    ASSERT_FALSE(original.empty());
    // A fixed seed, so that a failure can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round) {
        std::string text = original;
        // One to four edits. An erase can leave nothing, and the check for empty text then ends
        // the loop before the remainder by size() would divide by zero.
        for (int edits = 1 + static_cast<int>(random() % 4); edits > 0 && !text.empty(); --edits) {
            size_t at = random() % text.size();
            switch (random() % 4) {
            case 0: text[at] = static_cast<char>(random()); break;
            // Up to 63 bytes; erase() stops at the end of the string by itself when fewer are
            // left.
            case 1: text.erase(at, random() % 64); break;
            // Up to seven copies of one byte, and possibly none.
            case 2: text.insert(at, std::string(random() % 8, static_cast<char>(random()))); break;
            // Cuts the file off after the chosen byte, so at least one byte remains.
            case 3: text.resize(at + 1); break;
            }
        }
        std::string error;
        std::optional<HelpFile> file = parse_help_file(text, &error);
        if (!file) {
            // A refusal is a correct outcome here, but it has to come with a reason.
            EXPECT_FALSE(error.empty());
            continue;
        }
        // From here on the damaged text was accepted, so the file must be as usable as an
        // undamaged one: it has a title, topics, an index that exists and no empty paragraph.
        EXPECT_FALSE(file->title.empty());
        ASSERT_FALSE(file->topics.empty());
        EXPECT_NE(find_topic(*file, file->index_context), nullptr);
        for (const HelpTopic& topic : file->topics) {
            EXPECT_FALSE(topic.paragraphs.empty());
            for (const HelpParagraph& p : topic.paragraphs)
                EXPECT_FALSE(p.text.empty());
        }
    }
}

TEST(HelpFile, FindsTopicsByContext) {
    // The contexts 3 and 9000 are far from their positions 0 and 1, so looking up by position
    // instead of context would fail.
    std::optional<HelpFile> file =
        parse_help_file(head + "topic 3 Three\nx\ntopic 9000 Big\ny\nend\n");
    ASSERT_TRUE(file);
    ASSERT_NE(find_topic(*file, 9000), nullptr);
    EXPECT_EQ(find_topic(*file, 9000)->name, "Big");
    EXPECT_EQ(find_topic(*file, 3)->name, "Three");
    // A missing context gives null, not the nearest topic or the index: 0 lies below both
    // contexts, 9001 just above the larger.
    EXPECT_EQ(find_topic(*file, 0), nullptr);
    EXPECT_EQ(find_topic(*file, 9001), nullptr);
}

// ---- Wrapping ----

TEST(HelpFile, WrapsParagraphs) {
    // One unit per character, but 'W' is three wide.
    auto measure = [](std::string_view s) {
        // Unequal widths show that the wrapping adds up measured widths and does not count
        // characters: "iii WWW" has 7 characters but is 13 wide, so it breaks at 9.
        int width = 0;
        for (char c : s)
            width += c == 'W' ? 3 : 1;
        return width;
    };
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        int width;
        Lines lines;
    };
    // Runs of blanks shrink to one, and blanks alone give no line. A word wider than the line is
    // cut, and its rest shares a line with the next word: "kl cd" is exactly 5 wide. In "WWWW i" a
    // third W would make 9, so the line ends after two; the rest with " i" is 6 + 2 = 8, which
    // fits in 8 but not in 7. Each line takes at least one character, even at width 0, or the
    // wrapping would never end.
    const Case cases[] = {
        {"the quick brown fox", 10, {"the quick", "brown fox"}},
        {"the quick brown fox", 100, {"the quick brown fox"}},
        {"abcde fghij", 5, {"abcde", "fghij"}},
        {"  a   b  ", 10, {"a b"}},
        {"", 10, {}},
        {"   ", 10, {}},
        {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        {"ab abcdefghijkl cd", 5, {"ab", "abcde", "fghij", "kl cd"}},
        {"abc", 0, {"a", "b", "c"}},
        {"iii WWW", 9, {"iii", "WWW"}},
        {"WWWW i", 8, {"WW", "WW i"}},
        {"WWWW i", 7, {"WW", "WW", "i"}},
        {"W", 2, {"W"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap_paragraph(c.text, c.width, measure), c.lines)
            << '"' << c.text << "\" in " << c.width;
}

// ---- Finding files ----

TEST(HelpLocator, RefusesNamesThatAreNotBare) {
    TempWindowsDir dir;
    // These files really exist, so "../x.hlp" or "sub/b.hlp" cannot pass merely because nothing is
    // there to be found.
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("sub/b.hlp", "x");
    dir.write("x.hlp", "x");
    for (std::string_view name :
         {"../x.hlp"sv, "a/b.hlp"sv, "sub/b.hlp"sv, "C:\\x.hlp"sv, "C:x.hlp"sv, "sub\\b.hlp"sv,
          ""sv, ".."sv, "x..hlp"sv, "x.hlp\0"sv, "/tmp/x.hlp"sv}) {
        // Checked in both places: the name test itself and the search, which must refuse such
        // names on its own. "x..hlp" has no separator and is refused for its two dots; the sv
        // suffix keeps the zero byte of "x.hlp\0" in the name.
        EXPECT_FALSE(is_bare_file_name(name)) << name;
        EXPECT_EQ(find_help_file(name), std::nullopt) << name;
    }
    EXPECT_TRUE(is_bare_file_name("x.hlp"));
    // A name that starts with a single dot is still a bare name.
    EXPECT_TRUE(is_bare_file_name(".hlp"));
}

TEST(HelpLocator, FindsFilesWithoutRegardToCase) {
    TempWindowsDir dir;
    dir.write("Control.HLP", "x");
    dir.write("caf\xC3\xA9.hlp", "x"); // a UTF-8 host name for an ANSI one
    // The two names differ only in case, so this test needs a file system that tells them apart.
    dir.write("a.hlp", "x");
    dir.write("A.HLP", "x");
    std::filesystem::create_directory(dir.file("folder.hlp"));
    struct Case {
        const char* asked;
        std::optional<std::string> found;
    };
    // An exact spelling wins over any other match. "a.HLP" has none, so both files are candidates
    // and "A.HLP" is taken, because 'A' (0x41) sorts before 'a' (0x61). 0xC9 is the capital of the
    // letter that the host name holds as the UTF-8 bytes C3 A9, so both character set and case are
    // bridged.
    const Case cases[] = {
        {"control.hlp", dir.file("Control.HLP")},
        {"CONTROL.HLP", dir.file("Control.HLP")},
        {"CAF\xC9.HLP", dir.file("caf\xC3\xA9.hlp")},
        {"a.hlp", dir.file("a.hlp")}, // spelt exactly as asked
        {"A.HLP", dir.file("A.HLP")},
        {"a.HLP", dir.file("A.HLP")}, // else the first in byte order
        {"folder.hlp", std::nullopt}, // not a file
        {"missing.hlp", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_help_file(c.asked), c.found) << c.asked;
}

TEST(HelpLocator, SearchesBesideTheProgramFirst) {
    // Has to exist before the search path is asked for, since the last entry is expected to be its
    // folder.
    TempWindowsDir windows;
    std::vector<std::string> path = help_search_path();
    // Fatal, because the checks below index all three entries.
    ASSERT_EQ(path.size(), 3u);
    // The link that Linux keeps to the running program, so this is the folder of the test binary
    // and not the current directory.
    const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(path[0], own.string());
    // An installed tree: bin/ beside share/zorvane/.
    EXPECT_EQ(path[1], (own.parent_path() / "share" / "zorvane").string());
    EXPECT_EQ(path[2], windows.path());

    // The lookups below pass their folders explicitly, so it does not matter which of the two is
    // the Windows directory now.
    TempWindowsDir other;
    windows.write("both.hlp", "x");
    other.write("BOTH.HLP", "x");
    // Both folders hold a match in another spelling. Swapping them changes the answer, so the
    // order of the list decides and not the better match.
    EXPECT_EQ(find_file_in({windows.path(), other.path()}, "Both.hlp"), windows.file("both.hlp"));
    EXPECT_EQ(find_file_in({other.path(), windows.path()}, "Both.hlp"), other.file("BOTH.HLP"));
    // A folder that does not exist is passed over and does not end the search.
    EXPECT_EQ(find_file_in({"/nonexistent-folder", other.path()}, "both.hlp"),
              other.file("BOTH.HLP"));
}

TEST(HelpLocator, LoadsFiles) {
    TempWindowsDir dir;
    dir.write("good.hlp", head + "topic 2 Two\nx\nend\n");
    dir.write("bad.hlp", head + "topic 2 Two\nx\n");
    // The padding is one long comment line, but the expected message is about the size of the
    // file, not about the line.
    dir.write("big.hlp", head + std::string(max_file_size, ';'));
    std::string error;
    // Asked for in another spelling than it was written, so loading goes through the same search
    // without regard to case.
    std::optional<HelpFile> file = load_help_file("GOOD.HLP", &error);
    ASSERT_TRUE(file) << error;
    // The file has no index line, so its only topic serves as the index.
    EXPECT_EQ(file->index_context, 2u);

    struct Case {
        const char* name;
        std::string error;
    };
    // One case for each stage that can fail: parsing, where the message names the path and the
    // line, then the size limit, the search and the check of the name.
    const Case cases[] = {
        {"bad.hlp", dir.file("bad.hlp") + ": line 4: the file ends without"},
        {"big.hlp", "larger than"},
        {"none.hlp", "no help file"},
        {"../good.hlp", "not a bare file name"},
    };
    for (const Case& c : cases) {
        // Cleared so that the message of the previous case cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(load_help_file(c.name, &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// ---- The shipped files ----

TEST(ShippedHelp, SaverHelpExplainsEverySetting) {
    std::string error;
    std::optional<HelpFile> file = parse_help_file(read_source("res/ZORVANE.HLP"), &error);
    ASSERT_TRUE(file) << error;
    // A null index would be dereferenced in the loop below, hence the fatal check that follows.
    const HelpTopic* index = find_topic(*file, file->index_context);
    ASSERT_NE(index, nullptr);
    // The index leads to every other topic.
    for (const HelpTopic& topic : file->topics) {
        // Compared by address, since find_topic() returns a pointer into file->topics. The index
        // does not need a link to itself.
        if (&topic == index)
            continue;
        bool linked = false;
        // The link must stand in the index itself; one that is reached through another topic does
        // not count.
        for (const HelpParagraph& p : index->paragraphs)
            linked |= p.kind == HelpParagraph::Kind::link && p.target == topic.context;
        EXPECT_TRUE(linked) << topic.name;
    }
    const std::string text = all_text(*file);
    // The search is exact, including case, and a phrase has to stand within one paragraph. A label
    // that is changed in a dialog therefore has to be changed in the help file and here as well.
    for (const char* words : {"Quivera Setup",
                              "Shape Options",
                              "Line 1",
                              "Line 2",
                              "Line 3",
                              "# Lines",
                              "up arrow",
                              "down arrow",
                              "Colours",
                              "Sound",
                              "Clear Screen",
                              "Password Options",
                              "Password Protected",
                              "Set Password...",
                              "OK",
                              "Cancel",
                              "Help",
                              "CONTROL.INI",
                              "[ScreenSaver.Quivera]",
                              "Random Colours",
                              "Shifting Colours",
                              "Blue",
                              "Green",
                              "Cyan",
                              "Red",
                              "Magenta",
                              "Yellow",
                              "White",
                              "Gray",
                              "Bright Blue",
                              "Bright Green",
                              "Bright Cyan",
                              "Bright Red",
                              "Bright Magenta",
                              "Bright Yellow",
                              "Bright White"})
        EXPECT_NE(text.find(words), std::string::npos) << words;
}

TEST(ShippedHelp, PasswordHelpHasContext9000) {
    std::string error;
    std::optional<HelpFile> file = parse_help_file(read_source("res/control.hlp"), &error);
    ASSERT_TRUE(file) << error;
    ASSERT_NE(find_topic(*file, file->index_context), nullptr);
    // Only the text of this topic is searched below, so the words must stand where context 9000
    // leads and not elsewhere in the file.
    const HelpTopic* topic = find_topic(*file, 9000);
    ASSERT_NE(topic, nullptr);
    std::string text;
    for (const HelpParagraph& p : topic->paragraphs)
        text += p.text + "\n";
    for (const char* words :
         {"Old Password", "New Password", "Retype New Password", "Clearing", "20 characters",
          "not case-sensitive", "All screen savers share", "encoded"})
        EXPECT_NE(text.find(words), std::string::npos) << words;
}

// The program names its files "ZORVANE.HLP" and "control.hlp"; installed in
// any spelling, they are found and read by those names.
TEST(ShippedHelp, LoadByTheProgramsNames) {
    TempWindowsDir dir;
    // Both files are stored in the opposite case of the names asked for below, so an exact match
    // cannot help.
    dir.write("zorvane.hlp", read_source("res/ZORVANE.HLP"));
    dir.write("CONTROL.HLP", read_source("res/control.hlp"));
    for (const char* name : {"ZORVANE.HLP", "control.hlp"}) {
        std::string error;
        // If a source file could not be read, an empty copy was written above and loading it fails
        // here.
        EXPECT_TRUE(load_help_file(name, &error)) << name << ": " << error;
    }
}

TEST(ShippedHelp, CopiedBesideTheProgram) {
    // Searches this one folder only, so a copy in the Windows directory or in the share folder
    // cannot stand in for a missing one.
    for (const char* name : {"ZORVANE.HLP", "control.hlp"})
        EXPECT_TRUE(find_file_in({ZORVANE_BINARY_DIR}, name)) << name;
}

} // namespace
