// The generated resource files: the four wall sounds and the icon as the
// program carries them, and the committed files as the generators in tools/
// make them.
#include "kernel/module.h"
#include "resources/icon_image.h"
#include "resources/module_resources.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using testing_support::program_instance;

namespace {

using Bytes = std::vector<uint8_t>;

// A path that cannot be opened gives an empty vector and no error, because nothing is streamed
// from a closed file. Callers see a missing file as a failed size or content check. Binary mode
// keeps the bytes exactly as they are on disk.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    std::string text = out.str();
    return Bytes(text.begin(), text.end());
}

std::string CommittedPath(const std::string& name) {
    return std::string(ZORVANE_SOURCE_DIR) + "/res/" + name;
}

// The resource as the program gets it: FindResource, LoadResource, LockResource.
Bytes ProgramResource(LPCSTR name, LPCSTR type) {
    // A failed find or load is not checked here but carried on to LockResource, whose null result
    // is the one test. The bytes are copied before GlobalUnlock and FreeResource, so the result
    // does not depend on the handle, and each lock and load made here is given back.
    HINSTANCE instance = program_instance();
    HRSRC found = FindResource(instance, name, type);
    HGLOBAL loaded = LoadResource(instance, found);
    auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    if (!bytes)
        return {};
    Bytes copy(bytes, bytes + SizeofResource(instance, found));
    GlobalUnlock(loaded);
    FreeResource(loaded);
    return copy;
}

// Reads size bytes, at most 4, lowest first: the bytes 0x11 0x2B give 0x11 + 0x2B00 = 11025.
// Reading past the end throws from at(), which fails the test.
uint32_t Le(const Bytes& b, size_t at, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= uint32_t{b.at(at + static_cast<size_t>(i))} << (8 * i);
    return value;
}

// at() checks only the first of the four bytes, so a test asserts the size of the whole file
// before it asks for tags.
std::string Tag(const Bytes& b, size_t at) {
    return std::string(reinterpret_cast<const char*>(&b.at(at)), 4);
}

// Magnitude of one frequency in the samples (centred on 128), by Goertzel's recurrence.
double Magnitude(const std::vector<double>& wave, double frequency, double rate) {
    // The recurrence needs just this one cosine per frequency and the last two states, s1 and s2,
    // so no table of sines is kept.
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double s1 = 0, s2 = 0;
    for (double x : wave) {
        double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Rounding can push the power slightly below zero, and max keeps sqrt from returning NaN.
    // Dividing by the length makes sounds of different lengths comparable: a steady sine of
    // amplitude A gives about A / 2.
    return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) /
           static_cast<double>(wave.size());
}

// Tries each frequency from 100 Hz to 100 Hz short of half the rate. The 2 Hz step is finer than
// the width of a peak, about rate / samples: 11025 / 1526 is 7.2 Hz for the left wall and 22050 /
// 5693 is 3.9 Hz for the bottom one. The lowest of equal peaks wins.
double DominantFrequency(const std::vector<double>& wave, double rate) {
    double best = 0, best_magnitude = -1;
    for (double f = 100; f < rate / 2 - 100; f += 2) {
        double m = Magnitude(wave, f, rate);
        if (m > best_magnitude) {
            best_magnitude = m;
            best = f;
        }
    }
    return best;
}

// The range is half open and must not be empty, since the sum is divided by its length.
double Rms(const std::vector<double>& wave, size_t begin, size_t end) {
    double sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum += wave[i] * wave[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

// What one wall sound must be, both as bytes and as something heard. The two WallSounds tests run
// over the same table.
struct WallSound {
    const char* type;
    const char* file;
    uint32_t rate;
    // Samples of one byte each, without the 44-byte header and the pad byte.
    uint32_t data_bytes;
    // In hertz, met within 3 percent: 820 allows 795.4 to 844.6.
    double frequency;
    bool fades; // and is rich in overtones
};

const WallSound wall_sounds[] = {
    {"LWAVE", "left.wav", 11025, 1526, 820, false},
    {"RWAVE", "right.wav", 11025, 1618, 410, false},
    {"TWAVE", "top.wav", 22050, 5604, 790, true},
    {"BWAVE", "bottom.wav", 22050, 5693, 400, true},
};

// mkdtemp overwrites the six X in place, so it gets the string's own writable buffer. A failure
// gives an empty string, and the caller removes the directory.
std::string MakeTempDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zorvane-generated-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? made : "";
}

} // namespace

