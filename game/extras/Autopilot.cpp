// Autopilot: a short look-ahead over the parts coming at the figure, then one press.
#include "game/extras/Autopilot.h"

#include <bit>
#include <cmath>

#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/run/GameManager.h"
#include "game/run/Tag.h"
#include "game/obstacles/Item.h"
#include "game/obstacles/Obstacle.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/player/PlayerController.h"
#include "game/player/SwitchModel.h"

namespace game {

namespace {
constexpr float kNever = 1e9f;
// A part in the way this soon is met whatever is tried next frame.
constexpr float kDashWhenWithin = 0.35f;
constexpr float kAirDashWhenWithin = 0.2f;
constexpr float kLastMoment = 2.5f / 60.0f;
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
constexpr int kHoleType = 4;  // the hole group's type index, in every stage

// The world box of an object's collider as the physics world holds it; none while the
// collider is out of the world.
bool colliderBox(const eng::GameObject& obj, eng::Vec2& lo, eng::Vec2& hi) {
    const eng::Collider2D* c = obj.getComponent<eng::Collider2D>();
    return c && c->worldBounds(lo, hi);
}

bool overlaps(eng::Vec2 alo, eng::Vec2 ahi, eng::Vec2 blo, eng::Vec2 bhi) {
    return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
}
}  // namespace

Autopilot::Autopilot(AutopilotTuning tuning) : t_(tuning) {}

void Autopilot::attach(eng::Engine& engine) {
    sceneGeneration_ = engine.sceneGeneration();
    spawner_ = engine.findComponent<ObstacleManager>();
    switch_ = engine.findComponent<SwitchModel>();
    groupSeen_.fill(false);
    overFrames_ = 0;
}

bool Autopilot::pressIfAvailable(eng::Engine& engine, const char* control) {
    if (!engine.controls().available(control)) return false;
    return engine.controls().press(control);
}

void Autopilot::addBox(const eng::GameObject& obj, const Motion& motion, bool deadly, bool pickup, bool soft) {
    if (boxCount_ >= boxes_.size()) return;
    eng::Vec2 lo, hi;
    if (!colliderBox(obj, lo, hi)) return;
    Box& b = boxes_[boxCount_];
    b.half = (hi - lo) * 0.5f;
    b.pivot = motion.pivot;
    b.offset = (lo + hi) * 0.5f - motion.pivot;
    b.velocity = motion.velocity;
    b.spin = motion.spin;
    b.deadly = deadly;
    b.pickup = pickup;
    b.soft = soft;
    ++boxCount_;
}

void Autopilot::addPartsOf(const eng::GameObject& obj, const Motion& motion) {
    for (const eng::GameObject* c : obj.children()) {
        if (!c->activeSelf()) continue;
        const Motion* m = &motion;
        Motion own;
        if (const eng::Rigidbody2D* rb = c->getComponent<eng::Rigidbody2D>()) {
            own = {c->position().xy(), rb->velocity(), 0.0f};  // a projectile flies on its own
            m = &own;
        }
        const Tag tag = tagOf(*c);
        // Harmful: parts that hurt or kill, pads that throw the figure up, ice that freezes it.
        if (tag == Tag::Obstacle || tag == Tag::Ice) addBox(*c, *m, false, false);
        else if (tag == Tag::Up) addBox(*c, *m, false, false, true);
        else if (tag == Tag::Die) addBox(*c, *m, true, false);
        addPartsOf(*c, *m);
    }
}

void Autopilot::gather(eng::Engine& engine, const GameManager& gm) {
    boxCount_ = 0;
    const float dt = engine.deltaTime();
    if (ObstacleManager* om = spawner_.get()) {
        for (size_t i = 0; i < om->_obstacles.size(); ++i) {
            const Obstacle* ob = om->_obstacles[i].get();
            const bool active = ob && ob->gameObject().activeSelf();
            if (i >= kMaxGroups) {
                if (active)
                    if (const eng::GameObject* m = ob->currentModel())
                        addPartsOf(*m, {ob->gameObject().position().xy(), {-gm.worldSpeed * ob->objSpeed, 0.0f}, 0.0f});
                continue;
            }
            if (!active) {
                groupSeen_[i] = false;
                continue;
            }
            const eng::Vec2 pos = ob->gameObject().position().xy();
            const float turn = ob->gameObject().worldRotationZ();
            // Measured motion, unless the group has just started or jumped back to the spawn.
            Motion motion{pos, {-gm.worldSpeed * ob->objSpeed, 0.0f}, 0.0f};
            if (groupSeen_[i] && dt > 0.0f && pos.x <= lastGroupPos_[i].x + 0.01f) {
                motion.velocity = (pos - lastGroupPos_[i]) * (1.0f / dt);
                float dTurn = std::remainder(turn - lastGroupTurn_[i], 360.0f);
                motion.spin = dTurn * kRadiansPerDegree / dt;
            }
            if (dt > 0.0f || !groupSeen_[i]) {
                lastGroupPos_[i] = pos;
                lastGroupTurn_[i] = turn;
                groupSeen_[i] = true;
            }
            if (const eng::GameObject* m = ob->currentModel()) addPartsOf(*m, motion);
        }
    }
    for (const Item* it : Item::live()) {
        const eng::GameObject& o = it->gameObject();
        const Motion motion{o.position().xy(), {-gm.worldSpeed * it->speed, 0.0f}, 0.0f};
        const Tag tag = tagOf(o);
        if (tag == Tag::SDashItem) {
            // A super dash flies over the floor's gap: with the pit open it is a trap.
            if (gm.holeTrapActive) addBox(o, motion, true, false);
            else addBox(o, motion, false, true);
        } else if (tag == Tag::HItem && gm.hp < 3) {
            addBox(o, motion, false, true);
        }
    }
}

eng::Vec2 Autopilot::boxCentre(const Box& b, float t) const {
    eng::Vec2 off = b.offset;
    if (b.spin != 0.0f) {
        const float a = b.spin * t, c = std::cos(a), s = std::sin(a);
        off = {off.x * c - off.y * s, off.x * s + off.y * c};
    }
    return b.pivot + b.velocity * t + off;
}

void Autopilot::placeBoxes() {
    const float m = t_.margin;
    const float left = figLo_.x - m, right = figHi_.x + m;
    sampleCount_ = 0;
    for (float t = 0.0f; t <= t_.horizon && sampleCount_ < kMaxSamples; t += dt_) {
        const size_t k = sampleCount_++;
        sampleTime_[k] = t;
        inColumns_[k].fill(0);
        for (size_t i = 0; i < boxCount_; ++i) {
            const Box& b = boxes_[i];
            const eng::Vec2 centre = boxCentre(b, t);
            const eng::Vec2 lo = centre - b.half, hi = centre + b.half;
            if (!(left < hi.x && lo.x < right)) continue;
            inColumns_[k][i / 64] |= uint64_t{1} << (i % 64);
            spans_[k][i] = {lo.y, hi.y};
        }
    }
}

float Autopilot::firstHit(float jumpAt, float& pickupTime, bool& hitDeadly, bool& hitSoft) const {
    pickupTime = kNever;
    hitDeadly = false;
    hitSoft = false;
    const bool overFloor = figLo_.y >= t_.floorTop - 0.05f;
    const float m = t_.margin;
    size_t k = 0;
    for (float t = 0.0f; t <= t_.horizon; t += dt_, ++k) {
        // Ballistic from now; from a jump on, ballistic again from the floor (a jump is only
        // planned for a figure standing on it).
        float dy = 0.0f;
        if (jumpAt >= 0.0f && t >= jumpAt) {
            const float u = t - jumpAt;
            dy = jumpSpeed_ * u - 0.5f * gravity_ * u * u;
        } else {
            dy = figVy_ * t - 0.5f * gravity_ * t * t;
        }
        if (overFloor && figLo_.y + dy < t_.floorTop) dy = t_.floorTop - figLo_.y;
        const eng::Vec2 flo{figLo_.x - m, figLo_.y + dy - m};
        const eng::Vec2 fhi{figHi_.x + m, figHi_.y + dy + m};
        // A box the figure meets now: a pickup is noted and passed, anything else is the hit.
        auto hits = [&](const Box& b) {
            if (b.pickup) {
                if (pickupTime == kNever) pickupTime = t;
                return false;
            }
            hitDeadly = b.deadly;
            hitSoft = b.soft;
            return true;
        };
        if (k < sampleCount_) {
            // The boxes in the figure's columns at this moment, in their order.
            for (size_t w = 0; w < kMaskWords; ++w)
                for (uint64_t bits = inColumns_[k][w]; bits; bits &= bits - 1) {
                    const size_t i = w * 64 + static_cast<size_t>(std::countr_zero(bits));
                    const Span& y = spans_[k][i];
                    if (flo.y < y.hi && y.lo < fhi.y && hits(boxes_[i])) return t;
                }
            continue;
        }
        for (size_t i = 0; i < boxCount_; ++i) {
            const Box& b = boxes_[i];
            const eng::Vec2 centre = boxCentre(b, t);
            if (overlaps(flo, fhi, centre - b.half, centre + b.half) && hits(b)) return t;
        }
    }
    return kNever;
}

void Autopilot::restart(eng::Engine& engine, const GameManager& gm) {
    if (++overFrames_ < t_.restartDelayFrames) return;
    overFrames_ = 0;
    if (!gm.continueCheck && pressIfAvailable(engine, "continue")) return;
    pressIfAvailable(engine, "retry");
}

void Autopilot::beforeFrame(eng::Engine& engine) {
    if (engine.sceneGeneration() != sceneGeneration_) attach(engine);
    GameManager* gm = GameManager::instance.get();
    SwitchModel* sw = switch_.get();
    if (!gm || !sw || !sw->startSequenceDone()) return;
    const bool over = gm->gameOverUi && gm->gameOverUi->activeSelf();
    if (over) {
        if (restarts_) restart(engine, *gm);
        return;
    }
    overFrames_ = 0;
    if (gm->playerDie || gm->isPause || engine.timeScale() == 0.0f) return;
    if (gm->modelIndex < 0 || gm->modelIndex > 2) return;
    eng::GameObject* figObj = sw->objs[static_cast<size_t>(gm->modelIndex)].get();
    PlayerController* pc = figObj ? figObj->getComponent<PlayerController>() : nullptr;
    const eng::Rigidbody2D* body = pc ? pc->body() : nullptr;
    if (!pc || !body || !figObj->activeInHierarchy()) return;
    // The figure's own action gate, the pause aside (checked above).
    const bool gateOpen = !(pc->MovedByDash() || pc->Dying() || pc->InHole() || pc->Frozen());
    if (!gateOpen || !colliderBox(*figObj, figLo_, figHi_)) return;

    dt_ = engine.fixedStep();
    figVy_ = body->velocity().y;
    gravity_ = -eng::Physics::of(engine).gravity().y * body->gravityScale();
    jumpSpeed_ = figVy_ + (body->mass > 0.0f ? pc->jumpforce / body->mass : 0.0f);
    gather(engine, *gm);
    placeBoxes();

    // A dash flies high and far to the right: not into the open pit, not near a deadly part,
    // and not just before a spawn that may open the pit under it.
    bool dashSafe = pc->dashCount == pc->maxdashCount && !gm->holeTrapActive;
    if (const ObstacleManager* om = spawner_.get())
        if (om->obsTypes > kHoleType && om->spawnCool - om->spawnTime < t_.dashLength) dashSafe = false;
    for (size_t i = 0; i < boxCount_ && dashSafe; ++i)
        if (boxes_[i].deadly) dashSafe = false;

    float stayPickup = kNever, pickup = kNever;
    bool stayDeadly = false, deadly = false, staySoft = false, soft = false;
    const float stayHit = firstHit(-1.0f, stayPickup, stayDeadly, staySoft);
    const bool dashHelps = dashSafe && !stayDeadly && !staySoft;

    if (!pc->isGround) {
        if (dashHelps && stayHit <= kAirDashWhenWithin && pressIfAvailable(engine, "dash")) ++dashes_;
        return;
    }
    if (stayHit == kNever) {
        // Nothing in the way: jump for a pickup that only a jump reaches.
        const float jumpHit = firstHit(0.0f, pickup, deadly, soft);
        if (pickup < kNever && stayPickup == kNever && jumpHit == kNever && pressIfAvailable(engine, "jump")) ++jumps_;
        return;
    }
    if (dashHelps && stayHit <= kDashWhenWithin) {
        if (pressIfAvailable(engine, "dash")) ++dashes_;
        return;
    }
    // Something is coming: jump now only if no later moment does better. A jump that clears
    // everything wins; otherwise the jump met last (the figure may still dash in the air).
    float bestAt = -1.0f, bestHit = stayHit;
    for (float at = 0.0f; at < stayHit && at <= t_.latestJump; at += t_.jumpStep) {
        const float hit = firstHit(at, pickup, deadly, soft);
        if (hit > bestHit || (hit == kNever && bestHit == kNever)) {
            bestHit = hit;
            bestAt = at;
            if (hit == kNever && at == 0.0f) break;
        }
    }
    if (bestAt == 0.0f && pressIfAvailable(engine, "jump")) ++jumps_;
}

}  // namespace game
