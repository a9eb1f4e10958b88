// Little-endian reading of compiled resources, bounds-checked. A read past
// the end fails the reader for good and yields zeros, so that a parser can
// read a whole structure and check ok() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace win16::resources {

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes, size_t offset = 0)
        : bytes_(bytes), offset_(offset), ok_(offset <= bytes.size()) {}

    bool ok() const { return ok_; }
    size_t offset() const { return offset_; }
    size_t remaining() const { return ok_ ? bytes_.size() - offset_ : 0; }

    uint8_t u8() { return static_cast<uint8_t>(take(1)); }
    uint16_t u16() { return static_cast<uint16_t>(take(2)); }
    uint32_t u32() { return static_cast<uint32_t>(take(4)); }
    int16_t i16() { return static_cast<int16_t>(u16()); }

    // The next n bytes (empty, and the reader failed, when fewer are left).
    std::span<const uint8_t> bytes(size_t n) {
        if (!fits(n))
            return {};
        auto part = bytes_.subspan(offset_, n);
        offset_ += n;
        return part;
    }

    void skip(size_t n) { bytes(n); }

    // Moves to the next multiple of alignment, counted from the start of the span.
    void align(size_t alignment) { skip((alignment - offset_ % alignment) % alignment); }

    // A zero-terminated UTF-16 string; the terminator is consumed, not returned.
    std::u16string string16() {
        std::u16string text;
        while (ok_) {
            uint16_t unit = u16();
            if (!ok_ || unit == 0)
                break;
            text += static_cast<char16_t>(unit);
        }
        return text;
    }

  private:
    bool fits(size_t n) {
        if (ok_ && n > bytes_.size() - offset_)
            ok_ = false;
        return ok_;
    }

    uint64_t take(size_t n) {
        if (!fits(n))
            return 0;
        uint64_t value = 0;
        for (size_t i = 0; i < n; ++i)
            value |= static_cast<uint64_t>(bytes_[offset_ + i]) << (8 * i);
        offset_ += n;
        return value;
    }

    std::span<const uint8_t> bytes_;
    size_t offset_;
    bool ok_;
};

} // namespace win16::resources
