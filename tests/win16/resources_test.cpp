// The resource functions over the program's own compiled resources: the
// string table, finding the wall sounds by name and type, and the handles of
// loaded resources.
#include "core/faults.h"
#include "kernel/module.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using testing_support::program_instance;
using testing_support::TraceCapture;

namespace {

// Pairs a string id with the exact text LoadString must return for it. Length is checked as well
// as content, so a changed string resource needs the same change here, down to the line breaks.
struct ProgramString {
    UINT id;
    const char* text;
};

// Ids run from 1000 to 1012 without a gap. The test for missing strings uses 999 and 1013 as the
// nearest absent ids, so a string added at either end means changing that list too. Other tests
// rely on the texts of 1001 and 1007.
const ProgramString program_strings[] = {
    {1000, "PWProtected"},
    {1001, "control.ini"},
    {1002, "ScreenSaver"},
    {1003, "Password"},
    {1004, "The values for New Password and Retype New Password do not match.\n\nTry again."},
    {1005, "Change Password"},
    {1006, "The value for Old Password is not correct.\n\nCheck your screen-saver password, and "
           "then try again."},
    {1007, "ScreenSaver.Quivera"},
    {1008, "Not enough memory to start Help.\n\nQuit one or more applications to increase "
           "available memory, and then try again."},
    {1009, "control.hlp"},
    {1010, "The settings could not be saved.\n\nCheck that your settings folder can be written "
           "to, and then try again."},
    {1011, "The password could not be saved.\n\nCheck that your settings folder can be written "
           "to, and then try again."},
    {1012, "The password could not be read, so it cannot be changed.\n\nCheck that your settings "
           "folder can be read, and then try again."},
};

// Calls LoadString with a buffer of exactly the given size and returns the text up to its
// terminator. The full result goes to length when the caller asks for it.
std::string Load(HINSTANCE instance, UINT id, INT size, INT* length = nullptr) {
    // A zero or negative size still gets one byte, because a negative value cast to size_t would
    // ask for a huge buffer. The 'x' fill means a terminator can only come from LoadString.
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 1), 'x');
    INT result = LoadString(instance, id, buffer.data(), size);
    if (length)
        *length = result;
    // With a positive size this reads up to the terminator, so it depends on LoadString writing
    // one even when it finds no string. With size 0 or less nothing is written, and the buffer
    // must not be read as a string.
    return size > 0 ? std::string(buffer.data()) : std::string();
}

class ResourceFaults : public ::testing::Test {
  protected:
    // Runs even when an ASSERT ends the test body early, so a fault set there cannot reach the
    // tests that follow.
    void TearDown() override { win16::faults::set(""); }
};

} // namespace

TEST(LoadString, ReadsEveryStringOfTheProgram) {
    for (const ProgramString& s : program_strings) {
        char buffer[256];
        // 256 bytes hold the longest text uncut, and the fill makes a missing terminator show up
        // as trailing x characters.
        std::memset(buffer, 'x', sizeof buffer);
        INT length = LoadString(program_instance(), s.id, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, s.text) << s.id;
        EXPECT_EQ(length, static_cast<INT>(std::strlen(s.text))) << s.id;
    }
}

// The size counts the terminator: 20 holds all 19 characters, 19 drops the last one, and 1 leaves
// room for the terminator alone. The result is the number of characters copied, not the full
// length of the string.
TEST(LoadString, CutsToTheBufferLessOneAndTerminates) {
    struct Case {
        INT size;
        const char* text;
    };
    // String 1007 is "ScreenSaver.Quivera", 19 characters.
    const Case cases[] = {{40, "ScreenSaver.Quivera"},
                          {20, "ScreenSaver.Quivera"},
                          {19, "ScreenSaver.Quiver"},
                          {12, "ScreenSaver"},
                          {2, "S"},
                          {1, ""}};
    for (const Case& c : cases) {
        INT length = -1;
        EXPECT_EQ(Load(program_instance(), 1007, c.size, &length), c.text) << c.size;
        EXPECT_EQ(length, static_cast<INT>(std::strlen(c.text))) << c.size;
    }
}

