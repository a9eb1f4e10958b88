/*
 * Converts a checked wave in two passes: to_mono16 decodes and averages the channels at the wave's
 * own rate, then resample brings the result to the device's rate. Both rely on read_wave_image
 * having refused formats with a zero frame size or rate.
 */
#include "sound/wave_convert.h"

#include <algorithm>

namespace win16::sound {
namespace {

int16_t sample_at(const uint8_t* p, unsigned bits) {
    // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    if (bits == 8)
        return static_cast<int16_t>((p[0] - 128) * 256);
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

std::vector<int16_t> to_mono16(const WaveImage& wave) {
    const WaveFormat& f = wave.format;
    const size_t frame = f.frame_bytes();
    const size_t step = f.bits / 8;
    std::vector<int16_t> out(wave.data.size() / frame);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = wave.data.data() + i * frame;
        int sum = 0;
        for (unsigned c = 0; c < f.channels; ++c)
            sum += sample_at(p + c * step, f.bits);
        // The cast keeps the division signed; with unsigned channels a negative sum would turn
        // into a huge positive number.
        out[i] = static_cast<int16_t>(sum / static_cast<int>(f.channels));
    }
    return out;
}

// Division rounded to the nearest integer, halves away from zero; den > 0.
int64_t divide_rounded(int64_t num, int64_t den) {
    // Plain division truncates toward zero, so negatives are rounded by magnitude: -3 / 2 gives
    // -2, as 3 / 2 gives 2.
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

// Output sample j lies at j * from / to input samples, between two of them;
// the last input sample is held to the end.
std::vector<int16_t> resample(const std::vector<int16_t>& in, unsigned from, unsigned to) {
    if (from == to || in.empty())
        return in;
    const auto n = static_cast<int64_t>(in.size());
    // At least one sample, so a very short sound does not round away to nothing.
    const int64_t count = std::max<int64_t>(1, divide_rounded(n * to, from));
    std::vector<int16_t> out(static_cast<size_t>(count));
    for (int64_t j = 0; j < count; ++j) {
        // From 22050 to 44100, j = 3 gives position 66150, so i = 1 and fraction 22050: halfway
        // between in[1] and in[2].
        const int64_t position = j * from;
        const int64_t i = position / to;
        const int64_t fraction = position % to;
        const int64_t a = in[static_cast<size_t>(std::min(i, n - 1))];
        const int64_t b = in[static_cast<size_t>(std::min(i + 1, n - 1))];
        out[static_cast<size_t>(j)] =
            static_cast<int16_t>(a + divide_rounded((b - a) * fraction, to));
    }
    return out;
}

} // namespace

std::vector<int16_t> convert_for_device(const WaveImage& wave, unsigned device_rate) {
    return resample(to_mono16(wave), wave.format.rate, device_rate);
}

} // namespace win16::sound
