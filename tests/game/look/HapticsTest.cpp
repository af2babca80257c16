// The run's vibrations in a real stage: each cue reaches the vibration output with the
// pattern of the strength the player set, none with "off"; an earthquake pulses while it
// lasts and play runs, and the attract mode's demonstration vibrates nothing.
#include "LookFixture.h"

#include <functional>

#include "content/HapticTuning.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "game/extras/GameSettings.h"
#include "game/extras/SettingsStore.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/player/PlayerController.h"
#include "game/run/GameManager.h"

using namespace look_test;

namespace {

struct Recorder : eng::HapticsOutput {
    std::vector<eng::Vibration> got;
    void vibrate(const eng::Vibration& v) override { got.push_back(v); }
};

// The second stage (it has earthquakes) after its start, nothing spawning, vibrations
// recorded at the strength named.
struct HapticRun : Scene {
    Recorder out;
    explicit HapticRun(const char* strength) : Scene(2) {
        game::SettingsStore::setOverrides({std::string("haptics=") + strength});
        eng::Haptics::setOutput(&out);
        step(70);
        if (auto* spawner = e.findComponent<game::ObstacleManager>()) spawner->setEnabled(false);
        step(1);
        out.got.clear();
    }
    ~HapticRun() {
        eng::Haptics::setOutput(nullptr);
        game::SettingsStore::setOverrides({});
    }
    game::GameManager& gm() { return *game::GameManager::instance; }
    game::PlayerController& figure() {
        for (game::PlayerController* p : e.findComponents<game::PlayerController>())
            if (p->gameObject().activeInHierarchy()) return *p;
        return *e.findComponents<game::PlayerController>().front();
    }
    // A trigger with `tag` where the figure stands, for two frames.
    void touch(const char* tag) {
        eng::GameObject& part = e.createObject(std::string("Test") + tag);
        part.tag = tag;
        part.setPosition(figure().gameObject().position());
        auto& box = part.addComponent<eng::BoxCollider2D>();
        box.size = {1.0f, 1.0f};
        box.isTrigger = true;
        eng::Ref<eng::GameObject> ref = &part;
        step(2);
        if (ref) e.destroy(ref.get());  // a picked-up item is gone already
        step(1);
    }
};

struct Cue {
    const char* name;
    const eng::Vibration* patterns;  // [low, high]
    int times;                       // how many it gives
    std::function<void(HapticRun&)> act;
};

const Cue kCues[] = {
    {"hit", content::haptics::kHit, 1, [](HapticRun& r) { r.touch("Obstacle"); }},
    {"smash", content::haptics::kSmash, 1,
     [](HapticRun& r) {
         r.figure().isDash = true;  // in a dash's flight a part is smashed
         r.touch("Obstacle");
         r.figure().isDash = false;
     }},
    {"heart", content::haptics::kHeart, 1, [](HapticRun& r) { r.touch("HItem"); }},
    // Pulses at its start, 0.5 s and 1 s in; none once it is over.
    {"earthquake", content::haptics::kQuake, 3,
     [](HapticRun& r) {
         r.gm().earthquakeActive = true;
         r.step(62);
         r.gm().earthquakeActive = false;
         r.step(60);
     }},
    {"super dash", content::haptics::kSuperDash, 1, [](HapticRun& r) { r.touch("SDashItem"); }},
};

}  // namespace

TEST(Haptics, EachCueVibratesWithThePatternOfTheStrengthSetAndOffVibratesNothing) {
    const struct {
        const char* setting;
        int pattern;  // -1: none
    } strengths[] = {{"off", -1}, {"low", 0}, {"high", 1}};
    for (const auto& s : strengths) {
        SCOPED_TRACE(s.setting);
        HapticRun r(s.setting);
        ASSERT_TRUE(r.opened);
        for (const Cue& c : kCues) {
            SCOPED_TRACE(c.name);
            r.out.got.clear();
            c.act(r);
            std::vector<eng::Vibration> want;
            if (s.pattern >= 0) want.assign(static_cast<size_t>(c.times), c.patterns[s.pattern]);
            EXPECT_EQ(r.out.got, want) << r.out.got.size() << " vibrations";
        }
    }
}

TEST(Haptics, AnEarthquakeHoldsItsPulsesWhilePausedAndTheDemonstrationVibratesNothing) {
    HapticRun r("high");
    ASSERT_TRUE(r.opened);
    r.gm().earthquakeActive = true;
    r.step(1);
    EXPECT_EQ(r.out.got.size(), 1u);
    r.e.setTimeScale(0.0f);
    r.step(120);
    EXPECT_EQ(r.out.got.size(), 1u) << "paused: no pulse";
    r.e.setTimeScale(1.0f);
    r.step(31);
    EXPECT_EQ(r.out.got.size(), 2u) << "the next pulse half a second of play after the first";

    r.out.got.clear();
    game::SettingsStore::writesSuspended = true;  // what the attract mode sets while it plays
    r.step(60);
    r.gm().earthquakeActive = false;
    r.touch("Obstacle");
    game::SettingsStore::writesSuspended = false;
    EXPECT_TRUE(r.out.got.empty());
}
