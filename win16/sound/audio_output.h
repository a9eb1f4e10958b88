// A sound device, as a host offers it.
#pragma once

#include <cstdint>
#include <vector>

namespace win16 {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    // The device's rate; play() takes mono 16-bit samples at this rate. An
    // output that opens its device at the first sound opens it here, and
    // gives 0 when there turns out to be none.
    virtual int sample_rate() = 0;
    // Stops what is playing and starts these samples in the background.
    virtual void play(std::vector<int16_t> samples) = 0;
    // Stops what is playing; when it returns, nothing plays. Opens nothing.
    virtual void stop() = 0;
    // The host calls this whenever it waits: an output closes a device
    // whose sound has played out. Gives the milliseconds after which to
    // call again, or -1 when nothing is left open.
    virtual int settle() { return -1; }
};

} // namespace win16
