// Floating-point text with or without the standard library's floating-point charconv.
#include "engine/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace eng {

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

namespace {
// What from_chars refuses and strto* would take: blanks, a leading '+', hex floats.
bool outsideGrammar(std::string_view s) {
    return s.empty() || s.find_first_of(" \t\n\v\f\r+xX") != std::string_view::npos;
}
}  // namespace

bool parseDouble(std::string_view s, double& out) {
    if (outsideGrammar(s)) return false;
    const std::string text(s);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
}

bool parseFloat(std::string_view s, float& out) {
    if (outsideGrammar(s)) return false;
    const std::string text(s);
    char* end = nullptr;
    errno = 0;
    out = std::strtof(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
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

#endif

}  // namespace eng
