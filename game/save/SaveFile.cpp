// The save record's JSON text: compact and ordered when written, read member by member.
#include "game/save/SaveFile.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/PrintableText.h"

namespace game {

namespace {

// Written with floats as 32-bit numbers, members in insertion order: the file lists
// exactly what the record holds, and every number reads back to the same float.
using SaveJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                      std::uint64_t, float>;
// Read with doubles, so a number too large for a float (1e300) spoils only its own
// member instead of failing the whole parse.
using ReadJson = nlohmann::ordered_json;

// Half an ulp above the largest float: anything at or beyond rounds to infinity.
constexpr double kFloatLimit = 3.4028235677973366e38;


SaveJson toJson(const SaveData& d) {
    SaveJson j = SaveJson::object();
    SaveJson best = SaveJson::array();
    for (float v : d.bestScore) best.push_back(v);
    j["bestScore"] = std::move(best);
    SaveJson colors = SaveJson::array();
    for (const eng::Color& c : d.colors) {
        SaveJson o = SaveJson::object();
        o["r"] = c.r;
        o["g"] = c.g;
        o["b"] = c.b;
        o["a"] = c.a;
        colors.push_back(std::move(o));
    }
    j["colors"] = std::move(colors);
    j["gameProgress"] = d.gameProgress;
    SaveJson flags = SaveJson::array();
    for (bool b : d.unlockeds) flags.push_back(b);
    j["unlockeds"] = std::move(flags);
    return j;
}

// Keys from a hand-edited file end up in a log line: keep them short and printable.
std::string printableKey(const std::string& key) { return "\"" + eng::printableText(key, 32) + "\""; }

bool readFloat(const ReadJson& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) >= kFloatLimit) return false;
    out = static_cast<float>(d);
    return true;
}

// The largest red, green or blue the menu can make: two mixed colours of channel 1.
constexpr float kMaxChannel = 2.0f;

// Pulls a value the game can never write back into the range it does write; false when
// it was already there (and so is kept to the bit).
bool clampInto(float& v, float lo, float hi) {
    if (std::signbit(v) && lo == 0.0f) {  // also -0: the game only writes +0
        v = 0.0f;
        return true;
    }
    if (v < lo || v > hi) {
        v = v < lo ? lo : hi;
        return true;
    }
    return false;
}

bool readProgress(const ReadJson& v, int& out) {
    if (v.is_number_unsigned()) {
        std::uint64_t u = v.get<std::uint64_t>();
        if (u > 7) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        std::int64_t i = v.get<std::int64_t>();
        if (i < 0 || i > 7) return false;
        out = static_cast<int>(i);
        return true;
    }
    return false;
}