// String resources are stored in blocks of 16 ids. 999 falls in the block 992 to 1007, and 1013
// and 1023 in 1008 to 1023, so these reach a block that exists but have no text in it. 0, 2003 and
// 65535 fall in blocks the table does not use.
TEST(LoadString, MissingStringsAndBadArgumentsGiveNothing) {
    // Ids outside the table, in its blocks and beyond them, and other instances.
    for (UINT id : {UINT{0}, UINT{999}, UINT{1013}, UINT{1023}, UINT{2003}, UINT{65535}}) {
        INT length = -1;
        EXPECT_EQ(Load(program_instance(), id, 40, &length), "") << id;
        EXPECT_EQ(length, 0) << id;
    }
    EXPECT_EQ(Load(0, 1007, 40), "");
    // Flipping one bit gives a nonzero handle that differs from the program's own, so the instance
    // has to be looked up and not just compared with 0.
    EXPECT_EQ(Load(static_cast<HINSTANCE>(program_instance() ^ 0x0400), 1007, 40), "");

    // A buffer without room for the terminator is left alone.
    for (INT size : {INT{0}, INT{-1}, INT{-32768}}) {
        // Four bytes with no terminator, compared by count below, so a single stray write would
        // show.
        char buffer[4] = {'a', 'b', 'c', 'd'};
        EXPECT_EQ(LoadString(program_instance(), 1007, buffer, size), 0);
        EXPECT_EQ(std::string(buffer, 4), "abcd");
    }
    EXPECT_EQ(LoadString(program_instance(), 1007, nullptr, 40), 0);
}

TEST(LoadString, IsTracedWithTheTextItCopied) {
    TraceCapture trace;
    char buffer[12];
    char unwritten[2] = {'z', 'z'}; // no terminator: must not be read
    LoadString(program_instance(), 1007, buffer, sizeof buffer);
    LoadString(program_instance(), 1007, unwritten, 0);
    // The handle's value is not fixed, so the expected lines are built from it. With room in the
    // buffer the trace quotes the copied text; with size 0 it shows only "ptr".
    const std::string instance = std::to_string(program_instance());
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                                 "LoadString(" + instance + ", 1007, \"ScreenSaver\", 12) = 11",
                                 "LoadString(" + instance + ", 1007, ptr, 0) = 0"}));
}

TEST(FindResource, FindsEachWallSoundByNameAndTypeInAnyCase) {
    struct Sound {
        const char* types[3];
        DWORD size; // the whole wave file
    };
    const Sound sounds[] = {{{"LWAVE", "lwave", "LWave"}, 1570},
                            {{"RWAVE", "rwave", "rWaVe"}, 1662},
                            {{"TWAVE", "twave", "Twave"}, 5648},
                            {{"BWAVE", "bwave", "bWAVE"}, 5738}};
    std::vector<HRSRC> found;
    for (const Sound& sound : sounds) {
        // This handle is the reference for the twelve spellings below: letter case must not
        // matter, and repeated searches must give the same handle.
        HRSRC first = FindResource(program_instance(), "Sound", sound.types[0]);
        ASSERT_NE(first, 0) << sound.types[0];
        EXPECT_EQ(SizeofResource(program_instance(), first), sound.size) << sound.types[0];
        for (const char* name : {"Sound", "SOUND", "sound", "sOUND"})
            for (const char* type : sound.types)
                EXPECT_EQ(FindResource(program_instance(), name, type), first)
                    << name << " " << type;
        found.push_back(first);
    }
    // All four sounds share the name "Sound", so only the type tells them apart. A search that
    // ignored the type would return equal handles here.
    for (size_t i = 0; i < found.size(); ++i)
        for (size_t j = i + 1; j < found.size(); ++j)
            EXPECT_NE(found[i], found[j]);
}

