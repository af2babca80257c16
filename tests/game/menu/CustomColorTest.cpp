// Colour customisation: fixed colours, mixing sums, slot and shape choice, the fade-in.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "MenuFixture.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "game/look/CustomColor.h"

using namespace menu_test;
using eng::Color;
using game::CustomColor;

namespace {

// Builds a store, a CustomColor component and everything the component refers to, then runs one
// frame so that tests begin after its start. The raw pointers lead to objects made in `e`, so they
// are good only while the rig lives. `dir` is declared before the engine, so it is made first and
// destroyed last.
struct ColourRig {
    TempDataDir dir;
    eng::Engine e;
    game::DataManager* store = nullptr;
    CustomColor* cc = nullptr;
    std::array<eng::SpriteRenderer*, 3> sprites{};
    std::array<eng::UiImage*, 3> images{};
    std::array<eng::UiImage*, 2> swatches{};
    eng::GameObject* backBlack = nullptr;
    eng::UiRect* marker = nullptr;
    std::array<eng::UiRect*, 3> places{};

    explicit ColourRig(std::array<Color, 3> saved = {Color::white(), Color::white(), Color::white()}) {
        store = &makeStore(e);
        // The saved colours must be in the store before the component starts, because the start
        // copies them onto the shapes.
        store->saveData.colors = saved;
        eng::GameObject& holder = e.createObject("CustomColor");
        // The holder is inactive while its references are filled in, so the component can't start
        // on half-wired fields. Activating it at the end lets the next frame start it.
        holder.setActive(false);
        cc = &holder.addComponent<CustomColor>();
        for (size_t i = 0; i < 3; ++i) {
            sprites[i] = &e.createObject("shape").addComponent<eng::SpriteRenderer>();
            images[i] = &e.createObject("image").addComponent<eng::UiImage>();
            cc->shapes[i] = sprites[i];
            cc->shapes2[i] = images[i];
            eng::GameObject& place = e.createObject("place");
            places[i] = &place.addComponent<eng::UiRect>();
            // The places stand at x 0, 100 and 200, so the marker's position tells which shape was
            // chosen.
            places[i]->anchoredPosition = {100.0f * static_cast<float>(i), 40};
            cc->mixpos[i] = &place;
        }
        for (size_t i = 0; i < 2; ++i) {
            swatches[i] = &e.createObject("swatch").addComponent<eng::UiImage>();
            cc->mixshapes[i] = swatches[i];
        }
        eng::GameObject& m = e.createObject("marker");
        marker = &m.addComponent<eng::UiRect>();
        cc->mixUi = &m;
        backBlack = &e.createObject("backBlack");
        cc->backBlack = backBlack;
        holder.setActive(true);
        e.frame(kDt);
    }
    std::string saved() { return readFile(dir.saveFile()); }
    // Reads the colour in memory, while saved() reads the text of the file; tests compare the two
    // to see that a change reached the disk.
    Color stored(int i) { return store->saveData.colors[static_cast<size_t>(i)]; }
};

// Compares channel by channel with a rounding tolerance and without clamping, so sums above 1
// count in full.
void expectColor(Color got, Color want, const char* what) {
    EXPECT_FLOAT_EQ(got.r, want.r) << what;
    EXPECT_FLOAT_EQ(got.g, want.g) << what;
    EXPECT_FLOAT_EQ(got.b, want.b) << what;
    EXPECT_FLOAT_EQ(got.a, want.a) << what;
}

}  // namespace

TEST(CustomColor, StartShowsTheSavedColoursAndResetsTheMixing) {
    // The circle's red of 2 is above the usual range on purpose: a clamp on the way from store to
    // sprite would fail here.
    ColourRig rig({Color(2, 1, 1, 1), Color(0, 0, 1, 1), Color::white()});
    EXPECT_FALSE(rig.backBlack->activeSelf());
    expectColor(rig.sprites[0]->color, Color(2, 1, 1, 1), "circle sprite");
    expectColor(rig.images[1]->color, Color(0, 0, 1, 1), "triangle image");
    expectColor(rig.sprites[2]->color, Color::white(), "square sprite");
    EXPECT_EQ(rig.cc->mixColor[0], Color::white());
    EXPECT_EQ(rig.cc->mixColor[1], Color::white());
    EXPECT_EQ(rig.cc->switchIndex, 0);
}