// Reads what is valid member by member into `d` (which holds construction values);
// everything else is named in `ignored`, and values pulled into the game's range in
// `clamped`.
void fromJson(const ReadJson& j, SaveData& d, std::vector<std::string>& ignored, std::vector<std::string>& clamped) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const ReadJson& v = it.value();
        if (key == "bestScore") {
            if (!v.is_array()) {
                ignored.push_back("\"bestScore\" (not an array)");
                continue;
            }
            if (v.size() != d.bestScore.size())
                ignored.push_back("\"bestScore\" length " + std::to_string(v.size()) + " (expected 7)");
            for (size_t i = 0; i < v.size() && i < d.bestScore.size(); ++i) {
                std::string where = "\"bestScore\"[" + std::to_string(i) + "]";
                float& best = d.bestScore[i];
                if (!readFloat(v[i], best)) {
                    ignored.push_back(where);
                } else if (clampInto(best, 0.0f, std::numeric_limits<float>::max())) {
                    clamped.push_back(where + " to 0");
                } else if (best != std::trunc(best)) {
                    // Scores are recorded truncated: a fraction was never the game's.
                    best = std::trunc(best);
                    clamped.push_back(where + " to the whole number " + std::to_string(static_cast<long long>(best)));
                }
            }
        } else if (key == "colors") {
            if (!v.is_array()) {
                ignored.push_back("\"colors\" (not an array)");
                continue;
            }
            if (v.size() != d.colors.size())
                ignored.push_back("\"colors\" length " + std::to_string(v.size()) + " (expected 3)");
            for (size_t i = 0; i < v.size() && i < d.colors.size(); ++i) {
                const ReadJson& c = v[i];
                std::string where = "\"colors\"[" + std::to_string(i) + "]";
                if (!c.is_object()) {
                    ignored.push_back(where + " (not an object)");
                    continue;
                }
                float* channels[4] = {&d.colors[i].r, &d.colors[i].g, &d.colors[i].b, &d.colors[i].a};
                const char* names[4] = {"r", "g", "b", "a"};
                for (int k = 0; k < 4; ++k) {
                    auto m = c.find(names[k]);
                    if (m == c.end()) {
                        ignored.push_back(where + "." + names[k] + " (missing)");
                    } else if (!readFloat(*m, *channels[k])) {
                        ignored.push_back(where + "." + names[k]);
                    } else {
                        // Fixed colours and mixing make red, green and blue from 0 to 2 and
                        // always an opaque alpha (a mix's 2 less 1).
                        bool alpha = k == 3;
                        if (clampInto(*channels[k], alpha ? 1.0f : 0.0f, alpha ? 1.0f : kMaxChannel))
                            clamped.push_back(where + "." + names[k]);
                    }
                }
                for (auto m = c.begin(); m != c.end(); ++m) {
                    const std::string& mk = m.key();
                    if (mk != "r" && mk != "g" && mk != "b" && mk != "a") ignored.push_back(where + "." + printableKey(mk));
                }
            }
        } else if (key == "gameProgress") {
            if (!readProgress(v, d.gameProgress)) ignored.push_back("\"gameProgress\" (not an integer from 0 to 7)");
        } else if (key == "unlockeds") {
            if (!v.is_array()) {
                ignored.push_back("\"unlockeds\" (not an array)");
                continue;
            }
            if (v.size() != d.unlockeds.size())
                ignored.push_back("\"unlockeds\" length " + std::to_string(v.size()) + " (expected 7)");
            for (size_t i = 0; i < v.size() && i < d.unlockeds.size(); ++i) {
                if (v[i].is_boolean())
                    d.unlockeds[i] = v[i].get<bool>();
                else
                    ignored.push_back("\"unlockeds\"[" + std::to_string(i) + "]");
            }
        } else {
            ignored.push_back("unknown member " + printableKey(key));
        }
    }
    for (const char* name : {"bestScore", "colors", "gameProgress", "unlockeds"})
        if (!j.contains(name)) ignored.push_back(std::string("\"") + name + "\" (missing)");
}

}  // namespace

std::string SaveFile::serialize(const SaveData& data) { return toJson(data).dump(); }

SaveFile::Reading SaveFile::read(std::string_view text, SaveData& out) {
    Reading r;
    // The same cap whoever hands the text over: the file itself, or a replay's save line.
    if (text.size() > kMaxBytes) return r;
    ReadJson j = ReadJson::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return r;
    r.readable = true;
    fromJson(j, out, r.ignored, r.clamped);
    return r;
}

std::string SaveFile::Reading::warning(const std::string& path) const {
    if (ignored.empty() && clamped.empty()) return {};
    // One warning for the whole file, however much of it was off.
    auto list = [](const std::vector<std::string>& items) {
        std::string out;
        for (size_t i = 0; i < items.size(); ++i) {
            if (i == 12) {
                out += ", and " + std::to_string(items.size() - i) + " more";
                break;
            }
            if (i) out += ", ";
            out += items[i];
        }
        return out;
    };
    std::string line = "Save file " + path + ":";
    if (!ignored.empty()) line += " ignored " + list(ignored) + "; those keep their fresh values.";
    if (!clamped.empty()) line += " Clamped " + list(clamped) + " into the range the game writes.";
    return line;
}

}  // namespace game
