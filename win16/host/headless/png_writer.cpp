/*
 * Writes a surface to a PNG file through libpng, which is opened at run time, so that a program
 * that takes no screenshot does not need it. write_png copies the pixels to packed RGB bytes and
 * hands them over in one call.
 */
#include "host/headless/png_writer.h"

#include "core/shared_library.h"
#include "gdi/surface.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace win16 {
namespace {

// libpng, loaded at the first screenshot: only the headless host takes them.
struct Png {
    // The library must stay declared before the two pointers: members are initialised in that
    // order, and both look themselves up in it.
    SharedLibrary library{"libpng16.so.16"};
    decltype(&png_image_write_to_file) write_to_file =
        library.function<decltype(&png_image_write_to_file)>("png_image_write_to_file");
    decltype(&png_image_free) free_image =
        library.function<decltype(&png_image_free)>("png_image_free");
};

} // namespace

bool write_png(const Surface& surface, const std::string& path, std::string& error) {
    // Made once, at the first call; a failed load is remembered, and each later call reports it
    // again.
    static Png png;
    if (!png.write_to_file || !png.free_image) {
        error = png.library.error();
        return false;
    }
    const int width = surface.width();
    const int height = surface.height();
    // The cast comes first so that the whole product is computed as size_t, not int.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        // A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x008080 gives
        // the bytes 00, 80, 80. The top byte is dropped.
        const uint32_t* row = surface.row(y);
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<uint8_t>(row[x] >> 16);
            *out++ = static_cast<uint8_t>(row[x] >> 8);
            *out++ = static_cast<uint8_t>(row[x]);
        }
    }

    // The simplified API keeps libpng's longjmp inside libpng.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // The row stride is width * 3 because the rows are packed without padding.
    if (!png.write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr)) {
        error = image.message;
        png.free_image(&image);
        return false;
    }
    return true;
}

} // namespace win16
