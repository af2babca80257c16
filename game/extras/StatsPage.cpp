// Filling the statistics page.
#include "game/extras/StatsPage.h"

#include <cmath>
#include <map>

#include "game/extras/RunStats.h"

namespace game {

namespace {
// Builds the whole statistics page in one pass each time it is enabled. The stage loop fills a row
// of cells and at the same time adds up the sums for the lines below it, so the totals, the causes
// of ended runs and the daily bests are written after it. Labels are optional: one that is not set
// is skipped and the others are still filled.
void put(const eng::Ref<eng::UiLabel>& label, const std::string& text) {
    if (eng::UiLabel* l = label.get()) l->setText(text);
}
std::string counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }
}  // namespace

// Rounds down at each unit: 59.9 gives "59 s", and 11100 seconds are 185 minutes, shown as "3 h 05
// min". NaN, infinite and negative times count as 0, because converting them to an integer could
// be undefined or show a minus sign.
std::string StatsPage::TimeText(double seconds) {
    const long long s = std::isfinite(seconds) && seconds > 0.0 ? static_cast<long long>(seconds) : 0;
    if (s < 60) return std::to_string(s) + " s";
    const long long minutes = s / 60;
    if (minutes < 60) return std::to_string(minutes) + " min";
    const long long m = minutes % 60;
    return std::to_string(minutes / 60) + " h " + (m < 10 ? "0" : "") + std::to_string(m) + " min";
}

void StatsPage::onEnable() {
    const RunStats& stats = RunStats::current();
    int smashes = 0, pickups = 0, continues = 0, started = 0;
    // Deaths by part name over all seven stages; the map's order keeps the list the same from one
    // showing to the next.
    std::map<std::string, int, std::less<>> byPart;
    int holes = 0, hearts = 0;
    for (int stage = 1; stage <= 7; ++stage) {
        const RunStats::StageStats& s = stats.stage(stage);
        // Stages count from 1 and rows from 0, so stage 7 fills row 6.
        const auto& row = cells[static_cast<size_t>(stage - 1)];
        int partDeaths = 0;
        for (const auto& [name, n] : s.partDeaths) {
            partDeaths += n;
            byPart[name] += n;
        }
        put(row[Runs], std::to_string(s.started) + " / " + std::to_string(s.finished));
        // A dash tells a stage never started from one whose count is really 0.
        put(row[SinceBest], s.started ? std::to_string(s.sinceBest) : "-");
        put(row[Level], s.bestLevel ? std::to_string(s.bestLevel) : "-");
        put(row[Time], TimeText(s.seconds));
        put(row[Deaths], std::to_string(s.holeDeaths) + " \u00b7 " + std::to_string(s.heartDeaths) + " \u00b7 " +
                             std::to_string(partDeaths));
        smashes += s.smashes;
        pickups += s.pickups;
        continues += s.continues;
        started += s.started;
        holes += s.holeDeaths;
        hearts += s.heartDeaths;
    }
    put(totals, "Played " + TimeText(stats.totalSeconds()) + " in " + counted(started, "run", "runs") + " \u00b7 " +
                    counted(smashes, "smash", "smashes") + " \u00b7 " + counted(pickups, "pickup", "pickups") +
                    " \u00b7 " + counted(continues, "continue", "continues"));
    std::string ends = "Ended by: holes " + std::to_string(holes) + " \u00b7 last heart " + std::to_string(hearts);
    for (const auto& [name, n] : byPart) {
        // A part without an entry in partNames is shown under its own name; with several entries
        // the last one wins.
        std::string shown = name;
        for (const auto& [part, words] : partNames)
            if (part == name) shown = words;
        ends += " \u00b7 " + shown + " " + std::to_string(n);
    }
    put(parts, ends);
    std::string days = "Daily runs: ";
    if (stats.record().daily.empty()) days += "none yet";
    bool first = true;
    // Walked from the back to put the newest day first. The first five characters of the key are
    // cut off, so a key must have at least that many, or substr throws.
    for (auto it = stats.record().daily.rbegin(); it != stats.record().daily.rend(); ++it) {
        // Month and day: the newest thirty dates fit in a few lines.
        days += (first ? "" : " \u00b7 ") + it->first.substr(5) + ": " + std::to_string(it->second.best);
        first = false;
    }
    put(daily, days);
}

}  // namespace game
