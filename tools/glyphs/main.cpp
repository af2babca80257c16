// polyrun_glyphs: writes the characters the game's texts use, one "U+XXXX" a line, for the
// font subsetter. Every printable ASCII character is kept too (numbers and names are
// composed at run time).
//   polyrun_glyphs OUT --text FILE... --source FILE...
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/glyphs/GameTexts.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: polyrun_glyphs OUT --text FILE... --source FILE...\n";
        return 2;
    }
    glyphs::CharSet chars;
    for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
    bool source = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--text" || arg == "--source") {
            source = arg == "--source";
            continue;
        }
        std::ifstream in(arg, std::ios::binary);
        if (!in) {
            std::cerr << "polyrun_glyphs: cannot read " << arg << '\n';
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        const bool ok = source ? glyphs::addSourceLiterals(text.str(), chars) : glyphs::addPlainText(text.str(), chars);
        if (!ok) {
            std::cerr << "polyrun_glyphs: " << arg << " has text that is not UTF-8\n";
            return 1;
        }
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << glyphs::unicodeList(chars);
    if (!out) {
        std::cerr << "polyrun_glyphs: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
