// Collecting the characters of the game's texts.
#include "tools/glyphs/GameTexts.h"

#include <cstdio>

namespace glyphs {

namespace {

// Gathers the code points a font must contain. addSourceLiterals walks C++ text once, stepping
// over comments and character literals; for a string literal it asks inLogCall whether the
// statement is a log line, decodes escapes through readEscape into bytes, and hands those to
// addUtf8. addUtf8 is the one place that validates and inserts, and addPlainText goes straight to
// it. After bad bytes the scan carries on, so a false result still comes with the rest of the
// characters.
bool identChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Picks the shortest of the four UTF-8 forms. U+00FC takes the two-byte one: 0xC0 | 3 gives 0xC3
// and 0x80 | 0x3C gives 0xBC.
void appendUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads the escape after a backslash at s[i] (i at the character after it) into `bytes`;
// returns the index after the escape.
size_t readEscape(std::string_view s, size_t i, std::string& bytes) {
    if (i >= s.size()) return i;
    const char c = s[i];
    // Reads at most maxDigits hex digits and leaves end on the first character not used, so a
    // short or empty run simply stops early.
    auto hexRun = [&](size_t from, size_t maxDigits, size_t& end) {
        char32_t v = 0;
        end = from;
        while (end < s.size() && end - from < maxDigits && hexValue(s[end]) >= 0) v = v * 16 + static_cast<char32_t>(hexValue(s[end++]));
        return v;
    };
    size_t end = i + 1;
    switch (c) {
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case 'r': bytes += '\r'; break;
        case 'a': bytes += '\a'; break;
        case 'b': bytes += '\b'; break;
        case 'f': bytes += '\f'; break;
        case 'v': bytes += '\v'; break;
        case 'x': bytes += static_cast<char>(hexRun(i + 1, 2, end)); break;
        case 'u': appendUtf8(bytes, hexRun(i + 1, 4, end)); break;
        case 'U': appendUtf8(bytes, hexRun(i + 1, 8, end)); break;
        default:
            if (c >= '0' && c <= '7') {
                int v = 0;
                end = i;
                while (end < s.size() && end - i < 3 && s[end] >= '0' && s[end] <= '7') v = v * 8 + (s[end++] - '0');
                bytes += static_cast<char>(v);
            } else {
                bytes += c;  // \\ \" \' \?
            }
    }
    return end;
}

// True when the statement that holds the literal starting at `at` writes to the
// developer log (Log::info(...), logOnFrameThread(...)): those lines are never drawn.
bool inLogCall(std::string_view s, size_t at) {
    // The statement is taken to begin after the nearest ; { or } before the literal. In
    // Log::info("Q"); label.setText("R"); the semicolon keeps the log call out of R's statement.
    size_t start = s.find_last_of(";{}", at == 0 ? 0 : at - 1);
    std::string_view head = s.substr(start == std::string_view::npos ? 0 : start + 1, at - (start == std::string_view::npos ? 0 : start + 1));
    // Searching for "og" and testing the letter before it accepts both log and Log. From there an
    // optional "::", the rest of the name and blanks may follow, and an opening bracket must come
    // next.
    for (size_t p = head.find("og"); p != std::string_view::npos; p = head.find("og", p + 1)) {
        if (p == 0 || (head[p - 1] != 'l' && head[p - 1] != 'L')) continue;
        size_t q = p + 2;
        if (head.substr(q, 2) == "::") q += 2;
        while (q < head.size() && identChar(head[q])) ++q;
        while (q < head.size() && (head[q] == ' ' || head[q] == '\n')) ++q;
        if (q < head.size() && head[q] == '(') return true;
    }
    return false;
}

}  // namespace

bool addUtf8(std::string_view b, CharSet& out) {
    bool ok = true;
    for (size_t i = 0; i < b.size();) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        // The count of continuation bytes comes from the lead byte's high bits: 110 means 1, 1110
        // means 2, 11110 means 3. A stray continuation byte matches none and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the input is rejected here, before the loop below would
        // read past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= b.size()) {
            ok = false;
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07. For E2 86 92 that is 2,
        // then 2 * 64 + 6 = 134, then 134 * 64 + 18 = 0x2192.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(b[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!valid) {
            ok = false;
            // One byte is skipped, not the whole claimed sequence, so a valid character right
            // after a broken lead byte is still found.
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        if (cp >= 0x20 && cp != 0x7F) out.insert(cp);
    }
    return ok;
}

bool addPlainText(std::string_view text, CharSet& out) { return addUtf8(text, out); }

bool addSourceLiterals(std::string_view s, CharSet& out) {
    bool ok = true;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else if (c == '\'') {
            // A digit separator (1'000) or a character literal: neither is a text.
            if (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') {
                // Stepping over the quote alone lets scanning go on inside the number; treating it
                // as an opening quote would swallow the text up to the next quote or line end.
                ++i;
                continue;
            }
            ++i;
            while (i < s.size() && s[i] != '\'' && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
            ++i;
        } else if (c == '"') {
            // A raw string: R"delim( ... )delim", R after an optional prefix (u8R, LR, ...).
            const bool raw = i > 0 && s[i - 1] == 'R' && (i < 2 || !identChar(s[i - 2]) || s[i - 2] == '8' ||
                                                           s[i - 2] == 'L' || s[i - 2] == 'u' || s[i - 2] == 'U');
            if (raw) {
                size_t open = s.find('(', i + 1);
                if (open == std::string_view::npos) break;
                // The closing mark is rebuilt from the delimiter, so in R"x(a)"b)x" the inner )"
                // does not end the string and )x" does.
                const std::string close = ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
                size_t end = s.find(close, open + 1);
                if (end == std::string_view::npos) end = s.size();
                // The call stands before && ok so that it runs even after an earlier literal has
                // failed.
                if (!inLogCall(s, i)) ok = addUtf8(s.substr(open + 1, end - open - 1), out) && ok;
                i = end + close.size();
                continue;
            }
            const bool logged = inLogCall(s, i);
            // The whole literal is gathered as bytes before decoding, because one character may be
            // spread over several escapes.
            std::string bytes;
            ++i;
            // A line end closes an unterminated literal, so a stray quote costs no more than its
            // line. A backslash before the line end is taken by readEscape and the literal
            // continues.
            while (i < s.size() && s[i] != '"' && s[i] != '\n') {
                if (s[i] == '\\') {
                    i = readEscape(s, i + 1, bytes);
                } else {
                    bytes += s[i++];
                }
            }
            ++i;
            if (!logged) ok = addUtf8(bytes, out) && ok;
        } else {
            ++i;
        }
    }
    return ok;
}

std::string unicodeList(const CharSet& chars) {
    std::string text;
    char line[16];
    for (char32_t c : chars) {
        // %04X pads to four digits but lets longer values grow: U+0041, U+1F600. Either fits the
        // 16-byte buffer.
        std::snprintf(line, sizeof line, "U+%04X\n", static_cast<unsigned>(c));
        text += line;
    }
    return text;
}

}  // namespace glyphs
