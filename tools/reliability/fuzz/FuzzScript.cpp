// Feeds arbitrary bytes to the script reader and the runner's line checks (nothing is run).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Script.h"
#include "platform/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static hx::Engine* engine = [] {
        auto* e = new hx::Engine;
        e->setHeadless(true);
        return e;
    }();
    static std::ostringstream quiet;
    static hx::ScriptRunner runner(*engine, quiet);
    const hx::Script script =
        hx::Script::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    std::string error;
    if (!runner.check(script, &error) && error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
    return 0;
}
