// Feeds arbitrary bytes to the plain-text level reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "level/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Statics outlive a call, so they are reset before each input is read.
    LevelData::ResetStatics();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A refusal that leaves a message passes; a silent one traps.
    if (!LevelData::ProcessGameDataFromString(text, "fuzz") && LevelData::lastError().empty()) __builtin_trap();
    return 0;
}
