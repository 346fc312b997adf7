/*
 * Times how fast a tile map is turned into level data. The text is built once before the loop,
 * then the same string is parsed in every iteration, so building it costs the measurement nothing.
 * The parser reports success through its return value and keeps the reason for a failure in shared
 * state, which is read straight after a failed call.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "level/LevelData.h"

namespace {

// A full level: six properties and 770 tiles of mixed values, as the shipped files hold them.
std::string fullTileMap() {
    std::string out = "<?xml version=\"1.0\"?>\n<map orientation=\"hexagonal\" width=\"11\" height=\"70\">\n"
                      " <properties>\n";
    const char* props[][2] = {{"GM", "0"},       {"LMT", "40"},     {"COLORS", "5"},
                              {"STAR1", "1500"}, {"STAR2", "3000"}, {"STAR3", "4500"}};
    for (auto& p : props)
        out += std::string("  <property name=\"") + p[0] + "\" type=\"int\" value=\"" + p[1] + "\"/>\n";
    out += " </properties>\n <layer id=\"1\" name=\"balls\" width=\"11\" height=\"70\">\n  <data>\n";
    // Values run from 0 to 7, and the row number shifts the pattern: tile 12 lies in row 1 and
    // gets (84 + 1) % 8 = 5.
    for (int i = 0; i < 770; ++i) out += "<tile gid=\"" + std::to_string((i * 7 + i / 11) % 8) + "\"/>";
    out += "\n  </data>\n </layer>\n</map>\n";
    return out;
}

void BM_ParseFullTileMap(benchmark::State& state) {
    const std::string text = fullTileMap();
    for (auto _ : state) {
        const bool ok = LevelData::ProcessGameDataFromXML(text, "bench level");
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError(LevelData::lastError().c_str());
    }
    // Gives throughput in bytes per second, which stays comparable if the length of the text
    // changes.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseFullTileMap)->Repetitions(7)->ReportAggregatesOnly(true)->DisplayAggregatesOnly(true);

} // namespace
