// Prints what platform/Compat.h's pieces give for a table of inputs, one line each, for
// compat.test.mjs to compare with what the standard says (built with the web toolchain, whose
// library lacks them).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/Compat.h"

int main() {
    for (double v : {10.0, 0.25, 1e30, 123456.0, 0.1, -3.5, 1e-7, 100.0, 1234567890123.0, 0.0}) {
        char b[64];
        auto r = std::to_chars(b, b + sizeof b, v);
        *r.ptr = 0;
        std::printf("to_chars %s\n", b);
    }
    {
        char small[2];
        auto r = std::to_chars(small, small + sizeof small, 123.5);
        std::printf("too_small %d\n", r.ec == std::errc::value_too_large);
    }
    for (const char* text : {"8.5x", "-2", "1e3", " 1", "+1", "", "abc", "1e999"}) {
        double d = -42;
        const std::string_view s(text);
        auto r = std::from_chars(s.data(), s.data() + s.size(), d);
        std::printf("from_chars [%s] %s %g %d\n", text,
                    r.ec == std::errc{}                      ? "ok"
                    : r.ec == std::errc::invalid_argument    ? "invalid"
                    : r.ec == std::errc::result_out_of_range ? "range"
                                                             : "?",
                    d, int(r.ptr - s.data()));
    }
    std::printf("bit_cast %08x\n", unsigned(std::bit_cast<std::uint32_t>(1.0f)));
    std::vector<int> v{1, 2, 3, 4};
    auto sp = hx::spanOf(v.begin() + 1, v.end());
    std::printf("span %zu %d\n", sp.size(), sp[0]);
}
