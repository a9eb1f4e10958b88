// A picture of text: which pixels of a box get ink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win16::gdi {

struct InkMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink; // width * height, row by row; non-zero is ink

    bool at(int x, int y) const { return ink[static_cast<size_t>(y * width + x)] != 0; }
};

} // namespace win16::gdi
