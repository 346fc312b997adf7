#pragma once
#include <cstdint>
#include <vector>

// The instruments and the score vocabulary the music loops are written with.
namespace music {

// Tempo: converts beats to seconds.
struct Beat {
    double bpm;
    double at(double beats) const { return beats * 60.0 / bpm; }
    double seconds(double beats) const { return at(beats); }
};

// One melody note: start and length in beats, MIDI pitch.
struct Note {
    double beat;
    double beats;
    int midi;
};

std::vector<float> electricPiano(double hz);
std::vector<float> softBass(const Beat& beat, double hz, double beats);
std::vector<float> pad(const Beat& beat, double hz, double beats);
std::vector<float> flute(const Beat& beat, double hz, double beats);
std::vector<float> shaker(std::uint32_t seed);

std::vector<float> marimba(double hz);
std::vector<float> glockenspiel(double hz, double seconds);
std::vector<float> brush(std::uint32_t seed);

std::vector<float> bouncyBass(const Beat& beat, double hz);
std::vector<float> stab(double hz);
std::vector<float> chipLead(const Beat& beat, double hz, double beats);
std::vector<float> kick();
std::vector<float> clap(std::uint32_t seed);
std::vector<float> hat(std::uint32_t seed);

} // namespace music
