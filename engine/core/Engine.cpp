// Frame loop, object lifecycle, scenes, timed sequences and deferred calls.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Check.h"
#include "engine/core/Controls.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace eng {

namespace {
constexpr size_t kBuildListRoom = 512;  // objects made in one build before hooks run
}  // namespace

namespace {
// Runs a game world frame by frame and decides when component hooks fire. Object trees are built
// with their hooks held back, then made ready and activated; enabling a component enters it in
// live_, which the physics and frame phases walk, and queues its start. Destruction and scene
// loads are recorded when requested and carried out late in the frame, so those walks keep valid
// positions. objects_ owns the objects while the tree and live_ hold plain pointers, so teardown
// unlinks before it frees. Hooks may call back in here, so state flags are set before a hook runs
// and tested again after it.
Engine* g_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 8;
// Slack for due times, so rounding in the summed clock does not cost a wait an extra frame: a wait
// due at 2.0 resumes at 1.9999995.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine& Engine::current() {
    assert(g_current && "no engine");
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

Engine::Engine() {
    g_current = this;
    controls_ = std::make_unique<Controls>();
    routines_.reserve(256);
    deferred_.reserve(64);
    live_.reserve(1024);
    frameCallers_.slots.reserve(1024);
    stepCallers_.slots.reserve(1024);
    // Room for a busy frame's destructions (bullets, pickups, a cleared model), so a
    // first burst mid-run does not grow them.
    destroyQueue_.reserve(64);
    objectScratch_.reserve(64);
    destroyOrder_.reserve(64);
    // Room for the components a large model brings live at once (each starts once), and for
    // the objects of one build (the build list trades its room with the finishing lists).
    pendingStarts_.reserve(256);
    startBatch_.reserve(256);
    buildCreated_.reserve(kBuildListRoom);
}

Engine::~Engine() {
    tearingDown_ = true;
    flushDestroyed();
    // Tear down every object (kept ones too) with their hooks, children before the world.
    std::vector<GameObject*> all = roots_;
    for (GameObject* r : all) destroyNow(r);
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    deferred_.clear();
    stepWorld_.reset();
    if (g_current == this) g_current = nullptr;
}

// ---- objects ---------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(*this));
    GameObject* obj = owned.get();
    obj->name = std::move(name);
    obj->storeIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    obj->parent_ = parent;
    obj->touchTransform();
    if (parent)
        parent->children_.push_back(obj);
    else
        roots_.push_back(obj);
    if (buildDepth_ > 0 || (parent && !parent->ready_)) {
        obj->ready_ = false;
        buildCreated_.push_back(obj);
    } else {
        obj->ready_ = true;
        obj->activeInHierarchy_ = obj->activeSelf_ && (!parent || parent->activeInHierarchy_);
    }
    return *obj;
}

GameObject& Engine::instantiate(const ObjectTemplate& tpl, GameObject* parent) {
    return instantiate(tpl, parent, parent ? parent->position() : Vec3{}, {});
}

GameObject& Engine::instantiate(const ObjectTemplate& tpl, GameObject* parent, Vec3 worldPosition, Vec3 worldEuler) {
    ++buildDepth_;
    // Made without a parent so that the build function works on a detached tree; the parent is
    // linked afterwards, before the world position and angles are converted to local ones.
    GameObject& root = createObject(tpl.name, nullptr);
    root.activeSelf_ = tpl.startActive;
    if (tpl.build) tpl.build(root);
    if (parent) root.setParent(parent, false);
    root.setPosition(worldPosition);
    root.setEulerAngles(worldEuler);
    --buildDepth_;
    // An instantiate inside another build, or inside a scene builder, leaves this to the outermost
    // level, so its hooks wait for the whole tree.
    if (buildDepth_ == 0) finishPendingBuilds();
    return root;
}

void Engine::reserveFor(std::span<const TemplateCopies> builds) {
    pool::Hold hold;
    std::vector<GameObject*> made;
    const size_t pendingBefore = buildCreated_.size();
    ++buildDepth_;
    for (const TemplateCopies& b : builds) {
        if (!b.tpl || !b.tpl->build) continue;
        for (int i = 0; i < b.copies; ++i) {
            GameObject& root = createObject(b.tpl->name, nullptr);
            root.activeSelf_ = b.tpl->startActive;
            b.tpl->build(root);
            made.push_back(&root);
        }
    }
    --buildDepth_;
    // None of them goes live: out of the build list before anything could finish them.
    buildCreated_.resize(pendingBefore);
    std::vector<GameObject*> tree;
    for (GameObject* root : made) {
        tree.assign(1, root);
        for (size_t i = 0; i < tree.size(); ++i) {
            for (auto& c : tree[i]->components_) c->reserveMemory(hold);
            for (GameObject* ch : tree[i]->children_) tree.push_back(ch);
        }
    }
    // Newest first: they are the end of the ownership list, so the rest keeps its order.
    for (auto it = made.rbegin(); it != made.rend(); ++it) destroyNow(*it);
}

