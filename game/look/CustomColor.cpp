// Fixed and mixed colours for the three shapes, shown on the menu and saved at once.
#include "game/look/CustomColor.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Ui.h"
#include "game/save/DataManager.h"

namespace game {

namespace {
// Applies colour choices to the shapes and stores them. A fixed colour goes straight to the shape
// named by the caller; a mix first replaces one of two slots, then the sum of both goes to the
// shape chosen for mixing. Either way the index is checked, the display painted, and the save data
// changed and written last. onStart fetches the data manager and shows the saved colours; without
// a manager, changes are only displayed.
nlohmann::ordered_json colorJson(eng::Color c) {
    return {c.r, c.g, c.b, c.a};
}
}  // namespace

// Shape indices come from button wiring; one outside 0..2 would write past the three
// shapes and the saved colours, so it is refused with a warning.
bool CustomColor::ValidShape(int index) {
    if (index >= 0 && index < 3) return true;
    eng::Log::warn("CustomColor: shape index " + std::to_string(index) + " is not 0..2");
    return false;
}

void CustomColor::onStart() {
    if (backBlack) backBlack->setActive(false);
    dm = DataManager::instance;
    if (dm) {
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (shapes[i]) shapes[i]->color = dm->saveData.colors[i];
            if (shapes2[i]) shapes2[i]->color = dm->saveData.colors[i];
        }
    }
    mixColor[0] = kWhite;
    mixColor[1] = kWhite;
    switchIndex = 0;
}

// Indexes both arrays unchecked, so callers must pass the index through ValidShape first. Either
// display of a shape may be missing.
void CustomColor::Paint(int index, eng::Color c) {
    if (shapes[index]) shapes[index]->color = c;
    if (shapes2[index]) shapes2[index]->color = c;
}

void CustomColor::SetFixed(int index, eng::Color c) {
    if (!ValidShape(index)) return;
    Paint(index, c);
    if (!dm) return;
    dm->saveData.colors[index] = c;
    dm->DataSave();
}

void CustomColor::Mix(eng::Color c) {
    mixColor[switchIndex] = c;
    MixColor(switchmodel);
}

void CustomColor::MixRand() {
    int r = eng::Random::range(0, 255);
    int g = eng::Random::range(0, 255);
    int b = eng::Random::range(0, 255);
    mixColor[switchIndex] = eng::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                                       static_cast<float>(b) / 255.0f, 1.0f);
    MixColor(switchmodel);
}

void CustomColor::MixColor(int index) {
    if (!ValidShape(index)) return;
    const eng::Color sum = mixColor[0] + mixColor[1];
    Paint(index, sum);
    if (mixshapes[0]) mixshapes[0]->color = mixColor[0];
    if (mixshapes[1]) mixshapes[1]->color = mixColor[1];
    if (!dm) return;
    // The display gets the plain sum, the save a corrected alpha: two opaque slots add up to 2,
    // and colorAlpha0 takes 1 off again.
    dm->saveData.colors[index] = sum + colorAlpha0;
    dm->DataSave();
}

void CustomColor::SwitchIndex(int a) {
    // Folding every non-zero value to 1 keeps the index inside the two slots, so Mix can use it
    // unchecked.
    switchIndex = a != 0 ? 1 : 0;
}

void CustomColor::SwitchModel(int a) {
    if (!ValidShape(a)) return;
    // Stored only after the check, so a refused index leaves the earlier target in place.
    switchmodel = a;
    if (mixUi && mixpos[a]) {
        // The marker and its places are interface rectangles: "world position" is the
        // place on the canvas. Plain objects move in the world.
        auto* markerRect = mixUi->getComponent<eng::UiRect>();
        auto* placeRect = mixpos[a]->getComponent<eng::UiRect>();
        if (markerRect && placeRect)
            markerRect->setCanvasPosition(placeRect->canvasPosition());
        else
            mixUi->setPosition(mixpos[a]->position());
    }
    // Both slots start afresh for the new shape. Nothing is painted on the shape or saved until
    // the next mix, and the selected slot stays the same.
    mixColor[0] = kWhite;
    mixColor[1] = kWhite;
    if (mixshapes[0]) mixshapes[0]->color = kWhite;
    if (mixshapes[1]) mixshapes[1]->color = kWhite;
}

void CustomColor::ColorSet(int index) {
    if (!ValidShape(index)) return;
    startRoutine(ColorAlphaReset(index));
}

// Fades a shape in by raising only its alpha, from 0 in steps of 0.1. The colour is read once at
// the start, and neither the menu image nor the save is touched.
eng::Routine CustomColor::ColorAlphaReset(int index) {
    eng::Ref<eng::SpriteRenderer> sprite = shapes[index];
    if (!sprite) co_return;
    const eng::Color c = sprite->color;
    float alpha = 0.0f;
    sprite->color = eng::Color(c.r, c.g, c.b, alpha);
    co_await delay;
    for (;;) {
        alpha += 0.1f;
        // The sprite may have gone during the wait, so the reference is tested again before each
        // write.
        if (!sprite) co_return;
        if (alpha <= 1.0f) {
            sprite->color = eng::Color(c.r, c.g, c.b, alpha);
            co_await delay;
            continue;
        }
        // Ten float additions of 0.1 need not give exactly 1, so the last step sets full opacity
        // outright.
        sprite->color = eng::Color(c.r, c.g, c.b, 1.0f);
        co_return;
    }
}

// Reports the mixing state only; the shapes' own colours are not part of it.
void CustomColor::dumpState(nlohmann::ordered_json& root) const {
    nlohmann::ordered_json j;
    j["switchIndex"] = switchIndex;
    j["switchmodel"] = switchmodel;
    j["mixColor"] = {colorJson(mixColor[0]), colorJson(mixColor[1])};
    root["CustomColor"] = j;
}

}  // namespace game
