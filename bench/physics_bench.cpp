// What our frame of logic and physics costs next to the bare physics inside it: a real
// stage played headless (no drawing), and beside it a Box2D world holding copies of the
// same bodies (same shapes, fixtures, masses, sleeping off, the same gravity) stepped with
// the same time step and iterations and nothing else. Each timed batch starts the copy
// from the game's world as it is at that moment, so both sides step the same bodies.
// Reports microseconds per frame on each side and their ratio.
//
// Our physics phase takes the timed step and then a zero-length step that refreshes the
// contacts (see Physics::step); the bare world takes only the timed step, so the ratio
// counts that refresh as ours.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/support/StageGame.h"
#include "engine/physics/Box2DWorld.h"

namespace {

constexpr int kWarmUpFrames = 20 * 60;
constexpr int kBatch = 60;  // frames per side per timed batch: one second of play
constexpr int kBatches = 50;
constexpr int kVelocityIterations = 8;  // as Physics steps
constexpr int kPositionIterations = 3;

// Copies every body of `from` into `to`: type, pose, velocities, damping, flags, each
// fixture (the shape is cloned) and, for dynamic bodies, the mass the game gave it.
void copyBodies(const b2World& from, b2World& to) {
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

std::unique_ptr<b2World> bareCopy(const b2World& from) {
    auto world = std::make_unique<b2World>(from.GetGravity());
    world->SetAllowSleeping(from.GetAllowSleeping());
    copyBodies(from, *world);
    return world;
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

    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, bare{};
    int64_t frames = 0;
    int bodies = 0, enabled = 0, fixtures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b2World& live = eng::box2dWorld(eng::Physics::of(*game.engine));
        std::unique_ptr<b2World> world = bareCopy(live);
        bodies = world->GetBodyCount();
        enabled = fixtures = 0;
        for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            enabled += b->IsEnabled() ? 1 : 0;
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
        }
        world->Step(0.0f, kVelocityIterations, kPositionIterations);  // find the touching pairs, as the live world has
        state.ResumeTiming();

        const Clock::time_point t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) game.play();
        const Clock::time_point t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) world->Step(bench_support::kStageDt, kVelocityIterations, kPositionIterations);
        const Clock::time_point t2 = Clock::now();
        ours += t1 - t0;
        bare += t2 - t1;
        frames += kBatch;
        benchmark::ClobberMemory();
    }
    const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / static_cast<double>(frames);
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / static_cast<double>(frames);
    state.counters["frame_us"] = oursUs;
    state.counters["bare_step_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0.0 ? oursUs / bareUs : 0.0;
    state.counters["bodies"] = bodies;
    state.counters["enabled_bodies"] = enabled;
    state.counters["fixtures"] = fixtures;
    if (game::GameManager* gm = game::GameManager::instance.get()) state.counters["dead"] = gm->playerDie ? 1.0 : 0.0;
}
// Arg: scene index (1: the first stage, 7: the random stage with every hazard).
BENCHMARK(BM_FrameVersusBareStep)
    ->ArgName("stage")
    ->Arg(1)
    ->Arg(7)
    ->Iterations(kBatches)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