void Engine::finishPendingBuilds() {
    // Everything made during the build becomes live together, so hooks see whole trees.
    // A hook may build more and finish that build inside this one, so each depth of
    // finishing has a list of its own; the lists keep their room, so a spawn in mid-run
    // allocates nothing here.
    const size_t depth = finishDepth_++;
    if (finishing_.size() <= depth) finishing_.emplace_back().reserve(kBuildListRoom);
    std::vector<Ref<GameObject>>& made = finishing_[depth];
    while (!buildCreated_.empty()) {
        made.swap(buildCreated_);
        for (auto& ref : made) {
            GameObject* o = ref.get();
            if (!o || o->ready_) continue;
            GameObject* top = o;
            while (top->parent_ && !top->parent_->ready_) top = top->parent_;
            finishBuild(*top);
        }
        made.clear();
    }
    --finishDepth_;
}

void Engine::markReady(GameObject& obj) {
    obj.ready_ = true;
    for (GameObject* c : obj.children_) markReady(*c);
}

void Engine::finishBuild(GameObject& root) {
    // The whole subtree must be ready first, because activateSubtree refuses to switch on an
    // object that is not.
    markReady(root);
    activateSubtree(root, !root.parent_ || root.parent_->activeInHierarchy_);
}

void Engine::onComponentAdded(GameObject& obj, Component& c) {
    // On an unfinished or inactive object the component waits; activateSubtree runs its onCreate
    // when the object first becomes active.
    if (!obj.ready_ || !obj.activeInHierarchy_) return;
    c.created_ = true;
    c.onCreate();
    // onCreate may have switched the object off, disabled or destroyed the component, or already
    // caused it to be enabled, so everything is tested again.
    if (obj.activeInHierarchy_ && c.enabled_ && !c.destroyQueued_ && !c.live_) enableComponent(c);
}

void Engine::propagateActive(GameObject& obj) {
    if (!obj.ready_) return;
    activateSubtree(obj, !obj.parent_ || obj.parent_->activeInHierarchy_);
}

void Engine::activateSubtree(GameObject& obj, bool parentActive) {
    // An object queued for destruction counts as inactive here, so no hook can switch it back on.
    bool should = parentActive && obj.activeSelf_ && obj.ready_ && !obj.destroyQueued_;
    // If the state is unchanged, this object's hooks are skipped, but the children are still
    // visited below.
    if (should != obj.activeInHierarchy_) {
        // Stored before the hooks run, so they see the new state and a nested call can change it
        // again, which the loop detects.
        obj.activeInHierarchy_ = should;
        // Index loops: hooks may add components or change the tree.
        for (size_t i = 0; i < obj.components_.size(); ++i) {
            Component& c = *obj.components_[i];
            if (should) {
                if (!obj.activeInHierarchy_) break;  // a hook switched us off again
                if (!c.created_) {
                    c.created_ = true;
                    c.onCreate();
                }
                if (obj.activeInHierarchy_ && c.enabled_ && !c.destroyQueued_ && !c.live_) enableComponent(c);
            } else if (c.live_) {
                if (obj.activeInHierarchy_) break;
                // Only live components are handled here. Sequences of a disabled component on this
                // object are left for destroyNow or destroyComponentNow to stop.
                stopAllRoutines(c);  // sequences end with their object's activity
                disableComponent(c);
            }
        }
    }
    // Read again rather than taken from the value computed above, since a hook may have changed
    // it.
    bool mine = obj.activeInHierarchy_;
    for (size_t i = 0; i < obj.children_.size(); ++i) activateSubtree(*obj.children_[i], mine);
}

void Engine::enableComponent(Component& c) {
    c.live_ = true;
    c.liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(&c);
    // onStart runs once in a component's life. One disabled before its start loses its place in
    // runStarts and is queued again here when next enabled.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.push_back(&c);
    }
    c.onEnable();
}

