// The one table of tag texts.
#include "game/run/Tag.h"

#include <array>

#include "engine/core/GameObject.h"

namespace game {

namespace {
// By enumerator, in declaration order.
constexpr std::array<std::string_view, 11> kNames{
    "", "Ground", "SDashItem", "HItem", "Obstacle", "Hole", "HoleTrap", "Up", "Ice", "Die", "Player",
};
// Player must stay the last enumerator: its value 10 plus 1 matches the 11 texts. Only the count
// is checked, so two swapped texts would still compile.
static_assert(kNames.size() == static_cast<size_t>(Tag::Player) + 1, "one text per tag");
}  // namespace

std::string_view tagName(Tag tag) { return kNames[static_cast<size_t>(tag)]; }

Tag tagFromName(std::string_view name) {
    if (name.empty()) return Tag::Untagged;
    // The search starts at 1 because the empty text was answered above. Texts must match exactly,
    // case included.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Tag>(i);
    return Tag::Untagged;
}

Tag tagOf(const eng::GameObject& object) { return tagFromName(object.tag); }

void setTag(eng::GameObject& object, Tag tag) { object.tag = tagName(tag); }

}  // namespace game
