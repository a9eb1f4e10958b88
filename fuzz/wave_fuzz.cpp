// The wave check and the conversion for the sound device. An image the
// check takes has a format that the conversion handles and samples inside
// the bytes given, in whole frames; the conversion gives as many samples as
// the length at the device's rate says. The address-only extent of an image
// (sndPlaySound from memory) starts at the image and reads no further.
#include "fuzz_input.h"

#include "sound/wave_convert.h"
#include "sound/wave_image.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    // A copy with room after it: the extent may read the RIFF header of a short input.
    std::vector<uint8_t> bytes(size + 8, 0);
    if (size)
        std::memcpy(bytes.data(), data, size);
    std::span<const uint8_t> given(bytes.data(), size);

    std::span<const uint8_t> extent = win16::sound::declared_extent(bytes.data());
    FUZZ_REQUIRE(extent.empty() || extent.data() == bytes.data());
    if (!extent.empty() && extent.size() < given.size())
        given = given.first(extent.size());

    std::optional<win16::sound::WaveImage> wave = win16::sound::read_wave_image(given);
    if (!wave)
        return 0;
    const win16::sound::WaveFormat& f = wave->format;
    FUZZ_REQUIRE(f.channels == 1 || f.channels == 2);
    FUZZ_REQUIRE(f.bits == 8 || f.bits == 16);
    FUZZ_REQUIRE(f.rate >= 4000 && f.rate <= 48000);
    FUZZ_REQUIRE(wave->data.data() >= given.data() &&
                 wave->data.data() + wave->data.size() <= given.data() + given.size());
    FUZZ_REQUIRE(wave->data.size() % f.frame_bytes() == 0);

    static const unsigned device_rates[] = {8000, 11025, 22050, 44100, 48000};
    unsigned device_rate = device_rates[size % 5];
    std::vector<int16_t> samples = win16::sound::convert_for_device(*wave, device_rate);
    uint64_t frames = wave->data.size() / f.frame_bytes();
    uint64_t expected = frames * device_rate / f.rate;
    FUZZ_REQUIRE(samples.size() + 1 >= expected && samples.size() <= expected + 1);
    return 0;
}
