// The statistics file: read member by member, written atomically, set aside when damaged.
#include "game/extras/RunStats.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/run/Stages.h"
#include "game/save/DataManager.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// Keeps play counts per stage and per day in memory and mirrors them to a JSON file. current()
// loads the file when the data folder differs from the one last opened; the recording methods then
// change the record in place and call save(), which writes the whole record out. Reading checks
// each member by itself: a bad one is left out and named in one warning, and the rest still count.
// The limits below hold for loaded and for newly added numbers alike.
constexpr int kFormatVersion = 1;
constexpr SideFile::Words kWords = {"stats.json", "Statistics file", "the statistics", "starting the statistics afresh",
                                     "those start from nothing."};
// Counts past this are no play a person made; a hand-edited file is held to it.
constexpr long long kMaxCount = 1'000'000'000;
constexpr double kMaxSeconds = 1e12;
constexpr size_t kMaxPartName = 32;
constexpr size_t kMaxPartKinds = 64;

// Ties a name in the file to its member, so readStage and stageJson walk the same table; a count
// added there is both read and written.
struct CountField {
    const char* name;
    int RunStats::StageStats::*count;
};

// A stage's counts, in the order the file lists them.
constexpr CountField kCounts[] = {
    {"started", &RunStats::StageStats::started},
    {"finished", &RunStats::StageStats::finished},
    {"sinceBest", &RunStats::StageStats::sinceBest},
    {"bestLevel", &RunStats::StageStats::bestLevel},
    {"practiceRuns", &RunStats::StageStats::practiceRuns},
    {"holeDeaths", &RunStats::StageStats::holeDeaths},
    {"heartDeaths", &RunStats::StageStats::heartDeaths},
    {"smashes", &RunStats::StageStats::smashes},
    {"pickups", &RunStats::StageStats::pickups},
    {"continues", &RunStats::StageStats::continues},
};

// Used for names from the file and for names the game reports, so whatever runEnded stores is
// accepted again by the next load.
bool validPartName(std::string_view name) {
    if (name.empty() || name.size() > kMaxPartName) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Counts never wrap: a long life of play stops at the top instead of turning negative.
void bump(int& count, long long by = 1) {
    // The sum is made in long long, where it cannot overflow, and then capped: 999,999,999 plus 5
    // gives 1,000,000,000. A negative amount adds nothing.
    count = static_cast<int>(std::min<long long>(kMaxCount, static_cast<long long>(count) + std::max(0LL, by)));
}

// Writes to out only on success, so a refused value leaves the default in place. A fraction such
// as 2.0 is refused too, since it is not stored as an integer.
bool readCount(const Json& v, int& out) {
    if (!v.is_number_integer()) return false;
    long long n = v.get<long long>();
    if (n < 0 || n > kMaxCount) return false;
    out = static_cast<int>(n);
    return true;
}

// Names from a hand-edited file end up in a log line.
std::string shown(std::string_view text) { return SideFile::shown(text); }

// A file of another format is no file of ours: set aside like a damaged one.
const char* refuseOtherVersions(const Json& j) {
    // Returns the reason for refusing the file, or null to accept it. A missing version, or one
    // written as text, is refused like a wrong number.
    auto v = j.find("version");
    bool ours = v != j.end() && v->is_number_integer() && v->get<long long>() == kFormatVersion;
    return ours ? nullptr : "not a statistics file of this version";
}

void readStage(const Json& j, RunStats::StageStats& s, const std::string& where, std::vector<std::string>& ignored) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        const CountField* field = nullptr;
        for (const CountField& f : kCounts)
            if (key == f.name) field = &f;
        if (field) {
            if (!readCount(v, s.*(field->count))) ignored.push_back(where + "." + shown(key));
        } else if (key == "seconds") {
            if (v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= kMaxSeconds)
                s.seconds = v.get<double>();
            else
                ignored.push_back(where + ".seconds");
        } else if (key == "partDeaths" && v.is_object()) {
            for (auto p = v.begin(); p != v.end(); ++p) {
                int n = 0;
                if (validPartName(p.key()) && s.partDeaths.size() < kMaxPartKinds && readCount(p.value(), n))
                    s.partDeaths.insert_or_assign(p.key(), n);
                else
                    ignored.push_back(where + ".partDeaths." + shown(p.key()));
            }
        } else {
            ignored.push_back(where + "." + shown(key));
        }
    }
    // readCount lets through far larger numbers; a 9 in the file becomes 5 here, which matters
    // because practice takes this as its highest open level.
    s.bestLevel = std::min(s.bestLevel, 5);
}