TEST(WallSounds, AreTheCommittedFilesAsRiffWaveImages) {
    for (const WallSound& sound : wall_sounds) {
        SCOPED_TRACE(sound.type);
        Bytes wave = ProgramResource("Sound", sound.type);
        EXPECT_EQ(wave, ReadFile(CommittedPath(sound.file)));
        // RIFF pads a chunk to an even length but leaves the pad out of the chunk's size. The
        // bottom sound's 5693 bytes take 5694, so its file has 5738 while its data size still
        // reads 5693.
        const uint32_t padded = sound.data_bytes + sound.data_bytes % 2;
        ASSERT_EQ(wave.size(), 44 + padded);

        EXPECT_EQ(Tag(wave, 0), "RIFF");
        // The RIFF size leaves out its own tag and size field, 8 bytes: 1562 for the 1570 bytes of
        // left.wav.
        EXPECT_EQ(Le(wave, 4, 4), wave.size() - 8);
        EXPECT_EQ(Tag(wave, 8), "WAVE");
        EXPECT_EQ(Tag(wave, 12), "fmt ");
        EXPECT_EQ(Le(wave, 16, 4), 16u);
        EXPECT_EQ(Le(wave, 20, 2), 1u); // PCM
        EXPECT_EQ(Le(wave, 22, 2), 1u); // mono
        EXPECT_EQ(Le(wave, 24, 4), sound.rate);
        EXPECT_EQ(Le(wave, 28, 4), sound.rate); // bytes per second
        EXPECT_EQ(Le(wave, 32, 2), 1u);         // block align
        EXPECT_EQ(Le(wave, 34, 2), 8u);         // bits per sample
        EXPECT_EQ(Tag(wave, 36), "data");
        EXPECT_EQ(Le(wave, 40, 4), sound.data_bytes);
    }
}

TEST(WallSounds, SoundAsDesigned) {
    for (const WallSound& sound : wall_sounds) {
        SCOPED_TRACE(sound.type);
        Bytes wave = ProgramResource("Sound", sound.type);
        ASSERT_GE(wave.size(), 44 + sound.data_bytes);
        std::vector<double> samples;
        int peak = 0;
        // Stops at the data size, so a pad byte is not taken for a sample. Samples are unsigned,
        // with silence at 128.
        for (size_t i = 44; i < 44 + sound.data_bytes; ++i) {
            samples.push_back(wave[i] - 128.0);
            peak = std::max(peak, std::abs(wave[i] - 128));
        }
        // About half the 8-bit range either side of silence.
        EXPECT_GE(peak, 56);
        EXPECT_LE(peak, 64);

        const double rate = sound.rate;
        EXPECT_NEAR(DominantFrequency(samples, rate), sound.frequency, 0.03 * sound.frequency);

        // Loudness is compared between the first and the last quarter, 381 samples each for the
        // left wall.
        const size_t quarter = samples.size() / 4;
        const double first = Rms(samples, 0, quarter);
        const double last = Rms(samples, samples.size() - quarter, samples.size());
        if (sound.fades) {
            // A fading sound ends below 30 percent of its opening level, and its second harmonic
            // has at least 30 percent of the fundamental's magnitude.
            EXPECT_LT(last, 0.3 * first);
            EXPECT_GT(Magnitude(samples, 2 * sound.frequency, rate),
                      0.3 * Magnitude(samples, sound.frequency, rate));
        } else {
            // A steady sound may drift by a quarter either way, as 0.8 is 1 / 1.25.
            EXPECT_GT(last, 0.8 * first);
            EXPECT_LT(last, 1.25 * first);
        }
    }
}

