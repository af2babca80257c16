// Spelt as the game's design spells it, letter for letter: the field `vison`. Do not correct it (docs/conventions.md).
// The player figure's base component: jump, dash gauge, dash start and return contract,
// damage and status effects, contact handling by tag and the super dash. The three
// shapes (CircleM, TriangleM, SquareM) supply their own Dash and DashReset.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "game/player/FigureStatus.h"
#include "game/run/Tag.h"
#include "game/sound/Sfx.h"

namespace game {

class DrawPooling;
class GameManager;
class SoundManger;

// The figure's flags and states are its FigureStatus: read as the figure's own fields
// (`isDash`, `Dashing()`), changed only through the status's transitions.
class PlayerController : public eng::Component, public FigureStatus {
public:
    const char* className() const override { return "PlayerController"; }

    // ---- scene values (set by the stage builder before any hook runs) ------------------
    int modelIndex = 0;
    float jumpforce = 0.0f;
    float dashspeed = 0.0f;
    int heart = 3;
    float dashCount = 0.0f;
    float originRigid = 1.0f;
    float maxdashCount = 1.0f;
    // isGround ... isIce: see FigureStatus.
    eng::Ref<eng::GameObject> drawpool;
    eng::Vec3 firstpos{};
    std::vector<eng::Vec3> dashRoot;
    eng::Ref<eng::ParticleEffect> ghostEffect;
    eng::Ref<eng::SpriteRenderer> _sprite;
    // The steady outline a hit shows instead of the blink when flashing is reduced.
    float hitOutlineScale = 1.35f;
    eng::Color hitOutlineColor{1.0f, 0.85f, 0.25f, 1.0f};
    eng::Ref<eng::GameObject> hitOutline;
    eng::Ref<eng::SpriteRenderer> vison;
    std::array<eng::Ref<eng::GameObject>, 3> heartImage{};
    eng::Ref<eng::UiSlider> dashBar;
    eng::Ref<eng::UiSlider> mdashBar;
    eng::Ref<eng::SpriteRenderer> squOrigin;

    // ---- engine hooks ---------------------------------------------------------------------
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onDisable() override;
    void dumpState(nlohmann::ordered_json& root) const override;

    // ---- operations bound to buttons, events and animation events -------------------------
    void JumpButton();
    void Jump();
    void DashButton();
    void DashBarUpdate();
    void StateReset();
    void SwitchCheck();
    void PlayerGameOver();
    void GhostEffectOn();
    void GhostEffectOff();
    void SwitchInvincible();
    eng::Routine Hit(int blinkCount);
    void GravityChange();
    void VisionChange();
    void PlayerContinue();
    // The distance the dash steps still have to carry the figure in its phase: along the
    // flight's points, to the super dash's target, or home; 0 in the other phases. At
    // `dashspeed` it is the phase's time left, to within a frame per point where nothing but
    // the steps moves the figure (the circle's, the triangle's and the super dash's flights);
    // where gravity moves it between the steps too (the square's flight, every return), only
    // a guide: the square's pull makes its flight longer, a return's fall may shorten it.
    float PathLeft() const;
    double PathSecondsLeft() const { return dashspeed > 0.0f ? PathLeft() / dashspeed : kUntilEvent; }
    // The figure's body, for outside checks (gravity scale, velocity).
    const eng::Rigidbody2D* body() const { return rb.get(); }

    // Animator flag raised with "Die" at a heart death (and lowered by the continue), so the
    // death clip, whose end ends the run, is told apart from the hurt and frozen poses that
    // share "Die". A direct death leaves the animation flags alone: the run is already over.
    static constexpr const char* kDeadFlag = "Dead";
    // Obstacle parts smashed by a dash or super dash since the process began (each one is
    // worth its points; the run checks hold the score to them).
    inline static uint64_t smashesMade = 0;
    // Heart and super-dash pickups taken since the process began (the statistics count them).
    inline static uint64_t pickupsTaken = 0;
    // Heart pickups taken since the process began, a full set of hearts or not (what the
    // feedback around the run, such as a vibration, answers).
    inline static uint64_t heartsTaken = 0;

protected:
    virtual eng::Routine Dash() = 0;
    virtual eng::Routine DashReset() = 0;

    bool CanAction() const;

