/*
 * Holds the one device pointer that sndPlaySound reads; it is borrowed, never deleted here.
 */
#include "sound/sound.h"

namespace win16::sound {
namespace {

AudioOutput*& current() {
    static AudioOutput* device = nullptr;
    return device;
}

} // namespace

void set_output(AudioOutput* output) {
    current() = output;
}

AudioOutput* output() {
    return current();
}

} // namespace win16::sound