TEST(CustomColor, EveryFixedColourShowsAndSavesTheTableValue) {
    struct Case {
        void (CustomColor::*op)(int);
        Color want;
        const char* name;
    } cases[] = {
        {&CustomColor::RedColor, {1, 0, 0, 1}, "red"},
        {&CustomColor::BlueColor, {0, 0, 1, 1}, "blue"},
        {&CustomColor::GreenColor, {0, 0.5f, 0, 1}, "green"},
        {&CustomColor::YellowColor, {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}, "yellow"},
        {&CustomColor::OrangeColor, {1, 0.5f, 0, 1}, "orange"},
        {&CustomColor::NavyColor, {0, 0, 0.5f, 1}, "navy"},
        {&CustomColor::PurpleColor, {0.5f, 0, 0.5f, 1}, "purple"},
    };
    ColourRig rig;
    int shape = 0;
    rig.cc->PurpleColor(0);  // the circle keeps this while the others change
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Alternates between shapes 1 and 2 (red to 1, blue to 2, green to 1 and so on), so the
        // circle is never pressed again and the last row, purple, ends on shape 1.
        shape = shape == 1 ? 2 : 1;
        const int before = rig.store->saveCount();
        (rig.cc->*c.op)(shape);
        expectColor(rig.sprites[static_cast<size_t>(shape)]->color, c.want, "sprite");
        expectColor(rig.images[static_cast<size_t>(shape)]->color, c.want, "image");
        expectColor(rig.stored(shape), c.want, "stored");
        EXPECT_EQ(rig.store->saveCount(), before + 1) << "every press rewrites the save file";
    }
    expectColor(rig.stored(0), CustomColor::kPurple, "untouched circle");
    // What the file holds is what is in memory.
    auto j = nlohmann::json::parse(rig.saved());
    // Shape 1 was last given purple, so both channels are 0.5 here, in the file as in memory.
    EXPECT_FLOAT_EQ(j["colors"][1]["r"].get<float>(), rig.stored(1).r);
    EXPECT_FLOAT_EQ(j["colors"][1]["b"].get<float>(), rig.stored(1).b);
}

// The shapes show the plain sum of both slots, alpha included: red (1, 0, 0, 1) + blue (0, 0, 1,
// 1) gives (1, 0, 1, 2). What is stored differs only in alpha, set back to 1.
TEST(CustomColor, MixingShowsTheSumAndStoresItWithAlphaOne) {
    const float y = 235.0f / 255.0f, yb = 4.0f / 255.0f;
    struct Case {
        const char* name;
        int shape;
        void (CustomColor::*slot0)();  // nullptr: leave the slot white
        void (CustomColor::*slot1)();
        Color shown;
        Color stored;
    } cases[] = {
        {"red + blue", 0, &CustomColor::MixRed, &CustomColor::MixBlue, {1, 0, 1, 2}, {1, 0, 1, 1}},
        {"red + white slot", 1, &CustomColor::MixRed, nullptr, {2, 1, 1, 2}, {2, 1, 1, 1}},
        {"green + yellow goes above 1",
         2,
         &CustomColor::MixGreen,
         &CustomColor::MixYellow,
         {1, 0.5f + y, yb, 2},
         {1, 0.5f + y, yb, 1}},
        {"white + white", 0, &CustomColor::MixWhite, &CustomColor::MixWhite, {2, 2, 2, 2}, {2, 2, 2, 1}},
        {"navy + purple", 1, &CustomColor::MixNavy, &CustomColor::MixPurple, {0.5f, 0, 1, 2}, {0.5f, 0, 1, 1}},
        {"orange + orange", 2, &CustomColor::MixOrange, &CustomColor::MixOrange, {2, 1, 0, 2}, {2, 1, 0, 1}},
    };
    ColourRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Choosing the shape comes first because it also whitens the mixing. Without that, the
        // blue of the first row would still be in slot 1 for "red + white slot", and the sum would
        // be (1, 0, 1) instead of (2, 1, 1).
        rig.cc->SwitchModel(c.shape);
        rig.cc->SwitchIndex(0);
        if (c.slot0) (rig.cc->*c.slot0)();
        rig.cc->SwitchIndex(1);
        if (c.slot1) (rig.cc->*c.slot1)();
        expectColor(rig.sprites[static_cast<size_t>(c.shape)]->color, c.shown, "sprite");
        expectColor(rig.images[static_cast<size_t>(c.shape)]->color, c.shown, "image");
        expectColor(rig.stored(c.shape), c.stored, "stored");
        expectColor(rig.swatches[0]->color, rig.cc->mixColor[0], "swatch 0");
        expectColor(rig.swatches[1]->color, rig.cc->mixColor[1], "swatch 1");
    }
    // Stored unclamped in the file too.
    auto j = nlohmann::json::parse(rig.saved());
    // The fourth row was the last to touch the circle; the two after it mix on shapes 1 and 2.
    EXPECT_EQ(j["colors"][0]["r"].get<float>(), 2.0f);  // white + white
}

