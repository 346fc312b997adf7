/*
 * Checks the length of a clip and its WAV form, first as bytes in memory and then as a file on
 * disk. A small fixed clip serves as input, and two readers rebuild numbers from the bytes in
 * little-endian order. The layout is checked on wavBytes(), so the file test only has to show that
 * writeWav() stores the same bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/audio/AudioClip.h"

namespace hx {
namespace {

// The top byte is cast before its shift: a byte promotes to signed int, where 128 or more shifted
// by 24 would reach the sign bit.
std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Eight samples are four stereo frames, or 16 bytes of data. They include both 16-bit extremes and
// 258, whose two bytes differ and so reveal a swapped order.
AudioClip sample() {
    AudioClip c;
    c.name = "t";
    c.samples = {0, 1, -1, 32767, -32768, 258, 0, 0};
    return c;
}

TEST(AudioClip, SecondsCountFramesOfBothChannels) {
    AudioClip c;
    c.samples.assign(AudioClip::kRate * 2, 0);
    EXPECT_DOUBLE_EQ(c.seconds(), 1.0);
    c.samples.assign(AudioClip::kRate, 0);
    EXPECT_DOUBLE_EQ(c.seconds(), 0.5);
    EXPECT_DOUBLE_EQ(AudioClip{}.seconds(), 0.0);
}

TEST(AudioClip, WavImageHasACanonicalHeaderAndLittleEndianData) {
    const auto b = wavBytes(sample());
    ASSERT_EQ(b.size(), 44u + 16u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // This size field leaves out the first 8 bytes of the file: 60 - 8 = 52.
    EXPECT_EQ(read32(b, 4), 36u + 16u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(read16(b, 20), 1); // PCM
    EXPECT_EQ(read16(b, 22), 2); // stereo
    EXPECT_EQ(read32(b, 24), 44100u);
    EXPECT_EQ(read32(b, 28), 44100u * 4); // bytes per second
    EXPECT_EQ(read16(b, 32), 4);
    EXPECT_EQ(read16(b, 34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(read32(b, 40), 16u);
    EXPECT_EQ(static_cast<std::int16_t>(read16(b, 44 + 2 * 3)), 32767);
    EXPECT_EQ(static_cast<std::int16_t>(read16(b, 44 + 2 * 4)), -32768);
    EXPECT_EQ(b[44 + 2 * 5], 2); // 258 = 0x0102, low byte first
    EXPECT_EQ(b[44 + 2 * 5 + 1], 1);
}

TEST(AudioClip, WriteWavWritesTheImage) {
    const auto path = std::filesystem::temp_directory_path() / "hexpop_audio_clip_test.wav";
    std::string error;
    ASSERT_TRUE(writeWav(sample(), path.string(), &error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, wavBytes(sample()));
    std::filesystem::remove(path);
}

TEST(AudioClip, WriteWavToAMissingFolderFailsWithAReason) {
    std::string error;
    EXPECT_FALSE(writeWav(sample(), "/nonexistent-hexpop-dir/x.wav", &error));
    // The reason must name the path that could not be written.
    EXPECT_NE(error.find("/nonexistent-hexpop-dir/x.wav"), std::string::npos) << error;
    EXPECT_FALSE(writeWav(sample(), "/nonexistent-hexpop-dir/x.wav")); // no error string wanted
}

} // namespace
} // namespace hx
