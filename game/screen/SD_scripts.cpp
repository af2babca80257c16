// The dialogue asset: reading the tab-separated table of display texts.
#include "game/screen/SD_scripts.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace game {

// Reads the file whole, checks the header and parses the rows into a local list, which replaces
// Texts only once the last line has passed, so a failure leaves the earlier table in place.
// Entries keep file order and their index is not checked for gaps or repeats, so a position in
// Texts need not equal it.
bool SD_scripts::loadTable(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::string text;
    std::string readError;
    if (!eng::Storage::readWholeFile(path, text, &readError, 1024 * 1024)) return fail(readError);
    // The header is compared exactly, so a UTF-8 byte-order mark left in front would make it fail.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);

    std::vector<Dialog> lines;
    size_t pos = 0;
    int lineNo = 0;
    bool header = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (header) {
            if (line != "index\tscripts") return fail("line 1 must be the header \"index<TAB>scripts\"");
            header = false;
            continue;
        }
        if (line.empty()) continue;  // blank lines (a trailing newline) carry nothing
        size_t tab = line.find('\t');
        if (tab == std::string::npos) return fail("line " + std::to_string(lineNo) + " has no tab after its index");
        Dialog d;
        const char* first = line.data();
        const char* last = line.data() + tab;
        auto [ptr, ec] = std::from_chars(first, last, d.index);
        // Without the ptr check "12a" would pass as 12; from_chars itself refuses leading spaces,
        // a plus sign and numbers beyond int32_t.
        if (ec != std::errc() || ptr != last || tab == 0)
            return fail("line " + std::to_string(lineNo) + " does not start with a whole number");
        // Only the first tab splits the line; later ones stay in the text.
        d.scripts = line.substr(tab + 1);
        lines.push_back(std::move(d));
    }
    if (header) return fail("the table is empty");
    Texts = std::move(lines);
    return true;
}

}  // namespace game
