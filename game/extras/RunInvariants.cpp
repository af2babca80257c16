// RunInvariants: the run's rules, read from the stage's components after every frame.
#include "game/extras/RunInvariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/extras/RunMode.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"
#include "game/run/Stages.h"
#include "game/run/Tag.h"
#include "game/obstacles/Obstacle.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/player/PlayerController.h"
#include "game/sound/SoundManger.h"
#include "game/player/SwitchModel.h"

namespace game {

namespace {
constexpr float kSmashPoints = 30.0f;
constexpr float kScaleTolerance = 0.01f;
constexpr float kSpeedTolerance = 1e-3f;
constexpr float kLevelSpeedStep = 0.5f;
constexpr float kSuperDashShare = 3.0f;
constexpr float kSolverPush = 0.2f;      // the physics' largest position correction per pass
constexpr float kSolverPushFull = 0.6f;  // ... over its three passes in one step
constexpr float kRestRise = 0.05f;       // a figure at rest rises no more than this
constexpr float kSolidReach = 2.0f;      // a solid part this close (x and y) may have pushed

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

bool hasActiveTagNear(const eng::GameObject& obj, Tag tag, float x, float reach) {
    for (const eng::GameObject* c : obj.children()) {
        if (!c->activeSelf()) continue;
        if (tagOf(*c) == tag && std::fabs(c->position().x - x) <= reach) return true;
        if (hasActiveTagNear(*c, tag, x, reach)) return true;
    }
    return false;
}

// Solid parts, also those switched off by the touch that pushed the figure.
bool hasSolidPartNear(const eng::GameObject& obj, eng::Vec3 p) {
    for (const eng::GameObject* c : obj.children()) {
        const Tag t = tagOf(*c);
        if ((t == Tag::HoleTrap || t == Tag::Die) && std::fabs(c->position().x - p.x) <= kSolidReach &&
            std::fabs(c->position().y - p.y) <= kSolidReach)
            return true;
        if (hasSolidPartNear(*c, p)) return true;
    }
    return false;
}

bool audible(const eng::Ref<eng::AudioSource>& src) { return src && src->isPlaying(); }
}  // namespace

const char* runRuleName(RunRule rule) {
    switch (rule) {
        case RunRule::InsideField: return "inside-field";
        case RunRule::CanAct: return "can-act";
        case RunRule::ScoreRate: return "score-rate";
        case RunRule::WorldSpeed: return "world-speed";
        case RunRule::NormalScale: return "normal-scale";
        case RunRule::GravityRestored: return "gravity-restored";
        case RunRule::RestsAfterDash: return "rests-after-dash";
        case RunRule::OneJump: return "one-jump";
        case RunRule::PauseSilence: return "pause-silence";
        case RunRule::DashSpeed: return "dash-speed";
        case RunRule::Count: break;
    }
    return "?";
}

RunInvariants::RunInvariants(RunRules rules) : rules_(rules) {}

void RunInvariants::attach(const eng::Engine& engine) {
    sceneGeneration_ = engine.sceneGeneration();
    gm_ = GameManager::instance;
    level_ = engine.findComponent<LevelSystem>();
    switch_ = engine.findComponent<SwitchModel>();
    spawner_ = engine.findComponent<ObstacleManager>();
    for (size_t i = 0; i < figures_.size(); ++i) {
        eng::GameObject* obj = switch_ ? switch_->objs[i].get() : nullptr;
        figures_[i] = obj ? obj->getComponent<PlayerController>() : nullptr;
    }
    runStarted_ = false;
    wasLive_ = false;
    lastTime_ = engine.time();
}

void RunInvariants::startRun(const eng::Engine& engine) {
    GameManager* gm = gm_.get();
    runStarted_ = true;
    loggedThisRun_.fill(false);
    levelSpeed_ = gm->sceneIndex == kRandomStage ? 1.5f : 1.0f;
    // A practice run starts with the level-ups up to its level behind it: each raised the
    // speed by a step while it was under 2.5, except the one to level 4.
    if (const RunMode& mode = RunMode::current(); mode.practice())
        for (int level = 2; level <= mode.practiceLevel; ++level)
            if (levelSpeed_ < 2.5f && level != 4) levelSpeed_ += kLevelSpeedStep;
    lastScore_ = gm->gameScore;
    lastLevel_ = level_ ? level_->level : 1;
    lastSmashes_ = PlayerController::smashesMade;
    lastWorldSpeed_ = gm->worldSpeed;
    lastSuperDash_ = false;
    strandedShares_ = 0;
    padThrow_ = false;
    lastReturning_ = false;
    stuckFor_ = 0.0f;
    superDashFor_ = 0.0f;
    sinceContinue_ = 1e9f;
    restFramesLeft_ = 0;
    lastTime_ = engine.time();
}

PlayerController* RunInvariants::activeFigure() const {
    const GameManager* gm = gm_.get();
    if (!gm || gm->modelIndex < 0 || gm->modelIndex > 2) return nullptr;
    PlayerController* pc = figures_[static_cast<size_t>(gm->modelIndex)].get();
    return pc && pc->gameObject().activeInHierarchy() ? pc : nullptr;
}

bool RunInvariants::superDashRunning() const {
    for (const auto& f : figures_)
        if (f && f->isSDash) return true;
    return false;
}

template <class Test>
bool RunInvariants::anyShownModel(Test test) const {
    const ObstacleManager* om = spawner_.get();
    if (!om) return false;
    for (const auto& group : om->_obstacles) {
        const Obstacle* ob = group.get();
        if (!ob || !ob->gameObject().activeSelf()) continue;
        if (const eng::GameObject* model = ob->currentModel())
            if (test(*model)) return true;
    }
    return false;
}

bool RunInvariants::padNear(float x) const {
    return anyShownModel([&](const eng::GameObject& m) { return hasActiveTagNear(m, Tag::Up, x, rules_.padReach); });
}

bool RunInvariants::solidPartNear(eng::Vec3 p) const {
    return anyShownModel([&](const eng::GameObject& m) { return hasSolidPartNear(m, p); });
}

void RunInvariants::fail(RunRule rule, const eng::Engine& engine, const char* what, float value) {
    size_t i = static_cast<size_t>(rule);
    if (counts_[i] == 0) firstFrame_[i] = engine.frameCount() - 1;
    ++counts_[i];
    ++total_;
    if (loggedThisRun_[i]) return;  // once per run: a broken rule usually stays broken
    loggedThisRun_[i] = true;
    char line[256];
    std::snprintf(line, sizeof line, "Run rule broken at frame %llu (%s, %.2f s): %s: %s %.3f",
                  static_cast<unsigned long long>(engine.frameCount() - 1), engine.activeSceneName().c_str(),
                  engine.time(), runRuleName(rule), what, static_cast<double>(value));
    eng::Log::error(line);
}

void RunInvariants::afterFrame(const eng::Engine& engine) {
    if (engine.sceneGeneration() != sceneGeneration_) attach(engine);
    GameManager* gm = gm_.get();
    const double now = engine.time();
    const float dt = static_cast<float>(now - lastTime_);
    lastTime_ = now;
    if (!gm || !isStage(gm->sceneIndex)) return;

    const uint64_t frame = engine.frameCount() - 1;
    const bool overShown = gm->gameOverUi && gm->gameOverUi->activeSelf();
    const bool started = switch_ && switch_->startSequenceDone();
    const bool live = started && !gm->playerDie && !overShown;
    PlayerController* pc = activeFigure();
    if (gm->continueEvent.raisesInFrame(frame) > 0) sinceContinue_ = 0.0f;
    if (live && !runStarted_) startRun(engine);
    // A super dash cut short keeps its 3 in the world speed for the rest of the run: a hole
    // or a state reset (a continue, a shape switch) stops it before its hold ends, and a
    // death in it keeps the raised speed for the continue to restore. Only the end of the
    // hold (or a new super dash) takes the 3 back.
    const bool super = superDashRunning();
    if (runStarted_ && lastSuperDash_ && !super &&
        !near(gm->worldSpeed, lastWorldSpeed_ - kSuperDashShare, kSpeedTolerance))
        ++strandedShares_;
    lastSuperDash_ = super;
    lastWorldSpeed_ = gm->worldSpeed;
    if (!live || !pc) {
        wasLive_ = false;
        stuckFor_ = 0.0f;
        superDashFor_ = 0.0f;
        restFramesLeft_ = 0;
        return;
    }

    const bool playing = !gm->isPause && engine.timeScale() > 0.0f;
    const eng::Vec3 p = pc->gameObject().position();
    const eng::Rigidbody2D* body = pc->body();
    const eng::Vec2 v = body ? body->velocity() : eng::Vec2{};

    // The figure is on the field: its home column holds, or leaving the field ends the run.
    if (p.x < rules_.fieldLeft || p.x > rules_.fieldRight) fail(RunRule::InsideField, engine, "figure at x", p.x);
    if (p.y < rules_.fieldBottom) fail(RunRule::InsideField, engine, "figure at y", p.y);
    // Above, the view's own top: the camera rises with a figure thrown high.
    if (const eng::Camera* cam = eng::Camera::main())
        if (p.y > cam->gameObject().position().y + cam->halfHeight)
            fail(RunRule::InsideField, engine, "figure above the view, at y", p.y);

    // Within a few seconds of play a jump or a dash opens up, or the run has ended. A super
    // dash on its way holds the controls for its own fixed length, so its flight and hold
    // do not count against the player; one that lasts longer than the whole window does.
    if (playing) {
        const bool gateOpen = !(pc->isDash || pc->dashReset || pc->isDie || gm->isPause || pc->isHole || pc->isIce);
        const bool canAct = gateOpen && (pc->isGround || pc->dashCount == pc->maxdashCount);
        const bool superDashOnItsWay = pc->isSDash && !pc->isHole;
        superDashFor_ = superDashOnItsWay ? superDashFor_ + dt : 0.0f;
        if (canAct) stuckFor_ = 0.0f;
        else if (!superDashOnItsWay) stuckFor_ += dt;
        if (stuckFor_ > rules_.actWithin) fail(RunRule::CanAct, engine, "no jump or dash possible for s", stuckFor_);
        if (superDashFor_ > rules_.actWithin) fail(RunRule::CanAct, engine, "super dash running for s", superDashFor_);
        sinceContinue_ += dt;
    }

    // A figure at rest on the floor has its normal size, whatever its dash clips did.
    const bool moving = pc->isDash || pc->dashReset || pc->isSDash;
    if (pc->isGround && !pc->isDie && !moving) {
        eng::Vec3 s = pc->gameObject().localScale();
        if (!near(s.x, rules_.normalScale, kScaleTolerance)) fail(RunRule::NormalScale, engine, "scale x", s.x);
        else if (!near(s.y, rules_.normalScale, kScaleTolerance)) fail(RunRule::NormalScale, engine, "scale y", s.y);
    }

    // Out of a dash, gravity is the figure's own (or doubled by the hazard); only a
    // continued figure may hang weightless for a moment.
    if (body && !pc->isDash && !pc->isDie && sinceContinue_ > rules_.continueHold + 0.1f) {
        const float g = body->gravityScale();
        if (!near(g, pc->originRigid, 1e-3f) && !near(g, 2.0f * pc->originRigid, 1e-3f))
            fail(RunRule::GravityRestored, engine, "gravity scale", g);
    }

    // A dash's arrival leaves the figure resting on the floor, ready for one jump.
    // (An arrival sets the floor flag; a continue or a super dash that cuts a return short
    // does not, and its figure is elsewhere.)
    const bool returning = pc->dashReset;
    if (lastReturning_ && !returning && pc->isGround && !pc->isDash && !pc->isHole) {
        restFramesLeft_ = rules_.restFrames;
        restY_ = p.y;
    }
    lastReturning_ = returning;
    if (restFramesLeft_ > 0) {
        if (pc != lastFigure_ || pc->isDash || pc->isSDash || v.y >= rules_.jumpSpeed * 0.5f) {
            restFramesLeft_ = 0;  // a shape switch, a new dash or a real jump: the rest is over
        } else {
            --restFramesLeft_;
            // Judged by its height, not the floor flag: the end of a contact with one floor
            // piece clears the flag while the figure stands on another (the hole's segment
            // passing under the home point), until the next step's contact sets it again.
            if (p.y > restY_ + kRestRise) {
                fail(RunRule::RestsAfterDash, engine, "rose after arriving, to y", p.y);
                restFramesLeft_ = 0;
            }
        }
    }

    // One jump gives one impulse; more upward speed only comes from a bounce pad. The pad
    // adds its throw to whatever speed the figure had (a jump pressed on it doubles up),
    // and the figure keeps rising fast long after the pad has moved on.
    if (v.y > rules_.jumpSpeed * 1.3f) {
        padThrow_ = padThrow_ || padNear(p.x);
        if (!padThrow_) fail(RunRule::OneJump, engine, "upward speed", v.y);
    } else {
        padThrow_ = false;
    }

    // The score: the level's rate over the time played, plus 30 for each smash made.
    const int level = level_ ? level_->level : 1;
    if (wasLive_) {
        const uint64_t smashes = PlayerController::smashesMade - lastSmashes_;
        const int rateLevel = level > lastLevel_ ? level : lastLevel_;
        const float gained = gm->gameScore - lastScore_;
        const float tolerance = 1e-3f + std::fabs(gm->gameScore) * 1e-6f;
        const float allowed = dt * static_cast<float>(rateLevel + 1) + kSmashPoints * static_cast<float>(smashes);
        if (gained > allowed + tolerance) fail(RunRule::ScoreRate, engine, "score rose by", gained);
        if (gained < -tolerance) fail(RunRule::ScoreRate, engine, "score fell by", -gained);
    }

    // World speed: the level's value, plus the shares of cut super dashes, whenever no super
    // dash runs; a level-up may raise it by one step (also in the frame a continue resumes).
    const float expected = levelSpeed_ + kSuperDashShare * static_cast<float>(strandedShares_);
    if (!super && !near(gm->worldSpeed, expected, kSpeedTolerance)) {
        const bool levelUp = (level_ && level_->levelup.raisesInFrame(frame) > 0) || level != lastLevel_;
        if (levelUp && near(gm->worldSpeed - expected, kLevelSpeedStep, kSpeedTolerance)) levelSpeed_ += kLevelSpeedStep;
        else fail(RunRule::WorldSpeed, engine, "world speed", gm->worldSpeed);
    }

    // A dash (or a return, or a super dash) takes one step of dash speed a frame; only what
    // the body's own speed adds may come on top (the square falls during its dash).
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    const bool dashing = pc->isDash || pc->dashReset;
    if (wasLive_ && lastFigure_ == pc && dashing && dt > 0.0f) {
        const float moved = (p - lastPos_).length();
        float bodySpeed = speed > lastSpeed_ ? speed : lastSpeed_;
        // In the frame a super dash's item is touched, what the figure did before the touch
        // comes on top of the super dash's own first step, with no trace in either frame's
        // speed: a jump pressed then moved the body, or a dash pressed then took its first
        // step (a timed sequence's first step runs when it starts, and so does the super
        // dash's, inside the contact).
        if (!lastDashing_ && pc->isSDash) bodySpeed += std::max(rules_.jumpSpeed, pc->dashspeed);
        float allowed = (pc->dashspeed + bodySpeed) * dt * 1.01f + 1e-3f;
        // Later steps may run into a solid, which pushes the body back out: by a little
        // against the floor, by up to the physics' whole correction in one step against a
        // solid part (a vanishing wall is switched off only after the step has pushed).
        if (lastDashing_) allowed += solidPartNear(p) ? kSolverPushFull : kSolverPush;
        if (moved > allowed) fail(RunRule::DashSpeed, engine, "moved in one frame by", moved);
    }
    lastPos_ = p;
    lastSpeed_ = speed;
    lastDashing_ = dashing;

    // A paused run is silent: music and effects alike.
    if (gm->isPause) {
        if (const SoundManger* sm = SoundManger::instance.get()) {
            if (audible(sm->effect)) fail(RunRule::PauseSilence, engine, "player effect playing, looped", sm->effect->loop);
            else if (audible(sm->effect2)) fail(RunRule::PauseSilence, engine, "object effect playing, looped", sm->effect2->loop);
            else if (audible(sm->bgm)) fail(RunRule::PauseSilence, engine, "music playing, looped", sm->bgm->loop);
        }
    }

    lastFigure_ = pc;
    wasLive_ = true;
    lastScore_ = gm->gameScore;
    lastLevel_ = level;
    lastSmashes_ = PlayerController::smashesMade;
}

std::string RunInvariants::summary() const {
    if (total_ == 0) return "Run rules: no rule broke";
    std::string s = "Run rules: " + std::to_string(total_) + " broken frames";
    for (size_t i = 0; i < counts_.size(); ++i) {
        if (counts_[i] == 0) continue;
        s += "; ";
        s += runRuleName(static_cast<RunRule>(i));
        s += " " + std::to_string(counts_[i]) + " (first at frame " + std::to_string(firstFrame_[i]) + ")";
    }
    return s;
}

}  // namespace game
