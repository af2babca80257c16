// The stage content: every catalogue model checked against the rules its pattern needs and
// the fairness rules of the jump, the stage rig's wiring, and every stage run for a while.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "ObstacleFixture.h"
#include "content/ObstacleCatalog.h"
#include "content/ObstacleTuning.h"
#include "content/PlayerTuning.h"
#include "content/StageContext.h"
#include "engine/core/Log.h"
#include "game/extras/GravityCue.h"
#include "game/obstacles/Item.h"
#include "game/run/LevelSystem.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/obstacles/Platform.h"

using namespace obstacle_tests;
namespace O = content::obstacles;

namespace {

// Decides which checks a model gets in the catalogue test. Straight, Hole, Random and Drop share
// the rules for a formation cleared by one jump; Drop, Random, Quake, Slow and Launcher have rules
// of their own. The Rotate models are measured by the spinning test further down, whose scene and
// type pairs must point at Rotate entries.
enum class Kind { Straight, Hole, Random, Drop, Diagonal, Rotate, Curve, Slow, Launcher, Quake };

// Pattern kind of every type, by stage (the stage programs' tables).
const std::map<int, std::vector<Kind>> kKinds{
    {1, {Kind::Straight, Kind::Straight, Kind::Straight, Kind::Straight, Kind::Hole, Kind::Random}},
    {2, {Kind::Straight, Kind::Straight, Kind::Diagonal, Kind::Straight, Kind::Hole, Kind::Quake}},
    {3, {Kind::Rotate, Kind::Straight, Kind::Curve, Kind::Slow, Kind::Hole, Kind::Slow}},
    {4, {Kind::Drop, Kind::Straight, Kind::Straight, Kind::Launcher, Kind::Hole, Kind::Rotate}},
    {5, {Kind::Diagonal, Kind::Straight, Kind::Drop, Kind::Slow, Kind::Hole, Kind::Straight}},
    {6, {Kind::Curve, Kind::Straight, Kind::Random, Kind::Straight, Kind::Hole, Kind::Launcher}},
    {7, {Kind::Random, Kind::Diagonal, Kind::Straight, Kind::Straight, Kind::Hole, Kind::Straight, Kind::Straight,
         Kind::Rotate, Kind::Slow, Kind::Quake, Kind::Slow, Kind::Straight, Kind::Drop, Kind::Launcher, Kind::Straight,
         Kind::Random, Kind::Straight}},
};

struct Bounds {
    float left, right, bottom, top;
};

// World bounds of an object's collider (rotation included, as an axis-aligned box).
bool colliderBounds(const eng::GameObject& o, Bounds& b) {
    // The absolute sine and cosine give the half sizes of the upright box around a turned one. A
    // box with half sizes 2 and 1 turned by 90 degrees has c = 0 and s = 1, so ex = 1 and ey = 2.
    // Between right angles the result is larger than the collider itself, so checks of an upper
    // limit are on the strict side.
    const float deg = o.worldRotationZ() * 3.14159265f / 180.0f;
    const float c = std::fabs(std::cos(deg)), s = std::fabs(std::sin(deg));
    const eng::Vec3 p = o.position();
    const eng::Vec3 scale = o.lossyScale();
    if (auto* box = o.getComponent<eng::BoxCollider2D>()) {
        // The offset goes through the object's transform, so it is turned and scaled with the
        // object before the half sizes are laid around it.
        eng::Vec3 centre = o.transformPoint({box->offset.x, box->offset.y, 0.0f});
        float hx = box->size.x * 0.5f * scale.x, hy = box->size.y * 0.5f * scale.y;
        float ex = c * hx + s * hy, ey = s * hx + c * hy;
        b = {centre.x - ex, centre.x + ex, centre.y - ey, centre.y + ey};
        return true;
    }
    if (auto* circle = o.getComponent<eng::CircleCollider2D>()) {
        float r = circle->radius * scale.x;
        b = {p.x - r, p.x + r, p.y - r, p.y + r};
        return true;
    }
    // Without a box or circle collider the bounds are left as the caller set them, so they mean
    // something only when the result is true.
    return false;
}

void collect(eng::GameObject& o, std::vector<eng::GameObject*>& out) {
    out.push_back(&o);
    for (eng::GameObject* c : o.children()) collect(*c, out);
}

// An object counts as inside itself, and a null object is inside nothing. The burst check relies
// on the first: a particle on the model's own object would be hidden with it as well.
bool isInside(const eng::GameObject* o, const eng::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

class ContentTest : public ObstacleTest {};

TEST_F(ContentTest, EveryModelFitsItsPatternAndIsFairToClear) {
    for (const auto& [scene, kinds] : kKinds) {
        SCOPED_TRACE(testing::Message() << "stage " << scene);
        gm->sceneIndex = scene;
        const game::ObstacleData& data = O::obstacleCatalog(scene);
        // The table and the catalogue must have equal length, as the loop below uses one index for
        // both.
        ASSERT_EQ(data.obsModels().size(), kinds.size());
        for (size_t type = 0; type < kinds.size(); ++type) {
            const Kind kind = kinds[type];
            SCOPED_TRACE(testing::Message() << "type " << type << " " << data.obsModels()[type].name);
            eng::GameObject& model = engine.instantiate(data.obsModels()[type], nullptr, kSpawn, {});
            step();
            auto* anim = model.getComponent<eng::Animator>();
            if (kind == Kind::Drop) {
                ASSERT_NE(anim, nullptr);
                EXPECT_FALSE(anim->enabled()) << "the drop waits for the group";
                // The test takes the part of the group here and starts the fall itself. Measured
                // before landing, the pieces would hang in the air and escape the ground checks.
                anim->setEnabled(true);
                step(60);  // let it land before the fairness checks
            }
            if (kind == Kind::Quake) {
                ASSERT_NE(anim, nullptr);
                EXPECT_TRUE(anim->enabled());
                // Keeps the largest distance from the spawn point over 30 steps, because a shake
                // may pass through its rest position at any single step.
                float moved = 0.0f;
                for (int i = 0; i < 30; ++i) {
                    step();
                    moved = std::max(moved, (model.position() - kSpawn).length());
                }
                EXPECT_GT(moved, 0.05f) << "the model shakes (and the camera with it)";
            }
            if (kind == Kind::Random) {
                ASSERT_GE(model.childCount(), 2u);
            }
            if (kind == Kind::Launcher) {
                EXPECT_EQ(model.childCount(), 0u) << "its pass end destroys every child";
                EXPECT_EQ(model.tag, "Obstacle");
            }

            std::vector<eng::GameObject*> all;
            collect(model, all);
            int harmful = 0;
            // Start values turned inside out, so the first ground piece sets both ends. If there
            // is none, the right end stays below the left one and the width check is skipped.
            float groundLeft = 1e9f, groundRight = -1e9f;
            std::vector<std::set<const eng::GameObject*>> harmfulIn(2);
            for (eng::GameObject* o : all) {
                const std::string& tag = o->tag;
                Bounds b{};
                const bool hasCollider = colliderBounds(*o, b);
                const auto* col = o->getComponent<eng::Collider2D>();
                // The tag decides the kind of collider: what the figure passes through while being
                // hit is a trigger, and what it lands on or runs into is solid. An object outside
                // these five tags may have neither tag nor collider, so a misspelt tag fails here.
                if (tag == "Obstacle" || tag == "Up" || tag == "Ice") {
                    ASSERT_TRUE(hasCollider) << o->name;
                    EXPECT_TRUE(col->isTrigger) << o->name;
                } else if (tag == "HoleTrap" || tag == "Die") {
                    ASSERT_TRUE(hasCollider) << o->name;
                    EXPECT_FALSE(col->isTrigger) << o->name << " must be solid";
                } else {
                    EXPECT_FALSE(hasCollider) << o->name << " has a collider but no tag";
                    EXPECT_TRUE(tag.empty()) << o->name;
                }
                if (auto* om = o->getComponent<game::ObstacleModel>()) {
                    ASSERT_TRUE(om->_particle) << o->name;
                    EXPECT_FALSE(isInside(&om->_particle->gameObject(), o)) << o->name << ": its burst must not hide with it";
                }
                if (tag == "Die") {
                    EXPECT_GE(b.bottom, 4.0f) << o->name << " within reach of a plain jump";
                }
                // Counts every tagged object, while the geometry checks after the next line are
                // for "Obstacle" pieces alone.
                if (!tag.empty()) ++harmful;
                if (tag != "Obstacle") continue;
                // The kind is part of the loop condition so that child 0 and child 1 are read only
                // for Random models, whose two children were asserted above.
                for (int alt = 0; alt < 2 && kind == Kind::Random; ++alt)
                    if (isInside(o, model.child(static_cast<size_t>(alt)))) harmfulIn[static_cast<size_t>(alt)].insert(o);
                const bool straight = kind == Kind::Straight || kind == Kind::Hole || kind == Kind::Random || kind == Kind::Drop;
                // On a straight run everything a standing figure could touch belongs to the
                // ground formation that one jump clears; the rest floats above its head.
                if (straight && b.bottom < 0.0f) {
                    // Measured from the floor top, not from zero, so it still holds if the layout
                    // moves the floor.
                    EXPECT_LE(b.top, content::layout::kFloorTop + 1.45f) << o->name << " too tall to jump";
                    groundLeft = std::min(groundLeft, b.left);
                    groundRight = std::max(groundRight, b.right);
                }
                if (kind == Kind::Slow) {
                    EXPECT_GE(b.bottom, 1.0f) << o->name << ": a slow group may not block the lane";
                }
            }
            if (kind != Kind::Quake) {
                EXPECT_GT(harmful, 0) << "a model with nothing to meet";
            }
            // The width runs from the leftmost to the rightmost ground piece, gaps included:
            // pieces at -1.0 to -0.4 and 0.5 to 1.1 count as 2.1 and just pass. For a Random model
            // both alternatives go into the same span.
            if (groundRight > groundLeft) {
                EXPECT_LE(groundRight - groundLeft, 2.2f) << "one jump clears the formation";
            }
            if (kind == Kind::Random) {
                EXPECT_FALSE(harmfulIn[0].empty());
                EXPECT_FALSE(harmfulIn[1].empty());
            }
            // Flushed at once, so the model is gone before the next one is put at the same spawn
            // point.
            engine.destroy(&model);
            engine.flush();
        }
    }
}

// The spinning models turn as they travel, so a tip's path is the same at every world
// speed while the time to react shrinks. Each must hit a figure that stays on the floor
// (it is a hazard) and let every figure pass with one jump pressed at the right moment,
// with a comfortable window for the press, at every world speed the game reaches.
TEST_F(ContentTest, SpinningModelsHitAStandingFigureAndLetAJumpPassAtEveryWorldSpeed) {
    namespace Pl = content::player;
    // Only the circle colliders tagged "Obstacle" are recorded, as centre and radius in world
    // units.
    struct Tip {
        eng::Vec2 centre;
        float radius;
    };
    struct Body {
        const char* name;
        float halfW, halfH;
        bool circle;
    };
    const float r = Pl::kCircleRadius * Pl::kFigureScale;
    const Body bodies[] = {{"circle", r, r, true},
                           {"triangle", Pl::kTriangleSize.x * Pl::kFigureScale * 0.5f, Pl::kTriangleSize.y * Pl::kFigureScale * 0.5f, false},
                           {"square", Pl::kSquareSide * Pl::kFigureScale * 0.5f, Pl::kSquareSide * Pl::kFigureScale * 0.5f, false}};
    // Height of the figure above the floor, step by step after the press.
    std::vector<float> jump;
    {
        // Steps the jump like a simulation: speed first, then height with the new speed. jump[0]
        // is the height one step after the press, and the list ends with the last step above the
        // floor, so its length is the time in the air.
        const float g = -eng::Physics::of(engine).gravity().y * Pl::kOriginRigid;
        float v = Pl::kJumpForce / Pl::kBodyMass, y = 0.0f;
        while (true) {
            v -= g * kStep;
            y += v * kStep;
            if (y <= 0.0f) break;
            jump.push_back(y);
        }
    }
    // Guards against a list cut short by changed tuning values, with which the timing search below
    // would say little.
    ASSERT_GT(jump.size(), 30u);
    const int kMinWindow = 12;  // steps of press timing that clear the tips (0.2 s)

    const struct {
        int scene, type;
    } spinners[] = {{3, 0}, {4, 5}, {7, 7}};
    for (const auto& sp : spinners) {
        const game::ObstacleData* data = &O::obstacleCatalog(sp.scene);
        eng::ObjectTemplate tpl{"Group", [data](eng::GameObject& root) { root.addComponent<game::Obstacle>().obs = data; }};
        game::Obstacle& ob = *engine.instantiate(tpl, spawner).getComponent<game::Obstacle>();
        gm->sceneIndex = sp.scene;
        for (float ws : {1.0f, 1.5f, 2.0f, 2.5f}) {
            SCOPED_TRACE(testing::Message() << "stage " << sp.scene << " type " << sp.type << " world speed " << ws);
            gm->worldSpeed = ws;
            startPass(ob, sp.type);
            // The pass is recorded once per world speed, with no figure in it. All bodies and
            // press times are then tried against the recording, which works because the tips do
            // not react to the figure.
            std::vector<std::vector<Tip>> path;  // the harmful tips at every step of the pass
            // The limit of 2000 steps stops a pass that does not end; the assertion after the loop
            // then fails instead of the test hanging.
            while (ob.gameObject().activeSelf() && path.size() < 2000) {
                step();
                if (!ob.gameObject().activeSelf()) break;
                std::vector<eng::GameObject*> all;
                collect(*ob.currentModel(), all);
                std::vector<Tip> tips;
                for (eng::GameObject* o : all)
                    if (o->tag == "Obstacle" && o->activeInHierarchy())
                        if (auto* c = o->getComponent<eng::CircleCollider2D>())
                            tips.push_back({o->position().xy(), c->radius * o->lossyScale().x});
                // Stored even when no tip is active, so that an index into the path is also the
                // step number used for the jump.
                path.push_back(std::move(tips));
            }
            ASSERT_FALSE(ob.gameObject().activeSelf()) << "the pass ends";
            for (const Body& b : bodies) {
                SCOPED_TRACE(b.name);
                // Whether the body, raised by lift above its standing height, overlaps a tip at
                // step k. The figure stays at its home x, since the models do the travelling. Just
                // touching does not count, as the comparisons are strict.
                auto touches = [&](size_t k, float lift) {
                    const eng::Vec2 c{content::layout::kPlayerHomeX, Pl::kStandCentreY + lift};
                    for (const Tip& t : path[k]) {
                        float dx = std::fabs(t.centre.x - c.x), dy = std::fabs(t.centre.y - c.y);
                        if (b.circle) {
                            if (dx * dx + dy * dy < (t.radius + b.halfW) * (t.radius + b.halfW)) return true;
                            continue;
                        }
                        // What remains is the distance from the tip's centre to the nearest point
                        // of the box. With dx = 0.9, dy = 0.2 and half sizes of 0.4 that is 0.5
                        // and 0; a tip of radius 0.6 touches, since 0.25 < 0.36.
                        dx = std::max(dx - b.halfW, 0.0f);
                        dy = std::max(dy - b.halfH, 0.0f);
                        if (dx * dx + dy * dy < t.radius * t.radius) return true;
                    }
                    return false;
                };
                bool standingHit = false;
                for (size_t k = 0; k < path.size(); ++k) standingHit = standingHit || touches(k, 0.0f);
                EXPECT_TRUE(standingHit) << "the tips never reach a figure on the floor";
                // window counts the press steps in a row that clear the whole pass, and best keeps
                // the longest run: clear, clear, hit, clear, clear, clear gives 3. Single lucky
                // steps far apart therefore do not add up to a fair window.
                int window = 0, best = 0;
                for (size_t press = 0; press < path.size(); ++press) {
                    bool clear = true;
                    for (size_t k = 0; k < path.size() && clear; ++k) {
                        // The figure stands before the press and again after landing, and makes
                        // one jump in the whole pass. With press = 10, step 10 uses jump[0]. k >=
                        // press is tested first because the subtraction is unsigned and would
                        // wrap. A press far too early or late fails by itself, as a standing
                        // figure is hit.
                        const float lift = k >= press && k - press < jump.size() ? jump[k - press] : 0.0f;
                        clear = !touches(k, lift);
                    }
                    window = clear ? window + 1 : 0;
                    best = std::max(best, window);
                }
                EXPECT_GE(best, kMinWindow) << "no jump gets past the tips in time";
            }
        }
        // One group serves all four world speeds and is removed only before the next stage's
        // spinner.
        engine.destroy(&ob.gameObject());
        engine.flush();
    }
}

// Only stages 3 and 6 have a curve, the two whose first six types include Kind::Curve; the others
// must return no points. Strictly falling x means the path does not turn back or stand still.
TEST_F(ContentTest, CurvesRunRightToLeftAndEndPastTheFinishLine) {
    for (int scene = 1; scene <= 7; ++scene) {
        std::vector<eng::Vec3> pts = O::curvePoints(scene);
        if (scene != 3 && scene != 6) {
            EXPECT_TRUE(pts.empty());
            continue;
        }
        ASSERT_FALSE(pts.empty());
        for (size_t i = 1; i < pts.size(); ++i) EXPECT_LT(pts[i].x, pts[i - 1].x);
        EXPECT_LE(pts.back().x, -12.0f);
    }
}

class RigTest : public ObstacleTest {
protected:
    // Must be called before a test uses levelSystem, camera or om. The step at the end lets the
    // new components start before the obstacle manager is looked up.
    void buildRig(int scene) {
        gm->sceneIndex = scene;
        eng::GameObject& lsObj = engine.createObject("LevelSystem");
        // Kept inactive so that it does not run the level by itself; tests raise its level-up
        // event by hand.
        lsObj.setActive(false);
        levelSystem = &lsObj.addComponent<game::LevelSystem>();
        camera = &engine.createObject("Main Camera");
        camera->setPosition(content::layout::kCameraPosition);
        camera->addComponent<eng::Camera>();
        content::StageContext ctx{engine};
        ctx.sceneIndex = scene;
        ctx.camera = camera;
        ctx.gameManager = gm;
        ctx.levelSystem = levelSystem;
        content::buildObstacleRig(ctx);
        step();
        om = engine.findComponent<game::ObstacleManager>();
    }
    game::LevelSystem* levelSystem = nullptr;
    eng::GameObject* camera = nullptr;
    game::ObstacleManager* om = nullptr;
};

TEST_F(RigTest, RigPlacesSpawnerSegmentHoleAndPickupsAndWiresTheLevelUp) {
    buildRig(1);
    ASSERT_NE(om, nullptr);
    EXPECT_TRUE(om->gameObject().position() == O::kSpawnPoint);
    EXPECT_EQ(om->obstacles.size(), 10u);
    ASSERT_GE(om->itemSpawnPos.size(), 1u);
    for (eng::Vec3 p : om->itemSpawnPos) {
        EXPECT_GT(p.x, 9.8f) << "appears right of the view";
        EXPECT_GT(p.y, -1.5f);
        EXPECT_LT(p.y, 2.2f) << "a jump's foot reaches it";
    }
    eng::GameObject* seg = om->platform.get();
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(seg->tag, "Ground");
    EXPECT_NE(seg->getComponent<game::Platform>(), nullptr);
    Bounds b{};
    ASSERT_TRUE(colliderBounds(*seg, b));
    EXPECT_FALSE(seg->getComponent<eng::Collider2D>()->isTrigger);
    // The segment must fill the gap in the floor edge to edge and level with it, or a figure would
    // meet a step or a crack while no hole is open.
    EXPECT_NEAR(b.left, content::layout::kHoleSegmentLeft, 1e-4f);
    EXPECT_NEAR(b.right, content::layout::kHoleSegmentRight, 1e-4f);
    EXPECT_NEAR(b.top, content::layout::kFloorTop, 1e-4f);

    eng::GameObject* hole = gm->hole.get();
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->tag, "Hole");
    EXPECT_FALSE(hole->activeSelf());
    hole->setActive(true);
    ASSERT_TRUE(colliderBounds(*hole, b));
    EXPECT_TRUE(hole->getComponent<eng::Collider2D>()->isTrigger);
    // The trigger lies strictly inside the segment, so a figure still standing at the edge does
    // not touch it, while its height catches one in the air above the gap.
    EXPECT_GT(b.left, content::layout::kHoleSegmentLeft);
    EXPECT_LT(b.right, content::layout::kHoleSegmentRight);
    EXPECT_LT(b.bottom, content::layout::kFloorTop);
    EXPECT_GE(b.top, 3.5f) << "a figure in the air over the gap touches it";
    hole->setActive(false);

    // A figure that drops through the gap meets a deadly floor below the view.
    eng::GameObject* pitFloor = engine.find("PitFloor");
    ASSERT_NE(pitFloor, nullptr);
    EXPECT_EQ(pitFloor->tag, "Die");
    ASSERT_TRUE(colliderBounds(*pitFloor, b));
    EXPECT_FALSE(pitFloor->getComponent<eng::Collider2D>()->isTrigger);
    EXPECT_LT(b.top, -2.5f) << "out of sight";
    EXPECT_LE(b.left, content::layout::kHoleSegmentLeft);
    EXPECT_GE(b.right, content::layout::kHoleSegmentRight);

    for (const eng::ObjectTemplate* tpl : {&om->hItemPrefab, &om->sdItemPrefab}) {
        eng::GameObject& item = engine.instantiate(*tpl, nullptr);
        EXPECT_EQ(item.tag, tpl == &om->hItemPrefab ? "HItem" : "SDashItem");
        EXPECT_TRUE(item.getComponent<eng::Collider2D>()->isTrigger);
        EXPECT_NE(item.getComponent<game::Item>(), nullptr);
        engine.destroy(&item);
    }

    // The event reaches the manager through the wiring of the rig alone, so the two changed values
    // prove that the connection was made.
    levelSystem->levelup.raise();
    EXPECT_EQ(om->obsTypes, 4);
    EXPECT_FLOAT_EQ(om->spawnCool, 3.0f);
}

TEST_F(RigTest, GravityCueShowsWhileGravityIsDoubled) {
    buildRig(3);
    auto* cue = engine.findComponent<game::GravityCue>();
    ASSERT_NE(cue, nullptr);
    step();
    EXPECT_FALSE(cue->visual->activeSelf());
    // The test sets the flag directly; each step gives the cue one update to follow it, both on
    // and off.
    gm->isgrEvent = true;
    step();
    EXPECT_TRUE(cue->visual->activeSelf());
    gm->isgrEvent = false;
    step();
    EXPECT_FALSE(cue->visual->activeSelf());
}

// Every stage with every type unlocked, at top speed, for two minutes of play: each type
// shows up, hazards start and end, and nothing is logged as going wrong.
TEST_F(RigTest, EveryStageRunsAllItsTypesCleanly) {
    for (int scene = 1; scene <= 7; ++scene) {
        SCOPED_TRACE(testing::Message() << "stage " << scene);
        // Each stage gets its own engine, so the pool, the flags and the camera start afresh. The
        // shared GameManager instance is pointed at the local manager for the run and set back to
        // the fixture's at the end of the iteration.
        eng::Engine fresh;
        eng::GameObject& gmObj = fresh.createObject("GameManager");
        gmObj.setActive(false);
        auto& g = gmObj.addComponent<game::GameManager>();
        game::GameManager::instance = &g;
        g.sceneIndex = scene;
        // Set with the stage number before the rig is built, so even the first obstacle runs at
        // top speed.
        g.worldSpeed = 2.5f;
        eng::GameObject& lsObj = fresh.createObject("LevelSystem");
        lsObj.setActive(false);
        auto& ls = lsObj.addComponent<game::LevelSystem>();
        eng::GameObject& cam = fresh.createObject("Main Camera");
        cam.setPosition(content::layout::kCameraPosition);
        cam.addComponent<eng::Camera>();
        content::StageContext ctx{fresh};
        ctx.sceneIndex = scene;
        ctx.camera = &cam;
        ctx.gameManager = &g;
        ctx.levelSystem = &ls;
        // Opened before the rig is built, so a warning from the construction counts as well as one
        // from the run.
        eng::ScopedLogCapture log;
        content::buildObstacleRig(ctx);
        fresh.frame(kStep);
        auto* spawn = fresh.findComponent<game::ObstacleManager>();
        // Three level-ups unlock the complete table; after a single one stage 1 has four types, as
        // the wiring test shows.
        for (int i = 0; i < 3; ++i) ls.levelup.raise();
        std::set<int> seen;
        bool holeStarted = false, quakeSeen = false;
        for (int f = 0; f < 60 * 150; ++f) {
            fresh.frame(kStep);
            // The two lists run in parallel, object and component under the same index. The size
            // is read again in each frame because the pool can grow during the run.
            for (size_t i = 0; i < spawn->obstacles.size(); ++i)
                if (spawn->obstacles[i]->activeSelf()) seen.insert(spawn->_obstacles[i]->obsIndex);
            holeStarted = holeStarted || g.holeTrapActive;
            quakeSeen = quakeSeen || g.earthquakeActive;
            // Checked in every frame outside an earthquake and without tolerance, so a small
            // offset left behind by one quake fails at once instead of adding up.
            if (!g.earthquakeActive) {
                ASSERT_EQ(cam.parent(), nullptr) << "the camera is home outside earthquakes";
                ASSERT_TRUE(cam.position() == content::layout::kCameraPosition)
                    << "the camera is back at its rest, y " << cam.position().y;
            }
        }
        // The set holds distinct type numbers, so these counts are the lengths of the stage's rows
        // in kKinds: 17 for stage 7 and 6 for the rest.
        EXPECT_EQ(static_cast<int>(seen.size()), scene == 7 ? 17 : 6);
        EXPECT_TRUE(holeStarted);
        // Stages 2 and 7 are the ones with a Quake entry in kKinds; a change of that table has to
        // be carried over here.
        if (scene == 2 || scene == 7) {
            EXPECT_TRUE(quakeSeen);
        }
        EXPECT_LE(spawn->obstacles.size(), 12u) << "the pool stays small";
        // Warnings and errors both count. The message prints the first captured line of any level,
        // and tests for an empty list first because front() needs an element.
        EXPECT_EQ(log.sink.count(eng::LogLevel::Warning) + log.sink.count(eng::LogLevel::Error), 0u)
            << (log.sink.entries.empty() ? std::string() : log.sink.entries.front().text);
        game::GameManager::instance = gm;
    }
}

}  // namespace