Json stageJson(const RunStats::StageStats& s) {
    Json j = Json::object();
    for (const CountField& f : kCounts) j[f.name] = s.*(f.count);
    j["seconds"] = s.seconds;
    Json parts = Json::object();
    for (const auto& [name, n] : s.partDeaths) parts[name] = n;
    j["partDeaths"] = std::move(parts);
    return j;
}

Json toJson(const RunStats::Record& r) {
    Json j = Json::object();
    j["version"] = kFormatVersion;
    Json stages = Json::object();
    // Keys are scene indices, one above the array position: element 0 is written as "1". loadFrom
    // undoes the shift.
    for (size_t i = 0; i < r.stages.size(); ++i) stages[std::to_string(i + 1)] = stageJson(r.stages[i]);
    j["stages"] = std::move(stages);
    Json daily = Json::object();
    for (const auto& [date, d] : r.daily) daily[date] = {{"runs", d.runs}, {"best", d.best}};
    j["daily"] = std::move(daily);
    return j;
}

void trimDaily(RunStats::Record& r) {
    // Dates sort as text; the oldest go first.
    while (r.daily.size() > RunStats::kDailyKept) r.daily.erase(r.daily.begin());
}

}  // namespace

RunStats::RunStats() : file_(kWords, kMaxBytes) {}

RunStats& RunStats::instanceSlot() {
    static RunStats stats;
    return stats;
}

// The folder is checked on each call, so the returned object is the same one, but its counts are
// replaced when the folder has changed.
RunStats& RunStats::current() {
    RunStats& stats = instanceSlot();
    const std::string& dir = DataManager::dataDirectory();
    if (!stats.file_.isOpenOn(dir)) stats.loadFrom(dir);
    return stats;
}

// Before the first load no folder is open, so the game's current one is used; after that the read
// stays on the folder already open.
void RunStats::reload() { loadFrom(file_.dataDir().empty() ? DataManager::dataDirectory() : file_.dataDir()); }

// The length is tested first, so the fixed positions below are in range. A day is held to 31
// whatever the month.
bool RunStats::validDate(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[i] < '0' || date[i] > '9') return false;
    const int month = (date[5] - '0') * 10 + (date[6] - '0');
    const int day = (date[8] - '0') * 10 + (date[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

void RunStats::loadFrom(const std::string& dataDir) {
    file_.open(dataDir);
    // Cleared before the read, so an early return leaves empty counts and not those of the folder
    // open before.
    record_ = Record{};
    Json j;
    // Missing, or set aside: the counts start from nothing and the next change writes them
    // (unless the damaged file is still in place: then they stay in memory for this run).
    if (file_.read(j, refuseOtherVersions) != SideFile::Read::Object) return;
    std::vector<std::string> ignored;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "version") continue;
        if (key == "stages" && v.is_object()) {
            for (auto s = v.begin(); s != v.end(); ++s) {
                const std::string& n = s.key();
                // Only the single characters 1 to 7 pass, which keeps the index below in range:
                // "3" goes to element 2.
                const bool known = n.size() == 1 && n[0] >= '1' && n[0] <= '7' && s.value().is_object();
                if (known)
                    readStage(s.value(), record_.stages[static_cast<size_t>(n[0] - '1')], "stages." + n, ignored);
                else
                    ignored.push_back("stages." + shown(n));
            }
        } else if (key == "daily" && v.is_object()) {
            for (auto d = v.begin(); d != v.end(); ++d) {
                DailyRecord rec;
                const Json& dv = d.value();
                // Two members with both names present means nothing extra is there. The contains
                // tests must come before the lookups, because indexing a const JSON object with a
                // missing key is undefined.
                bool ok = validDate(d.key()) && dv.is_object() && dv.size() == 2 && dv.contains("runs") &&
                          dv.contains("best") && readCount(dv["runs"], rec.runs) && readCount(dv["best"], rec.best);
                if (ok)
                    record_.daily.insert_or_assign(d.key(), rec);
                else
                    ignored.push_back("daily." + shown(d.key()));
            }
            trimDaily(record_);
        } else {
            ignored.push_back(shown(key));
        }
    }
    file_.warnIgnored(ignored);
}

// Returns null for an index that is no stage, so callers must test the result before they count
// anything.
RunStats::StageStats* RunStats::stageSlot(int sceneIndex) {
    if (!isStage(sceneIndex)) {
        eng::Log::warn("Statistics: scene " + std::to_string(sceneIndex) + " is not a stage; nothing counted.");
        return nullptr;
    }
    return &record_.stages[static_cast<size_t>(sceneIndex - 1)];
}

