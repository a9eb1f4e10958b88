// sndPlaySound, the wave image checks and the conversion for the device,
// against a recording device; and the ALSA output: when it opens and
// closes its device, and how it goes without one.
#include "core/faults.h"
#include "sound/alsa_output.h"
#include "sound/sound.h"
#include "sound/wave_convert.h"
#include "sound/wave_image.h"
#include "support/test_support.h"

#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using win16::sound::convert_for_device;
using win16::sound::read_wave_image;
using win16::sound::WaveFormat;
using win16::sound::WaveImage;

namespace {

// The flags add up to 7, the number the trace test expects. SND_MEMORY makes the first argument
// the address of a wave image instead of a name.
constexpr UINT kPlay = SND_ASYNC | SND_NODEFAULT | SND_MEMORY;
// Four times 11025 and twice 22050, so images at those rates grow by a whole factor and the
// expected counts are exact.
constexpr int kDeviceRate = 44100;

using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF stores its numbers. Bits above the sixteenth are dropped.
void put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The low half goes first, so 0x11223344 becomes 44 33 22 11.
void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One chunk: id, size, body, and the pad byte after an odd body.
Bytes chunk(const char* id, const Bytes& body, bool pad = true) {
    // Takes exactly four characters and no terminator, so a shorter id such as "fmt " must carry
    // its trailing space.
    Bytes out(id, id + 4);
    // The size counts the body alone; the pad byte added below is not part of it, though a reader
    // has to step over it.
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (pad && body.size() % 2)
        out.push_back(0);
    return out;
}

// The defaults describe a valid 8-bit mono PCM format, so a test case names just the field it
// wants to change. The two error fields are added to values derived from the others, which lets
// one of them be wrong while the rest still agree.
struct Fmt {
    uint32_t tag = 1;
    uint32_t channels = 1;
    uint32_t rate = 11025;
    uint32_t bits = 8;
    int byte_rate_error = 0;
    int block_align_error = 0;
    size_t size = 16;
};

Bytes fmt_chunk(const Fmt& f) {
    // Bytes in one frame across its channels: 16-bit stereo gives 2 * 16 / 8 = 4, and at 22050 Hz
    // a byte rate of 88200.
    const uint32_t align = f.channels * f.bits / 8;
    Bytes body;
    put16(body, f.tag);
    put16(body, f.channels);
    put32(body, f.rate);
    put32(body, f.rate * align + f.byte_rate_error);
    put16(body, align + f.block_align_error);
    put16(body, f.bits);
    // The fields above fill 16 bytes. A size of 18 appends two zero bytes, and 14 cuts off the
    // bits field; the chunk's own size follows the new length either way.
    body.resize(f.size, 0);
    return chunk("fmt ", body);
}

// "RIFF", a size (by default the chunks' own), "WAVE" and the chunks.
Bytes riff(const std::vector<Bytes>& chunks, long size_error = 0) {
    // The form type is counted in the RIFF size, while the eight bytes of "RIFF" and the size
    // itself are not.
    Bytes list = {'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks)
        list.insert(list.end(), c.begin(), c.end());
    Bytes out = {'R', 'I', 'F', 'F'};
    // The error is added as a signed number, so a negative one declares fewer bytes than follow.
    // The chunks themselves stay whole.
    put32(out, static_cast<uint32_t>(static_cast<long>(list.size()) + size_error));
    out.insert(out.end(), list.begin(), list.end());
    return out;
}

Bytes repeated(size_t count, std::initializer_list<uint8_t> frame) {
    Bytes out;
    for (size_t i = 0; i < count; ++i)
        out.insert(out.end(), frame);
    return out;
}

// One byte is one sample here, so count is also the length in samples. An odd count gets a pad
// byte from chunk().
Bytes wave8(uint32_t rate, size_t count, uint8_t value) {
    Fmt f;
    f.rate = rate;
    return riff({fmt_chunk(f), chunk("data", Bytes(count, value))});
}

// Shortens the bytes but leaves the sizes written in the headers as they were, so the image then
// claims more than it holds.
Bytes cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// A device that records what it is asked to do.
class RecordingOutput final : public win16::AudioOutput {
  public:
    // Plays and stops share one list, so a test can check their order as well as their number.
    struct Event {
        bool play = false; // else a stop
        std::vector<int16_t> samples;
    };

    explicit RecordingOutput(int rate = kDeviceRate) : rate_(rate) {}
    int sample_rate() override { return rate_; }
    void play(std::vector<int16_t> samples) override {
        events.push_back({true, std::move(samples)});
    }
    void stop() override { events.push_back({false, {}}); }

    std::vector<Event> events;

  private:
    int rate_;
};

class SoundTest : public ::testing::Test {
  protected:
    // The fixture owns the device and sndPlaySound reaches it through the installed output, so
    // TearDown has to take it out again before the fixture is destroyed.
    void SetUp() override { win16::sound::set_output(&device); }
    void TearDown() override {
        win16::sound::set_output(nullptr);
        // Clears a fault that a test has set, which would otherwise make sndPlaySound fail in
        // later tests too.
        win16::faults::set("");
    }

    // Passes only an address: the callee has no length but what the image declares. An image whose
    // bytes end before its chunks do must not go through here.
    static BOOL Play(const Bytes& image) {
        return sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), kPlay);
    }

