/*
 * Splits a compiled resource image into entries and looks them up by type and name. parse checks
 * for the marker entry, then calls read_entry until the bytes run out; each call moves the shared
 * reader to the next entry. The entries view the image's bytes without copying them, so those
 * bytes must outlive the ResourceImage.
 */
#include "resources/resource_image.h"

#include "resources/byte_reader.h"

#include <optional>
#include <utility>

namespace win16::resources {
namespace {

constexpr size_t first_entry_size = 32;

// The entry at the reader's position; the reader moves past it and its padding.
std::optional<ResourceEntry> read_entry(std::span<const uint8_t> image, ByteReader& in) {
    const size_t start = in.offset();
    const uint32_t data_size = in.u32();
    const uint32_t header_size = in.u32();
    // remaining() no longer counts the two sizes just read, so adding 8 gives the bytes from
    // start. header_size is bounded before it is subtracted, which keeps the unsigned difference
    // from wrapping.
    if (!in.ok() || header_size % 4 != 0 || header_size > in.remaining() + 8 ||
        data_size > in.remaining() + 8 - header_size)
        return std::nullopt;

    // Type and name must lie inside the header, the fixed part must end it.
    ByteReader header(image.first(start + header_size), in.offset());
    ResourceEntry entry;
    entry.type = read_resource_id(header);
    entry.name = read_resource_id(header);
    header.align(4);
    header.skip(16); // data version, memory flags, language, version, characteristics
    if (!header.ok() || header.remaining() != 0)
        return std::nullopt;

    entry.data = image.subspan(start + header_size, data_size);
    ByteReader next(image, start + header_size + data_size);
    // An entry ending at offset 61 needs 3 bytes to reach 64; the outer % 4 turns 4 into 0 for one
    // already aligned.
    const size_t padding = (4 - next.offset() % 4) % 4;
    next.skip(padding < next.remaining() ? padding : next.remaining()); // the last may lack it
    in = next;
    return entry;
}

bool is_first_entry(std::span<const uint8_t> image) {
    if (image.size() < first_entry_size)
        return false;
    ByteReader in(image);
    uint32_t data_size = in.u32();
    uint32_t header_size = in.u32();
    uint32_t type = in.u32();
    uint32_t name = in.u32();
    return data_size == 0 && header_size == first_entry_size && type == 0xFFFF && name == 0xFFFF;
}

} // namespace

ResourceImage ResourceImage::parse(std::span<const uint8_t> image) {
    ResourceImage parsed;
    if (!is_first_entry(image))
        return parsed;
    ByteReader in(image, first_entry_size);
    while (in.remaining() > 0) {
        std::optional<ResourceEntry> entry = read_entry(image, in);
        // Also drops the entries read so far.
        if (!entry)
            return {};
        parsed.entries_.push_back(std::move(*entry));
    }
    return parsed;
}

// The pointer leads into entries_, and ResourceHandles keys its maps by such addresses, so the
// image must outlive their use.
const ResourceEntry* ResourceImage::find(const ResourceId& type, const ResourceId& name) const {
    for (const ResourceEntry& entry : entries_)
        if (entry.type.matches(type) && entry.name.matches(name))
            return &entry;
    return nullptr;
}

} // namespace win16::resources
