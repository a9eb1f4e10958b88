#include "sound/sdl_audio_output.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <cstdio>
#include <string>
#include <utility>

namespace win16 {
namespace {

constexpr int preferred_rate = 44100;
constexpr Uint16 buffer_frames = 1024; // about 23 ms at 44100: short enough for a wall hit

// ALSA writes its own errors to stderr, eight lines and more on a machine
// without a sound card; what it could not do comes back through SDL's error.
void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// One reference to SDL's audio subsystem, which SDL counts.
class AudioSubsystem {
  public:
    AudioSubsystem() : ok_(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
    ~AudioSubsystem() {
        if (ok_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;

    bool ok() const { return ok_; }

  private:
    bool ok_;
};

// An open device. SDL copies the samples into its own queue, so nothing of
// ours is shared with its audio thread. Clearing the queue takes the
// device's lock, so once it returns no more of the old sound is handed to
// the device; what the device already holds (a buffer or so) still plays out.
class SdlAudioDevice {
  public:
    SdlAudioDevice(std::unique_ptr<AudioSubsystem> subsystem, SDL_AudioDeviceID device, int rate)
        : subsystem_(std::move(subsystem)), device_(device), rate_(rate) {
        SDL_PauseAudioDevice(device_, 0);
    }
    ~SdlAudioDevice() { SDL_CloseAudioDevice(device_); }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int rate() const { return rate_; }

    void play(const std::vector<int16_t>& samples) {
        SDL_ClearQueuedAudio(device_);
        if (!samples.empty())
            SDL_QueueAudio(device_, samples.data(),
                           static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    }

    void stop() { SDL_ClearQueuedAudio(device_); }

  private:
    std::unique_ptr<AudioSubsystem> subsystem_; // outlives the device
    SDL_AudioDeviceID device_;
    int rate_;
};

// The default playback device; null, and `error` says why, when there is none.
std::unique_ptr<SdlAudioDevice> open_default_device(std::string& error) {
    snd_lib_error_set_handler(ignore_alsa_error);
    auto subsystem = std::make_unique<AudioSubsystem>();
    if (!subsystem->ok()) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = preferred_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = buffer_frames;
    wanted.callback = nullptr; // queued
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (got.freq <= 0) {
        SDL_CloseAudioDevice(device);
        error = "the device has no sample rate";
        return nullptr;
    }
    return std::make_unique<SdlAudioDevice>(std::move(subsystem), device, got.freq);
}

// An open device keeps SDL's audio thread busy for the whole run, so it is
// opened only once a sound is to be played, and only once tried.
class SdlAudioOutput final : public AudioOutput {
  public:
    int sample_rate() override {
        SdlAudioDevice* d = device();
        return d ? d->rate() : 0;
    }

    void play(std::vector<int16_t> samples) override {
        if (SdlAudioDevice* d = device())
            d->play(samples);
    }

    void stop() override {
        if (device_)
            device_->stop();
    }

  private:
    SdlAudioDevice* device() {
        if (!tried_) {
            tried_ = true;
            std::string error;
            device_ = open_default_device(error);
            if (!device_)
                std::fprintf(stderr, "Sound is off: %s\n",
                             error.empty() ? "there is no sound device" : error.c_str());
        }
        return device_.get();
    }

    bool tried_ = false;
    std::unique_ptr<SdlAudioDevice> device_;
};

} // namespace

std::unique_ptr<AudioOutput> open_sdl_audio() {
    return std::make_unique<SdlAudioOutput>();
}

} // namespace win16
