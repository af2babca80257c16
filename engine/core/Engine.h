// The engine: owns the scene objects, runs the frame loop, keeps time, loads scenes and
// schedules timed sequences and deferred calls.
//
// Frame order (Engine::frame):
//   input (the caller presses controls before calling frame)
//   -> pending starts
//   -> physics steps of fixed length in scaled time, each: every-physics-step hooks,
//      the step world (the Box2D step, contact events)
//   -> pending starts -> every-frame hooks
//   -> timed sequences and due deferred calls resume
//   -> queued destruction, then a queued scene load
// Rendering is the caller's business after frame() returns.
#pragma once

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

class Controls;

// A simulation the engine steps at each fixed physics step, after every onPhysicsStep:
// the physics module's world. Modules above the core install one (Physics::of does, on
// first use), so the core needs none of their headers; the engine drops it after every
// object is gone.
class StepWorld {
public:
    virtual ~StepWorld() = default;
    virtual void step(float dt) = 0;
};

// Builds an object tree under a freshly made root. Lifecycle hooks wait until the whole
// tree is built, so a component's onCreate sees its children and its configured fields.
struct ObjectTemplate {
    std::string name;
    std::function<void(GameObject& root)> build;
    bool startActive = true;
    explicit operator bool() const { return static_cast<bool>(build); }
};

using SceneBuilder = std::function<void(Engine&)>;

