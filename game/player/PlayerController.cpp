// The player figure's base behaviour: lifecycle, action gate, jump and gauge, dash start,
// state reset, blink and damage, status effects, contacts by tag and the super dash.
#include "game/player/PlayerController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/look/DrawPooling.h"
#include "game/run/GameManager.h"
#include "game/extras/SettingsStore.h"
#include "game/sound/SoundManger.h"

namespace game {

namespace {
constexpr float kFigureScale = 1.5f;
constexpr eng::Vec3 kContinuePoint{-3.0f, 3.0f, 0.0f};
constexpr float kSmashScore = 30.0f;
constexpr float kBounceExtra = 20.0f;
constexpr float kGhostAlpha = 0.7f;
// How far below the figure the hole rule looks for floor: deeper than any height it reaches.
constexpr float kFloorProbeDepth = 50.0f;
}  // namespace

// ---- small helpers ------------------------------------------------------------------------

void PlayerController::SetSpriteAlpha(float a) {
    if (_sprite) _sprite->color.a = a;
}

void PlayerController::ShowHitOutline(bool on) {
    if (on && !hitOutline && _sprite) {
        // Made on first use: a larger copy of the figure's shape just behind it.
        eng::GameObject& o = engine().createObject("HitOutline", &_sprite->gameObject());
        o.setLocalScale({hitOutlineScale, hitOutlineScale, 1.0f});
        auto& r = o.addComponent<eng::SpriteRenderer>();
        r.sprite = _sprite->sprite;
        r.color = hitOutlineColor;
        r.sortOrder = _sprite->sortOrder - 1;
        hitOutline = &o;
    }
    if (eng::GameObject* o = hitOutline.get()) o->setActive(on);
}

void PlayerController::SetRun(bool on) {
    if (anim) anim->setBool(run, on);
}

void PlayerController::SetDie(bool on) {
    if (anim) anim->setBool(dieFlag, on);
}

void PlayerController::SetTrigger(const char* name) {
    if (anim) anim->setTrigger(name);
}

void PlayerController::StopGhost() {
    if (ghostEffect) ghostEffect->stop();
}

void PlayerController::PlayGhost() {
    if (ghostEffect) ghostEffect->play();
}

void PlayerController::SetDrawTrail() {
    if (drawPooling) drawPooling->SetDraw();
}

void PlayerController::DashStep(eng::Vec3 target) {
    eng::GameObject& self = gameObject();
    self.setPosition(eng::moveTowards(self.position(), target, dashspeed * engine().deltaTime()));
}

bool PlayerController::Reached(eng::Vec3 target) const { return eng::reached(gameObject().position(), target); }

float PlayerController::PathLeft() const {
    if (dashRoot.empty()) return 0.0f;
    const eng::Vec3 p = gameObject().position();
    switch (Phase()) {
        case DashPhase::Flight: return FlightPathLeft();
        case DashPhase::SuperFlight: return (dashRoot.back() - p).length();
        case DashPhase::Return: return (dashRoot[0] - p).length();
        default: return 0.0f;
    }
}

float PlayerController::FlightPathLeft() const {
    return dashRoot.size() < 2 ? 0.0f : (dashRoot[1] - gameObject().position()).length();
}

void PlayerController::StopSequences() {
    stopAllRoutines();
    SequencesStopped();
}

double PlayerController::Now() const { return engine().time(); }

// ---- lifecycle ------------------------------------------------------------------------------

void PlayerController::onCreate() {
    // The square draws on its first child (the sprite holder the shape switch moves).
    if (modelIndex == 2) {
        eng::GameObject* holder = gameObject().child(0);
        _sprite = holder ? holder->getComponent<eng::SpriteRenderer>() : nullptr;
    } else {
        _sprite = gameObject().getComponent<eng::SpriteRenderer>();
    }
}

void PlayerController::onEnable() { StateReset(); }

void PlayerController::onStart() {
    rb = gameObject().getComponent<eng::Rigidbody2D>();
    anim = gameObject().getComponent<eng::Animator>();
    bodyCollider = gameObject().getComponent<eng::Collider2D>();
    drawPooling = drawpool ? drawpool->getComponent<DrawPooling>() : nullptr;
    gm = GameManager::instance;
    sm = SoundManger::instance;
    if (ghostEffect && gm && modelIndex >= 0 && modelIndex < 3)
        ghostEffect->setStartColor(gm->colors[static_cast<size_t>(modelIndex)].withAlpha(kGhostAlpha));
    dashCount = maxdashCount;
    if (gm) {
        eng::Ref<PlayerController> self = this;
        gm->continueEvent.subscribe([self] {
            if (self) self->PlayerContinue();
        });
        gm->gravityEvent.subscribe([self] {
            if (self) self->GravityChange();
        });
        gm->visionEvent.subscribe([self] {
            if (self) self->VisionChange();
        });
    }
}

void PlayerController::onFrame() { DashBarUpdate(); }

void PlayerController::onPhysicsStep() {
    // A dash carries the figure across the hole zone; the moment it is wholly over the pit
    // can come long after it first touched the zone.
    if (holeZone && !InHole()) TryHoleDrop();
    HoldHomeColumn();
}

// The figure runs in its home column: only a dash and its return move it sideways (and a
// figure falling into a pit falls where it was taken). Nothing else in play is meant to, but
// the body has no friction, so the shove of a solid part running into it (a vanishing wall
// is gone only after the touch) or a contact's sideways kick left it drifting for good, off
// the field with the run still going. Between physics steps it is put back on its column.
void PlayerController::HoldHomeColumn() {
    if (MovedByDash() || InHole() || dashRoot.empty() || !rb) return;
    const eng::Vec2 v = rb->velocity();
    if (v.x != 0.0f) rb->setVelocity({0.0f, v.y});
    eng::GameObject& self = gameObject();
    const eng::Vec3 p = self.position();
    if (p.x != dashRoot[0].x) self.setPosition({dashRoot[0].x, p.y, p.z});
}

void PlayerController::onDisable() {
    holeZone.reset();  // an inactive figure hears no contact end
    SetDie(false);
    if (modelIndex == 2 && _sprite && squOrigin) _sprite->sprite = squOrigin->sprite;
    StateReset();
}

void PlayerController::dumpState(nlohmann::ordered_json& root) const {
    if (!gameObject().activeInHierarchy()) return;  // only the figure on the field
    eng::Vec3 p = gameObject().position();
    eng::Vec2 v = rb ? rb->velocity() : eng::Vec2{};
    root["PlayerController"] = {
        {"class", className()},
        {"modelIndex", modelIndex},
        {"position", {p.x, p.y, p.z}},
        {"rotationZ", gameObject().worldRotationZ()},
        {"scale", {gameObject().localScale().x, gameObject().localScale().y}},
        {"velocity", {v.x, v.y}},
        {"gravityScale", rb ? rb->gravityScale() : 0.0f},
        {"dashCount", dashCount},
        {"maxdashCount", maxdashCount},
        {"isGround", isGround},
        {"isDash", isDash},
        {"isSDash", isSDash},
        {"dashReset", dashReset},
        {"isInvincible", isInvincible},
        {"isHole", isHole},
        {"isDie", isDie},
        {"isIce", isIce},
    };
}

// ---- gate, jump, gauge, dash start ------------------------------------------------------

bool PlayerController::Paused() const { return gm && gm->isPause; }

bool PlayerController::CanAction() const {
    return !(MovedByDash() || Dying() || Paused() || InHole() || Frozen());
}

void PlayerController::JumpButton() {
    if (!gameObject().activeInHierarchy() || !isGround || !CanAction()) return;
    StopGhost();
    SetDie(false);
    SetTrigger(jump);
    Jump();
}

void PlayerController::Jump() {
    // The jump does not look at the freeze: JumpButton's gate has.
    if (Dying() || MovedByDash() || Paused() || InHole()) return;
    if (dashCount < maxdashCount) dashCount += 1.0f;
    if (sm) sm->PlayEffect(jumpindex);
    if (rb) rb->addImpulse({0.0f, jumpforce});
    LeftGround();
    PlayGhost();
    if (drawPooling) drawPooling->MoveDraw();
}

void PlayerController::DashBarUpdate() {
    float v = maxdashCount != 0.0f ? dashCount / maxdashCount : 0.0f;
    if (dashBar) dashBar->setValue(v);
    if (mdashBar) mdashBar->setValue(v);
}

void PlayerController::DashButton() {
    // The gauge must be exactly full; a fractional maximum is therefore never met again.
    if (!gameObject().activeInHierarchy() || dashCount != maxdashCount || !CanAction()) return;
    DashStarted();
    if (gm) gm->nowDash = true;
    dashCount = 0.0f;
    SetRun(false);
    SetDie(false);
    SetTrigger(dash);
    PlayGhost();
    if (rb) {
        rb->setGravityScale(0.0f);
        rb->setVelocity({0.0f, 0.0f});
    }
    if (sm) sm->PlayEffect(dashindex);
    startRoutine(Dash());
}

void PlayerController::StateReset() {
    stopAllRoutines();
    Reset();
    SetSpriteAlpha(1.0f);
    ShowHitOutline(false);
    ResetFigureScale();
}

void PlayerController::SwitchCheck() {
    if (!gameObject().activeInHierarchy()) return;
    GravityChange();
    if (vison && gm) vison->color = gm->isvsEvent ? alpha100 : alpha0;
}

void PlayerController::PlayerGameOver() {
    if (Dying() && gm) gm->GameOver();
}

void PlayerController::GhostEffectOn() { PlayGhost(); }
void PlayerController::GhostEffectOff() { StopGhost(); }

// ---- damage and status effects ------------------------------------------------------------

eng::Routine PlayerController::Hit(int blinkCount) {
    if (Invincible()) co_return;  // a running blink, return or super dash already holds it
    const double ends = BlinkStarted(Now(), blinkCount);
    // With reduced flashing the figure stays visible inside a steady outline for the same
    // waits, so the invincibility lasts exactly as long.
    const bool steady = SettingsStore::current().values().reducedFlashing;
    ShowHitOutline(steady);
    for (int blinks = 0; blinks < blinkCount; ++blinks) {
        SetSpriteAlpha(steady ? 1.0f : 0.0f);
        co_await indivildelay;
        SetSpriteAlpha(1.0f);
        co_await indivildelay;
    }
    ShowHitOutline(false);
    SetDie(false);
    BlinkEnded(ends);
}

void PlayerController::SwitchInvincible() {
    if (gameObject().activeInHierarchy()) startRoutine(Hit(kSwitchBlinks));
}

void PlayerController::Damage() {
    if (!gm || gm->hp <= 0) return;
    gm->hp -= 1;
    gm->HpCheck();
    if (gm->hp != 0) {
        SetDie(true);  // the hurt pose; the blink's end clears it
        startRoutine(Hit(kHurtBlinks));
        return;
    }
    // Heart death: the world stops and the death clip ends the run (PlayerGameOver).
    SetSpriteAlpha(1.0f);
    Died();
    gm->playerDie = true;
    gm->directDie = false;
    if (sm) {
        sm->StopSound();
        sm->PlayEffect(Sfx::Fall);
        sm->GameOverSound(true);
    }
    SetRun(false);
    SetDie(true);
    if (anim) anim->setBool(kDeadFlag, true);
    StopSequences();
    gm->StopWorld();
    if (rb) rb->setVelocity({0.0f, 0.0f});
}

void PlayerController::Heal() {
    if (gm && gm->hp < 3) {
        gm->hp += 1;
        gm->HpCheck();
    }
}

void PlayerController::GravityChange() {
    if (!gameObject().activeInHierarchy() || Dashing() || !rb) return;
    bool doubled = gm && gm->isgrEvent;
    rb->setGravityScale(doubled ? 2.0f * originRigid : originRigid);
}

void PlayerController::VisionChange() {
    if (!gameObject().activeInHierarchy() || !vison || !gm) return;
    vison->color = gm->isvsEvent ? alpha100 : alpha0;
}

eng::Routine PlayerController::VisionAlpha() {
    if (!vison || !gm) co_return;
    eng::Color c = vison->color;
    if (gm->isvsEvent) {
        float a = 0.0f;
        do {
            if (vison) vison->color = c.withAlpha(a);
            co_await indivildelay;
            a += 0.1f;
        } while (a <= 1.0f);
        if (vison) vison->color = c.withAlpha(1.0f);
    } else {
        float a = 1.0f;
        do {
            if (vison) vison->color = c.withAlpha(a);
            co_await indivildelay;
            a -= 0.1f;
        } while (a >= 0.0f);
        if (vison) vison->color = c.withAlpha(0.0f);
    }
}

eng::Routine PlayerController::NoGravity() {
    if (rb) {
        rb->setGravityScale(0.0f);
        rb->setVelocity({0.0f, 0.0f});
    }
    WeightlessStarted();
    while (WeightlessStep(engine().deltaTime())) {
        gameObject().setPosition(kContinuePoint);
        co_await eng::nextFrame;
    }
    WeightlessEnded();
    if (rb) rb->setGravityScale(originRigid);
}

eng::Routine PlayerController::Icing() {
    const double thaws = ThawStarted(Now(), icedelay.seconds);
    co_await icedelay;
    Thawed(thaws);
    SetDie(false);
    SetRun(true);
}

void PlayerController::NoLand() {
    LeftGround();
    SetRun(false);
    if (drawPooling) drawPooling->MoveDraw();
    else eng::Log::warn("DrawPooling component is missing.");
}

void PlayerController::PlayerContinue() {
    if (!gameObject().activeInHierarchy()) return;
    StateReset();
    if (rb) rb->setVelocity({0.0f, 0.0f});
    // A death in the middle of a dash leaves the body weightless, and the stopped dash will
    // never give its gravity back: the figure would hang where it is put back. Its normal
    // gravity returns here (the weightless hold below, after an advertisement, takes it
    // away again for its 1.5 s).
    GravityChange();
    // Back to the animation's first state and pose: a dash or super dash cut by the death
    // would otherwise play on through the fall (the circle spinning, the super dash's pulse
    // squashing it) and hand its last squash to the run that follows the landing.
    if (anim) anim->rebind();
    eng::GameObject& self = gameObject();
    self.setPosition(kContinuePoint);
    self.setEulerAngles({0.0f, 0.0f, 0.0f});
    if (eng::GameObject* first = self.child(0)) first->setEulerAngles({0.0f, 0.0f, 0.0f});
    Revived();
    SetRun(false);
    SetDie(false);
    if (anim) anim->setBool(kDeadFlag, false);
    if (drawPooling) drawPooling->MoveDraw();
    else eng::Log::warn("DrawPooling component is missing.");
    if (gm && gm->directDie) {
        gm->directDie = false;
        startRoutine(NoGravity());
    }
    startRoutine(Hit(kContinueBlinks));
}

// ---- contacts -----------------------------------------------------------------------------

void PlayerController::onTriggerBegin(eng::GameObject& other) {
    const Tag tag = tagOf(other);
    if (tag == sdashItem && !Dying()) {
        if (InHole()) return;
        ++pickupsTaken;
        SuperDashStart(other);
        return;
    }
    if (tag == hItem) {
        if (Dying()) return;
        if (sm) sm->PlayEffect(Sfx::Pickup);
        ++pickupsTaken;
        engine().destroy(&other);
        ++heartsTaken;
        Heal();
        return;
    }
    if (tag == obs && !Dying()) {
        if (Dashing() || SuperDashing()) {
            if (sm) sm->PlayObjectEffect(ObjectSfx::Smash, false);
            other.setActive(false);
            ++smashesMade;
            if (gm) gm->gameScore += kSmashScore;
        } else if (Shielded()) {
            return;
        } else {
            if (sm) sm->PlayObjectEffect(ObjectSfx::Hit, false);
            Damage();
        }
        return;
    }
    if (tag == hole) {
        holeZone = &other;
        TryHoleDrop();
        return;
    }
    if (tag == up) {
        if (Shielded() || Dying()) return;
        if (rb) rb->addImpulse({0.0f, jumpforce + kBounceExtra});
        return;
    }
    if (tag == ice && !(Shielded() || Dying())) {
        Froze();
        SetRun(false);
        SetDie(true);
        if (drawPooling) drawPooling->MoveDraw();
        startRoutine(Icing());
    }
}

void PlayerController::onTriggerEnd(eng::GameObject& other) {
    if (tagOf(other) == hole && holeZone.get() == &other) holeZone.reset();
}

// The hole zone stands over the whole slot of the floor, a little narrower, and a figure
// touches it while its centre is still over the lip. Taken there, the drop landed it on the
// lip, in the hole for good (no jump, no dash) and, mid-dash, still smashing everything.
// So it takes only a figure that nothing could hold up: in the air, and over no floor.
void PlayerController::TryHoleDrop() {
    if (!holeZone || !holeZone->activeInHierarchy() || isGround || Dying() || InHole()) return;
    if (OverFloor()) return;
    HoleDrop();
}

// Whether floor lies under any part of the figure (the figures never turn over, so any part
// of one can rest on an edge), as the floor pieces and the hole's segment stood at the last
// physics step.
bool PlayerController::OverFloor() const {
    eng::Vec2 lo, hi;
    if (!bodyCollider || !bodyCollider->worldBounds(lo, hi)) return true;
    return eng::Physics::of(engine()).solidOverlaps({lo.x, lo.y - kFloorProbeDepth}, {hi.x, lo.y}, tagName(ground));
}

void PlayerController::HoleDrop() {
    StopSequences();
    // The drop ends a dash or super dash for good, and a super dash cut there gives its three
    // units of world speed back: nothing is left to take them after the continue.
    const bool superDash = SuperDashing();
    DroppedInHole();
    if (superDash && gm) gm->SuperDashSpeedOff();
    // A dash holds the body weightless; the drop must fall.
    if (rb) rb->setGravityScale(originRigid);
    if (sm) {
        sm->StopSound();
        sm->PlayEffect(Sfx::Fall);
    }
    if (rb) rb->addImpulse({0.0f, -jumpforce});
    NoLand();
}

// Taken over the open slot, the figure can still meet floor on its way down: the hole's
// segment slides back home from the right and may come in under it, or push it along by
// its edge, across the field and off it. Caught by a floor, the figure was not in the pit
// after all: it is out of the hole and comes home as from a dash.
void PlayerController::CaughtByFloor() {
    OutOfHole();
    if (!dashRoot.empty() && gameObject().position().x > dashRoot[0].x) startRoutine(DashReset());
}

void PlayerController::onCollisionBegin(eng::GameObject& other) {
    const Tag tag = tagOf(other);
    if (tag == ground && InHole() && !Dying()) {
        CaughtByFloor();
        return;
    }
    if (tag == ground && CanAction()) {
        Landed();
        SetRun(true);
        StopGhost();
        SetDrawTrail();
        return;
    }
    if (tag == holetrap) {
        if (Dying()) return;
        other.setActive(false);
        return;
    }
    if (tag == die && !Dying()) {
        // Direct death: the run ends at once, whatever the figure was doing.
        if (gm) {
            gm->playerDie = true;
            gm->directDie = true;
        }
        Died();
        if (sm) sm->GameOverSound(true);
        if (gm) {
            gm->tempSpeed = gm->worldSpeed;
            gm->GameOver();
        }
    }
}

void PlayerController::onCollisionContinue(eng::GameObject& other) {
    const Tag tag = tagOf(other);
    if (tag == ground && InHole() && !Dying()) {
        CaughtByFloor();
        return;
    }
    if (tag != ground || !CanAction()) return;
    Landed();
    if (gm && gm->isDraw) return;
    SetDrawTrail();
    SetRun(true);
}

void PlayerController::onCollisionEnd(eng::GameObject& other) {
    if (tagOf(other) == ground) NoLand();
}

// ---- the return home shared by the three shapes, the flight of two of them ---------------

void PlayerController::ResetFigureScale() {
    gameObject().setLocalScale({kFigureScale, kFigureScale, kFigureScale});
}

eng::Routine PlayerController::ReturnHome() {
    StopGhost();
    GravityChange();  // isDash is false by now: normal (or doubled) gravity comes back
    ReturnStarted();
    if (dashRoot.empty()) co_return;
    const eng::Vec3 home = dashRoot[0];
    while (gameObject().position().x > home.x) {
        DashStep(home);
        if (Reached(home)) {
            // Upright before anything else: the triangle's dash clip tilts it and holds the
            // tilt until the run clip takes over in the next frame, after the next physics
            // step. Put down tilted, its corner would be in the floor, and the floor would
            // throw it up, off its contact, just as the arrival makes a jump possible.
            gameObject().setEulerAngles({0.0f, 0.0f, 0.0f});
            ReturnArrived();
            if (gm) gm->nowDash = false;
            SetRun(true);
            ReturnArrivedAfterRun();
            // Home, every figure is its normal size again: the dash and super dash clips
            // squash and stretch it (and its collider with it), and the clip of the run
            // that follows does not touch the scale.
            ResetFigureScale();
            startRoutine(Hit(kHurtBlinks));
            // The return is over once it has arrived. Waiting for x to be "no longer right
            // of home" is not enough: the body may keep a sliver of sideways speed, drift a
            // hair right of home during the next physics step, and be snapped back to the
            // home point every frame for good, so that no jump ever leaves the ground.
            co_await eng::nextFrame;
            co_return;
        }
        co_await eng::nextFrame;
    }
}

eng::Routine PlayerController::FlyToPointAndHold(eng::WaitSeconds* lead, eng::WaitSeconds* hold) {
    if (lead) {
        DropStarted(Now(), lead->seconds);
        co_await *lead;
        FlightResumed();
    }
    if (dashRoot.size() < 2 || !hold) co_return;
    for (;;) {
        if (!isDash) co_return;
        if (gameObject().position().x < dashRoot[1].x) DashStep(dashRoot[1]);
        // The flight is over once the figure stands on the point, or level with it: from
        // there no step is taken. The square's gravity pulls it down between its steps, and
        // from high in a jump it can come level with the point below it; waiting for the
        // point itself would leave it dashing on the floor for good.
        if (Reached(dashRoot[1]) || gameObject().position().x >= dashRoot[1].x) {
            StopGhost();
            HoldStarted(Now(), hold->seconds);
            co_await *hold;
            FlightEnded();
            dashCount = 0.0f;
            startRoutine(DashReset());
            co_await eng::nextFrame;
            co_return;
        }
        co_await eng::nextFrame;
    }
}

// ---- super dash ---------------------------------------------------------------------------

void PlayerController::SuperDashStart(eng::GameObject& item) {
    StopSequences();
    if (sm) sm->PlayEffect(Sfx::Pickup);
    if (SuperDashing() && gm) gm->SuperDashSpeedOff();  // the replaced super dash's share
    // The stop above ended any freeze's sequence, the only thing that would have thawed the
    // figure: left frozen, it could neither jump nor dash again after the super dash.
    SuperDashTaken();
    SetSpriteAlpha(1.0f);
    SetRun(false);
    SetDie(false);
    SetTrigger(sdash);
    if (rb) {
        rb->setGravityScale(0.0f);
        rb->setVelocity({0.0f, 0.0f});
    }
    StopGhost();
    engine().destroy(&item);
    startRoutine(SuperDash());
}

eng::Routine PlayerController::SuperDash() {
    if (dashRoot.empty()) {
        eng::Log::warn("Player figure \"" + gameObject().name + "\" has no dash waypoints; no super dash.");
        co_return;
    }
    if (_sprite) _sprite->setEnabled(true);
    if (gm) {
        gm->nowDash = true;
        gm->SuperDashSpeedOn();
    }
    SuperDashStarted();
    for (;;) {
        if (!isDash) co_return;
        const eng::Vec3 target = dashRoot.back();
        if (gameObject().position().x < target.x) DashStep(target);
        if (Reached(target)) {
            SuperHoldStarted(Now(), sdashdelay.seconds);
            co_await sdashdelay;
            if (gm) gm->SuperDashSpeedOff();
            SuperDashEnded();
            startRoutine(DashReset());
            co_await eng::nextFrame;
            co_return;
        }
        co_await eng::nextFrame;
    }
}

}  // namespace game
