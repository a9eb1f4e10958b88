#include "sound/sdl_audio_output.h"

#include <SDL.h>

#include <utility>

namespace win16 {
namespace {

constexpr int preferred_rate = 44100;
constexpr Uint16 buffer_frames = 1024; // about 23 ms at 44100: short enough for a wall hit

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

// SDL copies the samples into its own queue, so nothing of ours is shared
// with its audio thread. Clearing the queue takes the device's lock, so once
// it returns no more of the old sound is handed to the device; what the
// device already holds (a buffer or so) still plays out.
class SdlAudioOutput final : public AudioOutput {
  public:
    SdlAudioOutput(std::unique_ptr<AudioSubsystem> subsystem, SDL_AudioDeviceID device, int rate)
        : subsystem_(std::move(subsystem)), device_(device), rate_(rate) {
        SDL_PauseAudioDevice(device_, 0);
    }
    ~SdlAudioOutput() override { SDL_CloseAudioDevice(device_); }
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    int sample_rate() const override { return rate_; }

    void play(std::vector<int16_t> samples) override {
        SDL_ClearQueuedAudio(device_);
        if (!samples.empty())
            SDL_QueueAudio(device_, samples.data(),
                           static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    }

    void stop() override { SDL_ClearQueuedAudio(device_); }

  private:
    std::unique_ptr<AudioSubsystem> subsystem_; // outlives the device
    SDL_AudioDeviceID device_;
    int rate_;
};

} // namespace

std::unique_ptr<AudioOutput> open_sdl_audio() {
    auto subsystem = std::make_unique<AudioSubsystem>();
    if (!subsystem->ok())
        return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = preferred_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = buffer_frames;
    wanted.callback = nullptr; // queued
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0)
        return nullptr;
    if (got.freq <= 0) {
        SDL_CloseAudioDevice(device);
        return nullptr;
    }
    return std::make_unique<SdlAudioOutput>(std::move(subsystem), device, got.freq);
}

} // namespace win16
