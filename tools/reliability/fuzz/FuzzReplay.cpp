// Feeds arbitrary bytes to the replay reader. A refusal must say why.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/Prefs.h"
#include "platform/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    const auto replay = hx::Replay::parse(in, "fuzz", &error);
    if (!replay && error.empty()) __builtin_trap();
    if (replay) {
        hx::Prefs::useMemoryStore();
        hx::Replay::applyPreferences(replay->header.prefs);
    }
    return 0;
}
