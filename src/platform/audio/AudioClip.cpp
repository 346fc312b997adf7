/*
 * Builds a WAV file image from a clip's 16-bit samples and writes it to disk. wavBytes lays out
 * the header and the samples in memory through small helpers that put the lowest byte first.
 * writeWav saves the result and reports failure through its return value and, if given, the error
 * string.
 */
#include "platform/audio/AudioClip.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace hx {

double AudioClip::seconds() const {
    return static_cast<double>(frames()) / kRate;
}

namespace {

// Lowest byte first: 0x0000AC44 goes out as 44 AC 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

std::vector<std::uint8_t> wavBytes(const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    // Bytes in one frame, at two bytes per channel.
    const std::uint16_t blockAlign = AudioClip::kChannels * 2;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. A clip of 100
    // samples has 200 data bytes, a size of 236 here and 244 bytes in all.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // integer PCM
    put16(out, AudioClip::kChannels);
    put32(out, AudioClip::kRate);
    put32(out, AudioClip::kRate * blockAlign);
    put16(out, blockAlign);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    // Written byte by byte so the file is little-endian whatever the host is.
    for (std::int16_t s : clip.samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool writeWav(const AudioClip& clip, const std::string& path, std::string* error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        if (error) *error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return false;
    }
    const auto bytes = wavBytes(clip);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered data, so the check below also catches a write that fails only then.
    file.close();
    if (!file) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace hx
