// The first-run guide on the first stage: each teaching line at its moment, one at a time,
// remembered in the settings file (the save file stays as it was), silent once all were
// seen, absent from the other stages, and always above the first stage's lane.
#include <fstream>
#include <sstream>

#include "LookFixture.h"

#include <nlohmann/json.hpp>

#include "content/AutopilotSetup.h"
#include "content/DialogueTable.h"
#include "content/GuideWording.h"
#include "engine/core/Random.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/player/PlayerController.h"
#include "content/ObstacleCatalog.h"
#include "content/PickupTemplates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "game/extras/FirstRunGuide.h"
#include "game/screen/SD_scripts.h"
#include "game/extras/SettingsStore.h"

using namespace look_test;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string& line(int i) { return content::dialogueTable().Texts[static_cast<size_t>(i)].scripts; }

// Plays (with the built-in player, as someone learning the game would) until the guide
// shows a line or the frames run out; the line's position or -1.
int nextLine(Scene& s, int maxFrames) {
    static game::Autopilot pilot(content::autopilotTuning());
    auto* guide = s.e.findComponent<game::FirstRunGuide>();
    int before = guide->showing();
    for (int i = 0; i < maxFrames; ++i) {
        pilot.beforeFrame(s.e);
        s.step(1);
        int now = guide->showing();
        if (now >= 0 && now != before) return now;
        before = now;
    }
    return -1;
}

}  // namespace

TEST(FirstRunGuide, TeachesEachLineAtItsMomentAndRemembersItInTheSettings) {
    Scene s(1);
    auto* guide = s.e.findComponent<game::FirstRunGuide>();
    ASSERT_NE(guide, nullptr);
    auto* label = guide->line.get();
    s.step(30);
    EXPECT_FALSE(guide->box->activeInHierarchy()) << "nothing while the figure drops in";

    // The first obstacle comes too soon for the welcome to go first: its line leads, in
    // the words of the device in hand (a keyboard in a headless run), then the welcome.
    EXPECT_EQ(nextLine(s, 120), 1);
    EXPECT_EQ(label->text(), content::guideWording(1, eng::Controls::Device::Keyboard));
    EXPECT_EQ(nextLine(s, 30 * 60), 0);
    EXPECT_EQ(label->text(), line(0));
    EXPECT_TRUE(game::SettingsStore::current().flag("guide.welcome"));
    // Then the gauge line comes with
    // an obstacle met on a full gauge and the pickup line with the first pickup, whichever
    // happens first (a heart is sent along if the spawner has sent none).
    std::vector<int> rest;
    for (int tries = 0; tries < 2; ++tries) {
        int next = nextLine(s, 20 * 60);
        if (next < 0) {
            s.e.instantiate(content::obstacles::heartItemTemplate(), nullptr, {12.0f, 1.6f, 0.0f});
            next = nextLine(s, 20 * 60);
        }
        ASSERT_GE(next, 0);
        const std::string worded = content::guideWording(next, eng::Controls::Device::Keyboard);
        EXPECT_EQ(label->text(), worded.empty() ? line(next) : worded);
        rest.push_back(next);
    }
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<int>{2, 3}));
    s.step(5 * 60);
    EXPECT_FALSE(guide->box->activeInHierarchy());

    // Remembered beside the save file, which keeps exactly its four members.
    nlohmann::json settings = nlohmann::json::parse(readFile(s.dir.saveFolder() + "/settings.json"));
    for (const char* key : game::FirstRunGuide::kSeenFlags) EXPECT_TRUE(settings["flags"][key].get<bool>()) << key;
    nlohmann::json save = nlohmann::json::parse(readFile(s.dir.saveFile()));
    std::vector<std::string> members;
    for (auto it = save.begin(); it != save.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"bestScore", "colors", "gameProgress", "unlockeds"}));
}

