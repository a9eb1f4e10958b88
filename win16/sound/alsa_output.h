// The sound device through ALSA, loaded when the first sound is played and
// driven without a thread of its own: a sound (a fraction of a second) is
// handed to the device whole, and the device is closed soon after it has
// played out, at the host's next wait. Between sounds nothing is open and
// nothing runs.
#pragma once

#include "sound/audio_output.h"

#include <chrono>
#include <memory>
#include <string>

struct _snd_pcm;

namespace win16 {

class AlsaApi;

class AlsaOutput final : public AudioOutput {
  public:
    // The PCM of that name ("default": the user's device).
    explicit AlsaOutput(std::string device = "default");
    ~AlsaOutput() override;
    AlsaOutput(const AlsaOutput&) = delete;
    AlsaOutput& operator=(const AlsaOutput&) = delete;

    int sample_rate() override;
    void play(std::vector<int16_t> samples) override;
    void stop() override;
    int settle() override;

    bool device_open() const { return pcm_ != nullptr; }

  private:
    using Clock = std::chrono::steady_clock;

    // The device, opened if it is not; false when there is none. Once it
    // has failed it is not tried again, and one line on stderr said why.
    bool open_device();
    void close_device();
    void give_up(const std::string& why);

    std::string device_;
    std::unique_ptr<AlsaApi> api_;
    _snd_pcm* pcm_ = nullptr;
    bool failed_ = false;
    Clock::time_point played_out_;
};

} // namespace win16
