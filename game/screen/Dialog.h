// One line of the dialogue table: its number in the authoring table and its text.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct Dialog {
    int32_t index = 0;
    std::string scripts;
};

}  // namespace game