void Engine::disableComponent(Component& c) {
    c.live_ = false;
    // The slot is emptied, not erased, because a phase may be walking live_ by index; compactLive
    // closes the gaps later.
    if (c.liveIndex_ >= 0 && static_cast<size_t>(c.liveIndex_) < live_.size()) live_[c.liveIndex_] = nullptr;
    c.liveIndex_ = -1;
    liveDirty_ = true;
    c.onDisable();
}

void Engine::setComponentEnabled(Component& c, bool on) {
    if (c.enabled_ == on) return;
    c.enabled_ = on;
    GameObject& obj = *c.owner_;
    // Only the flag changes on an inactive object; activateSubtree reads it when the object comes
    // on.
    if (!obj.ready_ || !obj.activeInHierarchy_) return;
    if (on && !c.live_ && !c.destroyQueued_) {
        if (!c.created_) {
            c.created_ = true;
            c.onCreate();
        }
        enableComponent(c);
    } else if (!on && c.live_) {
        // Unlike switching the object off, disabling just the component does not stop its timed
        // sequences.
        disableComponent(c);
    }
}

void Engine::compactLive() {
    if (!liveDirty_) return;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r]) continue;
        live_[w] = live_[r];
        live_[w]->liveIndex_ = static_cast<int>(w);
        ++w;
    }
    live_.resize(w);
    liveDirty_ = false;
    // The slots moved: both lists are made again from the start.
    for (CallerList* list : {&frameCallers_, &stepCallers_}) {
        list->slots.clear();
        list->coveredUpTo = 0;
        list->stale = false;
    }
}

void Engine::refreshCallers(CallerList& list, bool Component::*ignores) {
    // Between compactions slots are only appended or emptied, never moved, so the list
    // stays in live_'s order: the new slots go at its end, and the slots of components
    // found to need no calls (or switched off) are dropped.
    if (list.stale) {
        std::erase_if(list.slots, [&](uint32_t slot) {
            const Component* c = live_[slot];
            return !c || c->*ignores;
        });
        list.stale = false;
    }
    for (size_t i = list.coveredUpTo; i < live_.size(); ++i) {
        const Component* c = live_[i];
        if (c && !(c->*ignores)) list.slots.push_back(static_cast<uint32_t>(i));
    }
    list.coveredUpTo = live_.size();
}

void Engine::destroy(GameObject* obj) {
    if (!obj || obj->destroyQueued_) return;
    // The flag makes repeated requests harmless. The object stays in the tree until flushDestroyed
    // reaches it.
    obj->destroyQueued_ = true;
    destroyQueue_.push_back(obj);
}

void Engine::destroy(Component* c) {
    if (!c || c->destroyQueued_) return;
    c->destroyQueued_ = true;
    destroyComponentQueue_.push_back(c);
}

void Engine::keepAcrossLoads(GameObject& obj) {
    // doLoad looks at kept_ on roots alone, so the object has to become one.
    if (obj.parent_) obj.setParent(nullptr, true);
    obj.kept_ = true;
}

void Engine::removeRoot(GameObject* obj) { roots_.erase(std::remove(roots_.begin(), roots_.end(), obj), roots_.end()); }

GameObject* Engine::find(std::string_view name) const {
    // Roots and children are pushed in reverse so that they pop in their natural order. Inactive
    // objects are searched too, and the first match wins.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->name == name) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

void Engine::destroyComponentNow(Component* c) {
    GameObject& obj = *c->owner_;
    stopAllRoutines(*c);
    if (c->live_) disableComponent(*c);
    // onDestroy pairs with onCreate: a component whose object was never active gets neither.
    if (c->created_) c->onDestroy();
    removeSceneLoadedListeners(c);
    auto& v = obj.components_;
    // Looked up after the hooks, which may have changed the list. Erasing the entry frees the
    // component.
    auto it = std::find_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != v.end()) v.erase(it);
}

