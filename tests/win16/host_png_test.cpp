// Screenshots: the PNG writer read back through libpng, and the headless
// host's "shot", taken when the program next waits for input.
#include "gdi/surface.h"
#include "host/headless/headless_host.h"
#include "host/headless/png_writer.h"

#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

// Stays at 0 by 0 with no pixels when reading fails, so callers check the size before they index.
// Rows follow each other without padding: pixel x,y is at y * width + x.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB
};

// Uses libpng's simplified interface in its two steps: the first reads the header, the second
// decodes into a buffer whose size depends on the format chosen in between. A failure is recorded
// against the running test and the empty picture is returned.
Picture read_png(const std::string& path) {
    png_image image{};
    // libpng checks this field before it reads anything, so it has to be set first, on a structure
    // that is otherwise zero.
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    // Must come before PNG_IMAGE_SIZE, which works out the buffer from it: three bytes a pixel
    // here.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows packed without gaps, which the loop below depends on.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        picture.pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    return picture;
}

class TempDir {
  public:
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    TempDir()
        : path_(std::filesystem::temp_directory_path() / ("host-png-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

TEST(HostPng, RoundTripKeepsEveryPixel) {
    TempDir dir;
    // Over pixels with a pitch wider than the picture, as a window's are.
    const int width = 7, height = 5, pitch = 9;
    // The two spare columns of each row keep 0xDEADBE. A writer that took the width for the pitch
    // would bring them into the picture.
    std::vector<uint32_t> memory(static_cast<size_t>(pitch) * height, 0xDEADBEu);
    win16::Surface surface(memory.data(), width, height, pitch);
    // The factors keep the channels from running into each other: the largest value, at x 6 and y
    // 4, is 0xFC0000 + 0xCC00 + 0x18 = 0xFCCC18.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            surface.set_pixel(x, y, static_cast<uint32_t>(x * 0x2A0000 + y * 0x003300 + x * y));
    surface.set_pixel(6, 4, 0xFFFFFF);
    surface.set_pixel(0, 0, 0x000000);

    std::string error;
    ASSERT_TRUE(win16::write_png(surface, dir.file("a.png"), error)) << error;
    Picture back = read_png(dir.file("a.png"));
    ASSERT_EQ(back.width, width);
    ASSERT_EQ(back.height, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(back.pixels[static_cast<size_t>(y * width + x)], surface.pixel(x, y))
                << x << "," << y;
}

TEST(HostPng, UnwritableFileSaysWhy) {
    win16::Surface surface(2, 2);
    std::string error;
    EXPECT_FALSE(win16::write_png(surface, "/nonexistent/dir/a.png", error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(HostPng, ShotShowsTheScreenWhenTheProgramNextWaits) {
    TempDir dir;
    const win16::Size size{16, 8};
    // Gives a shot at 0, a shot at 100 and a click at 100.
    std::string script = "shot " + dir.file("first.png") + "\nwait 100\nshot " +
                         dir.file("second.png") + "\nclick\n";
    win16::HeadlessHost host(size, win16::parse_script(script, "t", size), 0);
    EXPECT_EQ(host.wait_event(0), std::nullopt); // a poll: the program is not done yet
    EXPECT_FALSE(std::filesystem::exists(dir.file("first.png")));
    // Painted after the poll, so blue in the first file shows that the picture was taken at the
    // next real wait and not when the script reached the line.
    host.screen().fill({0, 0, 16, 8}, 0x0000FF);
    EXPECT_EQ(host.wait_event(50), std::nullopt); // first shot taken, then the timer at 50
    EXPECT_TRUE(std::filesystem::exists(dir.file("first.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("second.png")));
    host.screen().fill({4, 2, 8, 4}, 0xFF8000);
    // The second shot and the click are both due at 100; the shot comes first in the script and is
    // written before the click is returned.
    auto click = host.wait_event(150);
    ASSERT_TRUE(click);
    EXPECT_EQ(host.now_ms(), 100u);

    Picture first = read_png(dir.file("first.png"));
    Picture second = read_png(dir.file("second.png"));
    // 16 * 8 pixels. Stops the test before the indexing below if a file could not be read.
    ASSERT_EQ(first.pixels.size(), 128u);
    ASSERT_EQ(second.pixels.size(), 128u);
    // Index 36 is the pixel at 4,2, which was repainted between the two shots: blue in the first,
    // orange in the second.
    EXPECT_EQ(first.pixels[2 * 16 + 4], 0x0000FFu);
    EXPECT_EQ(second.pixels[2 * 16 + 4], 0xFF8000u);
    EXPECT_EQ(second.pixels[0], 0x0000FFu);
}

TEST(HostPngDeathTest, ShotThatCannotBeWrittenEndsTheRunWithStatus2) {
    const win16::Size size{4, 4};
    win16::HeadlessHost host(
        size, win16::parse_script("wait 5\nshot /nonexistent/dir/s.png", "s.script", size), 0);
    EXPECT_EXIT(host.wait_event(10), testing::ExitedWithCode(2),
                "s.script:2: cannot write the screenshot /nonexistent/dir/s.png");
}

} // namespace
