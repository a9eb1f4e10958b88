// Writes the four wall sounds into a directory: left.wav, right.wav, top.wav
// and bottom.wav, each 8-bit unsigned mono PCM in a RIFF WAVE file with a
// 16-byte "fmt " chunk. Left and right are steady tones an octave apart; top
// and bottom are longer, rich in overtones and fade out. The peak of each is
// 63 steps either side of the silent level 128, about half the 8-bit range.
//
//   make_waves DIRECTORY
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Sound {
    const char* file;
    uint32_t rate;       // samples per second
    uint32_t samples;    // data bytes, before the pad byte
    double frequency;    // of the fundamental, Hz
    double overtones[6]; // relative amplitudes of harmonics 1 to 6
    double decay;        // e-folds of fading over the whole length; 0: steady
};

constexpr Sound sounds[] = {
    {"left.wav", 11025, 1526, 820.0, {1.0, 0.0, 0.15, 0.0, 0.0, 0.0}, 0.0},
    {"right.wav", 11025, 1618, 410.0, {1.0, 0.0, 0.15, 0.0, 0.0, 0.0}, 0.0},
    {"top.wav", 22050, 5604, 790.0, {1.0, 0.55, 0.4, 0.25, 0.15, 0.0}, 4.0},
    {"bottom.wav", 22050, 5693, 400.0, {1.0, 0.6, 0.45, 0.3, 0.2, 0.1}, 4.0},
};

constexpr int peak = 63;
constexpr double attack_seconds = 0.002;  // keeps the start from clicking
constexpr double release_seconds = 0.005; // and the end

std::vector<uint8_t> samples_of(const Sound& sound) {
    std::vector<double> wave(sound.samples);
    const double length = static_cast<double>(sound.samples);
    const double attack = attack_seconds * sound.rate;
    const double release = release_seconds * sound.rate;
    double loudest = 0.0;
    for (uint32_t i = 0; i < sound.samples; ++i) {
        const double t = static_cast<double>(i) / sound.rate;
        double value = 0.0;
        for (int h = 0; h < 6; ++h)
            value += sound.overtones[h] *
                     std::sin(2.0 * std::numbers::pi * sound.frequency * (h + 1) * t);
        double envelope = std::exp(-sound.decay * static_cast<double>(i) / length);
        if (i < attack)
            envelope *= i / attack;
        if (length - i < release)
            envelope *= (length - i) / release;
        wave[i] = value * envelope;
        loudest = std::fmax(loudest, std::fabs(wave[i]));
    }
    std::vector<uint8_t> out(sound.samples);
    for (uint32_t i = 0; i < sound.samples; ++i)
        out[i] = static_cast<uint8_t>(128 + std::lround(peak * wave[i] / loudest));
    return out;
}

void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void put_tag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

std::vector<uint8_t> wave_file(const Sound& sound) {
    const uint32_t pad = sound.samples % 2; // RIFF chunks have even lengths
    std::vector<uint8_t> out;
    put_tag(out, "RIFF");
    put32(out, 4 + (8 + 16) + (8 + sound.samples + pad));
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, sound.rate);
    put32(out, sound.rate); // bytes per second: one byte a sample
    put16(out, 1);          // block align
    put16(out, 8);          // bits per sample
    put_tag(out, "data");
    put32(out, sound.samples);
    std::vector<uint8_t> samples = samples_of(sound);
    out.insert(out.end(), samples.begin(), samples.end());
    if (pad)
        out.push_back(0);
    return out;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_waves DIRECTORY\n");
        return 2;
    }
    for (const Sound& sound : sounds) {
        std::string path = std::string(argv[1]) + "/" + sound.file;
        if (!write_file(path, wave_file(sound))) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
