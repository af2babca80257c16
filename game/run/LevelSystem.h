// The level system: score from time alive, a level-up every 40 s of live play, the
// stage's look changing behind a fade, and the score labels.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"
#include "game/run/GameEvent.h"

namespace game {

class GameManager;

class LevelSystem : public eng::Component {
public:
    const char* className() const override { return "LevelSystem"; }

    GameEvent levelup;  // raised at every level-up; the spawner's LevelUp listens

    // Editor references and values (set by the stage builder).
    std::array<eng::TextureId, 3> levelTextures{};
    std::vector<eng::TextureId> randomTex;
    eng::Ref<eng::GameObject> bg;
    eng::Ref<eng::UiLabel> scoreTextM;
    eng::Ref<eng::UiLabel> bestscoreTextM;
    eng::Ref<eng::SpriteRenderer> fadeInOut;
    float nowScore = 0.0f;
    // How the looks it changes to come to be painted (the stage builder's; without them every
    // look is taken as painted): at a fade's peak, with the view covered, the look on show is
    // let go (`dropLook`) and the next one started (`prepareLook`); it is handed over
    // (`showLook`, painted when it returns) as the fade begins to clear.
    void (*prepareLook)(eng::TextureId) = nullptr;
    void (*showLook)(eng::TextureId) = nullptr;
    void (*dropLook)(eng::TextureId) = nullptr;

    void onStart() override;
    void onFrame() override;
    void LevelUp();
    // A practice run's start: the level-ups up to `target` at once, without their fades.
    void SkipToLevel(int target);
    // Which of `levelTextures` a fixed stage shows at `level` (1 to 5): its first look, then
    // one more at each of levels 2 and 3.
    static int lookAtLevel(int level) { return level >= 3 ? 2 : level == 2 ? 1 : 0; }
    void dumpState(nlohmann::ordered_json& root) const override;

    int level = 1;
    float scoreValue = 3.0f;
    int temp = 40;
    float bestScore = 0.0f;

private:
    eng::Routine StageUp();      // fade of a fixed stage: the level's texture and a pitch step
    eng::Routine StageRandom();  // fade of the random stage: a texture drawn at random
    enum class FadeLook { LevelTexture, RandomTexture };
    eng::Routine Fade(FadeLook look);
    // A fade stopped before its end while the stage goes on: what its end would have done.
    void FadeCut(eng::TextureId unshown);
    void LevelStep(bool fade);
    // The look change at a fade's peak; returns the look changed to (0: none).
    eng::TextureId FadePeak(FadeLook look, int r);
    std::string scoreText = "Score: ";
    std::string bscoreText = "Best Score: ";
    eng::Ref<GameManager> gm;
    eng::WaitSeconds delay{0.1f};

    void setLabel(eng::UiLabel* label, const std::string& prefix, int value, int& shown);
    void showAlpha(float alpha);
    void setBackground(eng::TextureId tex);
    eng::Ref<eng::SpriteRenderer> bgRenderer_;  // bg's renderer, taken at start
    std::string labelBuffer_;
    int scoreShown_ = -1;
    int bestShown_ = -1;
    bool skipping_ = false;  // inside SkipToLevel: the looks passed on the way are not painted
};

}  // namespace game