const RunStats::StageStats& RunStats::stage(int sceneIndex) const {
    // Static, so the reference returned for an unknown scene stays valid after the call.
    static const StageStats kNone{};
    return isStage(sceneIndex) ? record_.stages[static_cast<size_t>(sceneIndex - 1)] : kNone;
}

double RunStats::totalSeconds() const {
    double total = 0.0;
    for (const StageStats& s : record_.stages) total += s.seconds;
    return total;
}

void RunStats::runStarted(int sceneIndex) {
    StageStats* s = stageSlot(sceneIndex);
    if (!s) return;
    bump(s->started);
    bump(s->sinceBest);
    // Starting a run already counts as reaching level 1, so practice at that level is open from
    // then on.
    s->bestLevel = std::max(s->bestLevel, 1);
    save();
}

void RunStats::practiceStarted(int sceneIndex) {
    StageStats* s = stageSlot(sceneIndex);
    if (!s) return;
    bump(s->practiceRuns);
    save();
}

// Changes memory only; the callers save. Time that is negative, zero or not finite is dropped, and
// the level can only raise the best: 3 after a best of 4 leaves 4.
void RunStats::add(StageStats& s, const Play& play) {
    if (std::isfinite(play.seconds) && play.seconds > 0.0) s.seconds = std::min(kMaxSeconds, s.seconds + play.seconds);
    s.bestLevel = std::max(s.bestLevel, std::clamp(play.level, 0, 5));
    bump(s.smashes, play.smashes);
    bump(s.pickups, play.pickups);
    bump(s.continues, play.continues);
}

void RunStats::runEnded(int sceneIndex, const Ending& ending, const Play& play) {
    StageStats* s = stageSlot(sceneIndex);
    if (!s) return;
    // A game over after a continue skips this count, but its death and its play are still added
    // below.
    if (ending.firstOfRun) bump(s->finished);
    // The attempt that set the best is the last of its count: the next one is the first
    // towards a new best.
    if (ending.newBest) s->sinceBest = 0;
    switch (ending.death) {
        case Death::Hole: bump(s->holeDeaths); break;
        case Death::Hearts: bump(s->heartDeaths); break;
        case Death::Part: {
            // A name the file could not hold is counted as "other". Once 64 names are stored a new
            // one is not counted, while the known ones go on rising.
            std::string_view name = validPartName(ending.part) ? ending.part : std::string_view("other");
            auto it = s->partDeaths.find(name);
            if (it != s->partDeaths.end())
                bump(it->second);
            else if (s->partDeaths.size() < kMaxPartKinds)
                s->partDeaths.emplace(std::string(name), 1);
            break;
        }
    }
    add(*s, play);
    save();
}

void RunStats::addPlay(int sceneIndex, const Play& play) {
    StageStats* s = stageSlot(sceneIndex);
    if (!s) return;
    // The copy shows whether the report changed anything, so an empty one, say with no time and
    // level 0, causes no write.
    StageStats before = *s;
    add(*s, play);
    if (!(before == *s)) save();
}

void RunStats::recordDaily(std::string_view date, int score, bool newRun) {
    if (!validDate(date)) {
        eng::Log::warn("Statistics: " + shown(date) + " is not a date (YYYY-MM-DD); the daily run is not counted.");
        return;
    }
    // The map compares text views directly, so a string is built only when the date is new.
    auto it = record_.daily.find(date);
    if (it == record_.daily.end()) it = record_.daily.emplace(std::string(date), DailyRecord{}).first;
    if (newRun) bump(it->second.runs);
    // A negative score counts as 0, so the best never falls below that.
    it->second.best = std::max(it->second.best, std::clamp(score, 0, static_cast<int>(kMaxCount)));
    // This may erase the entry just changed, when thirty newer dates are already kept, so the
    // iterator must not be used after it.
    trimDaily(record_);
    save();
}

void RunStats::save() {
    // A failed write leaves the counts in memory; they go out with the next change.
    if (!writesSuspended) file_.save(serialize());
}

std::string RunStats::serialize() const { return toJson(record_).dump(2) + "\n"; }

void RunStats::dumpState(nlohmann::ordered_json& root) const {
    Json j = toJson(record_);
    // The dump shares the file's layout but drops the format number and adds the total time, which
    // is summed on demand and not stored.
    j.erase("version");
    j["totalSeconds"] = totalSeconds();
    j["saveCount"] = file_.saveCount();
    root["Stats"] = std::move(j);
}

}  // namespace game
