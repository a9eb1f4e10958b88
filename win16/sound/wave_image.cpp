/*
 * Checks a RIFF WAVE image and finds its samples without copying them. For an image known only by
 * address, declared_extent first makes a span from the size it claims; read_wave_image then walks
 * the chunks inside that span, passing "fmt " to read_format and returning at "data". The result
 * points into the caller's memory, which must stay valid while it is used.
 */
#include "sound/wave_image.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace win16::sound {
namespace {

constexpr size_t chunk_header = 8;
constexpr size_t riff_header = 12; // "RIFF", size, "WAVE"
constexpr size_t min_fmt = 16;
constexpr unsigned pcm = 1;
constexpr unsigned min_rate = 4000;
constexpr unsigned max_rate = 48000;

// No bounds check here or in u32_at and id_at: callers must first make sure the bytes are there.
uint32_t u16_at(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8);
}

uint32_t u32_at(std::span<const uint8_t> b, size_t at) {
    return u16_at(b, at) | u16_at(b, at + 2) << 16;
}

bool id_at(std::span<const uint8_t> b, size_t at, std::string_view id) {
    return std::equal(id.begin(), id.end(), b.begin() + static_cast<ptrdiff_t>(at),
                      [](char c, uint8_t byte) { return static_cast<uint8_t>(c) == byte; });
}

std::optional<WaveFormat> read_format(std::span<const uint8_t> body) {
    if (body.size() < min_fmt || u16_at(body, 0) != pcm)
        return std::nullopt;
    WaveFormat format;
    format.channels = u16_at(body, 2);
    format.rate = u32_at(body, 4);
    const uint32_t byte_rate = u32_at(body, 8);
    const uint32_t block_align = u16_at(body, 12);
    format.bits = u16_at(body, 14);
    if (format.channels != 1 && format.channels != 2)
        return std::nullopt;
    if (format.bits != 8 && format.bits != 16)
        return std::nullopt;
    if (format.rate < min_rate || format.rate > max_rate)
        return std::nullopt;
    // 16-bit stereo at 22050 needs block align 4 and byte rate 88200. The limits above keep the
    // product far below 32 bits.
    if (block_align != format.frame_bytes() || byte_rate != format.rate * block_align)
        return std::nullopt;
    return format;
}

} // namespace

std::optional<WaveImage> read_wave_image(std::span<const uint8_t> bytes) {
    if (bytes.size() < riff_header || !id_at(bytes, 0, "RIFF") || !id_at(bytes, 8, "WAVE"))
        return std::nullopt;
    // Neither the RIFF size nor the bytes given may be overrun.
    const size_t end = std::min<size_t>(bytes.size(), size_t{8} + u32_at(bytes, 4));
    std::optional<WaveFormat> format;
    size_t at = riff_header;
    // The first test keeps end - chunk_header from wrapping; the second puts the whole chunk
    // header before end, so end - body below cannot wrap either.
    while (end >= chunk_header && at <= end - chunk_header) {
        const size_t size = u32_at(bytes, at + 4);
        const size_t body = at + chunk_header;
        if (size > end - body)
            return std::nullopt;
        if (id_at(bytes, at, "data")) {
            if (!format)
                return std::nullopt;
            // With 4-byte frames, a size of 7 keeps 4 bytes. This needs the format, so data ahead
            // of "fmt " is refused.
            const size_t whole = size - size % format->frame_bytes();
            return WaveImage{*format, bytes.subspan(body, whole)};
        }
        if (id_at(bytes, at, "fmt ")) {
            if (format)
                return std::nullopt; // a second format: which one holds is anyone's guess
            format = read_format(bytes.subspan(body, size));
            if (!format)
                return std::nullopt;
        }
        // A body of 5 bytes takes 6. After an odd last chunk this may pass end, which simply stops
        // the loop.
        at = body + size + size % 2;
    }
    return std::nullopt;
}

// The image must not be null. The span is only the image's own claim, so that much memory must
// really be readable.
std::span<const uint8_t> declared_extent(const void* image) {
    const auto* bytes = static_cast<const uint8_t*>(image);
    constexpr std::array<uint8_t, 4> riff = {'R', 'I', 'F', 'F'};
    for (size_t i = 0; i < riff.size(); ++i) {
        if (bytes[i] != riff[i])
            return {};
    }
    // The top byte is widened before its shift, since in int it could reach the sign bit and make
    // the size wrong.
    const size_t size = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | size_t{bytes[7]} << 24;
    return {bytes, 8 + size};
}

} // namespace win16::sound