    // "P<count>" for a play, "S" for a stop.
    std::string Events() const {
        std::string out;
        for (const auto& e : device.events)
            out += (out.empty() ? "" : " ") +
                   (e.play ? "P" + std::to_string(e.samples.size()) : std::string("S"));
        return out;
    }

    RecordingOutput device;
};

// For an image that is refused, samples stays 0, which matches the empty sample list of the
// recorded stop.
struct ImageCase {
    const char* name;
    Bytes image;
    bool playable;
    size_t samples = 0; // at the device's rate
    int16_t value = 0;  // that every sample has
    // Cut after its header was written: only a reader given its length can
    // tell, so it is not handed to sndPlaySound by address.
    bool cut_short = false;
};

std::vector<ImageCase> image_cases() {
    // 255 becomes (255 - 128) * 256 = 32512, and 100 samples at 11025 Hz become 400 at 44100 Hz.
    // Many of the cases below rest on these two results.
    const Bytes good = wave8(11025, 100, 255);
    const Bytes data100 = chunk("data", Bytes(100, 255));
    // In the stereo case each frame holds 0x03E8 = 1000 and 0x0BB8 = 3000, which average to 2000;
    // 50 frames at 22050 Hz give 100 samples.
    Fmt stereo16{.channels = 2, .rate = 22050, .bits = 16};
    // 480 samples at 48000 Hz last 10 ms, which is 441 samples at the device's rate; the value 64
    // becomes (64 - 128) * 256 = -16384.
    Fmt rate48k{.rate = 48000};
    // Five bytes, so a pad byte follows. A reader that forgets it looks for the next chunk one
    // byte too early.
    const Bytes list = chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'x'});
    Bytes huge = good;
    // Bytes 4 to 7 hold the RIFF size. The data chunk is still complete, so the image is expected
    // to play.
    huge[4] = huge[5] = huge[6] = huge[7] = 0xFF;
    Bytes tiny = good; // the size does not even cover "WAVE"
    tiny[4] = 2;
    tiny[5] = tiny[6] = tiny[7] = 0;

    return {
        {"8-bit mono 11025", good, true, 400, 32512},
        {"8-bit mono 22050", wave8(22050, 100, 0), true, 200, -32768},
        {"silence", wave8(11025, 10, 128), true, 40, 0},
        {"16-bit stereo 22050",
         riff({fmt_chunk(stereo16), chunk("data", repeated(50, {0xE8, 0x03, 0xB8, 0x0B}))}), true,
         100, 2000},
        {"48000 down to the device", riff({fmt_chunk(rate48k), chunk("data", Bytes(480, 64))}),
         true, 441, -16384},
        {"odd data with pad byte", wave8(11025, 101, 255), true, 404, 32512},
        {"odd data, pad byte missing at the end",
         riff({fmt_chunk({}), chunk("data", Bytes(101, 255), false)}), true, 404, 32512},
        {"chunks before fmt and data", riff({list, fmt_chunk({}), list, data100}), true, 400,
         32512},
        {"longer fmt", riff({fmt_chunk({.size = 18}), data100}), true, 400, 32512},
        {"chunks after data", riff({fmt_chunk({}), data100, list}), true, 400, 32512},
        {"riff size beyond the data", riff({fmt_chunk({}), data100}, 1000), true, 400, 32512},
        {"riff size huge", huge, true, 400, 32512},
        {"empty data", wave8(11025, 0, 0), true},

        {"truncated header", cut(good, 20), false, 0, 0, true},
        {"only RIFF", cut(good, 8), false, 0, 0, true},
        {"truncated fmt", cut(good, 30), false, 0, 0, true},
        {"truncated data", cut(good, good.size() - 1), false, 0, 0, true},
        {"data cut, riff size to match", cut(riff({fmt_chunk({}), data100}, -1), good.size() - 1),
         false},
        {"riff size too small", riff({fmt_chunk({}), data100}, -2), false},
        {"riff size below the form type", tiny, false},
        {"not RIFF",
         [&] {
             Bytes b = good;
             b[0] = 'r';
             return b;
         }(),
         false},
        {"not WAVE",
         [&] {
             Bytes b = good;
             // Byte 11 is the E of "WAVE", the last byte of the form type, so a comparison that
             // stops early would miss this.
             b[11] = 'X';
             return b;
         }(),
         false},
        {"missing fmt", riff({data100}), false},
        {"missing data", riff({fmt_chunk({})}), false},
        {"fmt after data", riff({data100, fmt_chunk({})}), false},
        {"two fmt", riff({fmt_chunk({}), fmt_chunk({}), data100}), false},
        {"fmt too short", riff({fmt_chunk({.size = 14}), data100}), false},
        {"non-PCM tag", riff({fmt_chunk({.tag = 2}), data100}), false},
        {"zero channels", riff({fmt_chunk({.channels = 0}), data100}), false},
        {"three channels", riff({fmt_chunk({.channels = 3}), data100}), false},
        {"24 bits", riff({fmt_chunk({.bits = 24}), data100}), false},
        {"rate too low", riff({fmt_chunk({.rate = 3999}), data100}), false},
        {"rate too high", riff({fmt_chunk({.rate = 48001}), data100}), false},
        {"wrong byte rate", riff({fmt_chunk({.byte_rate_error = 1}), data100}), false},
        {"wrong block align", riff({fmt_chunk({.block_align_error = 1}), data100}), false},
        {"chunk size past the end",
         riff({fmt_chunk({}),
               [] {
                   Bytes c = chunk("LIST", Bytes(4, 0));
                   // Byte 4 is the low byte of the chunk's size, so the size goes from 4 to 240,
                   // while only 112 bytes follow the chunk's header.
                   c[4] = 0xF0;
                   return c;
               }(),
               data100}),
         false},
    };
}