void Engine::destroyNow(GameObject* obj) {
    // Switch the subtree off first (onDisable), then onDestroy, then free bottom-up.
    obj->destroyQueued_ = true;
    activateSubtree(*obj, false);
    // The subtree list is a reused member, so a steady stream of destroyed pickups and
    // bullets does not touch the heap. A hook of the subtree being destroyed must not
    // destroy at once (its own object may go with the subtree); a release build gives the
    // nested call a list of its own rather than break.
    POLYRUN_REFUSE_IF(destroyOrderBusy_, "an object was destroyed at once while another was being destroyed",
                      "call Engine::destroy from onDestroy and onDisable hooks: it queues to the end of the frame");
    std::vector<GameObject*> nestedOrder;
    const bool nested = destroyOrderBusy_;
    std::vector<GameObject*>& order = nested ? nestedOrder : destroyOrder_;
    destroyOrderBusy_ = true;
    order.clear();
    order.push_back(obj);
    for (size_t i = 0; i < order.size(); ++i)
        for (GameObject* ch : order[i]->children_) order.push_back(ch);
    for (GameObject* o : order) {
        o->destroyQueued_ = true;
        for (auto& c : o->components_) {
            stopAllRoutines(*c);
            if (c->created_) c->onDestroy();
            removeSceneLoadedListeners(c.get());
        }
    }
    if (obj->parent_) {
        auto& sib = obj->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
        obj->parent_ = nullptr;
        obj->touchTransform();
    } else {
        removeRoot(obj);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        size_t idx = o->storeIndex_;
        // Swap-remove from the ownership list; deleting the object frees its components.
        std::unique_ptr<GameObject> doomed = std::move(objects_[idx]);
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->storeIndex_ = idx;
        }
        objects_.pop_back();
        doomed.reset();
    }
    order.clear();
    if (!nested) destroyOrderBusy_ = false;
}

void Engine::flushDestroyed() {
    // Hooks may queue more destruction, so this repeats until both queues are empty.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        componentScratch_.swap(destroyComponentQueue_);
        for (auto& ref : componentScratch_)
            if (Component* c = ref.get()) destroyComponentNow(c);
        componentScratch_.clear();
        objectScratch_.swap(destroyQueue_);
        for (auto& ref : objectScratch_)
            if (GameObject* o = ref.get()) destroyNow(o);
        objectScratch_.clear();
    }
}

// ---- scenes ----------------------------------------------------------------------------

void Engine::registerScene(int index, std::string name, SceneBuilder builder) {
    scenes_.push_back({index, std::move(name), std::move(builder)});
}

bool Engine::hasScene(int index) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.index == index; });
}

bool Engine::hasScene(const std::string& name) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.name == name; });
}

void Engine::loadScene(int index) {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].index == index) {
            // Stores the position in scenes_, not the scene's own index: a scene registered first
            // with index 10 gives 0. A later request replaces an earlier one, while a failed
            // lookup leaves it standing.
            pendingLoad_ = static_cast<int>(i);
            return;
        }
    Log::error("No scene with index " + std::to_string(index) + " is registered.");
}

void Engine::loadScene(const std::string& name) {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) {
            pendingLoad_ = static_cast<int>(i);
            return;
        }
    Log::error("No scene named \"" + name + "\" is registered.");
}

void Engine::applyPendingLoad() {
    if (pendingLoad_ < 0) return;
    int idx = pendingLoad_;
    // Cleared before loading, so a load requested by a hook or builder during this one is kept for
    // the next call.
    pendingLoad_ = -1;
    doLoad(scenes_[static_cast<size_t>(idx)]);
}

void Engine::doLoad(const SceneEntry& entry) {
    randomStateAtLoad_ = Random::state();
    flushDestroyed();
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (!r->kept_) doomed.push_back(r);
    tearingDown_ = true;  // a whole scene goes: no contact ends between its dying objects
    unloadingScene_ = true;
    for (GameObject* r : doomed) destroyNow(r);
    unloadingScene_ = false;
    tearingDown_ = false;
    compactLive();
    sceneIndex_ = entry.index;
    sceneName_ = entry.name;
    ++sceneGeneration_;
    ++buildDepth_;
    entry.builder(*this);
    --buildDepth_;
    finishPendingBuilds();
    std::vector<SceneLoadedListener> listeners = sceneLoaded_;
    for (auto& l : listeners)
        if (l.owner) l.fn(sceneIndex_, sceneName_);
}

void Engine::addSceneLoadedListener(Ref<Tracked> owner, std::function<void(int, const std::string&)> fn) {
    sceneLoaded_.push_back({owner, std::move(fn)});
}

void Engine::removeSceneLoadedListeners(const Tracked* owner) {
    // Entries whose owner is already gone are dropped along with those of the given owner.
    sceneLoaded_.erase(std::remove_if(sceneLoaded_.begin(), sceneLoaded_.end(),
                                      [&](const SceneLoadedListener& l) { return !l.owner || l.owner.get() == owner; }),
                       sceneLoaded_.end());
}

