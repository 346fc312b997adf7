// Feeds arbitrary bytes to the tile-map level reader. A level file is outside input: whatever it
// holds, the reader must answer with a level or a refusal, never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "level/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LevelData::ResetStatics();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!LevelData::ProcessGameDataFromXML(text, "fuzz") && LevelData::lastError().empty()) __builtin_trap();
    return 0;
}
