// The settings store against a real "control.ini" in a scratch Windows directory.
#include "res/resource.h"
#include "settings/settings.h"
#include "shell/entry.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using testing_support::TempWindowsDir;
using testing_support::TraceCapture;

namespace {

// Each test gets a new fixture and so its own Windows directory, but SaverSettings is a global
// that SetUp doesn't reset. A test must load or clear it before relying on its values.
class SettingsTest : public ::testing::Test {
  protected:
    // SaverInstance has to be set first, because the LoadString call after it takes the section
    // name from that instance.
    void SetUp() override {
        SaverInstance = testing_support::program_instance();
        LoadString(SaverInstance, IDS_SECTION_NAME, SectionName, sizeof(SectionName));
        LoadStringResources();
    }

    // The body is put straight after the section header, so it holds only "key=value" lines. The
    // header spells out the name that SectionName is expected to hold; the two must stay equal or
    // LoadSettings finds nothing.
    void WriteIni(const std::string& section_body) {
        windir.write("control.ini", "[ScreenSaver.Quivera]\n" + section_body);
    }

    // Reads through the profile call and not through SaverSettings, so it shows what is really
    // stored. The default "<missing>" tells an absent key from an empty value.
    std::string Read(const char* key) {
        char value[64];
        GetPrivateProfileString("ScreenSaver.Quivera", key, "<missing>", value, sizeof(value),
                                "control.ini");
        return value;
    }

