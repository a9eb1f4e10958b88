// A RIFF WAVE image, checked before a single sample of it is used.
//
// What is accepted:
// - "RIFF", its size, "WAVE", then chunks: an id, a little-endian size and
//   the body, padded to an even length. Chunks other than "fmt " and
//   "data" are skipped.
// - Exactly one "fmt " chunk of at least 16 bytes, before the "data" chunk:
//   PCM (tag 1), 1 or 2 channels, 8 bits (unsigned) or 16 bits (signed), 4000
//   to 48000 frames a second, with block align and byte rate that agree.
// - The "data" chunk whole, within both the bytes given and the RIFF size.
//   The chunk list ends there: a RIFF size beyond it is harmless, since
//   nothing after the data is read, and the pad byte of the data chunk may
//   be missing. A trailing part of a frame is dropped.
// Anything else, in particular anything cut short, is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace win16::sound {

struct WaveFormat {
    unsigned channels = 0;
    unsigned bits = 0;
    unsigned rate = 0; // frames per second

    unsigned frame_bytes() const { return channels * bits / 8; }
};

struct WaveImage {
    WaveFormat format;
    std::span<const uint8_t> data; // whole frames, inside the image
};

// The format and samples of the image, which lies in (at most) these bytes.
std::optional<WaveImage> read_wave_image(std::span<const uint8_t> bytes);

// The bytes that the image at this address says it has, by its RIFF size:
// all that can be known of an image given by its address alone. Empty when
// it does not start with "RIFF"; that test stops at the first byte that
// differs, so a short string is not read past its end.
std::span<const uint8_t> declared_extent(const void* image);

} // namespace win16::sound
