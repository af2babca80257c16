// The characters of every text the game can show, collected from where the texts live: the
// string literals of the game's code and the lines of its text assets. The web build
// subsets its fonts to these characters, so a text with a character missing here would
// draw boxes.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace glyphs {

using CharSet = std::set<char32_t>;

// Adds the characters of every string literal in C++ source text (comments, character
// literals and the statements that write to the developer log aside; escapes decoded; raw
// strings as written). Control characters are not
// drawn and are left out. False when a literal is not valid UTF-8 (the rest is added).
bool addSourceLiterals(std::string_view source, CharSet& out);
// Adds every character of a UTF-8 text file but tabs and line ends. False when it is not
// valid UTF-8.
bool addPlainText(std::string_view text, CharSet& out);
// Adds the code points of UTF-8 bytes. False when they are not valid UTF-8.
bool addUtf8(std::string_view bytes, CharSet& out);

// One "U+XXXX" line per character, in order.
std::string unicodeList(const CharSet& chars);

}  // namespace glyphs
