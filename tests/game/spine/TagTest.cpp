// Contact tags: the texts scene objects carry are the ones the contacts and the dump use.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/run/Tag.h"

namespace {

using game::Tag;

struct TagText {
    Tag tag;
    const char* text;
};
// Every kind with the exact text of its scene objects.
constexpr TagText kTexts[] = {
    {Tag::Ground, "Ground"},     {Tag::SDashItem, "SDashItem"}, {Tag::HItem, "HItem"}, {Tag::Obstacle, "Obstacle"},
    {Tag::Hole, "Hole"},         {Tag::HoleTrap, "HoleTrap"},   {Tag::Up, "Up"},       {Tag::Ice, "Ice"},
    {Tag::Die, "Die"},           {Tag::Player, "Player"},
};

TEST(TagTest, EachKindHasItsTextBothWays) {
    eng::Engine e;
    for (const TagText& t : kTexts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(game::tagName(t.tag), t.text);
        EXPECT_EQ(game::tagFromName(t.text), t.tag);
        eng::GameObject& o = e.createObject("Tagged");
        game::setTag(o, t.tag);
        EXPECT_EQ(o.tag, t.text);
        EXPECT_EQ(game::tagOf(o), t.tag);
    }
}

TEST(TagTest, TextsThatNameNoKindAreUntagged) {
    for (const char* text : {"", "ground", "Obstacles", "Hol", "Untagged", " Die"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(game::tagFromName(text), Tag::Untagged);
    }
    EXPECT_EQ(game::tagName(Tag::Untagged), "");
}

}  // namespace
