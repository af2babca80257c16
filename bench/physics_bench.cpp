// What our frame of logic and physics costs next to the bare physics inside it: a real
// stage played headless (no drawing), and beside it a Box2D world holding copies of the
// same bodies (same shapes, fixtures, masses, sleeping off, the same gravity) that is
// asked for exactly what our physics asked of Box2D in the same frames and nothing else:
// every teleport of a moved body, every body switched on or off, and at each physics step
// both the timed step and the zero-length step that refreshes the contacts (see
// Physics::step). Each timed batch starts the copy from the game's world as it is at that
// moment and plays the game's requests of that batch on it afterwards, so both sides move
// the same bodies the same way. Both sides are timed by this thread's CPU time, so other
// work on the machine does not scatter them. Bodies made during a batch are not in the
// copy; their requests are left out (a few pickups a second).
// Reports microseconds per frame on each side and their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/support/StageGame.h"
#include "engine/physics/Box2DWorld.h"

namespace {

constexpr int kWarmUpFrames = 20 * 60;
constexpr int kBatch = 60;  // frames per side per timed batch: one second of play
constexpr int kBatches = 100;
using eng::kPositionIterations;
using eng::kVelocityIterations;
using eng::WorldRequest;

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Copies every body of `from` into `to`: type, pose, velocities, damping, flags, each
// fixture (the shape is cloned) and, for dynamic bodies, the mass the game gave it.
void copyBodies(const b2World& from, b2World& to, std::unordered_map<const b2Body*, b2Body*>& copies) {
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = to.CreateBody(&def);
        copies[b] = copy;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.density = f->GetDensity();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        if (def.type == b2_dynamicBody) {
            b2MassData md;
            b->GetMassData(&md);
            copy->SetMassData(&md);
        }
    }
}

std::unique_ptr<b2World> bareCopy(const b2World& from, std::unordered_map<const b2Body*, b2Body*>& copies) {
    auto world = std::make_unique<b2World>(from.GetGravity());
    world->SetAllowSleeping(from.GetAllowSleeping());
    copies.clear();
    copyBodies(from, *world, copies);
    return world;
}

// The copies of the requests' bodies, looked up before the timing starts; null for a body
// the copy does not hold (made during the batch, or a later body at a destroyed one's address).
std::vector<b2Body*> resolveBodies(const std::vector<WorldRequest>& requests,
                                   std::unordered_map<const b2Body*, b2Body*>& copies) {
    std::vector<b2Body*> targets(requests.size(), nullptr);
    for (size_t i = 0; i < requests.size(); ++i) {
        const WorldRequest& r = requests[i];
        if (!r.body) continue;
        auto it = copies.find(r.body);
        if (it == copies.end()) continue;
        targets[i] = it->second;
        if (r.kind == WorldRequest::Kind::Destroy) copies.erase(it);
    }
    return targets;
}

// Does to the bare world what our physics asked of its own, in the same order.
void replay(b2World& world, const std::vector<WorldRequest>& requests, const std::vector<b2Body*>& targets) {
    for (size_t i = 0; i < requests.size(); ++i) {
        const WorldRequest& r = requests[i];
        b2Body* b = targets[i];
        switch (r.kind) {
            case WorldRequest::Kind::Step:
                world.Step(r.dt, kVelocityIterations, kPositionIterations);
                world.Step(0.0f, kVelocityIterations, kPositionIterations);
                break;
            case WorldRequest::Kind::Teleport:
                if (b) {
                    b->SetTransform(r.position, r.angle);
                    b->SetAwake(true);
                }
                break;
            case WorldRequest::Kind::Enable:
            case WorldRequest::Kind::Disable:
                if (b) b->SetEnabled(r.kind == WorldRequest::Kind::Enable);
                break;
            case WorldRequest::Kind::Destroy:
                break;  // the copy keeps it: it steps no more than a live body would
        }
    }
}

void BM_FrameVersusBareStep(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    bench_support::StageGame game;
    std::string error;
    if (!game.open(scene, false, 1280, 720, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) game.play();

    eng::Physics& physics = eng::Physics::of(*game.engine);
    std::vector<WorldRequest> requests;
    requests.reserve(4096);
    std::unordered_map<const b2Body*, b2Body*> copies;
    double ours = 0.0, bare = 0.0;
    int64_t frames = 0, steps = 0, teleports = 0;
    int bodies = 0, enabled = 0, fixtures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<b2World> world = bareCopy(eng::box2dWorld(physics), copies);
        bodies = world->GetBodyCount();
        enabled = fixtures = 0;
        for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            enabled += b->IsEnabled() ? 1 : 0;
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
        }
        world->Step(0.0f, kVelocityIterations, kPositionIterations);  // find the touching pairs, as the live world has
        requests.clear();
        physics.world().requests = &requests;
        state.ResumeTiming();

        const double t0 = threadSeconds();
        for (int i = 0; i < kBatch; ++i) game.play();
        const double t1 = threadSeconds();

        state.PauseTiming();
        physics.world().requests = nullptr;
        const std::vector<b2Body*> targets = resolveBodies(requests, copies);
        for (const WorldRequest& r : requests) {
            steps += r.kind == WorldRequest::Kind::Step ? 1 : 0;
            teleports += r.kind == WorldRequest::Kind::Teleport ? 1 : 0;
        }
        state.ResumeTiming();

        const double t2 = threadSeconds();
        replay(*world, requests, targets);
        const double t3 = threadSeconds();
        ours += t1 - t0;
        bare += t3 - t2;
        frames += kBatch;
        benchmark::ClobberMemory();
    }
    const double oursUs = ours * 1e6 / static_cast<double>(frames);
    const double bareUs = bare * 1e6 / static_cast<double>(frames);
    state.counters["frame_us"] = oursUs;
    state.counters["bare_world_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0.0 ? oursUs / bareUs : 0.0;
    state.counters["bodies"] = bodies;
    state.counters["enabled_bodies"] = enabled;
    state.counters["fixtures"] = fixtures;
    state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(frames);
    state.counters["teleports_per_frame"] = static_cast<double>(teleports) / static_cast<double>(frames);
    if (game::GameManager* gm = game::GameManager::instance.get()) state.counters["dead"] = gm->playerDie ? 1.0 : 0.0;
}
// Arg: scene index, every stage (7: the random stage with every hazard).
BENCHMARK(BM_FrameVersusBareStep)
    ->ArgName("stage")
    ->DenseRange(1, 7)
    ->Iterations(kBatches)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