    bool Paused() const;
    // Ends every timed sequence of the figure, and with them their deadlines in the status.
    void StopSequences();
    // The clock the waits run on, for the status's deadlines.
    double Now() const;
    eng::Routine VisionAlpha();
    eng::Routine NoGravity();
    eng::Routine Icing();
    void NoLand();

    // The return to dashRoot[0] that every shape's DashReset runs. The shapes differ only
    // in what they do on arrival, through the hook below. (The triangle stops its
    // ghost through GhostEffectOff, which is the same stop every shape makes here.)
    eng::Routine ReturnHome();
    // The flight's path from where the figure is: to dashRoot[1], the triangle's and the
    // square's one point.
    virtual float FlightPathLeft() const;
    // Arrival step after the "Run" flag is raised (the triangle and square start a trail).
    virtual void ReturnArrivedAfterRun() {}
    // The flight of the triangle and the square: an optional wait first (`lead`), then
    // dash steps to dashRoot[1], the ghost stopped there, a hold (`hold`), the return.
    eng::Routine FlyToPointAndHold(eng::WaitSeconds* lead, eng::WaitSeconds* hold);
    void ResetFigureScale();
    // One dash step towards `target` at dashspeed x frame time.
    void DashStep(eng::Vec3 target);
    bool Reached(eng::Vec3 target) const;
    void SetSpriteAlpha(float a);
    void ShowHitOutline(bool on);
    void SetRun(bool on);
    void SetDie(bool on);
    void SetTrigger(const char* name);
    void StopGhost();
    void PlayGhost();
    void SetDrawTrail();

    eng::Ref<eng::Rigidbody2D> rb;
    eng::Ref<eng::Animator> anim;
    eng::WaitSeconds sdashdelay{kSuperDashHoldSeconds};
    eng::WaitSeconds rigiddelay{2.0f};  // nothing waits on it
    eng::WaitSeconds indivildelay{kBlinkHalfSeconds};
    eng::WaitSeconds dindivildelay{1.0f};  // nothing waits on it
    eng::WaitSeconds icedelay{kIceSeconds};
    // The contact tags the figure reacts to, and its animator's parameters. "Die" is both
    // the tag of deadly parts and the flag of the hurt, frozen and dead poses.
    static constexpr Tag ground = Tag::Ground;
    static constexpr const char* run = "Run";
    static constexpr const char* jump = "Jump";
    static constexpr const char* dash = "Dash";
    static constexpr const char* sdash = "SDash";
    static constexpr Tag sdashItem = Tag::SDashItem;
    static constexpr Tag hItem = Tag::HItem;
    static constexpr Tag obs = Tag::Obstacle;
    static constexpr Tag die = Tag::Die;
    static constexpr const char* dieFlag = "Die";
    static constexpr Tag up = Tag::Up;
    static constexpr Tag hole = Tag::Hole;
    static constexpr Tag holetrap = Tag::HoleTrap;
    static constexpr Tag ice = Tag::Ice;
    eng::Ref<DrawPooling> drawPooling;
    eng::Ref<GameManager> gm;
    eng::Ref<SoundManger> sm;
    int jumpindex = static_cast<int>(Sfx::Jump);
    int dashindex = static_cast<int>(Sfx::Dash);

private:
    eng::Routine SuperDash();
    void SuperDashStart(eng::GameObject& item);
    void Heal();
    void Damage();
    void onTriggerBegin(eng::GameObject& other) override;
    void onTriggerEnd(eng::GameObject& other) override;
    // The hole rule: the hole zone takes a figure in the air only when no part of it is over
    // the floor; it is tried when the zone is touched and at every step while they overlap.
    void TryHoleDrop();
    void HoldHomeColumn();
    bool OverFloor() const;
    void HoleDrop();
    void CaughtByFloor();
    void onCollisionBegin(eng::GameObject& other) override;
    void onCollisionContinue(eng::GameObject& other) override;
    void onCollisionEnd(eng::GameObject& other) override;

    eng::Ref<eng::GameObject> holeZone;  // the hole zone the figure overlaps, if any
    eng::Ref<eng::Collider2D> bodyCollider;
    eng::Color alpha0{1, 1, 1, 0};
    eng::Color alpha100{1, 1, 1, 1};
};

}  // namespace game
