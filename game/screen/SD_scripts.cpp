// The dialogue asset: reading the tab-separated table of display texts.
#include "game/screen/SD_scripts.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "content/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace game {

namespace {
// Lines 4..18 are read by the run manager and the menu; a shorter table cannot serve them.
constexpr size_t kLinesTheGameReads = 19;
}  // namespace

bool SD_scripts::loadTable(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::string text;
    std::string readError;
    if (!eng::Storage::readWholeFile(path, text, &readError, 1024 * 1024)) return fail(readError);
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
        if (ec != std::errc() || ptr != last || tab == 0)
            return fail("line " + std::to_string(lineNo) + " does not start with a whole number");
        d.scripts = line.substr(tab + 1);
        lines.push_back(std::move(d));
    }
    if (header) return fail("the table is empty");
    Texts = std::move(lines);
    return true;
}

const SD_scripts& SD_scripts::shared() {
    static const SD_scripts table = [] {
        SD_scripts t;
        std::string path = content::findAsset("dialog.tsv");
        std::string error;
        if (path.empty())
            error = "dialog.tsv: not found among the game's assets";
        else if (!t.loadTable(path, &error))
            ;  // error says why
        else if (t.Texts.size() < kLinesTheGameReads)
            error = path + ": holds " + std::to_string(t.Texts.size()) + " lines, the game needs " +
                    std::to_string(kLinesTheGameReads);
        if (!error.empty()) {
            // Without its texts the game cannot show its notices: stop with a clear message.
            eng::Log::error("Dialogue table: " + error);
            std::fprintf(stderr, "polyrun: cannot load the dialogue table (%s)\n", error.c_str());
            std::exit(1);
        }
        return t;
    }();
    return table;
}

}  // namespace game
