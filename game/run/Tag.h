// The kinds of scene object the game tells apart by tag. Code compares these; the text of
// each (what a scene object carries, what the dump shows) is in one table, tagName.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {
class GameObject;
}

namespace game {

enum class Tag : std::uint8_t {
    Untagged,   // any other text, or none
    Ground,     // the floor and the hole's floor segment (solid)
    SDashItem,  // the super-dash pickup (trigger)
    HItem,      // the heart pickup (trigger)
    Obstacle,   // an obstacle part, smashed by a dash, hurting otherwise (trigger)
    Hole,       // the zone over an open hole (trigger)
    HoleTrap,   // a solid part that vanishes when the live figure runs into it
    Up,         // a bounce pad (trigger)
    Ice,        // an ice patch (trigger)
    Die,        // a deadly part (solid)
    Player,     // a player figure
};

std::string_view tagName(Tag tag);
// The kind of an object by its tag's text; Untagged when the text names none.
Tag tagOf(const eng::GameObject& object);
Tag tagFromName(std::string_view name);
void setTag(eng::GameObject& object, Tag tag);

}  // namespace game