// A callback that lives as long as its owner (a component or an object).
struct SceneLoadedListener {
    Ref<Tracked> owner;
    std::function<void(int index, const std::string& name)> fn;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the last one constructed and not yet destroyed).
    static Engine& current();
    static bool exists();

    // ---- time ------------------------------------------------------------------------
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    // Scaled frame time; inside a physics step, the step length.
    float deltaTime() const { return inPhysics_ ? fixedStep_ : frameDelta_ * timeScale_; }
    float unscaledDeltaTime() const { return frameDelta_; }
    float fixedStep() const { return fixedStep_; }   // unscaled physics step length (1/60 s)
    double time() const { return time_; }             // scaled seconds since the engine began
    double unscaledTime() const { return unscaledTime_; }
    uint64_t frameCount() const { return frameCount_; }
    // True while frame() runs; a press outside it (input, scripts) belongs to the next frame.
    bool inFrame() const { return inFrame_; }
    // The index of the frame that runs next (the current one is done when inside a frame).
    uint64_t nextFrameIndex() const { return frameCount_ + (inFrame_ ? 1u : 0u); }
    bool inPhysicsStep() const { return inPhysics_; }
    // True while a whole world is destroyed (a scene unload, the engine's end): no contact
    // events are sent then.
    bool tearingDown() const { return tearingDown_; }
    // While a scene load destroys the scene it replaces (not when the engine itself goes):
    // a component's onDestroy may still reach the files the game keeps.
    bool unloadingScene() const { return unloadingScene_; }

    // ---- objects ---------------------------------------------------------------------
    // A new root (or child) object. Outside a build it is live at once.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject& instantiate(const ObjectTemplate& tpl, GameObject* parent, Vec3 worldPosition, Vec3 worldEuler = {});
    GameObject& instantiate(const ObjectTemplate& tpl, GameObject* parent = nullptr);
    // Leaves on the memory pool what all these builds take together, hooks included, so that
    // spawning as many later takes nothing from the heap: the copies are built side by side
    // with every hook held back and unmade again at once. No hook runs and no object remains;
    // the objects already in the scene keep their order.
    struct TemplateCopies {
        const ObjectTemplate* tpl = nullptr;
        int copies = 0;
    };
    void reserveFor(std::span<const TemplateCopies> builds);
    // Queued; applied at the end of the frame.
    void destroy(GameObject* obj);
    void destroy(Component* c);
    // Marks a root object to survive scene loads (a child is moved to the root first).
    void keepAcrossLoads(GameObject& obj);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Depth-first search by name over the whole world (tests and tools, not per frame).
    GameObject* find(std::string_view name) const;
    template <class T>
    T* findComponent() const {
        for (GameObject* r : roots_)
            if (T* t = r->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (GameObject* r : roots_) r->getComponentsInChildren(out);
        return out;
    }

    // ---- scenes ----------------------------------------------------------------------
    void registerScene(int index, std::string name, SceneBuilder builder);
    bool hasScene(int index) const;
    bool hasScene(const std::string& name) const;
    // Queued to the end of the frame; the new scene replaces every object not kept.
    void loadScene(int index);
    void loadScene(const std::string& name);
    // Applies a queued load now (used between frames by the runner and tests).
    void applyPendingLoad();
    int activeSceneIndex() const { return sceneIndex_; }
    const std::string& activeSceneName() const { return sceneName_; }
    void addSceneLoadedListener(Ref<Tracked> owner, std::function<void(int, const std::string&)> fn);
    void removeSceneLoadedListeners(const Tracked* owner);
    uint64_t sceneGeneration() const { return sceneGeneration_; }
    // The random generator's state as the active scene began to load (a replay starts there).
    uint64_t randomStateAtLoad() const { return randomStateAtLoad_; }

    // ---- the frame -------------------------------------------------------------------
    void frame(float unscaledDt);
    // Runs queued starts and destruction outside a frame (tests that poke between frames).
    void flush();

    Controls& controls() { return *controls_; }
    StepWorld* stepWorld() const { return stepWorld_.get(); }
    void setStepWorld(std::unique_ptr<StepWorld> world) { stepWorld_ = std::move(world); }

    // ---- used by Component and GameObject ----------------------------------------------
    void startRoutine(Component& owner, Routine routine);
    void stopAllRoutines(const Component& owner);
    void invokeAfter(Component& owner, float seconds, std::function<void()> fn);
    void suspendCurrentFor(float seconds);
    void suspendCurrentToNextFrame();
    size_t runningRoutineCount() const;
    void onComponentAdded(GameObject& obj, Component& c);
    void propagateActive(GameObject& obj);
    void setComponentEnabled(Component& c, bool on);

private:
    struct RoutineEntry {
        std::coroutine_handle<> handle;
        Ref<Component> owner;
        const Component* ownerPtr = nullptr;
        double resumeAt = 0.0;       // time-based waits
        uint64_t resumePhase = 0;    // earliest resume phase
        bool timed = false;
        bool running = false;
        bool dead = false;
    };
    struct Deferred {
        Ref<Component> owner;
        double at = 0.0;
        uint64_t minPhase = 0;
        std::function<void()> fn;
        bool done = false;
    };
    struct SceneEntry {
        int index;
        std::string name;
        SceneBuilder builder;
    };

    void runStarts();
    void physicsPhase();
    void framePhase();
    void resumePhase();
    void flushDestroyed();
    void doLoad(const SceneEntry& entry);
    void finishBuild(GameObject& root);
    void markReady(GameObject& obj);
    void activateSubtree(GameObject& obj, bool parentActive);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void destroyNow(GameObject* obj);
    void destroyComponentNow(Component* c);
    void resumeEntry(size_t index);
    uint64_t firstResumeOfALaterFrame() const;
    void removeRoot(GameObject* obj);
    void finishPendingBuilds();
    void compactLive();
    // The slots of live_ whose components may have an onFrame (or onPhysicsStep) of their
    // own, in live_'s order: most components have neither, and a walk over every one of
    // them each frame costs more than the few calls it makes.
    struct CallerList {
        std::vector<uint32_t> slots;
        size_t coveredUpTo = 0;  // live_ slots below this were looked at
        bool stale = false;      // a listed component turned out to need no calls
    };
    void refreshCallers(CallerList& list, bool Component::*ignores);
    friend class GameObject;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> live_;       // components whose onEnable ran, in enable order
    bool liveDirty_ = false;
    CallerList frameCallers_;
    CallerList stepCallers_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startBatch_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<RoutineEntry> routines_;
    std::vector<Deferred> deferred_;
    std::vector<SceneEntry> scenes_;
    std::vector<SceneLoadedListener> sceneLoaded_;
    int pendingLoad_ = -1;  // index into scenes_
    std::vector<Ref<GameObject>> buildCreated_;
    std::deque<std::vector<Ref<GameObject>>> finishing_;  // by depth of finishPendingBuilds
    size_t finishDepth_ = 0;
    std::vector<Ref<Component>> componentScratch_;
    std::vector<Ref<GameObject>> objectScratch_;
    std::vector<GameObject*> destroyOrder_;  // destroyNow's subtree list, reused
    bool destroyOrderBusy_ = false;

    int buildDepth_ = 0;
    int currentRoutine_ = -1;
    bool inResume_ = false;
    bool resumedThisFrame_ = false;  // this frame's resume phase has run
    bool inPhysics_ = false;
    bool tearingDown_ = false;
    bool unloadingScene_ = false;
    uint64_t phase_ = 0;

    float timeScale_ = 1.0f;
    float frameDelta_ = 0.0f;
    float fixedStep_ = 1.0f / 60.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double physicsAccumulator_ = 0.0;
    uint64_t frameCount_ = 0;
    bool inFrame_ = false;
    uint64_t randomStateAtLoad_ = 0;
    int sceneIndex_ = -1;
    std::string sceneName_;
    uint64_t sceneGeneration_ = 0;

    std::unique_ptr<StepWorld> stepWorld_;
    std::unique_ptr<Controls> controls_;
};

}  // namespace eng