TEST(FirstRunGuide, ALaterRunGoesOnWhereTheLastStoppedAndThenSaysNothing) {
    Scene s(1);
    // A first run that ended after the welcome and the first obstacle.
    game::SettingsStore::current().setFlag("guide.welcome");
    game::SettingsStore::current().setFlag("guide.obstacle");
    s.e.loadScene(1);
    s.e.applyPendingLoad();
    auto* guide = s.e.findComponent<game::FirstRunGuide>();
    int first = nextLine(s, 30 * 60);
    EXPECT_EQ(first, 2) << "no welcome again; the gauge line comes with the first obstacle";

    for (const char* key : game::FirstRunGuide::kSeenFlags) game::SettingsStore::current().setFlag(key);
    s.e.loadScene(1);
    s.e.applyPendingLoad();
    guide = s.e.findComponent<game::FirstRunGuide>();
    s.e.instantiate(content::obstacles::heartItemTemplate(), nullptr, {12.0f, 1.6f, 0.0f});
    for (int i = 0; i < 20 * 60; ++i) {
        s.step(1);
        ASSERT_FALSE(guide->box->activeInHierarchy()) << "all four were seen";
    }
}

TEST(FirstRunGuide, LinesThatNameAControlSpeakOfTheDeviceInHand) {
    using D = eng::Controls::Device;
    struct Case {
        int line;
        D device;
        const char* text;  // "" where the table's own line stands
    };
    const Case cases[] = {
        {1, D::Touch, "Tap JUMP to jump over the shapes, DASH to dash through them."},
        {1, D::Mouse, "Click JUMP to jump over the shapes, DASH to dash through them."},
        {1, D::Keyboard, "Press Space to jump over the shapes, Left Shift to dash through them."},
        {1, D::Pad, "Press A to jump over the shapes, X to dash through them."},
        {2, D::Touch, "With a full dash gauge, tap DASH to smash an obstacle."},
        {2, D::Keyboard, "With a full dash gauge, press Left Shift to smash an obstacle."},
        {2, D::Pad, "With a full dash gauge, press X to smash an obstacle."},
        {0, D::Touch, ""},
        {3, D::Keyboard, ""},
    };
    Scene s(1);
    for (const Case& c : cases)
        EXPECT_EQ(content::guideWording(c.line, c.device), c.text) << "line " << c.line << " device " << int(c.device);

    // A remapped key is the one named; an unbound one leaves the table's words.
    game::SettingsStore::current().setKeys("jump", {SDLK_j});
    EXPECT_EQ(content::guideWording(1, D::Keyboard), "Press J to jump over the shapes, Left Shift to dash through them.");
    game::SettingsStore::current().setKeys("dash", {});
    EXPECT_EQ(content::guideWording(2, D::Keyboard), "");
    game::SettingsStore::current().resetKeys();

    // On show, the line follows the device the player picks up.
    auto* guide = s.e.findComponent<game::FirstRunGuide>();
    s.e.controls().setLastDevice(D::Touch);
    ASSERT_EQ(nextLine(s, 120), 1);
    EXPECT_EQ(guide->line->text(), content::guideWording(1, D::Touch));
    s.e.controls().noteInput(D::Pad);
    s.step(1);
    EXPECT_EQ(guide->line->text(), content::guideWording(1, D::Pad));
}

