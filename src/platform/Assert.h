#pragma once
// HX_ASSERT(condition, message): states an invariant in the code that keeps it. When it does not hold,
// the program prints where (file:line), the condition and the message to stderr and aborts, so a
// broken invariant stops the run at the place it breaks, not frames later.
//
// On when NDEBUG is not defined (Debug builds) and wherever HEXPOP_ASSERTS is defined (CMake defines
// it for the sanitizer and fuzz builds, whatever their build type). Off in Release and RelWithDebInfo:
// the condition is then compiled but never evaluated, so it costs nothing and may not have effects.
#if defined(HEXPOP_ASSERTS) || !defined(NDEBUG)
#include <cstdio>
#include <cstdlib>

#define HX_ASSERTS_ON 1

namespace hx {
[[noreturn]] inline void assertFailed(const char* file, int line, const char* condition, const char* message) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}
} // namespace hx

#define HX_ASSERT(condition, message)                                                                                  \
    ((condition) ? static_cast<void>(0) : ::hx::assertFailed(__FILE__, __LINE__, #condition, message))
#else
#define HX_ASSERTS_ON 0
#define HX_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
