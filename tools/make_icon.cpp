// Writes res/zorvane.ico: one 32 x 32 image in 16 colours, fully opaque, a fan
// of thin yellow lines on black spreading from near the lower-left corner
// towards the top and right edges. With --png, the same picture as the PNG
// that the desktop entry shows.
//
//   make_icon OUTPUT.ico
//   make_icon --png OUTPUT.png
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr int size = 32;
constexpr uint8_t black = 0;
constexpr uint8_t yellow = 11;

// The standard 16-colour VGA palette, as red, green, blue.
constexpr uint8_t palette[16][3] = {
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}};

struct Point {
    int x, y; // y counts down from the top row
};

constexpr Point origin = {1, 30};
// Where the lines of the fan end: along the top row, then down the right column.
constexpr Point ends[] = {{3, 0},  {9, 0},  {15, 0},  {21, 0},  {27, 0},
                          {31, 3}, {31, 9}, {31, 15}, {31, 21}, {31, 27}};

using Pixels = std::vector<uint8_t>; // palette indexes, top row first

void draw_line(Pixels& pixels, Point a, Point b, uint8_t colour) {
    int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
    int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        pixels[static_cast<size_t>(a.y * size + a.x)] = colour;
        if (a.x == b.x && a.y == b.y)
            break;
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            a.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            a.y += sy;
        }
    }
}

void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<uint8_t> icon_file(const Pixels& pixels) {
    constexpr uint32_t header_bytes = 40, palette_bytes = 16 * 4;
    constexpr uint32_t colour_bytes = size * size / 2; // 4 bits a pixel, rows of 16 bytes
    constexpr uint32_t mask_bytes = size * 4;          // 1 bit a pixel, rows of 4 bytes
    constexpr uint32_t image_bytes = header_bytes + palette_bytes + colour_bytes + mask_bytes;
    constexpr uint32_t directory_bytes = 6 + 16;

    std::vector<uint8_t> out;
    put16(out, 0); // reserved
    put16(out, 1); // icon
    put16(out, 1); // one image
    out.push_back(size);
    out.push_back(size);
    out.push_back(16); // colours
    out.push_back(0);
    put16(out, 1); // planes
    put16(out, 4); // bits per pixel
    put32(out, image_bytes);
    put32(out, directory_bytes);

    put32(out, header_bytes);
    put32(out, size);
    put32(out, 2 * size); // colour bitmap and mask, one above the other
    put16(out, 1);
    put16(out, 4);
    put32(out, 0); // uncompressed
    put32(out, colour_bytes + mask_bytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (const auto& rgb : palette) {
        out.push_back(rgb[2]);
        out.push_back(rgb[1]);
        out.push_back(rgb[0]);
        out.push_back(0);
    }
    for (int row = size - 1; row >= 0; --row) // bottom row first
        for (int x = 0; x < size; x += 2)
            out.push_back(static_cast<uint8_t>(pixels[static_cast<size_t>(row * size + x)] << 4 |
                                               pixels[static_cast<size_t>(row * size + x + 1)]));
    out.insert(out.end(), mask_bytes, 0); // every pixel opaque
    return out;
}

bool write_png(const Pixels& pixels, const char* path) {
    std::vector<uint8_t> rgb;
    for (uint8_t index : pixels)
        rgb.insert(rgb.end(), palette[index], palette[index] + 3);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = size;
    image.height = size;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv) {
    bool png = argc == 3 && std::string_view(argv[1]) == "--png";
    if (argc != 2 && !png) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.ico | make_icon --png OUTPUT.png\n");
        return 2;
    }
    Pixels pixels(size * size, black);
    for (Point end : ends)
        draw_line(pixels, origin, end, yellow);
    if (png) {
        if (write_png(pixels, argv[2]))
            return 0;
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }

    std::vector<uint8_t> file = icon_file(pixels);
    FILE* out = std::fopen(argv[1], "wb");
    bool written = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (out && std::fclose(out) != 0)
        written = false;
    if (!written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