TEST(FindResource, TakesOrdinalsAsMakeIntResourceOrNumberSign) {
    HINSTANCE instance = program_instance();
    // MAKEINTRESOURCE carries a number in the pointer itself, while "#2003" spells the same number
    // in decimal text. RT_DIALOG is 5, which is why "#5" matches it below.
    HRSRC dialog = FindResource(instance, MAKEINTRESOURCE(2003), MAKEINTRESOURCE(RT_DIALOG));
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(FindResource(instance, "#2003", MAKEINTRESOURCE(RT_DIALOG)), dialog);
    EXPECT_EQ(FindResource(instance, "#2003", "#5"), dialog);
    EXPECT_NE(FindResource(instance, "#100", MAKEINTRESOURCE(RT_GROUP_ICON)), 0);
    EXPECT_NE(FindResource(instance, MAKEINTRESOURCE(1), MAKEINTRESOURCE(RT_ICON)), 0);

    struct Missing {
        LPCSTR name, type;
    };
    // "Sounds" and "LWAVES" would be found by a prefix match. "#67539" would become 2003 if it
    // were cut to 16 bits, and so find the dialog.
    const Missing missing[] = {
        {"Sounds", "LWAVE"},
        {"Sound", "LWAVES"},
        {"Sound", "WAVE"},
        {"Sound", MAKEINTRESOURCE(RT_RCDATA)},
        {MAKEINTRESOURCE(2004), MAKEINTRESOURCE(RT_DIALOG)},
        {MAKEINTRESOURCE(2003), MAKEINTRESOURCE(RT_MENU)},
        {"2003", MAKEINTRESOURCE(RT_DIALOG)}, // a name, not an ordinal
        {"#2003x", MAKEINTRESOURCE(RT_DIALOG)},
        {"#", MAKEINTRESOURCE(RT_DIALOG)},
        {"#67539", MAKEINTRESOURCE(RT_DIALOG)}, // 2003 + 65536
        {nullptr, MAKEINTRESOURCE(RT_DIALOG)},
        {"Sound", nullptr},
    };
    // Some names and types here are ordinals, not addresses, so they must not be streamed into the
    // failure message as strings.
    for (const Missing& m : missing)
        EXPECT_EQ(FindResource(instance, m.name, m.type), 0);
    EXPECT_EQ(FindResource(0, "Sound", "LWAVE"), 0);
}

TEST(LoadResource, LockedResourceIsTheWholeImageInsideTheModule) {
    HINSTANCE instance = program_instance();
    HRSRC found = FindResource(instance, "Sound", "BWAVE");
    HGLOBAL loaded = LoadResource(instance, found);
    ASSERT_NE(loaded, 0);
    auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4), "RIFF");

    // The locked pointer must lie within the module's own resource bytes, start and end, which
    // shows that locking gives a view into the image and not a copy.
    std::span<const uint8_t> image = win16::find_module(instance)->resources;
    EXPECT_GE(bytes, image.data());
    EXPECT_LE(bytes + SizeofResource(instance, found), image.data() + image.size());
    // FALSE means the lock count has reached zero, not that the call failed. FreeResource likewise
    // returns FALSE on success.
    EXPECT_EQ(GlobalUnlock(loaded), FALSE);
    EXPECT_EQ(FreeResource(loaded), FALSE);
}

TEST(LoadResource, LocksAndLoadsAreCountedAndStaleHandlesRefused) {
    HINSTANCE instance = program_instance();
    HRSRC found = FindResource(instance, "Sound", "LWAVE");
    HGLOBAL loaded = LoadResource(instance, found);
    ASSERT_NE(loaded, 0);

    // Locks are counted apart from loads. Two locks give the same address, the first unlock leaves
    // one and returns TRUE, and the second brings the count to zero and returns FALSE.
    void* first = LockResource(loaded);
    EXPECT_EQ(LockResource(loaded), first);
    EXPECT_EQ(GlobalUnlock(loaded), TRUE); // still locked once
    EXPECT_EQ(GlobalUnlock(loaded), FALSE);
    EXPECT_EQ(GlobalUnlock(loaded), FALSE); // not locked at all

    // A second load is the same handle and needs its own FreeResource.
    EXPECT_EQ(LoadResource(instance, found), loaded);
    EXPECT_EQ(FreeResource(loaded), FALSE);
    EXPECT_EQ(LockResource(loaded), first);
    // The lock taken just above is still held, yet this last free releases the resource. The load
    // count decides, not the lock count.
    EXPECT_EQ(FreeResource(loaded), FALSE);

    // Gone now, and still refused once the resource is loaded again.
    HGLOBAL again = LoadResource(instance, found);
    ASSERT_NE(again, 0);
    // A new handle value is what lets the old one be told apart and refused. The address is still
    // the same, as the lock of the new handle shows below.
    EXPECT_NE(again, loaded);
    EXPECT_EQ(LockResource(loaded), nullptr);
    EXPECT_EQ(GlobalUnlock(loaded), FALSE);
    EXPECT_EQ(FreeResource(loaded), TRUE);
    EXPECT_EQ(LockResource(again), first);
    EXPECT_EQ(FreeResource(again), FALSE);

    // Handles that were never given out, and a resource of another instance.
    for (HANDLE bogus : {HANDLE{0}, static_cast<HANDLE>(found ^ 0x0400), HANDLE{0x03FF}}) {
        EXPECT_EQ(LoadResource(instance, bogus), 0);
        EXPECT_EQ(SizeofResource(instance, bogus), 0u);
        EXPECT_EQ(LockResource(bogus), nullptr);
        EXPECT_EQ(FreeResource(bogus), TRUE);
    }
    // A second instance made from the same definition has the same resources, but a resource
    // handle is valid only with the instance it was found in.
    HINSTANCE other = win16::load_module(*win16::find_module(instance)->definition, {});
    EXPECT_EQ(LoadResource(other, found), 0);
    EXPECT_EQ(SizeofResource(other, found), 0u);
}

