/*
 * Plays mono 16-bit sounds through libasound functions that are looked up at run time. Asking for
 * the rate or playing a sound opens the PCM on demand; playing then replaces whatever was queued
 * and notes when the new sound will have ended, and settling compares the clock with that time and
 * closes the PCM. A non-null pcm_ means a device that is open and configured, while failed_ is set
 * for good by the first failure to load or open. The function table outlives each closing, so
 * reopening does not load the library again.
 */
#include "sound/alsa_output.h"

#include "core/shared_library.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdio>

namespace win16 {
namespace {

constexpr unsigned device_rate = 44100;
// Room for the longest wall sound and more, so that it goes to the device
// in one write that never waits.
constexpr unsigned buffer_us = 500'000;
// After the last sample, before the device is closed: what the device's
// own pipeline may still hold.
constexpr auto linger = std::chrono::milliseconds(100);

// ALSA writes its own errors to stderr, eight lines and more on a machine
// without a sound card; what it could not do comes back in its results.
void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

} // namespace

// The few functions of libasound that the output uses.
class AlsaApi {
  public:
    // decltype takes each pointer's type from the ALSA header without evaluating the name, so
    // nothing here needs libasound at link time.
    AlsaApi() : library_("libasound.so.2") {
        pcm_open = library_.function<decltype(&snd_pcm_open)>("snd_pcm_open");
        set_params = library_.function<decltype(&snd_pcm_set_params)>("snd_pcm_set_params");
        writei = library_.function<decltype(&snd_pcm_writei)>("snd_pcm_writei");
        start = library_.function<decltype(&snd_pcm_start)>("snd_pcm_start");
        drop = library_.function<decltype(&snd_pcm_drop)>("snd_pcm_drop");
        prepare = library_.function<decltype(&snd_pcm_prepare)>("snd_pcm_prepare");
        close = library_.function<decltype(&snd_pcm_close)>("snd_pcm_close");
        strerror = library_.function<decltype(&snd_strerror)>("snd_strerror");
        auto set_handler =
            library_.function<decltype(&snd_lib_error_set_handler)>("snd_lib_error_set_handler");
        complete_ = pcm_open && set_params && writei && start && drop && prepare && close &&
                    strerror && set_handler;
        if (complete_)
            set_handler(ignore_alsa_error);
    }

    bool complete() const { return complete_; }
    std::string error() const {
        return library_.error().empty() ? "libasound is incomplete" : library_.error();
    }

    decltype(&snd_pcm_open) pcm_open = nullptr;
    decltype(&snd_pcm_set_params) set_params = nullptr;
    decltype(&snd_pcm_writei) writei = nullptr;
    decltype(&snd_pcm_start) start = nullptr;
    decltype(&snd_pcm_drop) drop = nullptr;
    decltype(&snd_pcm_prepare) prepare = nullptr;
    decltype(&snd_pcm_close) close = nullptr;
    decltype(&snd_strerror) strerror = nullptr;

  private:
    SharedLibrary library_;
    bool complete_ = false;
};

AlsaOutput::AlsaOutput(std::string device) : device_(std::move(device)) {}

// The body runs before api_ is destroyed, so the functions that close the PCM are still there.
AlsaOutput::~AlsaOutput() {
    close_device();
}

int AlsaOutput::sample_rate() {
    return open_device() ? static_cast<int>(device_rate) : 0;
}

void AlsaOutput::play(std::vector<int16_t> samples) {
    if (!open_device())
        return;
    // Dropping discards the old sound at once but leaves the PCM stopped; it must be prepared
    // before it accepts samples again.
    api_->drop(pcm_);
    api_->prepare(pcm_);
    snd_pcm_sframes_t written = 0;
    if (!samples.empty())
        written = api_->writei(pcm_, samples.data(), samples.size());
    // No samples and a failed write both end here. failed_ stays unset, so the next sound opens
    // the device afresh.
    if (written <= 0) {
        close_device();
        return;
    }
    // ALSA may hold back a sound that does not fill the buffer, so playback is started explicitly.
    api_->start(pcm_);
    // Counts the frames the device took, not those offered: 4410 frames give 100 ms, plus the
    // linger 200 ms from now.
    played_out_ =
        Clock::now() + std::chrono::microseconds(written * 1'000'000 / device_rate) + linger;
}

void AlsaOutput::stop() {
    close_device();
}

int AlsaOutput::settle() {
    if (!pcm_)
        return -1;
    auto left = played_out_ - Clock::now();
    if (left <= Clock::duration::zero()) {
        close_device();
        return -1;
    }
    // Rounded up, so that 0.3 ms left gives 1 and the host does not call again too early.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

bool AlsaOutput::open_device() {
    if (pcm_)
        return true;
    if (failed_)
        return false;
    if (!api_) {
        api_ = std::make_unique<AlsaApi>();
        if (!api_->complete()) {
            give_up(api_->error());
            return false;
        }
    }
    snd_pcm_t* pcm = nullptr;
    int status = api_->pcm_open(&pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (status < 0) {
        give_up(api_->strerror(status));
        return false;
    }
    // One channel, with ALSA's resampling allowed, so the fixed rate also works on hardware that
    // runs at another.
    status = api_->set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                              device_rate, 1, buffer_us);
    if (status < 0) {
        // pcm_ is not set yet, so close_device() would not release this handle.
        api_->close(pcm);
        give_up(api_->strerror(status));
        return false;
    }
    pcm_ = pcm;
    return true;
}

void AlsaOutput::close_device() {
    if (!pcm_)
        return;
    api_->drop(pcm_);
    api_->close(pcm_);
    pcm_ = nullptr;
}

void AlsaOutput::give_up(const std::string& why) {
    failed_ = true;
    std::fprintf(stderr, "Sound is off: %s\n",
                 why.empty() ? "there is no sound device" : why.c_str());
}

} // namespace win16
