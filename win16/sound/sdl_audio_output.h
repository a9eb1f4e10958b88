// The sound device through SDL audio: mono signed 16-bit at the rate the
// device prefers, fed from SDL's queue.
#pragma once

#include "sound/audio_output.h"

#include <memory>

namespace win16 {

// Opens the default playback device, bringing up SDL's audio subsystem on
// its own (the video part need not be there). Null when there is no device.
std::unique_ptr<AudioOutput> open_sdl_audio();

} // namespace win16