TEST(FirstRunGuide, TheObstacleLineComesInTimeToActOnOverSeveralSeeds) {
    for (uint64_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        eng::Random::seed(seed);
        Scene s(1);
        auto* guide = s.e.findComponent<game::FirstRunGuide>();
        auto* spawner = s.e.findComponent<game::ObstacleManager>();
        ASSERT_NE(guide, nullptr);
        ASSERT_NE(spawner, nullptr);
        game::PlayerController* figure = nullptr;
        for (game::PlayerController* p : s.e.findComponents<game::PlayerController>())
            if (p->gameObject().activeInHierarchy()) figure = p;
        ASSERT_NE(figure, nullptr);
        // The frame the line shows, and the frame the front of the first obstacle's drawn
        // parts reaches the figure's front (nobody plays: the obstacle runs all the way).
        int shownAt = -1, reachedAt = -1;
        for (int f = 0; f < 30 * 60 && reachedAt < 0; ++f) {
            s.step(1);
            if (shownAt < 0 && guide->showing() == 1) shownAt = f;
            const float figureFront = figure->gameObject().position().x + 0.5f;
            for (const eng::Ref<eng::GameObject>& g : spawner->obstacles) {
                if (!g || !g->activeInHierarchy()) continue;
                std::vector<eng::SpriteRenderer*> parts;
                g->getComponentsInChildren(parts);
                for (eng::SpriteRenderer* r : parts)
                    if (r->enabled() && r->gameObject().activeInHierarchy() &&
                        r->gameObject().position().x - 0.5f * r->sprite.size.x <= figureFront)
                        reachedAt = f;
            }
        }
        ASSERT_GE(shownAt, 0) << "the line never showed";
        ASSERT_GE(reachedAt, 0) << "no obstacle reached the figure";
        EXPECT_GE(static_cast<float>(reachedAt - shownAt) * kDt, 2.5f)
            << "shown at frame " << shownAt << ", reached at frame " << reachedAt;
    }
}

TEST(FirstRunGuide, OnlyTheFirstStageHasIt) {
    for (int stage = 2; stage <= 7; ++stage) {
        Scene s(stage);
        s.step(2);
        EXPECT_EQ(s.e.findComponent<game::FirstRunGuide>(), nullptr) << "stage " << stage;
    }
}

TEST(FirstRunGuide, ItsLinesNeverCoverTheFirstStageLaneAtAnySize) {
    // The highest point any part of the first stage reaches, in world units (group origin
    // at the spawn height), or a pickup (they travel at 1.6 at most, 0.45 in radius).
    float top = -100.0f;
    {
        Scene probe(1);
        probe.step(2);
        for (const eng::ObjectTemplate& t : content::obstacles::obstacleCatalog(1).obsModels()) {
            eng::GameObject& m = probe.e.instantiate(t, nullptr, {0.0f, 3.0f, 0.0f});
            std::vector<eng::SpriteRenderer*> rs;
            m.getComponentsInChildren(rs);
            for (eng::SpriteRenderer* r : rs) {
                const std::string& tag = r->gameObject().tag;
                if (tag == "Obstacle" || tag == "HoleTrap" || tag == "Die" || tag == "Up")
                    top = std::max(top, r->gameObject().position().y + 0.5f * std::max(r->sprite.size.x, r->sprite.size.y));
            }
            probe.e.destroy(&m);
            probe.step(1);
        }
    }
    top = std::max(top, 1.6f + 0.45f);
    ASSERT_GT(top, 1.0f);
    const std::pair<int, int> sizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}, {900, 900}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Scene s(1, w, h);
        auto* guide = s.e.findComponent<game::FirstRunGuide>();
        ASSERT_NE(guide, nullptr);
        ASSERT_GE(nextLine(s, 120), 0);
        guide->line->setText(line(3));  // the longest line
        s.step(1);
        s.draw();
        eng::Rect box = guide->box->getComponent<eng::UiRect>()->rect();
        // The whole screen in canvas units.
        auto* hud = s.e.find("HUD")->getComponent<eng::Canvas>();
        const float scale = hud->scaleFactor(eng::Screen::size());
        const eng::Rect canvas{0, 0, eng::Screen::size().x / scale, eng::Screen::size().y / scale};
        // The lane's top on the canvas: the camera shows y from its centre +-halfHeight in
        // its viewport.
        eng::Camera* cam = eng::Camera::main();
        ASSERT_NE(cam, nullptr);
        const float vpY = cam->viewport.y * canvas.h, vpH = cam->viewport.h * canvas.h;
        const float camY = cam->gameObject().position().y;
        const float laneTop = vpY + vpH * 0.5f + (top - camY) / (2.0f * cam->halfHeight) * vpH;
        EXPECT_GT(box.y, laneTop) << "the guide's box bottom must clear the highest part";
        EXPECT_GE(box.x, canvas.x);
        EXPECT_LE(box.x + box.w, canvas.x + canvas.w) << "inside the screen";
    }
}
