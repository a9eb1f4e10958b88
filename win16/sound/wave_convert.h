// Samples of a checked wave image in the form a device takes: mono, signed
// 16-bit, at the device's rate. Channels are averaged; 8-bit samples are
// unsigned around 128 and become value - 128 in the high byte; the rate is
// changed by linear interpolation.
#pragma once

#include "sound/wave_image.h"

#include <cstdint>
#include <vector>

namespace win16::sound {

// device_rate > 0.
std::vector<int16_t> convert_for_device(const WaveImage& wave, unsigned device_rate);

} // namespace win16::sound
