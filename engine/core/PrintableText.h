// Text from outside (a hand-edited file, a recorded replay) shown in a message: cut short
// and kept to printable ASCII, so that no escape sequence reaches the terminal or the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// At most `maxChars` characters of `text`, every byte outside space to '~' as '?', and
// "..." after a cut.
inline std::string printableText(std::string_view text, size_t maxChars) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < maxChars; ++i) {
        char ch = text[i];
        out += (ch >= 0x20 && ch < 0x7f) ? ch : '?';
    }
    if (text.size() > maxChars) out += "...";
    return out;
}

// True when every byte of `text` is printable ASCII (space to '~').
inline bool isPrintableText(std::string_view text) {
    for (char ch : text)
        if (ch < 0x20 || ch >= 0x7f) return false;
    return true;
}

}  // namespace eng
