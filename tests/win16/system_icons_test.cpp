// The system icons: crisp 32 x 32 pictures in the 16-colour palette, each
// recognisable by its main colours.
#include "resources/system_icons.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using win16::resources::system_icon;
using win16::resources::system_icon_size;
using win16::resources::SystemIconPixels;

namespace {

constexpr uint32_t black = 0xFF000000, white = 0xFFFFFFFF, red = 0xFFFF0000, yellow = 0xFFFFFF00,
                   blue = 0xFF0000FF, navy = 0xFF000080;

uint32_t at(const SystemIconPixels& icon, int x, int y) {
    return icon[static_cast<size_t>(y * system_icon_size + x)];
}

// The opaque colour that covers the most pixels.
uint32_t main_colour(const SystemIconPixels& icon) {
    std::map<uint32_t, int> counts;
    for (uint32_t pixel : icon)
        if (pixel >> 24)
            ++counts[pixel];
    uint32_t best = 0;
    for (auto [colour, count] : counts)
        if (!best || count > counts[best])
            best = colour;
    return best;
}

TEST(SystemIcons, AreCrispPicturesInThePalette) {
    const std::set<uint32_t> palette{0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000,
                                     0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
                                     0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                     0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    for (int id = 32512; id <= 32516; ++id) {
        const SystemIconPixels* icon = system_icon(id);
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_EQ(system_icon(id), icon) << id; // drawn once
        int opaque = 0, outline = 0;
        for (uint32_t pixel : *icon) {
            if (pixel == 0)
                continue;
            EXPECT_TRUE(palette.count(pixel)) << id << std::hex << " " << pixel;
            ++opaque;
            outline += pixel == black;
        }
        EXPECT_GT(opaque, 400) << id;
        EXPECT_LT(opaque, 1024) << id;
        EXPECT_GT(outline, 60) << id;
        EXPECT_EQ(at(*icon, 0, 0), 0u) << id; // a corner shows the background
    }
    for (int id : {0, 1, 32511, 32517, -32512})
        EXPECT_EQ(system_icon(id), nullptr) << id;
}

TEST(SystemIcons, ShowWhatTheyStandFor) {
    struct Case {
        int id;
        uint32_t main; // the colour of most of the picture
        int x, y;      // a pixel of the sign in the middle
        uint32_t sign;
    };
    const Case cases[] = {
        {32512, white, 16, 6, navy},    // application: window, blue title bar
        {32513, red, 16, 16, white},    // hand: red stop sign, white cross
        {32514, white, 16, 22, blue},   // question: balloon, the dot of "?"
        {32515, yellow, 16, 14, black}, // exclamation: yellow sign, black "!"
        {32516, white, 16, 15, blue},   // asterisk: balloon, the stem of "i"
    };
    for (const Case& c : cases) {
        const SystemIconPixels& icon = *system_icon(c.id);
        EXPECT_EQ(main_colour(icon), c.main) << c.id;
        EXPECT_EQ(at(icon, c.x, c.y), c.sign) << c.id;
    }
    // The question and the information balloon differ in their sign.
    EXPECT_NE(*system_icon(32514), *system_icon(32516));
    EXPECT_EQ(at(*system_icon(32514), 16, 6), blue);  // the top of the "?" hook
    EXPECT_EQ(at(*system_icon(32516), 16, 9), white); // the gap above the stem of "i"
}

} // namespace
