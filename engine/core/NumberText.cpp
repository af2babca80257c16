// Floating-point text with or without the standard library's floating-point charconv.
#include "engine/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace eng {

namespace portable {

namespace {
// What from_chars refuses and strto* would take: blanks, a leading '+', hex floats.
bool outsideGrammar(std::string_view s) {
    return s.empty() || s.front() == '+' || s.find_first_of(" \t\n\v\f\rxX") != std::string_view::npos;
}
// strto* report ERANGE for subnormal results too, which from_chars reads as they are;
// only an overflow (infinity) or an underflow to zero is out of range for it.
template <class T>
bool outOfRange(T v) {
    return errno == ERANGE && (v == 0 || std::isinf(v));
}

}  // namespace

bool parseDouble(std::string_view s, double& out) {
    if (outsideGrammar(s)) return false;
    const std::string text(s);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || outOfRange(v)) return false;
    out = v;
    return true;
}

bool parseFloat(std::string_view s, float& out) {
    if (outsideGrammar(s)) return false;
    const std::string text(s);
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || outOfRange(v)) return false;
    out = v;
    return true;
}

std::string shortestText(float v) {
    char buf[32];
    for (int digits = 1; digits <= 9; ++digits) {  // nine significant digits always read back
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        float back = 0.0f;
        if (parseFloat(buf, back) && back == v) break;
    }
    return buf;
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)

bool parseDouble(std::string_view s, double& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string shortestText(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

#else

bool parseDouble(std::string_view s, double& out) {
    return portable::parseDouble(s, out);
}
bool parseFloat(std::string_view s, float& out) {
    return portable::parseFloat(s, out);
}
std::string shortestText(float v) {
    return portable::shortestText(v);
}

#endif

}  // namespace eng