TEST(LoadResource, IsTracedCallByCall) {
    HINSTANCE instance = program_instance();
    TraceCapture trace;
    HRSRC found = FindResource(instance, "Sound", "TWAVE");
    HGLOBAL loaded = LoadResource(instance, found);
    LockResource(loaded);
    GlobalUnlock(loaded);
    FreeResource(loaded);
    FindResource(instance, MAKEINTRESOURCE(2003), MAKEINTRESOURCE(RT_DIALOG));
    const std::string i = std::to_string(instance), f = std::to_string(found),
                      l = std::to_string(loaded);
    // Stops here on a wrong count, since the checks below index all six lines.
    ASSERT_EQ(trace.lines().size(), 6u);
    EXPECT_EQ(trace.lines()[0], "FindResource(" + i + ", \"Sound\", \"TWAVE\") = " + f);
    EXPECT_EQ(trace.lines()[1], "LoadResource(" + i + ", " + f + ") = " + l);
    EXPECT_EQ(trace.lines()[2], "LockResource(" + l + ") = ptr");
    EXPECT_EQ(trace.lines()[3], "GlobalUnlock(" + l + ") = 0");
    EXPECT_EQ(trace.lines()[4], "FreeResource(" + l + ") = 0");
    // Only the start of the line is compared, which leaves the returned handle open. Ordinals are
    // traced as plain numbers, here 2003 and 5.
    EXPECT_EQ(trace.lines()[5].rfind("FindResource(" + i + ", 2003, 5) = ", 0), 0u);
}

TEST_F(ResourceFaults, EachNamedCallCanBeMadeToFail) {
    HINSTANCE instance = program_instance();
    // Both handles are taken before any fault is set, because the later steps need them to be
    // valid.
    HRSRC found = FindResource(instance, "Sound", "RWAVE");
    HGLOBAL loaded = LoadResource(instance, found);
    ASSERT_NE(loaded, 0);

    win16::faults::set("FindResource");
    EXPECT_EQ(FindResource(instance, "Sound", "RWAVE"), 0);
    win16::faults::set("LoadResource");
    EXPECT_EQ(LoadResource(instance, found), 0);
    win16::faults::set("LockResource");
    EXPECT_EQ(LockResource(loaded), nullptr);
    EXPECT_EQ(GlobalUnlock(loaded), FALSE); // the failed lock did not count
    win16::faults::set("LoadString");
    char buffer[8] = "xxxxxxx";
    // An injected failure must still leave an empty, terminated string, so the x characters may
    // not survive.
    EXPECT_EQ(LoadString(instance, 1001, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");

    // Replaces the plain "LoadString" fault, and the number picks one call: the first succeeds,
    // the second fails and the third succeeds again.
    win16::faults::set("LoadString#2");
    EXPECT_EQ(Load(instance, 1001, 20), "control.ini");
    EXPECT_EQ(Load(instance, 1001, 20), "");
    EXPECT_EQ(Load(instance, 1001, 20), "control.ini");
    win16::faults::set("");
    EXPECT_NE(LockResource(loaded), nullptr);
    EXPECT_EQ(FreeResource(loaded), FALSE);
}