TEST(ProgramIcon, IsOneOpaqueSixteenColourImage) {
    Bytes group = ProgramResource(MAKEINTRESOURCE(100), MAKEINTRESOURCE(RT_GROUP_ICON));
    // A 6-byte header and one 14-byte entry, which starts at offset 6. The exact size is asserted
    // first because group[6] to group[8] are read unchecked.
    ASSERT_EQ(group.size(), 6u + 14u);
    EXPECT_EQ(Le(group, 0, 2), 0u);
    EXPECT_EQ(Le(group, 2, 2), 1u);  // icon
    EXPECT_EQ(Le(group, 4, 2), 1u);  // one image
    EXPECT_EQ(group[6], 32);         // width
    EXPECT_EQ(group[7], 32);         // height
    EXPECT_EQ(group[8], 16);         // colours
    EXPECT_EQ(Le(group, 12, 2), 4u); // bits per pixel
    EXPECT_EQ(Le(group, 18, 2), 1u); // icon resource 1

    Bytes image = ProgramResource(MAKEINTRESOURCE(1), MAKEINTRESOURCE(RT_ICON));
    // The entry states how many bytes the icon resource has, and the two must agree.
    ASSERT_EQ(image.size(), Le(group, 14, 4));
    // Bitmap header, 16 palette entries of 4 bytes, 32 rows of 16 bytes at two pixels a byte, and
    // 32 mask rows of 4 bytes: 744 in all.
    ASSERT_EQ(image.size(), 40u + 16 * 4 + 32 * 16 + 32 * 4);
    EXPECT_EQ(Le(image, 4, 4), 32u);
    EXPECT_EQ(Le(image, 8, 4), 64u); // colours and mask
    EXPECT_EQ(Le(image, 14, 2), 4u);
    EXPECT_TRUE(std::all_of(image.end() - 32 * 4, image.end(), [](uint8_t b) { return b == 0; }))
        << "the mask is empty";

    // The committed .ico holds that very image.
    Bytes file = ReadFile(CommittedPath("zorvane.ico"));
    // A directory entry in an .ico file has 16 bytes, not 14, because it ends in a 4-byte file
    // offset where the group has a 2-byte resource id. The image therefore starts at 22.
    ASSERT_EQ(file.size(), 6u + 16u + image.size());
    EXPECT_EQ(Le(file, 4, 2), 1u);
    EXPECT_EQ(Bytes(file.begin() + 22, file.end()), image);
}

TEST(ProgramIcon, IsAFanOfYellowLinesOnBlack) {
    std::optional<win16::resources::IconImage> icon =
        win16::resources::find_icon(program_instance(), MAKEINTRESOURCE(100));
    ASSERT_TRUE(icon);
    constexpr uint32_t black = 0xFF000000, yellow = 0xFFFFFF00;
    // Rows run from the top, so (31, 0) is index 31 and (0, 31) is index 992.
    auto at = [&](int x, int y) { return icon->argb[static_cast<size_t>(y * 32 + x)]; };
    int lit = 0, lit_top_row = 0, lit_right_column = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ASSERT_TRUE(at(x, y) == black || at(x, y) == yellow) << x << "," << y;
            if (at(x, y) == yellow) {
                ++lit;
                lit_top_row += y == 0;
                lit_right_column += x == 31;
            }
        }
    // Of 1024 pixels, at least 103 and at most 511 are lit.
    EXPECT_GT(lit, 32 * 32 / 10);
    EXPECT_LT(lit, 32 * 32 / 2);
    EXPECT_GE(lit_top_row, 3);
    EXPECT_GE(lit_right_column, 3);
    // The lines meet near the lower-left corner; the other corners stay dark.
    int lit_near_origin = 0;
    for (int y = 27; y < 32; ++y)
        for (int x = 0; x < 5; ++x)
            lit_near_origin += at(x, y) == yellow;
    EXPECT_GE(lit_near_origin, 8);
    EXPECT_EQ(at(0, 0), black);
    EXPECT_EQ(at(31, 31), black);
}

TEST(Generators, MakeExactlyTheCommittedFiles) {
    const std::string directory = MakeTempDirectory();
    // With an empty name the generators would be told to write to the root directory.
    ASSERT_FALSE(directory.empty());
    const std::string icon = directory + "/zorvane.ico";
    // The icon generator takes the path of its file, the wave generator a directory. The quotes
    // keep a path with spaces in one argument.
    ASSERT_EQ(std::system(("'" + std::string(MAKE_ICON_PATH) + "' '" + icon + "'").c_str()), 0);
    ASSERT_EQ(std::system(("'" + std::string(MAKE_WAVES_PATH) + "' '" + directory + "'").c_str()),
              0);
    for (const char* name : {"zorvane.ico", "left.wav", "right.wav", "top.wav", "bottom.wav"}) {
        Bytes made = ReadFile(directory + "/" + name);
        // Two files that cannot be read would compare equal as empty vectors, so emptiness is
        // checked on its own.
        EXPECT_FALSE(made.empty()) << name;
        EXPECT_TRUE(made == ReadFile(CommittedPath(name)))
            << name << " differs from res/; rebuild the target regenerate_resources";
    }
    // The loop uses EXPECT, not ASSERT, so a mismatch still reaches this removal.
    std::filesystem::remove_all(directory);
}
