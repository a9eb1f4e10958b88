// The sound device through SDL audio: mono signed 16-bit at the rate the
// device prefers, fed from SDL's queue.
#pragma once

#include "sound/audio_output.h"

#include <memory>

namespace win16 {

// The default playback device, opened at the first sound played (its rate
// asked or samples given), bringing up SDL's audio subsystem on its own (the
// video part need not be there). Until then nothing of SDL's audio runs, so
// a program that plays nothing opens nothing. When there is no device, one
// line on stderr says that the sound is off, and the output stays silent.
std::unique_ptr<AudioOutput> open_sdl_audio();

} // namespace win16
