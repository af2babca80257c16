// Animation controller: parameters, state transitions, clip sampling and clip events.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"

namespace eng {

namespace {
// Linear sample of a key list at time t (clamped at both ends).
AnimKey sample(const std::vector<AnimKey>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimKey& b = keys[i];
        // The first key at or after t closes the segment. Two keys at the same time make a step:
        // with 0 and then 1 both at 0.5, t = 0.5 still reads 0, and anything later starts from 1.
        if (t > b.time) continue;
        const AnimKey& a = keys[i - 1];
        float span = b.time - a.time;
        float u = span > 0.0f ? (t - a.time) / span : 1.0f;
        return {t, a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
    }
    return keys.back();
}
}  // namespace

// Finds the parameter by name or adds it switched off. Adding can move the list, so the pointer
// holds only until the next add; code that keeps a parameter longer stores its index.
Animator::Param* Animator::param(std::string_view name) {
    for (auto& p : params_)
        if (p.name == name) return &p;
    params_.push_back({std::string(name), false, false});
    return &params_.back();
}

const Animator::Param* Animator::param(std::string_view name) const {
    for (auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::setBool(std::string_view name, bool value) { param(name)->value = value; }

bool Animator::getBool(std::string_view name) const {
    const Param* p = param(name);
    return p && p->value;
}

void Animator::setTrigger(std::string_view name) { param(name)->trigger = true; }
void Animator::resetTrigger(std::string_view name) { param(name)->trigger = false; }

bool Animator::hasTrigger(std::string_view name) const {
    const Param* p = param(name);
    return p && p->trigger;
}

void Animator::setOperation(std::string name, std::function<void()> fn) {
    for (auto& op : operations_)
        if (op.name == name) {
            op.fn = std::move(fn);
            return;
        }
    operations_.push_back({std::move(name), std::move(fn)});
}

const AnimClip* Animator::clipOf(std::string_view state) const {
    for (const auto& c : clips)
        if (c->name == state) return c.get();
    return nullptr;
}

// Walks the path one name at a time: for "Body/Eye" it finds Body, then looks for Eye below it. An
// empty path gives the controller's own object, a name not found gives null.
GameObject* Animator::resolve(const std::string& path) {
    GameObject* o = &gameObject();
    size_t start = 0;
    while (o && start < path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
        o = o->findChild(part);
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return o;
}

Animator::BindPose* Animator::poseOf(GameObject* obj) {
    for (auto& p : poses_)
        if (p.object == obj) return &p;
    return nullptr;
}

size_t Animator::curveCount() const {
    size_t n = 0;
    for (const auto& clip : clips) n += clip->curves.size();
    return n;
}

void Animator::captureBindPose() {
    poses_.clear();
    // One pose per curve at most: room for all at once, so the list takes one pool block.
    poses_.reserve(curveCount());
    for (const auto& clip : clips)
        for (const auto& curve : clip->curves) {
            GameObject* o = resolve(curve.target);
            if (!o || poseOf(o)) continue;
            poses_.push_back({o, o->localPosition(), o->localEuler(), o->localScale()});
        }
    posesCaptured_ = true;
}

void Animator::reserveMemory(pool::Hold& hold) const { hold.take(curveCount() * sizeof(BindPose)); }

void Animator::onCreate() {
    // The pose has to be taken before the state is entered, because entry applies the clip's first
    // frame and that would be recorded as the resting pose.
    captureBindPose();
    enterState(initialState.empty() && !clips.empty() ? clips.front()->name : initialState);
}

void Animator::onEnable() {
    if (!posesCaptured_) captureBindPose();
}

void Animator::rebind() {
    for (auto& p : params_) {
        p.value = false;
        p.trigger = false;
    }
    // Poses go back before the state is entered, so parts that the initial clip leaves alone
    // return to rest too. Alpha and renderer switches are not held here; only curves set them.
    for (auto& p : poses_) {
        p.object->setLocalPosition(p.position);
        p.object->setLocalEuler(p.euler);
        p.object->setLocalScale(p.scale);
    }
    enterState(initialState.empty() && !clips.empty() ? clips.front()->name : initialState);
}

void Animator::internTransitions() {
    firstCondition_.clear();
    conditionParams_.clear();
    for (const auto& tr : transitions) {
        // The conditions of all transitions lie in one flat list, and this is where each
        // transition's run starts: with 2, 0 and 1 conditions the starts are 0, 2 and 2.
        firstCondition_.push_back(static_cast<uint32_t>(conditionParams_.size()));
        // A parameter no one has set yet is made here, off (as a missing one reads):
        // parameters are never taken away, so its slot stays good.
        for (const auto& c : tr.conditions)
            conditionParams_.push_back(static_cast<uint32_t>(param(c.parameter) - params_.data()));
    }
    // The list's address and length mark what was interned; onFrame compares both and interns
    // again when either differs. An edit that alters neither goes unnoticed.
    internedFrom_ = transitions.data();
    internedCount_ = transitions.size();
    matchTransitions();
}

void Animator::matchTransitions() {
    transitionMatch_.resize(transitions.size());
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimTransition& tr = transitions[i];
        transitionMatch_[i] = static_cast<uint8_t>((tr.from.empty() || tr.from == state_ ? kFromHere : 0) |
                                                   (tr.to == state_ ? kToHere : 0));
    }
}

void Animator::enterState(const std::string& state) {
    state_ = state;
    // The match bits are refreshed here only while the interned lists fit the transitions;
    // otherwise onFrame rebuilds them, and internTransitions ends with the same matching.
    if (internedFrom_ == transitions.data() && internedCount_ == transitions.size()) matchTransitions();
    const AnimClip* c = nullptr;
    stateClip_ = -1;
    // With duplicate names the first clip wins, as in clipOf. A state without a clip plays nothing
    // but can still be left by a transition.
    for (size_t i = 0; i < clips.size() && !c; ++i)
        if (clips[i]->name == state_) {
            c = clips[i].get();
            stateClip_ = static_cast<int>(i);
        }
    stateClipPtr_ = c;
    stateTime_ = 0.0f;
    stateElapsed_ = 0.0f;
    // Moves on even when the same state is entered again, which is how onFrame and fireEvents
    // notice that an operation changed the state under them.
    ++stateSerial_;
    // Shows the first frame at once but fires no events; one at time 0 waits for the first onFrame
    // that moves time forward.
    if (c) evaluate(*c, 0.0f);
}

bool Animator::conditionsHold(const AnimTransition& tr, size_t index, const AnimClip* clip) {
    if (tr.hasExitTime) {
        // Without a clip the length counts as 0, so an exit time of 1 is met at once. A 0.5 s clip
        // with exitTime 2 needs 1.0 s elapsed.
        float len = clip && clip->length > 0.0f ? clip->length : 0.0f;
        // Elapsed, not the wrapped clip time: "after two loops" must be reachable.
        if (stateElapsed_ < tr.exitTime * len) return false;
    } else if (tr.conditions.empty()) {
        return false;
    }
    size_t slot = firstCondition_[index];
    for (const auto& c : tr.conditions) {
        const Param* p = &params_[conditionParams_[slot++]];
        bool v = p->value;
        switch (c.kind) {
            case AnimCondition::Kind::IfTrue: if (!v) return false; break;
            case AnimCondition::Kind::IfFalse: if (v) return false; break;
            case AnimCondition::Kind::Trigger: if (!p->trigger) return false; break;
        }
    }
    return true;
}

void Animator::onFrame() {
    // Clips given after creation (code that builds a controller on a live object): start
    // in the initial state as if they had been there all along.
    if (state_.empty() && !clips.empty()) {
        if (!posesCaptured_ || poses_.empty()) captureBindPose();
        enterState(initialState.empty() ? clips.front()->name : initialState);
    }
    // The clip found at the state's entry, unless the clips were changed since.
    auto playing = [&]() -> const AnimClip* {
        const auto i = static_cast<size_t>(stateClip_);
        // The index alone could point at another clip after the list was edited, so the pointer
        // must match too; otherwise the name is looked up again.
        if (stateClip_ >= 0 && i < clips.size() && clips[i].get() == stateClipPtr_) return stateClipPtr_;
        return clipOf(state_);
    };
    const AnimClip* clip = playing();
    if (internedFrom_ != transitions.data() || internedCount_ != transitions.size()) internTransitions();
    // Transitions first, so a trigger set this frame shows this frame.
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimTransition& tr = transitions[i];
        const uint8_t match = transitionMatch_[i];
        if (!(match & kFromHere)) continue;
        if ((match & kToHere) && tr.from.empty()) continue;  // "any state" does not re-enter itself
        if (!conditionsHold(tr, i, clip)) continue;
        // Only the transition taken uses up its triggers; a trigger it does not ask for stays set
        // for later frames.
        for (const auto& c : tr.conditions)
            if (c.kind == AnimCondition::Kind::Trigger) param(c.parameter)->trigger = false;
        enterState(tr.to);
        clip = playing();
        break;
    }
    if (!clip) return;
    const float dt = engine().deltaTime() * speed;
    float before = stateTime_;
    stateTime_ += dt;
    stateElapsed_ += dt;
    float t = stateTime_;
    Ref<Animator> self = this;
    const uint32_t serial = stateSerial_;
    // An event's operation may rebind, switch the object off or destroy it; then this
    // frame's sampling of the old clip must not overwrite what it did.
    auto stillHere = [&] { return self && stateSerial_ == serial && gameObject().activeInHierarchy(); };
    if (clip->loop && clip->length > 0.0f) {
        // With a length of 1.0, going from 0.9 to 1.2 first fires the events in the rest of the
        // loop, then wraps to 0.2 and fires those from 0 to 0.2 below, so both ends are reached in
        // order.
        if (stateTime_ >= clip->length) {
            fireEvents(*clip, before, clip->length + 1e-6f);
            if (!stillHere()) return;
            before = 0.0f;
            stateTime_ = std::fmod(stateTime_, clip->length);
            t = stateTime_;
        }
    } else if (t > clip->length) {
        // stateTime_ runs on past the end while t holds at the length. After 0.9 to 1.1 in a 1.0
        // clip the next window is 1.1 to 1.0, which fireEvents rejects, so end events do not
        // repeat.
        t = clip->length;
    }
    fireEvents(*clip, before, t);
    if (!stillHere()) return;
    evaluate(*clip, t);
}

void Animator::fireEvents(const AnimClip& clip, float from, float to) {
    if (to <= from && !(from == 0.0f && to == 0.0f)) return;
    for (const auto& ev : clip.events) {
        // The window leaves out its start and takes in its end, so an event on a frame boundary
        // fires once. Time 0 would never be inside, hence the second test, which waits until time
        // has left zero.
        bool inside = (ev.time > from && ev.time <= to) || (from == 0.0f && ev.time == 0.0f && to > 0.0f);
        if (!inside) continue;
        const uint32_t serial = stateSerial_;
        for (auto& op : operations_)
            if (op.name == ev.operation && op.fn) {
                auto fn = op.fn;  // the call may rebind or change operations
                fn();
                break;
            }
        // A rebind inside the call left this clip: its later events are not due any more.
        if (stateSerial_ != serial) return;
    }
}

void Animator::evaluate(const AnimClip& clip, float t) {
    for (const auto& curve : clip.curves) {
        GameObject* o = resolve(curve.target);
        if (!o) continue;
        AnimKey k = sample(curve.keys, t);
        switch (curve.property) {
            case AnimProperty::PositionOffset: {
                BindPose* p = poseOf(o);
                // The offset is added to the resting position rather than the current one, so it
                // does not pile up: at rest x = 2 and a scale of 1, a key of 0.5 gives 2.5 every
                // frame.
                Vec3 base = p ? p->position : o->localPosition();
                o->setLocalPosition({base.x + k.x * positionOffsetScale, base.y + k.y * positionOffsetScale, base.z});
                break;
            }
            case AnimProperty::RotationZ: {
                Vec3 e = o->localEuler();
                e.z = k.x;
                o->setLocalEuler(e);
                break;
            }
            case AnimProperty::Scale: o->setLocalScale({k.x, k.y, k.x}); break;
            case AnimProperty::Alpha:
                if (auto* s = o->getComponent<SpriteRenderer>()) s->color.a = k.x;
                else if (auto* img = o->getComponent<UiImage>()) img->color.a = k.x;
                else if (auto* l = o->getComponent<UiLabel>()) l->setColor(l->color().withAlpha(k.x));
                break;
            case AnimProperty::RendererEnabled:
                if (auto* s = o->getComponent<SpriteRenderer>()) s->setEnabled(k.x > 0.5f);
                break;
        }
    }
}

}  // namespace eng
