#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hx {

// A sound held in memory: 16-bit signed stereo PCM at 44100 Hz, left and right interleaved.
struct AudioClip {
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    std::string name;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return samples.size() / kChannels; }
    double seconds() const;
};

// The clip as a complete RIFF/WAVE file image (canonical 44-byte header, then the PCM).
std::vector<std::uint8_t> wavBytes(const AudioClip& clip);

// Writes the clip as a WAV file; false (and a message in *error, when given) if the file cannot be written.
bool writeWav(const AudioClip& clip, const std::string& path, std::string* error = nullptr);

} // namespace hx
