// What the run tells the player as it happens, read from the run's state like the HUD is:
// a caption the first time the gravity and the darkness hazards come, the level-up
// ("Level 2 — faster") over its fade, a red flash on the figure when it is hit, a "+30"
// over it for every smash, and once a run, the first time the dash gauge is spent, that
// jumps refill it. The rules of play are untouched; every text is made once.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"

namespace game {

class GameManager;
class LevelSystem;
class PlayerController;

class RunFeedback : public eng::Component {
public:
    const char* className() const override { return "RunFeedback"; }

    // Scene references (the stage builder sets them).
    eng::Ref<eng::GameObject> captionBox;  // shown with the caption
    eng::Ref<eng::UiLabel> caption;
    eng::Ref<eng::UiLabel> popup;          // the "+30", a child of the canvas root
    eng::Ref<eng::Canvas> canvas;
    eng::Ref<eng::Camera> camera;
    eng::Ref<eng::SpriteRenderer> flash;   // a world sprite laid over the figure
    eng::Ref<eng::GameObject> gaugeHint;
    std::array<eng::Ref<PlayerController>, 3> figures{};
    std::array<eng::Ref<eng::GameObject>, 3> looks{};  // where each figure is drawn
    eng::Ref<LevelSystem> levels;

    std::string gravityText = "Heavy gravity: you fall twice as fast";
    std::string darknessText = "Darkness: only the light around you";
    float captionSeconds = 2.5f;
    float popupSeconds = 0.7f;
    float popupRise = 90.0f;  // canvas units over its time
    float flashSeconds = 0.3f;
    float flashAlpha = 0.75f;
    float hintSeconds = 3.5f;

    void onStart() override;
    void onFrame() override;
    void dumpState(nlohmann::ordered_json& root) const override;

private:
    void showCaption(const std::string& text);
    void onLevelUp();
    PlayerController* activeFigure(int* index) const;
    eng::Vec2 canvasPointOf(eng::Vec3 world) const;

    eng::Ref<GameManager> gm_;
    // Level-up lines by level (2 to 5), with and without a speed rise; made once.
    std::array<std::string, 6> levelFaster_{};
    std::array<std::string, 6> levelPlain_{};
    std::array<std::string, 4> smashTexts_{};  // "+30", "+60", "+90"
    bool gravitySeen_ = false;
    bool darknessSeen_ = false;
    bool hintShown_ = false;
    int lastHp_ = -1;
    float lastScore_ = 0.0f;
    float speedSeen_ = 0.0f;
    float captionLeft_ = 0.0f;
    float popupLeft_ = 0.0f;
    float flashLeft_ = 0.0f;
    float hintLeft_ = 0.0f;
    eng::Vec2 popupStart_{};
    int flashFigure_ = 0;
    int smashes_ = 0;
    int hits_ = 0;
};

}  // namespace game