TEST_F(SoundTest, ImagesAreCheckedAndConverted) {
    for (const ImageCase& c : image_cases()) {
        SCOPED_TRACE(c.name);
        // The reader gets the whole vector here and so knows its length, which is why the images
        // cut short can be checked this way.
        EXPECT_EQ(read_wave_image(c.image).has_value(), c.playable);
        if (c.cut_short)
            continue;
        device.events.clear();
        EXPECT_EQ(Play(c.image), c.playable ? TRUE : FALSE);
        // One event in both outcomes: a play for a good image, a stop for a refused one, since
        // even a failed request ends the current sound.
        ASSERT_EQ(device.events.size(), 1u);
        EXPECT_EQ(device.events[0].play, c.playable);
        EXPECT_EQ(device.events[0].samples, std::vector<int16_t>(c.samples, c.value));
    }
}

// The format is given as channels, bits and rate, in that order, and 16-bit data as raw bytes with
// the low byte first.
struct ConversionCase {
    const char* name;
    WaveFormat format;
    Bytes data;
    unsigned device_rate;
    std::vector<int16_t> expected;
};

TEST(SoundConversion, SamplesBecomeMono16AtTheDeviceRate) {
    // Going up, new samples lie on the line between neighbours: 128 and 192 are 0 and 16384, with
    // 8192 between them. After the last sample there is no neighbour, so it is repeated. Going
    // down by half takes every second sample: 0, 100, 200, 300 gives 0, 200. Stereo is averaged
    // after widening: 0 and 255 are -32768 and 32512, whose mean is -128.
    const std::vector<ConversionCase> cases = {
        {"8-bit levels", {1, 8, 11025}, {0, 128, 255, 1}, 11025, {-32768, 0, 32512, -32512}},
        {"8-bit up, linear", {1, 8, 11025}, {128, 192}, 22050, {0, 8192, 16384, 16384}},
        {"8-bit up four times",
         {1, 8, 11025},
         {128, 132},
         44100,
         {0, 256, 512, 768, 1024, 1024, 1024, 1024}},
        {"16-bit extremes", {1, 16, 22050}, {0x00, 0x80, 0xFF, 0x7F}, 22050, {-32768, 32767}},
        {"16-bit stereo averaged",
         {2, 16, 22050},
         {0xE8, 0x03, 0xB8, 0x0B, 0xFC, 0xFF, 0xFE, 0xFF},
         22050,
         {2000, -3}},
        {"8-bit stereo averaged", {2, 8, 8000}, {0, 255, 128, 128}, 8000, {-128, 0}},
        {"down by half", {1, 16, 22050}, {0, 0, 100, 0, 200, 0, 44, 1}, 11025, {0, 200}},
        {"one sample", {1, 8, 11025}, {255}, 44100, {32512, 32512, 32512, 32512}},
        {"nothing", {1, 8, 11025}, {}, 44100, {}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert_for_device(WaveImage{c.format, c.data}, c.device_rate), c.expected);
    }
}