// ---- frame loop ------------------------------------------------------------------------

void Engine::frame(float unscaledDt) {
    inFrame_ = true;
    // A negative delta would run the clocks backwards, so it counts as zero.
    frameDelta_ = unscaledDt < 0.0f ? 0.0f : unscaledDt;
    unscaledTime_ += frameDelta_;
    time_ += static_cast<double>(frameDelta_) * timeScale_;
    runStarts();
    physicsPhase();
    framePhase();
    resumePhase();
    flushDestroyed();
    applyPendingLoad();
    compactLive();
    ++frameCount_;
    inFrame_ = false;
    resumedThisFrame_ = false;  // presses before the next frame belong to it
}

void Engine::flush() {
    runStarts();
    flushDestroyed();
    applyPendingLoad();
    // A scene loaded just above has queued starts of its own.
    runStarts();
    compactLive();
}

void Engine::runStarts() {
    // An onStart may enable further components; they are queued into pendingStarts_ and started by
    // another round of this loop.
    while (!pendingStarts_.empty()) {
        startBatch_.swap(pendingStarts_);
        // Insertion sort by start order: stable and allocation-free for our small batches.
        for (size_t i = 1; i < startBatch_.size(); ++i) {
            Ref<Component> key = startBatch_[i];
            Component* kc = key.get();
            int ko = kc ? kc->startOrder() : 0;
            size_t j = i;
            while (j > 0) {
                Component* pc = startBatch_[j - 1].get();
                // Stopping at equal orders keeps ties in queue order: A(0), B(-5), C(0) becomes B,
                // A, C.
                if ((pc ? pc->startOrder() : 0) <= ko) break;
                startBatch_[j] = startBatch_[j - 1];
                --j;
            }
            startBatch_[j] = key;
        }
        for (auto& ref : startBatch_) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->live_ || c->destroyQueued_) continue;
            // Set before the hook, so disabling and enabling the component inside onStart does not
            // queue it again.
            c->started_ = true;
            c->onStart();
        }
        startBatch_.clear();
    }
}

void Engine::physicsPhase() {
    physicsAccumulator_ += static_cast<double>(frameDelta_) * timeScale_;
    int steps = 0;
    while (physicsAccumulator_ + 1e-9 >= fixedStep_) {
        if (steps == kMaxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0.0;  // a long stall: drop the backlog rather than spiral
            break;
        }
        physicsAccumulator_ -= fixedStep_;
        ++steps;
        inPhysics_ = true;
        refreshCallers(stepCallers_, &Component::ignoresPhysicsStep_);
        // Components enabled during the walk wait for the next step, as they did when the
        // walk went over live_ up to its length at the start; the list does not grow meanwhile.
        const size_t n = stepCallers_.slots.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = live_[stepCallers_.slots[i]];
            if (!c || !c->started_ || c->ignoresPhysicsStep_) continue;
            c->onPhysicsStep();
            if (c == live_[stepCallers_.slots[i]] && c->ignoresPhysicsStep_) stepCallers_.stale = true;
        }
        if (stepWorld_) stepWorld_->step(fixedStep_);
        inPhysics_ = false;
        runStarts();
    }
}

void Engine::framePhase() {
    runStarts();
    refreshCallers(frameCallers_, &Component::ignoresFrame_);
    const size_t n = frameCallers_.slots.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[frameCallers_.slots[i]];
        if (!c || !c->started_ || c->ignoresFrame_) continue;
        c->onFrame();
        if (c == live_[frameCallers_.slots[i]] && c->ignoresFrame_) frameCallers_.stale = true;
    }
}

void Engine::resumePhase() {
    inResume_ = true;
    // Sequences started during this loop have already run their first step, so they are left out.
    // Dead entries are erased only after both loops, which keeps the indexes used by resumeEntry
    // valid.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.dead) continue;
        if (!e.owner) {  // owner destroyed without a stop (should not happen, but be safe)
            if (e.handle) e.handle.destroy();
            e.handle = {};
            e.dead = true;
            continue;
        }
        if (e.resumePhase > phase_) continue;
        if (e.timed && time_ + kTimeEpsilon < e.resumeAt) continue;
        resumeEntry(i);
    }
    // Calls queued by the sequences above fall within m, but their minPhase holds them until the
    // next frame.
    size_t m = deferred_.size();
    for (size_t i = 0; i < m; ++i) {
        Deferred& d = deferred_[i];
        if (d.done) continue;
        // Only a destroyed owner cancels the call; an inactive or disabled one still receives it.
        if (!d.owner) {
            d.done = true;
            continue;
        }
        if (d.minPhase > phase_ || time_ + kTimeEpsilon < d.at) continue;
        d.done = true;
        std::function<void()> fn = std::move(d.fn);  // the call may add deferred calls
        fn();
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return e.dead; }),
                    routines_.end());
    deferred_.erase(std::remove_if(deferred_.begin(), deferred_.end(), [](const Deferred& d) { return d.done; }),
                    deferred_.end());
    inResume_ = false;
    ++phase_;
    resumedThisFrame_ = true;
}