TEST(CustomColor, SwitchIndexAndSwitchModelChooseSlotAndShape) {
    ColourRig rig;
    // Zero selects slot 0 and the other values tried, negative ones included, select slot 1. The
    // zeros in between put the index back, so 5 and -3 each have to move it.
    for (auto [arg, slot] : {std::pair{5, 1}, {0, 0}, {-3, 1}, {1, 1}, {0, 0}}) {
        rig.cc->SwitchIndex(arg);
        EXPECT_EQ(rig.cc->switchIndex, slot) << "SwitchIndex(" << arg << ")";
    }
    rig.cc->SwitchIndex(1);
    // Puts red in slot 1, so the circle is stored as (2, 1, 1, 1) and the slot is no longer white.
    // Otherwise the checks after SwitchModel could not tell a reset or a stray save from no
    // change.
    rig.cc->MixRed();
    const Color before = rig.stored(0);
    rig.cc->SwitchModel(2);
    EXPECT_EQ(rig.cc->switchmodel, 2);
    EXPECT_EQ(rig.cc->switchIndex, 1) << "choosing a shape keeps the slot";
    EXPECT_EQ(rig.cc->mixColor[1], Color::white());
    EXPECT_EQ(rig.swatches[1]->color, Color::white());
    EXPECT_EQ(rig.stored(0), before) << "choosing a shape saves nothing";
    EXPECT_EQ(rig.stored(2), Color::white());
    EXPECT_EQ(rig.marker->canvasPosition().x, rig.places[2]->canvasPosition().x);
    EXPECT_EQ(rig.marker->canvasPosition().y, rig.places[2]->canvasPosition().y);
    // The next mix colour goes to the chosen shape.
    rig.cc->MixBlue();
    // Slot 1 is still the current one, so blue lands there and is added to the white of slot 0:
    // (1, 1, 2).
    expectColor(rig.stored(2), Color(1, 1, 2, 1), "square after white + blue");
}

TEST(CustomColor, MixRandDrawsWholeStepsBelowOne) {
    ColourRig rig;
    // A fixed seed makes the 300 draws the same on every run.
    eng::Random::seed(1234);
    for (int i = 0; i < 300; ++i) {  // each draw also rewrites the save file
        rig.cc->MixRand();
        const Color c = rig.cc->mixColor[0];
        for (float v : {c.r, c.g, c.b}) {
            // Each channel is a whole number from 0 to 254 divided by 255, so a full 1 is never
            // drawn. Multiplying by 255 below must give that whole number back, within rounding.
            ASSERT_LE(v, 254.0f / 255.0f);
            ASSERT_GE(v, 0.0f);
            const float steps = v * 255.0f;
            ASSERT_NEAR(steps, std::round(steps), 1e-3f);
        }
        ASSERT_EQ(c.a, 1.0f);
    }
    // Only the current slot changes; the shape shows the sum with the white slot.
    EXPECT_EQ(rig.cc->mixColor[1], Color::white());
    expectColor(rig.sprites[0]->color, rig.cc->mixColor[0] + Color::white(), "circle");
}

TEST(CustomColor, ColorSetFadesTheSpriteInOverOneSecond) {
    ColourRig rig;
    rig.cc->RedColor(2);
    // Green differs from the red sprite, so an image that was faded or recoloured along with it
    // would show at the end.
    rig.images[2]->color = Color(0, 1, 0, 1);
    rig.cc->ColorSet(2);
    EXPECT_FLOAT_EQ(rig.sprites[2]->color.a, 0.0f) << "invisible at once";
    // Collects each new alpha once: frames between two steps repeat the value and add nothing.
    std::vector<float> seen{rig.sprites[2]->color.a};
    // 70 frames of 1/60 second last a little longer than the fade, which leaves room for its final
    // step.
    for (int i = 0; i < 70; ++i) {
        rig.e.frame(kDt);
        if (rig.sprites[2]->color.a != seen.back()) seen.push_back(rig.sprites[2]->color.a);
        EXPECT_FLOAT_EQ(rig.sprites[2]->color.r, 1.0f);
        EXPECT_FLOAT_EQ(rig.sprites[2]->color.g, 0.0f);
    }
    // 0, 0.1 ... 0.9 (single-precision sums), then fully opaque.
    ASSERT_EQ(seen.size(), 11u);
    float a = 0.0f;
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(seen[i], a) << i;
        // Adds up like the fade does, since repeated sums of 0.1f drift slightly from i * 0.1f.
        a += 0.1f;
    }
    // Exactly 1, though ten sums of 0.1f come out slightly above it, so the fade has to end on a
    // set value.
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(rig.images[2]->color, Color(0, 1, 0, 1)) << "the images are not faded";
}

TEST(CustomColor, StateDumpShowsTheMixingState) {
    ColourRig rig;
    rig.cc->SwitchModel(1);
    rig.cc->SwitchIndex(1);
    rig.cc->MixNavy();
    nlohmann::ordered_json root;
    rig.cc->dumpState(root);
    EXPECT_EQ(root["CustomColor"]["switchIndex"], 1);
    EXPECT_EQ(root["CustomColor"]["switchmodel"], 1);
    // Indices are slot, then channel: slot 1 holds navy, whose blue is 0.5.
    EXPECT_FLOAT_EQ(root["CustomColor"]["mixColor"][1][2].get<float>(), 0.5f);
}
