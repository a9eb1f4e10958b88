// The saver's settings from any "control.ini": the input is the body of
// its section [ScreenSaver.Quivera], colour texts and all. LoadSettings
// keeps counts in range and derives each line's colour mode from its
// triple; SaveSettings writes what a second LoadSettings reads back the same.
#include "fuzz_input.h"

#include "core/config.h"
#include "core/faults.h"
#include "kernel/program.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "shell/entry.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void set_up_once() {
    static const fuzz::ScratchFolder folder("fuzz-settings");
    static bool done = false;
    if (done)
        return;
    done = true;
    win16::config().windir = folder.path();
    win16::faults::set("");
    SaverInstance = win16::load_program_module();
    LoadString(SaverInstance, IDS_SECTION_NAME, SectionName, sizeof(SectionName));
    LoadStringResources();
}

bool same_lines(const SAVERSETTINGS& a, const SAVERSETTINGS& b) {
    for (int i = 0; i < 3; ++i) {
        const LINESETTINGS& x = a.aLine[i];
        const LINESETTINGS& y = b.aLine[i];
        if (x.nCount != y.nCount || x.wRed != y.wRed || x.wGreen != y.wGreen ||
            x.wBlue != y.wBlue || x.fRandom != y.fRandom || x.fShifting != y.fShifting)
            return false;
    }
    return a.fSound == b.fSound && a.fClearScreen == b.fClearScreen &&
           a.fPWProtected == b.fPWProtected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16 * 1024)
        return 0;
    set_up_once();
    std::string path = win16::config().windir + "/control.ini";
    std::ofstream(path, std::ios::binary)
        << "[ScreenSaver.Quivera]\n"
        << std::string_view(reinterpret_cast<const char*>(data), size);

    std::memset(&SaverSettings, 0, sizeof SaverSettings);
    LoadSettings();
    for (const LINESETTINGS& line : SaverSettings.aLine) {
        FUZZ_REQUIRE(line.nCount >= 0 && line.nCount <= MAX_COUNT);
        COLOURMODE mode = ColourModeOf(line.wRed, line.wGreen, line.wBlue);
        FUZZ_REQUIRE(line.fRandom == (mode == ColourRandom));
        FUZZ_REQUIRE(line.fShifting == (mode == ColourShifting));
    }
    // No row chosen: the triples read are written back as they are.
    for (LINESETTINGS& line : SaverSettings.aLine)
        line.nColourChoice = -1;
    SAVERSETTINGS loaded = SaverSettings;
    FUZZ_REQUIRE(SaveSettings());
    std::memset(&SaverSettings, 0, sizeof SaverSettings);
    LoadSettings();
    FUZZ_REQUIRE(same_lines(SaverSettings, loaded));
    std::filesystem::remove(path);
    return 0;
}