    TempWindowsDir windir;
};

TEST_F(SettingsTest, StringBuffersHoldTheStringTable) {
    EXPECT_STREQ(ProtectedKeyName, "PWProtected");
    EXPECT_STREQ(IniFileName, "control.ini");
    EXPECT_STREQ(PasswordSectionName, "ScreenSaver");
    EXPECT_STREQ(PasswordKeyName, "Password");
    EXPECT_STREQ(ChangePasswordCaption, "Change Password");
    EXPECT_STREQ(PasswordHelpFileName, "control.hlp");
    EXPECT_STREQ(SectionName, "ScreenSaver.Quivera");
    EXPECT_STREQ(MismatchText, "The values for New Password and Retype New Password do not "
                               "match.\n\nTry again.");
    EXPECT_STREQ(WrongOldPasswordText, "The value for Old Password is not correct.\n\nCheck your "
                                       "screen-saver password, and then try again.");
    EXPECT_STREQ(NoHelpMemoryText, "Not enough memory to start Help.\n\nQuit one or more "
                                   "applications to increase available memory, and then try "
                                   "again.");
}

// The order is checked from the trace, since the loaded buffers alone can't show it.
TEST_F(SettingsTest, StringsLoadInTheirOrder) {
    TraceCapture trace;
    LoadStringResources();
    std::vector<std::string> ids;
    for (const std::string& line : trace.lines()) {
        ASSERT_EQ(line.rfind("LoadString(", 0), 0u) << line;
        // The id is the second argument: the text after the first ", " up to the next comma.
        std::istringstream in(line.substr(line.find(", ") + 2));
        std::string id;
        std::getline(in, id, ',');
        ids.push_back(id);
    }
    // 1009 comes before 1008, and 1007 isn't loaded by this call.
    EXPECT_EQ(ids, (std::vector<std::string>{"1000", "1001", "1002", "1003", "1004", "1005", "1006",
                                             "1009", "1008"}));
}

// No control.ini is written here, so every value has to come from the defaults: 15 lines in fixed
// white, with all flags off.
TEST_F(SettingsTest, MissingSectionGivesTheDefaults) {
    LoadSettings();
    for (const LINESETTINGS& line : SaverSettings.aLine) {
        EXPECT_EQ(line.nCount, 15);
        EXPECT_EQ(line.wRed, 255);
        EXPECT_EQ(line.wGreen, 255);
        EXPECT_EQ(line.wBlue, 255);
        EXPECT_FALSE(line.fRandom);
        EXPECT_FALSE(line.fShifting);
    }
    EXPECT_EQ(SaverSettings.fSound, 0);
    EXPECT_EQ(SaverSettings.fClearScreen, 0);
    EXPECT_EQ(SaverSettings.fPWProtected, 0);
}

TEST_F(SettingsTest, FlagsAndCountsAreRead) {
    // 0 and 40 are the ends of the allowed count and must pass unchanged. ClearScreen=2 must stay
    // 2, so the flag is kept as the number read and not reduced to 0 or 1.
    WriteIni("Line1=0\nLine2=40\nLine3=7\nSound=1\nClearScreen=2\nPWProtected=1\n");
    LoadSettings();
    EXPECT_EQ(SaverSettings.aLine[0].nCount, 0);
    EXPECT_EQ(SaverSettings.aLine[1].nCount, 40);
    EXPECT_EQ(SaverSettings.aLine[2].nCount, 7);
    EXPECT_EQ(SaverSettings.fSound, 1);
    EXPECT_EQ(SaverSettings.fClearScreen, 2);
    EXPECT_EQ(SaverSettings.fPWProtected, 1);
}

TEST_F(SettingsTest, CountsOutsideTheRingsAreClamped) {
    // -5 rises to 0 and 41 drops to 40, the nearest bound in each case.
    WriteIni("Line1=-5\nLine2=41\nLine3=70000\n");
    LoadSettings();
    EXPECT_EQ(SaverSettings.aLine[0].nCount, 0);
    EXPECT_EQ(SaverSettings.aLine[1].nCount, 40);
    EXPECT_EQ(SaverSettings.aLine[2].nCount, 40); // 70000 reads as 4464
}

struct ColourCase {
    const char* text;
    WORD red, green, blue;
    COLOURMODE mode;
};

TEST_F(SettingsTest, ColourTextsFollowTheUnsignedScanRule) {
    // Blue is expected to be 0 for this value, so the 40th character must not reach the scan. The
    // string is a named variable because the table keeps only a pointer to its text.
    const std::string long_value = "1 2" + std::string(36, ' ') + "3"; // "3" is the 40th character
    // The modes fit the sum of the three words modulo 65536: 0 is random and 65533 is shifting.
    // 65535 + 1 + 0 wraps to 0, so it is random; three times 65535 is 196605, which wraps to
    // 65533, so it is shifting. A number that can't be scanned leaves its word and the later ones
    // 0, as the comma does in "12,34,56".
    const ColourCase cases[] = {
        {"0 0 0", 0, 0, 0, ColourRandom},
        {"65535 65535 65535", 65535, 65535, 65535, ColourShifting},
        {"-1 -1 -1", 65535, 65535, 65535, ColourShifting},
        {"65535 1 0", 65535, 1, 0, ColourRandom},
        {"65533 0 0", 65533, 0, 0, ColourShifting},
        {"65536 0 0", 0, 0, 0, ColourRandom},
        {"", 0, 0, 0, ColourRandom},
        {"200", 200, 0, 0, ColourFixed},
        {"12,34,56", 12, 0, 0, ColourFixed},
        {"7 8 9 and more", 7, 8, 9, ColourFixed},
        {"70000 0 0", 4464, 0, 0, ColourFixed},
        {"  +5\t6 99999999999999999999", 5, 6, 65535, ColourFixed},
        {long_value.c_str(), 1, 2, 0, ColourFixed},
    };
    for (const ColourCase& c : cases) {
        // Clearing the settings keeps the result of the case before from passing for this one.
        SaverSettings = SAVERSETTINGS{};
        WriteIni(std::string("Colour2=") + c.text + "\n");
        LoadSettings();
        // The keys count from 1 and the array from 0, so Colour2 is aLine[1].
        const LINESETTINGS& line = SaverSettings.aLine[1];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(line.wRed, c.red);
        EXPECT_EQ(line.wGreen, c.green);
        EXPECT_EQ(line.wBlue, c.blue);
        // For ColourFixed both comparisons are false, so both flags must be off.
        EXPECT_EQ(line.fRandom, c.mode == ColourRandom);
        EXPECT_EQ(line.fShifting, c.mode == ColourShifting);
    }
}

TEST_F(SettingsTest, SaveWritesEveryKeyInOrder) {
    // The load supplies whatever isn't set below, such as the count 15 that is written for Line2
    // and Line3.
    LoadSettings();
    SaverSettings.aLine[0].nCount = 40;
    SaverSettings.aLine[0].nColourChoice = 1; // Shifting Colours
    SaverSettings.aLine[1].nColourChoice = 0; // Random Colours
    SaverSettings.aLine[2].nColourChoice = 8; // White
    SaverSettings.fSound = 1;
    SaverSettings.fPWProtected = 1;

    // The capture starts after the load, so the load's own calls stay out of it.
    TraceCapture trace;
    SaveSettings();

    std::vector<std::string> writes;
    for (const std::string& line : trace.lines())
        if (line.rfind("WritePrivateProfileString(", 0) == 0)
            writes.push_back(line);
    // The comparison is exact, so it fixes the order (counts, colours, flags) and also the
    // spelling of the file name, which is upper case for the colours alone.
    EXPECT_EQ(
        writes,
        (std::vector<std::string>{
            R"(WritePrivateProfileString("ScreenSaver.Quivera", "Line1", "40", "control.ini") = 1)",
            R"(WritePrivateProfileString("ScreenSaver.Quivera", "Line2", "15", "control.ini") = 1)",
            R"(WritePrivateProfileString("ScreenSaver.Quivera", "Line3", "15", "control.ini") = 1)",
            R"(WritePrivateProfileString("ScreenSaver.Quivera", "Colour1", "65535 65535 65535", "CONTROL.INI") = 1)",
            R"(WritePrivateProfileString("ScreenSaver.Quivera", "Colour2", "0 0 0", "CONTROL.INI") = 1)",
            R"(WritePrivateProfileString("ScreenSaver.Quivera", "Colour3", "225 225 225", "CONTROL.INI") = 1)",
            R"(WritePrivateProfileString("ScreenSaver.Quivera", "Sound", "1", "control.ini") = 1)",
            R"(WritePrivateProfileString("ScreenSaver.Quivera", "ClearScreen", "0", "control.ini") = 1)",
            R"(WritePrivateProfileString("ScreenSaver.Quivera", "PWProtected", "1", "control.ini") = 1)",
        }));
    // Colour1 was written under the upper-case file name and is read here under the lower-case
    // one, so both must reach the same file.
    EXPECT_EQ(Read("Colour1"), "65535 65535 65535");
    EXPECT_EQ(Read("Line1"), "40");
}

TEST_F(SettingsTest, SaveKeepsTheLoadedTripleOfALineWithoutAChoice) {
    WriteIni("Colour1=10 20 30\nColour2=-1 -1 -1\n");
    LoadSettings();
    // A choice of -1 keeps the triple that was loaded. Colour2 comes back as 65535 and not as -1,
    // because the words are written unsigned.
    SaverSettings.aLine[0].nColourChoice = -1;
    SaverSettings.aLine[1].nColourChoice = -1;
    SaverSettings.aLine[2].nColourChoice = 16;
    SaveSettings();
    EXPECT_EQ(Read("Colour1"), "10 20 30");
    EXPECT_EQ(Read("Colour2"), "65535 65535 65535");
    EXPECT_EQ(Read("Colour3"), "255 255 255");
}

TEST_F(SettingsTest, SavedSettingsLoadBackAsWritten) {
    LoadSettings();
    SaverSettings.aLine[0].nCount = 3;
    SaverSettings.aLine[1].nCount = 0;
    SaverSettings.aLine[2].nCount = 40;
    // The choices are 13, 14 and 15 for the three lines.
    for (int i = 0; i < 3; ++i)
        SaverSettings.aLine[i].nColourChoice = 13 + i;
    SaverSettings.fClearScreen = 1;
    SaveSettings();

    // Without this reset the checks would pass on the values still in memory, even if nothing had
    // been saved.
    SaverSettings = SAVERSETTINGS{};
    LoadSettings();
    EXPECT_EQ(SaverSettings.aLine[0].nCount, 3);
    // A stored 0 must load as 0 and not turn into the default of 15.
    EXPECT_EQ(SaverSettings.aLine[1].nCount, 0);
    EXPECT_EQ(SaverSettings.aLine[2].nCount, 40);
    EXPECT_EQ(SaverSettings.aLine[0].wRed, 255); // Bright Red
    EXPECT_EQ(SaverSettings.aLine[0].wGreen, 0);
    EXPECT_EQ(SaverSettings.aLine[2].wBlue, 0); // Bright Yellow
    EXPECT_EQ(SaverSettings.fClearScreen, 1);
}

} // namespace