TEST(SoundConversion, LengthFollowsTheRateRatio) {
    // 1526 * 4 = 6104 is exact. The other two ratios give about 6643.8 and 553.7 samples, and the
    // expected lengths are 6644 and 554, so the last fraction of a sample is not cut off.
    const Bytes data(1526, 128);
    EXPECT_EQ(convert_for_device(WaveImage{{1, 8, 11025}, data}, 44100).size(), 6104u);
    EXPECT_EQ(convert_for_device(WaveImage{{1, 8, 11025}, data}, 48000).size(), 6644u);
    EXPECT_EQ(convert_for_device(WaveImage{{1, 8, 22050}, data}, 8000).size(), 554u);
}

TEST_F(SoundTest, EachRequestEndsTheSoundBeforeIt) {
    const Bytes good = wave8(11025, 10, 200);
    // Has no fmt chunk, so it is refused, yet it still stops the sound before it.
    const Bytes bad = riff({chunk("data", Bytes(10, 0))});
    EXPECT_EQ(Play(good), TRUE);
    EXPECT_EQ(Play(good), TRUE);
    EXPECT_EQ(Play(bad), FALSE);
    EXPECT_EQ(sndPlaySound("ding.wav", SND_ASYNC), FALSE);
    EXPECT_EQ(sndPlaySound(nullptr, 0), TRUE);
    // Ten samples at 11025 Hz are 40 at the device's rate. The three stops come from the bad
    // image, the file name and the null request; only the last of these succeeds.
    EXPECT_EQ(Events(), "P40 P40 S S S");
}

TEST_F(SoundTest, FlagsTheDeviceCannotHonourFail) {
    const Bytes good = wave8(11025, 10, 200);
    const auto image = reinterpret_cast<LPCSTR>(good.data());
    struct Case {
        const char* name;
        LPCSTR sound;
        UINT flags;
        BOOL result;
        const char* events;
    };
    // SND_NOSTOP is the one failure that records no stop, since stopping is what the flag forbids.
    // SND_SYNC is 0, so the synchronous case differs from kPlay just by lacking SND_ASYNC, and it
    // plays.
    const Case cases[] = {
        {"a file name", "ding.wav", SND_ASYNC | SND_NODEFAULT, FALSE, "S"},
        {"a file name, default allowed", "ding.wav", SND_ASYNC, FALSE, "S"},
        {"an image without SND_MEMORY", image, SND_ASYNC | SND_NODEFAULT, FALSE, "S"},
        {"a loop", image, kPlay | SND_LOOP, FALSE, "S"},
        {"no stop: may not cut off a sound", image, kPlay | SND_NOSTOP, FALSE, ""},
        {"synchronous", image, SND_SYNC | SND_NODEFAULT | SND_MEMORY, TRUE, "P40"},
        {"stop, with flags", nullptr, SND_ASYNC, TRUE, "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.events.clear();
        EXPECT_EQ(sndPlaySound(c.sound, c.flags), c.result);
        EXPECT_EQ(Events(), c.events);
    }
}

TEST_F(SoundTest, WithoutADeviceEveryRequestFails) {
    // Takes the fixture's device out again, so the empty event list at the end shows that nothing
    // still reaches it. Even a plain stop reports failure now.
    win16::sound::set_output(nullptr);
    EXPECT_EQ(Play(wave8(11025, 10, 200)), FALSE);
    EXPECT_EQ(sndPlaySound(nullptr, 0), FALSE);
    EXPECT_TRUE(device.events.empty());
}

TEST_F(SoundTest, AnInjectedFaultPlaysNothing) {
    win16::faults::set("sndPlaySound");
    EXPECT_EQ(Play(wave8(11025, 10, 200)), FALSE);
    // Not even a stop is recorded: the injected fault fails the call before it touches the device.
    EXPECT_TRUE(device.events.empty());
}

TEST_F(SoundTest, TheImageIsCopiedDuringTheCall) {
    // Held on the heap so that the test can free it while the recorded sound lives on.
    auto image = std::make_unique<Bytes>(wave8(22050, 64, 255));
    ASSERT_EQ(Play(*image), TRUE);
    // Overwrites the image before freeing it, so late reads show up in the values too: a data byte
    // of 0xA5 would convert to 9472 instead of 32512.
    std::memset(image->data(), 0xA5, image->size());
    image.reset();
    ASSERT_EQ(device.events.size(), 1u);
    EXPECT_EQ(device.events[0].samples, std::vector<int16_t>(128, 32512));
}

TEST_F(SoundTest, AShortStringIsNotReadPastItsEnd) {
    // Exactly as long as the text: AddressSanitizer sees any read beyond it.
    for (const char* text : {"", "R", "RIF", "RIFX"}) {
        SCOPED_TRACE(text);
        // The terminator is included, so "RIF" takes four bytes and its comparison with "RIFF" has
        // to fail on the last of them.
        const size_t size = std::strlen(text) + 1;
        auto copy = std::make_unique<char[]>(size);
        std::memcpy(copy.get(), text, size);
        EXPECT_EQ(sndPlaySound(copy.get(), kPlay), FALSE);
    }
}

TEST_F(SoundTest, CallsAreTracedWithoutTheImage) {
    const Bytes good = wave8(11025, 10, 200);
    testing_support::TraceCapture trace;
    Play(good);
    sndPlaySound("ding.wav", SND_NODEFAULT);
    sndPlaySound(nullptr, 0);
    // The image appears as ptr, since its address differs from run to run, while a name is quoted
    // and a null shows as 0. The number after the equals sign is the result.
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"sndPlaySound(ptr, 7) = 1",
                                                       "sndPlaySound(\"ding.wav\", 2) = 0",
                                                       "sndPlaySound(0, 0) = 1"}));
}

