// sndPlaySound: wave images from memory, played on the host's sound device.
#include "core/faults.h"
#include "core/trace.h"
#include "sound/sound.h"
#include "sound/wave_convert.h"
#include "sound/wave_image.h"

#include <windows.h>

#include <mmsystem.h>

#include <chrono>
#include <new>
#include <optional>
#include <thread>
#include <vector>

using namespace win16;

namespace {

// The request's samples in the device's form; nothing when it cannot be played.
std::optional<std::vector<int16_t>> samples_for(LPCSTR image, UINT flags, unsigned rate) {
    // There are no sound files and no default sound; a loop the device cannot do.
    if (!(flags & SND_MEMORY) || (flags & SND_LOOP))
        return std::nullopt;
    auto wave = sound::read_wave_image(sound::declared_extent(image));
    if (!wave)
        return std::nullopt;
    try {
        // A copy: the caller may free the image as soon as the call returns.
        return sound::convert_for_device(*wave, rate);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

BOOL request(LPCSTR name, UINT flags) {
    if (faults::should_fail("sndPlaySound"))
        return FALSE;
    AudioOutput* out = sound::output();
    if (!out)
        return FALSE;
    // Stopping opens no device: when none is open, nothing plays.
    if (!name) {
        out->stop();
        return TRUE;
    }
    // Whether a sound still plays cannot be told, and this one must not be cut off.
    if (flags & SND_NOSTOP)
        return FALSE;
    const int device_rate = out->sample_rate();
    if (device_rate <= 0)
        return FALSE;
    const auto rate = static_cast<unsigned>(device_rate);
    auto samples = samples_for(name, flags, rate);
    if (!samples) {
        // Every request without SND_NOSTOP ends the sound before it, even one that fails.
        out->stop();
        return FALSE;
    }
    const auto length = std::chrono::microseconds(samples->size() * 1'000'000 / rate);
    out->play(std::move(*samples));
    if (!(flags & SND_ASYNC))
        std::this_thread::sleep_for(length);
    return TRUE;
}

} // namespace

BOOL WINAPI sndPlaySound(LPCSTR lpszSoundName, UINT fuSound) {
    if (lpszSoundName && !(fuSound & SND_MEMORY)) {
        trace::Call call("sndPlaySound", lpszSoundName, fuSound);
        return call.result(request(lpszSoundName, fuSound));
    }
    // An image is no text: the trace shows only whether there is one.
    trace::Call call("sndPlaySound", trace::Raw{lpszSoundName ? "ptr" : "0"}, fuSound);
    return call.result(request(lpszSoundName, fuSound));
}
