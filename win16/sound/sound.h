// The sound device that sndPlaySound plays on. The start-up code sets it
// from the host (Host::audio()) and clears it before the host goes away.
#pragma once

#include "sound/audio_output.h"

namespace win16::sound {

// Null: there is no sound device, and every request fails.
void set_output(AudioOutput* output);
AudioOutput* output();

} // namespace win16::sound