// Random damage to a valid image never crashes nor reads outside it. Given
// its length, the reader may be shown any bytes; by address, the RIFF size
// is left alone, since by it alone the caller tells how long the image is.
TEST_F(SoundTest, DamagedImagesAreHandledSafely) {
    Fmt stereo16{.channels = 2, .rate = 22050, .bits = 16};
    const Bytes valid = riff({chunk("LIST", Bytes(7, 'i')), fmt_chunk(stereo16),
                              chunk("data", repeated(20, {1, 2, 3, 4}))});
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        Bytes image = valid;
        const int damage = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < damage; ++i)
            image[random() % image.size()] = static_cast<uint8_t>(random());
        // About one round in eight also cuts the image. The remainder is below the current size,
        // so the image gets shorter and may become empty.
        if (random() % 8 == 0)
            image.resize(random() % image.size());
        // The converted samples are not compared. This step is here to run the conversion on
        // whatever formats survive the damage, at rates from 11025 to 51024.
        if (auto wave = read_wave_image(image))
            convert_for_device(*wave, 11025 + random() % 40000);

        // Below eight bytes there is no complete size field to restore.
        if (image.size() < 8)
            continue;
        std::copy(valid.begin() + 4, valid.begin() + 8, image.begin() + 4);
        const uint32_t declared = static_cast<uint32_t>(valid.size());
        // The restored RIFF size covers the full length of the valid image, so a cut image is
        // filled up with zeros. Without this the size would promise bytes that the vector does not
        // have.
        image.resize(std::max<size_t>(image.size(), declared));
        // The result is left unchecked, since damage that hits only sample bytes leaves an image
        // that still plays.
        Play(image);
    }
    EXPECT_EQ(Play(valid), TRUE);
}

// The ALSA output on ALSA's own "null" device, which takes every sample at
// once and plays nothing; the library is loaded by the first sound.
class AlsaOutputTest : public ::testing::Test {
  protected:
    // Each test's output is a local variable, so it must not stay installed for the next test.
    void TearDown() override { win16::sound::set_output(nullptr); }

    // Linux lists the files mapped into the process here, loaded shared libraries among them. A
    // part of the file name is enough for a match.
    static bool Mapped(const char* library) {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find(library) != std::string::npos)
                return true;
        return false;
    }
    // Linux keeps one directory per thread of the process here, so counting the entries counts the
    // threads.
    static int Threads() {
        int threads = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
            (void)entry;
            ++threads;
        }
        return threads;
    }
};