// ---- timed sequences -------------------------------------------------------------------

void Engine::startRoutine(Component& owner, Routine routine) {
    // The coroutine now belongs to this function, which must either store the handle or destroy
    // it.
    std::coroutine_handle<> h = routine.release();
    if (!h) return;
    if (!owner.owner_ || !owner.owner_->activeInHierarchy_ || owner.destroyQueued_) {
        Log::warn("A timed sequence was not started: \"" + (owner.owner_ ? owner.owner_->name : std::string("?")) +
                  "\" is inactive.");
        h.destroy();
        return;
    }
    RoutineEntry e;
    e.handle = h;
    e.owner = &owner;
    e.ownerPtr = &owner;
    routines_.push_back(e);
    // The first step runs at once, inside the caller, up to the first wait.
    resumeEntry(routines_.size() - 1);
}

void Engine::resumeEntry(size_t index) {
    // Sequences can start others while running. Restoring the outer index afterwards makes the
    // outer one's next wait land on its own entry.
    int prev = currentRoutine_;
    currentRoutine_ = static_cast<int>(index);
    routines_[index].running = true;
    std::coroutine_handle<> h = routines_[index].handle;
    h.resume();
    RoutineEntry& e = routines_[index];  // the vector may have grown meanwhile
    e.running = false;
    currentRoutine_ = prev;
    // A sequence that stopped itself was only marked dead while running; now that it is suspended,
    // its frame can be destroyed.
    if (h.done() || e.dead) {
        h.destroy();
        e.handle = {};
        e.dead = true;
    }
}

void Engine::stopAllRoutines(const Component& owner) {
    for (auto& e : routines_) {
        if (e.dead || e.ownerPtr != &owner) continue;
        e.dead = true;
        if (!e.running) {  // a running one is freed as soon as it suspends
            e.handle.destroy();
            e.handle = {};
        }
    }
}

size_t Engine::runningRoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.dead; }));
}

void Engine::suspendCurrentFor(float seconds) {
    assert(currentRoutine_ >= 0 && "a wait outside a timed sequence");
    RoutineEntry& e = routines_[static_cast<size_t>(currentRoutine_)];
    e.timed = true;
    // Measured on the scaled clock, so the wait stretches in slow motion and holds at time scale
    // 0. Even a wait of 0 seconds lasts until a later frame.
    e.resumeAt = time_ + seconds;
    e.resumePhase = firstResumeOfALaterFrame();
}

void Engine::suspendCurrentToNextFrame() {
    assert(currentRoutine_ >= 0 && "a wait outside a timed sequence");
    RoutineEntry& e = routines_[static_cast<size_t>(currentRoutine_)];
    e.timed = false;
    e.resumePhase = firstResumeOfALaterFrame();
}

// A sequence that waits is resumed by a later frame than the one it waited in, never by
// this frame's own resume phase: a sequence started by a press, a contact or an onFrame
// has run its first step in this frame already, and a second one here would make the
// frame of the start count twice (a dash would take two steps in the frame of its press).
// Inside the resume phase, and after it (the end of the frame: destruction, a scene load),
// the next resume phase is already a later frame's.
uint64_t Engine::firstResumeOfALaterFrame() const {
    // With phase_ at 7 during onFrame, this frame's resume phase is 7, so the wait gets 8. Once
    // that phase is over, phase_ is already 8 and is returned as it stands.
    return inResume_ || !resumedThisFrame_ ? phase_ + 1 : phase_;
}

void Engine::invokeAfter(Component& owner, float seconds, std::function<void()> fn) {
    deferred_.push_back({&owner, time_ + seconds, phase_ + (inResume_ ? 1 : 0), std::move(fn), false});
}

}  // namespace eng
