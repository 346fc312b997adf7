#pragma once
// The few C++20 library pieces an older standard library lacks (the web build's libc++ 13), given here
// under their standard names and only where the library has none: each is chosen by the library's own
// feature test, so a complete library (the desktop's) compiles exactly its own code.
#include <charconv>
#include <cstddef>
#include <memory>
#include <span>
#include <version>

namespace hx {
// A span over [first, last) of a contiguous container; libc++ 13 has no span constructor from two
// iterators, while every library has this one.
template <class It> auto spanOf(It first, It last) {
    return std::span(std::to_address(first), std::size_t(last - first));
}
} // namespace hx

#if __has_include(<coroutine>)
#include <coroutine>
#else
// libc++ 13 has the coroutine types only in std::experimental; the compiler finds them there.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif

#if !defined(__cpp_lib_bit_cast)
#include <cstring>
#include <type_traits>
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) To
    bit_cast(const From& from)
noexcept {
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}
} // namespace std
#endif

#if !defined(__cpp_lib_to_chars)
// Floating-point from_chars and to_chars by the C library, in the "C" locale the program runs in.
// from_chars takes what the standard one takes: no leading blanks and no '+'.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>
namespace std {
namespace hexpop_compat {
template <class F> from_chars_result parseFloat(const char* first, const char* last, F& value) {
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r' ||
        *first == '\f' || *first == '\v')
        return {first, errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    // Read in the type itself, so that a value beyond its range is reported as such.
    F v;
    if constexpr (std::is_same_v<F, float>)
        v = std::strtof(text.c_str(), &end);
    else
        v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc{}};
}
template <class F> bool readsBack(const char* text, F value) {
    return static_cast<F>(std::strtod(text, nullptr)) == value;
}
// As the standard's: the shortest text that reads back as the same value, plain ("10", "0.25") or with
// an exponent ("1e+30"), whichever is shorter, plain on a tie.
template <class F> to_chars_result printFloat(char* first, char* last, F value) {
    char plain[400], exp[64];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(exp, sizeof exp, "%.*e", digits - 1, static_cast<double>(value));
        if (readsBack(exp, value)) break;
    }
    std::snprintf(exp, sizeof exp, "%.*e", digits - 1, static_cast<double>(value));
    for (int decimals = 0; decimals <= 330; ++decimals) {
        std::snprintf(plain, sizeof plain, "%.*f", decimals, static_cast<double>(value));
        if (readsBack(plain, value)) break;
    }
    const std::string p(plain), e(exp);
    const std::string& text = p.size() <= e.size() ? p : e;
    if (std::ptrdiff_t(text.size()) > last - first) return {last, errc::value_too_large};
    for (std::size_t i = 0; i < text.size(); ++i) first[i] = text[i];
    return {first + text.size(), errc{}};
}
} // namespace hexpop_compat
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return hexpop_compat::parseFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return hexpop_compat::parseFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return hexpop_compat::printFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return hexpop_compat::printFloat(first, last, value);
}
} // namespace std
#endif