// Setup and a saver without sound play nothing, so they load and open
// nothing; a sound opens the device, and it is closed once the sound has
// played out, by the host's wait, with no thread of its own meanwhile.
TEST_F(AlsaOutputTest, TheDeviceIsOpenOnlyWhileASoundPlays) {
    // An earlier test in the same process may have loaded the library already; the check that it
    // is not loaded yet is then skipped.
    const bool loaded_before = Mapped("libasound");
    win16::AlsaOutput output("null");
    win16::sound::set_output(&output);
    const int threads = Threads();
    EXPECT_EQ(sndPlaySound(nullptr, 0), TRUE);
    // The temporary image lives until the end of the full expression, so its address is valid for
    // the whole call.
    EXPECT_EQ(
        sndPlaySound(reinterpret_cast<LPCSTR>(wave8(11025, 10, 200).data()), kPlay | SND_NOSTOP),
        FALSE);
    EXPECT_FALSE(output.device_open());
    // A negative result means that there is nothing to wait for.
    EXPECT_EQ(output.settle(), -1);
    if (!loaded_before) {
        EXPECT_FALSE(Mapped("libasound")) << "loaded before any sound";
    }

    // 1103 / 11025 is just over 0.1 s, so the lower bound of 100 ms at the end holds for the whole
    // sound.
    const Bytes wave = wave8(11025, 1103, 200); // 0.1 s
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), kPlay), TRUE);
    EXPECT_TRUE(output.device_open());
    EXPECT_TRUE(Mapped("libasound"));
    EXPECT_EQ(Threads(), threads) << "the device runs a thread";
    // Until it has played out, the host is asked to come back.
    int wait = output.settle();
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 300);
    // settle() is also what closes the device, so it is called again after each wait until it
    // returns a negative number.
    while ((wait = output.settle()) >= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    EXPECT_FALSE(output.device_open());
    // The null device takes the samples at once, so closing as soon as they are accepted would
    // fail here.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));

    // Another sound opens it again; a stop closes it at once.
    EXPECT_EQ(sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), kPlay), TRUE);
    EXPECT_TRUE(output.device_open());
    EXPECT_EQ(sndPlaySound(nullptr, 0), TRUE);
    // No settle() comes between the stop and this check: the stop itself has to close the device.
    EXPECT_FALSE(output.device_open());
    EXPECT_EQ(output.settle(), -1);
    EXPECT_EQ(Threads(), threads);
}

TEST_F(AlsaOutputTest, EachSoundCutsOffTheOneBefore) {
    win16::AlsaOutput output("null");
    win16::sound::set_output(&output);
    const Bytes longer = wave8(22050, 22050, 200); // 1 s
    const Bytes shorter = wave8(11025, 110, 60);   // 0.01 s
    EXPECT_EQ(sndPlaySound(reinterpret_cast<LPCSTR>(longer.data()), kPlay), TRUE);
    // Taken right after the start, so it reflects the one-second sound. If the old end time were
    // kept, the wait after the second sound would stay close to it.
    const int long_wait = output.settle();
    EXPECT_EQ(sndPlaySound(reinterpret_cast<LPCSTR>(shorter.data()), kPlay), TRUE);
    EXPECT_TRUE(output.device_open());
    // The device closes after the new sound, not the old one.
    EXPECT_LT(output.settle(), long_wait);
    EXPECT_LE(output.settle(), 200);
}

// Without a device the sound is off: one line says so, once, and ALSA
// adds none of its own; every sound then fails quietly, trying no more.
TEST_F(AlsaOutputTest, WithoutADeviceOneLineSaysTheSoundIsOff) {
    const Bytes wave = wave8(11025, 100, 200);
    win16::AlsaOutput output("no-such-pcm");
    win16::sound::set_output(&output);
    ::testing::internal::CaptureStderr();
    // The results are kept and checked after the capture ends, so the captured text covers just
    // the two sounds and the rate query.
    const BOOL first = sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), kPlay);
    const BOOL second = sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), kPlay);
    const int rate = output.sample_rate();
    // Pushes out anything still buffered before the captured text is read.
    std::fflush(stderr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, FALSE);
    EXPECT_EQ(second, FALSE);
    // A rate of 0 is how the output reports that it has no device.
    EXPECT_EQ(rate, 0);
    EXPECT_FALSE(output.device_open());
    EXPECT_EQ(output.settle(), -1);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(err.rfind("Sound is off: ", 0), 0u) << err;
    // One newline, together with the check below that it is the last character, means a single
    // line for both failed sounds.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.back(), '\n');
}

} // namespace
