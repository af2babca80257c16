// Animation controllers: boolean flags and triggers drive transitions between states;
// each state plays a clip of keyframes on the object or its children; clip events call
// named operations at a clip time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SizePool.h"

namespace eng {

enum class AnimProperty {
    PositionOffset,   // x, y added to the local position held at bind time
    RotationZ,        // local z rotation in degrees (absolute)
    Scale,            // local x, y scale (absolute); z follows x
    Alpha,            // sprite (or label/image) colour alpha
    RendererEnabled,  // > 0.5 enabled
};

struct AnimKey {
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

struct AnimCurve {
    std::string target;  // path of a descendant ("Body" or "Body/Eye"), empty for the object itself
    AnimProperty property = AnimProperty::PositionOffset;
    std::vector<AnimKey> keys;  // sorted by time, linear in between
};

struct AnimEvent {
    float time = 0.0f;
    std::string operation;  // name registered with Animator::setOperation
};

struct AnimClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;
};

// Clips are made once and shared by every controller that plays them: an object built
// again and again (a pickup, a falling part) copies pointers, not keyframes.
using SharedClip = std::shared_ptr<const AnimClip>;
inline SharedClip shareClip(AnimClip clip) { return std::make_shared<const AnimClip>(std::move(clip)); }

struct AnimCondition {
    enum class Kind { IfTrue, IfFalse, Trigger };
    Kind kind = Kind::IfTrue;
    std::string parameter;
};

struct AnimTransition {
    std::string from;   // empty: from any state
    std::string to;
    std::vector<AnimCondition> conditions;  // all must hold; an empty list needs exitTime
    bool hasExitTime = false;               // also wait until the clip has played this far
    float exitTime = 1.0f;                  // in clip lengths
};

class Animator : public Component {
public:
    const char* className() const override { return "Animator"; }

    pool::Vector<SharedClip> clips;         // one state per clip, named after it
    std::vector<AnimTransition> transitions; // tested in order, first match wins
    std::string initialState;
    float speed = 1.0f;
    // Scales every position offset the clips apply (a comfort setting calms a shake; 0
    // keeps the animated objects at their bind pose).
    float positionOffsetScale = 1.0f;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasTrigger(std::string_view name) const;
    // Back to the initial state with every parameter cleared and the bind pose restored.
    void rebind();
    // Registers the operation an event calls by name.
    void setOperation(std::string name, std::function<void()> fn);

    const std::string& currentState() const { return state_; }
    float stateTime() const { return stateTime_; }

    // The initial state's first frame is applied at creation and at rebind even while the
    // controller is disabled: a template that keeps its controller off until later (a part
    // waiting above its landing place) shows that first pose meanwhile.
    void reserveMemory(pool::Hold& hold) const override;
    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

private:
    struct Param {
        std::string name;
        bool value = false;
        bool trigger = false;
    };
    struct Operation {
        std::string name;
        std::function<void()> fn;
    };
    struct BindPose {
        GameObject* object = nullptr;
        Vec3 position{};
        Vec3 euler{};
        Vec3 scale{1, 1, 1};
    };
    Param* param(std::string_view name);
    const Param* param(std::string_view name) const;
    const AnimClip* clipOf(std::string_view state) const;
    void enterState(const std::string& state);
    void evaluate(const AnimClip& clip, float t);
    void fireEvents(const AnimClip& clip, float from, float to);
    GameObject* resolve(const std::string& path);
    BindPose* poseOf(GameObject* obj);
    void captureBindPose();
    size_t curveCount() const;
    bool conditionsHold(const AnimTransition& tr, size_t index, const AnimClip* clip);
    // State and parameter names are compared once, not every frame: at each state entry
    // every transition notes whether it leaves from that state and whether it leads to it,
    // and each condition holds the slot of its parameter.
    void internTransitions();
    void matchTransitions();

    // Lists that live and die with the controller: their memory is recycled with it.
    pool::Vector<Param> params_;
    pool::Vector<Operation> operations_;
    pool::Vector<BindPose> poses_;
    std::string state_;
    int stateClip_ = -1;    // the clip playing state_ in clips, -1 for none
    const AnimClip* stateClipPtr_ = nullptr;
    enum : uint8_t { kFromHere = 1, kToHere = 2 };
    pool::Vector<uint8_t> transitionMatch_;     // per transition, against state_
    pool::Vector<uint32_t> firstCondition_;     // per transition, into conditionParams_
    pool::Vector<uint32_t> conditionParams_;    // each condition's slot in params_
    const AnimTransition* internedFrom_ = nullptr;  // transitions as interned (data and size)
    size_t internedCount_ = 0;
    float stateTime_ = 0.0f;     // within the clip (wraps for a looping clip)
    float stateElapsed_ = 0.0f;  // since the state was entered, for exit times past one loop
    uint32_t stateSerial_ = 0;   // moves on at every state entry
    bool posesCaptured_ = false;
};

}  // namespace eng
