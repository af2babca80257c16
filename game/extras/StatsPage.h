// StatsPage: the menu's statistics page, filled from RunStats each time it is shown: a row
// per stage (runs begun and ended, runs since the last best, the highest level, time
// played, what ended the runs), the totals, what each kind of deadly part took, and the
// daily runs' bests, newest first.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

class StatsPage : public eng::Component {
public:
    const char* className() const override { return "StatsPage"; }

    enum Column { Runs, SinceBest, Level, Time, Deaths, kColumns };
    // By scene index - 1 (the menu builder sets them).
    std::array<std::array<eng::Ref<eng::UiLabel>, kColumns>, 7> cells{};
    eng::Ref<eng::UiLabel> totals, parts, daily;
    // A deadly part's name and the words the page uses for it (from content).
    std::vector<std::pair<std::string, std::string>> partNames;

    void onEnable() override;

    // "45 s", "12 min", "3 h 05 min".
    static std::string TimeText(double seconds);
};

}  // namespace game
