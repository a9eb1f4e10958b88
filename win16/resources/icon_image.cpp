/*
 * Finds an icon in a module's resources and converts it to a square ARGB image of fixed size. A
 * group resource lists the available images; they are ranked, and the first that decodes is
 * returned. Decoding takes uncompressed bitmaps of 1, 4 or 8 bits with a palette, and scales them
 * by picking the nearest earlier source pixel. Damaged or unsupported data yields no image.
 */
#include "resources/icon_image.h"

#include "resources/byte_reader.h"
#include "resources/module_resources.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace win16::resources {
namespace {

constexpr uint32_t bitmap_header_size = 40;
constexpr int largest_icon = 256;

struct GroupEntry {
    int width, height, bits;
    uint16_t icon_id;
};

std::vector<GroupEntry> read_group(std::span<const uint8_t> data) {
    ByteReader in(data);
    uint16_t reserved = in.u16();
    uint16_t type = in.u16();
    uint16_t count = in.u16();
    if (!in.ok() || reserved != 0 || type != 1)
        return {};
    std::vector<GroupEntry> entries;
    // Stops at the first entry cut short by the end of the data; the complete entries before it
    // are kept.
    for (uint16_t i = 0; i < count && in.ok(); ++i) {
        GroupEntry entry{};
        entry.width = in.u8();
        entry.height = in.u8();
        if (entry.width == 0) // 256
            entry.width = largest_icon;
        if (entry.height == 0)
            entry.height = largest_icon;
        in.skip(4); // colour count, reserved, planes
        entry.bits = in.u16();
        in.skip(4); // bytes
        entry.icon_id = in.u16();
        if (in.ok())
            entries.push_back(entry);
    }
    return entries;
}

// Whether a reads as a better image than b.
bool better(const GroupEntry& a, const GroupEntry& b) {
    // The tuple compares left to right: an exact size match wins, then more bits, then greater
    // width. With no exact match, an 8-bit image 16 wide beats a 4-bit one 48 wide.
    auto rank = [](const GroupEntry& e) {
        bool exact = e.width == IconImage::size && e.height == IconImage::size;
        return std::make_tuple(exact, e.bits, e.width);
    };
    return rank(a) > rank(b);
}

} // namespace

std::optional<IconImage> decode_icon_image(std::span<const uint8_t> dib) {
    ByteReader in(dib);
    const uint32_t header_size = in.u32();
    const auto width = static_cast<int32_t>(in.u32());
    const auto double_height = static_cast<int32_t>(in.u32());
    const uint16_t planes = in.u16();
    const uint16_t bits = in.u16();
    const uint32_t compression = in.u32();
    in.skip(12); // image size, resolution
    const uint32_t colours_used = in.u32();
    // The stored height counts the colour rows and the mask rows together, hence even and up to
    // twice the largest icon. Sizes were made signed, so huge values turn negative and fail here
    // too.
    if (!in.ok() || header_size < bitmap_header_size || width < 1 || width > largest_icon ||
        double_height < 2 || double_height > 2 * largest_icon || double_height % 2 != 0 ||
        planes != 1 || (bits != 1 && bits != 4 && bits != 8) || compression != 0)
        return std::nullopt;
    const int height = double_height / 2;
    // Zero means the full palette for the depth, such as 16 colours at 4 bits. The limit below
    // keeps the fill loop within the 256 entries.
    const uint32_t colours = colours_used ? colours_used : 1u << bits;
    if (colours > 1u << bits)
        return std::nullopt;

    // Starting at header_size steps over the extra fields of a longer header. A read past the end
    // sticks, so one check after the rows covers palette and pixels.
    ByteReader palette_in(dib, header_size);
    std::array<uint32_t, 256> palette{}; // missing entries stay black
    for (uint32_t i = 0; i < colours; ++i) {
        uint8_t blue = palette_in.u8(), green = palette_in.u8(), red = palette_in.u8();
        palette_in.skip(1);
        palette[i] = uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
    }
    // Rows are padded to four bytes: 20 pixels at 4 bits are 80 bits, so 12 bytes, while the mask
    // row takes 4.
    const size_t colour_stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const size_t mask_stride = (static_cast<size_t>(width) + 31) / 32 * 4;
    std::span<const uint8_t> colour_rows =
        palette_in.bytes(colour_stride * static_cast<size_t>(height));
    std::span<const uint8_t> mask_rows =
        palette_in.bytes(mask_stride * static_cast<size_t>(height));
    if (!palette_in.ok())
        return std::nullopt;

    IconImage image;
    for (int y = 0; y < IconImage::size; ++y) {
        // Rows are stored bottom row first.
        const size_t row = static_cast<size_t>(height - 1 - y * height / IconImage::size);
        for (int x = 0; x < IconImage::size; ++x) {
            const size_t column = static_cast<size_t>(x * width / IconImage::size);
            const size_t bit = column * bits;
            const uint8_t byte = colour_rows[row * colour_stride + bit / 8];
            // The leftmost pixel sits in the highest bits. At 4 bits, column 2 starts at bit 8 and
            // shifts byte 1 by 4; column 3 shifts the same byte by 0.
            const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            const bool through = mask_rows[row * mask_stride + column / 8] & (0x80 >> column % 8);
            image.argb[static_cast<size_t>(y * IconImage::size + x)] =
                (through ? 0u : 0xFF000000u) | palette[index];
        }
    }
    return image;
}

std::optional<IconImage> find_icon(HINSTANCE instance, LPCSTR group) {
    const ResourceEntry* entry = find_resource(instance, group, MAKEINTRESOURCE(RT_GROUP_ICON));
    if (!entry)
        return std::nullopt;
    std::vector<GroupEntry> images = read_group(entry->data);
    // Best first, with equals left in group order. The loop below moves on to the next image when
    // one is absent or cannot be decoded.
    std::stable_sort(images.begin(), images.end(), better);
    const ResourceImage& resources = resources_of(instance);
    for (const GroupEntry& image : images) {
        const ResourceEntry* icon =
            resources.find(ResourceId{RT_ICON, {}}, ResourceId{image.icon_id, {}});
        if (!icon)
            continue;
        if (std::optional<IconImage> decoded = decode_icon_image(icon->data))
            return decoded;
    }
    return std::nullopt;
}

std::optional<IconImage> module_icon(HINSTANCE instance) {
    for (const ResourceEntry& entry : resources_of(instance).entries()) {
        if (entry.type.ordinal != RT_GROUP_ICON)
            continue;
        // Only the first icon group is tried, looked up by number if it has one, else by its
        // string name.
        if (entry.name.ordinal)
            return find_icon(instance, MAKEINTRESOURCE(*entry.name.ordinal));
        return find_icon(instance, entry.name.name.c_str());
    }
    return std::nullopt;
}

} // namespace win16::resources
