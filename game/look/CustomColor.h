// Colour customisation in the menu: seven fixed colours per shape, and mixing a shape's
// colour from two slots. Every change shows at once and is saved at once.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"

namespace game {

// Offers one parameter-light method per colour, so that a button can be wired to each. The
// fixed-colour methods take the shape as their argument and do not depend on earlier calls. The
// mixing methods take no shape: SwitchModel and SwitchIndex must have picked the shape and the
// slot beforehand, otherwise the current choice is used, at first shape 0 and slot 0.
class DataManager;

class CustomColor : public eng::Component {
public:
    const char* className() const override { return "CustomColor"; }

    // The colour table (fixed colours and mix colours share it; white mixes only).
    static constexpr eng::Color kRed{1, 0, 0, 1};
    static constexpr eng::Color kBlue{0, 0, 1, 1};
    static constexpr eng::Color kGreen{0, 0.5f, 0, 1};
    static constexpr eng::Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    static constexpr eng::Color kOrange{1, 0.5f, 0, 1};
    static constexpr eng::Color kNavy{0, 0, 0.5f, 1};
    static constexpr eng::Color kPurple{0.5f, 0, 0.5f, 1};
    static constexpr eng::Color kWhite{1, 1, 1, 1};

    // Set by the menu's builder.
    std::array<eng::Ref<eng::SpriteRenderer>, 3> shapes{};
    // Parallel to shapes: the same index is the same shape, and both are painted together.
    std::array<eng::Ref<eng::UiImage>, 3> shapes2{};
    std::array<eng::Ref<eng::UiImage>, 2> mixshapes{};
    std::array<eng::Color, 2> mixColor{kWhite, kWhite};
    // The slot the next mix overwrites, 0 or 1; the other slot keeps its colour and still counts
    // in the sum.
    int switchIndex = 0;
    int switchmodel = 0;
    eng::Ref<eng::GameObject> mixUi;
    std::array<eng::Ref<eng::GameObject>, 3> mixpos{};
    eng::Ref<eng::GameObject> backBlack;

    void onStart() override;

    void RedColor(int index) { SetFixed(index, kRed); }
    void BlueColor(int index) { SetFixed(index, kBlue); }
    void GreenColor(int index) { SetFixed(index, kGreen); }
    void YellowColor(int index) { SetFixed(index, kYellow); }
    void OrangeColor(int index) { SetFixed(index, kOrange); }
    void NavyColor(int index) { SetFixed(index, kNavy); }
    void PurpleColor(int index) { SetFixed(index, kPurple); }

    void MixRed() { Mix(kRed); }
    void MixBlue() { Mix(kBlue); }
    void MixGreen() { Mix(kGreen); }
    void MixYellow() { Mix(kYellow); }
    void MixOrange() { Mix(kOrange); }
    void MixNavy() { Mix(kNavy); }
    void MixPurple() { Mix(kPurple); }
    void MixWhite() { Mix(kWhite); }
    void MixRand();

    void SwitchIndex(int a);
    void SwitchModel(int a);
    // Reads both slots without changing them, so calling it for another shape gives that one the
    // same mix.
    void MixColor(int index);
    void ColorSet(int index);
    eng::Routine ColorAlphaReset(int index);

    void dumpState(nlohmann::ordered_json& root) const override;

private:
    void SetFixed(int index, eng::Color c);
    void Mix(eng::Color c);
    void Paint(int index, eng::Color c);
    static bool ValidShape(int index);

    eng::Ref<DataManager> dm;
    // Added to a mix before saving, to undo the doubled alpha of two opaque slots.
    eng::Color colorAlpha0{0, 0, 0, -1};
    // Time between fade steps; about ten waits make the whole fade last roughly a second.
    eng::WaitSeconds delay{0.1f};
};

}  // namespace game
