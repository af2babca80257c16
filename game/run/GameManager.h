// The run manager: one per stage scene, holding the state of the current run. Every other
// stage component reads and writes its public fields directly.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "game/run/GameEvent.h"
#include "game/run/RunSpeed.h"
#include "game/screen/SD_scripts.h"

namespace game {

class GameManager : public eng::Component {
public:
    const char* className() const override { return "GameManager"; }
    // The run manager starts before every other stage component.
    int startOrder() const override { return -100; }

    inline static eng::Ref<GameManager> instance;
    // Game overs since the process began; the headless runner stops on it.
    inline static int gameOverCount = 0;

    int modelIndex = 0;
    int hp = 3;
    float worldSpeed = 1.0f;
    float tempSpeed = 0.0f;
    float gameScore = 0.0f;
    std::array<eng::Ref<eng::SpriteRenderer>, 3> shapes{};
    std::array<eng::Ref<eng::SpriteRenderer>, 3> shapes2{};
    std::array<eng::Ref<eng::UiImage>, 3> buttonsshapes{};
    std::array<eng::Color, 3> colors{eng::Color::white(), eng::Color::white(), eng::Color::white()};
    bool nowDash = false;
    bool holeTrapActive = false;
    bool earthquakeActive = false;
    bool nowLevelUp = false;
    bool continueCheck = false;
    bool playerDie = false;
    bool directDie = false;
    bool isPause = false;
    bool isgrEvent = false;
    bool isvsEvent = false;
    bool isDraw = false;
    eng::Ref<eng::GameObject> bestImage;
    eng::Ref<eng::UiLabel> scoreText;
    eng::Ref<eng::GameObject> gameOverUi;
    eng::Ref<eng::GameObject> pauseUi;
    eng::Ref<eng::GameObject> tempImage;
    std::array<eng::Ref<eng::GameObject>, 2> gOverButtons{};
    GameEvent continueEvent;
    GameEvent gravityEvent;
    GameEvent visionEvent;
    int sceneIndex = 0;
    eng::Ref<eng::UiLabel> noticeText;
    eng::Ref<eng::UiLabel> noticeText2;
    const SD_scripts* dialogTexts = nullptr;
    eng::Ref<eng::GameObject> hole;
    std::array<eng::Ref<eng::GameObject>, 4> SoundButtons{};
    std::array<eng::Ref<eng::GameObject>, 3> hpImages{};

    void onCreate() override;
    void onStart() override;
    void GameOver();
    void ReTry();
    void LoadMain();
    void PauseGame();
    void TimeSet();
    void HpCheck();
    void ColorAReset(int _alpha);
    void GravityEvent();
    void SoundCheck();
    void UnlockNotice();
    void _BgmOnOff();
    void _EffectOnOff();
    // The continue after a game over.
    void ContinueGame();
    void NoAdsContinue();

    // ---- the world's speed ----------------------------------------------------------------
    // `worldSpeed` follows its causes (RunSpeed); these are the operations that change them.
    // A level-up that raises the speed (the level system).
    void LevelSpeedUp();
    // A super dash adds its three units when it starts and takes them back when it ends.
    void SuperDashSpeedOn();
    void SuperDashSpeedOff();
    // A heart death: the speed at that moment is kept in `tempSpeed`, the world stops until
    // the continue.
    void StopWorld();
    const RunSpeed& speed() const { return speed_; }
    void dumpState(nlohmann::ordered_json& root) const override;

private:
    void ContinueComplete(bool withAdvertisement);
    // The one place `worldSpeed` is written.
    void ApplySpeed();
    RunSpeed speed_;
    void ShowLine(eng::UiLabel* label, int line);
    std::string scoreLine_;  // reused text of the game-over score line
};

}  // namespace game
