// Component: behaviour attached to a scene object, called by the engine at fixed moments.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Engine;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Engine& engine() const;

    // The component's own switch; hooks run only while it is on and its object is active.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lower numbers start first within one batch of starts (the run manager uses this).
    virtual int startOrder() const { return 0; }
    // The class name, used for logs and state dumps.
    virtual const char* className() const { return "Component"; }
    // Adds this component's run state to a state dump (one member named after the class).
    virtual void dumpState(nlohmann::ordered_json& root) const;

    // Takes into `hold` the pool memory this component's hooks would take once its object
    // is live (sized by the fields its template set). Engine::reserveFor calls it on a build
    // that never goes live, so that the real builds later find that memory on the pool.
    virtual void reserveMemory(pool::Hold& /*hold*/) const {}

    // Lifecycle hooks, in the order the engine calls them.
    virtual void onCreate() {}      // once, the first time the object is active in the scene
    virtual void onEnable() {}      // each time it becomes active in the scene
    virtual void onStart() {}       // once, before its first frame
    // These two mark a component whose class leaves them as they are, so that the frame
    // loop calls them once and then passes over it (most components need neither).
    virtual void onPhysicsStep() { ignoresPhysicsStep_ = true; } // every fixed physics step
    virtual void onFrame() { ignoresFrame_ = true; }             // every frame
    virtual void onDisable() {}     // each time it stops being active in the scene
    virtual void onDestroy() {}     // when destroyed, if it was ever created
    // Contacts, delivered after the physics step with the other object.
    virtual void onTriggerBegin(GameObject& /*other*/) {}
    virtual void onTriggerEnd(GameObject& /*other*/) {}
    virtual void onCollisionBegin(GameObject& /*other*/) {}
    virtual void onCollisionContinue(GameObject& /*other*/) {}
    virtual void onCollisionEnd(GameObject& /*other*/) {}

    // Timed sequences. Starting one runs it at once up to its first wait.
    void startRoutine(Routine routine);
    // Ends every running sequence of this component.
    void stopAllRoutines();
    // Calls `fn` after `seconds` of scaled time (a deferred call). The call goes with its
    // component: one destroyed before it is due is dropped silently.
    void invokeAfter(float seconds, std::function<void()> fn);

    // For the one live copy of a component that lives across scene loads (a save store, a
    // sound manager): a later copy (`anotherIsLive`) has its object destroyed. Either way the
    // object is kept across loads, so a copy that a scene load made goes at the end of that
    // frame rather than with the next load. True for the copy that stays.
    bool keepAsSingleInstance(bool anotherIsLive);

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;   // onCreate has run
    bool started_ = false;   // onStart has run
    bool live_ = false;      // onEnable has run and onDisable has not (the "active" state)
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool ignoresPhysicsStep_ = false;  // its class has no onPhysicsStep of its own
    bool ignoresFrame_ = false;        // nor an onFrame
    int liveIndex_ = -1;     // slot in the engine's every-frame list
};

}  // namespace eng
