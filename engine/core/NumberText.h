// Locale-free floating-point text: reading a whole string as a number and the shortest
// text that reads back to the same float. std::from_chars / std::to_chars where the
// standard library has them for floating point; elsewhere (the web toolchain's libc++)
// strtod and printf in the C locale, kept to the same grammar.
#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace eng {

// The whole of `s` as a decimal number (no blanks, sign "+" or hex prefix); false for
// anything else, out of range values included. Infinity and NaN are left to the caller.
bool parseDouble(std::string_view s, double& out);
bool parseFloat(std::string_view s, float& out);

// The whole of `s` as a decimal whole number of type T (no blanks, no "+"); false for
// anything else, values out of T's range included. Every standard library has charconv for
// integers.
template <class T>
bool parseWhole(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// The shortest text that parseFloat reads back to exactly `v`.
std::string shortestText(float v);

// The versions over strtod, strtof and printf that stand in where charconv has no
// floating point; built everywhere so that the desktop's tests check them too.
namespace portable {
bool parseDouble(std::string_view s, double& out);
bool parseFloat(std::string_view s, float& out);
std::string shortestText(float v);
}  // namespace portable

}  // namespace eng
