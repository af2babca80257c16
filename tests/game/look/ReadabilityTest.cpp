// Readability, measured on drawn frames: every hazard part of every stage, in each of the
// stage's looks and at places across the field, against what is drawn behind it; the
// figure in every fixed colour; the small HUD texts; the switch countdown on every
// figure colour; and the same with the clear shapes on. Contrast is the WCAG ratio of
// relative luminances, as the normal eye and as protanopia, deuteranopia and tritanopia
// see the colours (each floor holds for all four).
#include <iomanip>
#include <map>
#include <iostream>
#include <set>
#include <sstream>

#include "LookFixture.h"

#include "content/ObstacleCatalog.h"
#include "content/PickupTemplates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "game/extras/SettingsStore.h"
#include "game/look/CustomColor.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/player/PlayerController.h"
#include "game/player/SwitchModel.h"

using namespace look_test;

namespace {

constexpr double kPartContrast = 3.0;  // a shape that must be seen at a glance
constexpr double kTextContrast = 4.5;  // small text

const std::set<std::string> kHazardTags{"Obstacle", "HoleTrap", "Die", "Ice"};

std::vector<eng::SpriteRenderer*> renderersOf(eng::GameObject& o) {
    std::vector<eng::SpriteRenderer*> out;
    o.getComponentsInChildren(out);
    return out;
}
void show(const std::vector<eng::SpriteRenderer*>& rs, bool on) {
    for (eng::SpriteRenderer* r : rs) r->setEnabled(on);
}
// What gives a thing its shape: its own sprite and the solid ones on it. Soft glows,
// halos and highlights (mostly transparent) dress it but do not outline it.
std::vector<eng::SpriteRenderer*> bodyOf(eng::GameObject& o) {
    std::vector<eng::SpriteRenderer*> out;
    for (eng::SpriteRenderer* r : renderersOf(o))
        if (r->color.a >= 0.5f) out.push_back(r);
    return out;
}
void hazardParts(eng::GameObject& o, std::vector<eng::GameObject*>& out) {
    if (kHazardTags.count(o.tag) && o.getComponent<eng::SpriteRenderer>()) {
        out.push_back(&o);
        return;  // its children (highlights) belong to it
    }
    for (eng::GameObject* c : o.children()) hazardParts(*c, out);
}

// A stage held still after its start sequence: the figure on the floor, no spawning, time
// stopped so that two frames drawn one after the other differ only in what a test hides.
struct StillStage : Scene {
    explicit StillStage(int stage, int w = 1280, int h = 720) : Scene(stage, w, h) {
        step(70);
        if (auto* spawner = e.findComponent<game::ObstacleManager>()) spawner->setEnabled(false);
        e.setTimeScale(0.0f);
        step(1);
        sky = e.find("Background")->getComponent<eng::SpriteRenderer>();
        hud = e.find("HUD");
        auto* ls = e.findComponent<game::LevelSystem>();
        if (stage == 7)
            looks = ls->randomTex;
        else
            looks.assign(ls->levelTextures.begin(), ls->levelTextures.end());
    }
    void setLook(eng::TextureId t) {
        fadeTo(*sky, t);
        step(1);  // the land layer follows
    }
    // The HUD over the field (its corner buttons are another test's business).
    void showHud(bool on) {
        if (hud) hud->setActive(on);
        step(1);
    }
    eng::SpriteRenderer* sky = nullptr;
    eng::GameObject* hud = nullptr;
    std::vector<eng::TextureId> looks;
};

const std::pair<const char*, eng::Color> kFigureColours[] = {
    {"white", game::CustomColor::kWhite},   {"red", game::CustomColor::kRed},     {"blue", game::CustomColor::kBlue},
    {"green", game::CustomColor::kGreen},   {"yellow", game::CustomColor::kYellow}, {"orange", game::CustomColor::kOrange},
    {"navy", game::CustomColor::kNavy},     {"purple", game::CustomColor::kPurple}};

// A label against what is drawn behind it, as each colour vision sees it.
std::array<Standout, kVisionCount> labelStandout(Scene& s, eng::UiLabel& label) {
    label.setEnabled(false);
    Frame without = s.draw();
    label.setEnabled(true);
    return standouts(s.draw(), without);
}

struct Worst {
    double ratio = 1e9;
    std::string what;
    void take(double r, const std::string& w) {
        if (r < ratio) {
            ratio = r;
            what = w;
        }
    }
};

// The lowest figure of each kind of thing in one look, printed for the record.
struct Lowest {
    std::map<std::string, Worst> kinds;
    void take(const std::string& kind, double r, const std::string& what) { kinds[kind].take(r, what); }
    void print(int stage, size_t look, const std::string& label = {}) const;
};

std::string fmt(double v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << v;
    return s.str();
}

void Lowest::print(int stage, size_t look, const std::string& label) const {
    for (const auto& [kind, w] : kinds)
        std::cout << "[contrast" << label << "] stage " << stage << " look " << look << " " << kind << ": lowest "
                  << fmt(w.ratio) << ":1 (" << w.what << ")\n";
}

// Every colour vision's lowest figures of one look.
struct LowestSeen {
    std::array<Lowest, kVisionCount> seen;
    // Records `so` for each vision and holds each to `floor`; `where` names the case.
    void check(const std::string& kind, const std::string& what, const std::array<Standout, kVisionCount>& so,
               double floor, const std::string& where) {
        for (size_t v = 0; v < kVisionCount; ++v) {
            seen[v].take(kind, so[v].ratio, what);
            EXPECT_GE(so[v].ratio, floor) << where << ", " << visionName(kVisions[v]) << ": " << what << " stands out only "
                                          << fmt(so[v].ratio) << ":1";
        }
    }
    void print(int stage, size_t look, const std::string& label = {}) const {
        for (size_t v = 0; v < kVisionCount; ++v)
            seen[v].print(stage, look, (v ? std::string(", ") + visionName(kVisions[v]) : std::string()) + label);
    }
};

// Every hazard part of the stage's obstacle models, then the projectile and the two
// pickups, each placed at each of `columns` and measured against what lies behind it.
void checkTravellers(StillStage& s, int stage, std::initializer_list<float> columns, LowestSeen& lowest,
                     const std::string& where) {
    const game::ObstacleData& catalogue = content::obstacles::obstacleCatalog(stage);
    for (size_t type = 0; type < catalogue.obsModels().size(); ++type) {
        for (float x : columns) {
            eng::GameObject& model = s.e.instantiate(catalogue.obsModels()[type], nullptr, {x, 3.0f, 0.0f});
            s.step(1);
            std::vector<eng::SpriteRenderer*> all = renderersOf(model);
            std::vector<eng::GameObject*> parts;
            hazardParts(model, parts);
            show(all, false);
            Frame without = s.draw();
            for (eng::GameObject* part : parts) {
                std::vector<eng::SpriteRenderer*> mine = bodyOf(*part);
                show(mine, true);
                const auto so = standouts(s.draw(), without);
                show(mine, false);
                if (so[0].pixels < 40) continue;  // off the view (a part waiting to drop)
                std::string what = catalogue.obsModels()[type].name + "/" + part->name + " at x " + fmt(x);
                lowest.check("hazard parts", what, so, kPartContrast, where);
            }
            s.e.destroy(&model);
            s.step(1);
        }
    }
    // The projectile and the two pickups travel the same field.
    const eng::ObjectTemplate* travellers[] = {&content::obstacles::projectileTemplate(),
                                               &content::obstacles::heartItemTemplate(),
                                               &content::obstacles::superDashItemTemplate()};
    for (const eng::ObjectTemplate* t : travellers)
        for (float x : columns) {
            eng::GameObject& o = s.e.instantiate(*t, nullptr, {x, 1.6f, 0.0f});
            s.step(1);
            std::vector<eng::SpriteRenderer*> all = renderersOf(o);
            show(all, false);
            Frame without = s.draw();
            show(bodyOf(o), true);
            lowest.check(t == travellers[0] ? "hazard parts" : "pickups", t->name + " at x " + fmt(x),
                         standouts(s.draw(), without), kPartContrast, where);
            s.e.destroy(&o);
            s.step(1);
        }
}

// The figure in every fixed colour; `figure` is what of it is shown and hidden.
void checkFigureColours(StillStage& s, eng::SpriteRenderer& body, const std::vector<eng::SpriteRenderer*>& figure,
                        LowestSeen& lowest, const std::string& where) {
    for (const auto& [name, colour] : kFigureColours) {
        body.color = colour;
        show(figure, false);
        Frame without = s.draw();
        show(figure, true);
        lowest.check(std::string(name) == "white" ? "white figure" : "figure, any colour", std::string("the ") + name + " figure",
                     standouts(s.draw(), without), kPartContrast, where);
    }
}

std::string lookName(int stage, size_t look) { return "stage " + std::to_string(stage) + " look " + std::to_string(look); }

}  // namespace

TEST(Readability, EveryHazardPartStandsOutInEveryLookOfEveryStage) {
    for (int stage = 1; stage <= 7; ++stage) {
        StillStage s(stage);
        ASSERT_TRUE(s.opened);
        s.showHud(false);
        for (size_t look = 0; look < s.looks.size(); ++look) {
            s.setLook(s.looks[look]);
            LowestSeen lowest;
            const std::string where = lookName(stage, look);
            checkTravellers(s, stage, {-7.0f, 1.0f, 6.5f}, lowest, where);  // left of the figure, mid-field, coming in
            lowest.print(stage, look);
        }
    }
}

TEST(Readability, TheFigureStandsOutInEveryColourAndLook) {
    for (int stage = 1; stage <= 7; ++stage) {
        StillStage s(stage);
        ASSERT_TRUE(s.opened);
        s.showHud(false);
        game::GameManager* gm = game::GameManager::instance.get();
        eng::SpriteRenderer* body = gm->shapes[0].get();
        eng::SpriteRenderer* halo = gm->shapes2[0].get();
        ASSERT_TRUE(body && halo);
        halo->setEnabled(false);  // its own thin ring in the same colour: measure the body's edge
        std::vector<eng::SpriteRenderer*> figure = renderersOf(body->gameObject());
        figure.erase(std::remove(figure.begin(), figure.end(), halo), figure.end());
        for (size_t look = 0; look < s.looks.size(); ++look) {
            s.setLook(s.looks[look]);
            LowestSeen lowest;
            checkFigureColours(s, *body, figure, lowest, lookName(stage, look));
            lowest.print(stage, look);
        }
    }
}

TEST(Readability, SmallHudTextAndTheSwitchCountdownReadOnEveryLook) {
    for (int stage = 1; stage <= 7; ++stage) {
        StillStage s(stage);
        ASSERT_TRUE(s.opened);
        auto* ls = s.e.findComponent<game::LevelSystem>();
        auto* sw = s.e.findComponent<game::SwitchModel>();
        ASSERT_TRUE(ls && sw);
        game::GameManager* gm = game::GameManager::instance.get();
        // The triangle's button with its countdown up, as after a switch.
        eng::UiLabel* count = sw->texts[1].get();
        ASSERT_TRUE(count);
        sw->buttons[1]->gameObject().setActive(true);
        count->gameObject().setActive(true);
        count->setText("3");
        for (size_t look = 0; look < s.looks.size(); ++look) {
            s.setLook(s.looks[look]);
            LowestSeen lowest;
            const std::string where = lookName(stage, look);
            for (eng::UiLabel* label : {ls->scoreTextM.get(), ls->bestscoreTextM.get()})
                lowest.check(label->gameObject().name, label->text(), labelStandout(s, *label), kTextContrast, where);
            for (const auto& [name, colour] : kFigureColours) {
                gm->buttonsshapes[1]->color = colour;
                lowest.check("switch countdown", std::string("the countdown on a ") + name + " triangle",
                             labelStandout(s, *count), kTextContrast, where);
            }
            lowest.print(stage, look);
        }
    }
}

// With clear shapes on, the marks that tell things apart without colour: every hazard part,
// the projectile, both pickups and the figure in every colour stand out at 3:1 on every
// look of every stage as the normal eye and each of the three dichromacies sees them. One
// place across the field (the marks are the same everywhere; the looks are what change).
TEST(Readability, WithClearShapesEveryHazardPickupAndFigureStandsOutUnderEveryColourVision) {
    game::SettingsStore::setOverrides({"clearShapes=true"});
    struct Reset {
        ~Reset() { game::SettingsStore::setOverrides({}); }
    } reset;
    for (int stage = 1; stage <= 7; ++stage) {
        StillStage s(stage);
        ASSERT_TRUE(s.opened);
        s.showHud(false);
        eng::SpriteRenderer* body = game::GameManager::instance->shapes[0].get();
        ASSERT_TRUE(body);
        const std::vector<eng::SpriteRenderer*> figure = renderersOf(body->gameObject());
        for (size_t look = 0; look < s.looks.size(); ++look) {
            s.setLook(s.looks[look]);
            LowestSeen lowest;
            const std::string where = lookName(stage, look) + ", clear shapes";
            checkTravellers(s, stage, {1.0f}, lowest, where);
            checkFigureColours(s, *body, figure, lowest, where);
            lowest.print(stage, look, ", clear shapes");
        }
    }
}

// The colour visions the floors are held under, on colours whose fate is known: white and
// black stay as they are for everyone; pure red loses most of its light to protanopia and
// less to deuteranopia; pure blue gains some under tritanopia, which sees it greenish.
TEST(Readability, TheSimulatedColourVisionsSeeKnownColoursAsTheModelSays) {
    const struct {
        uint32_t argb;
        Vision vision;
        double luminance;
    } cases[] = {
        {0xffffffffu, Vision::Normal, 1.0},       {0xffffffffu, Vision::Protanopia, 1.0},
        {0xffffffffu, Vision::Deuteranopia, 1.0}, {0xffffffffu, Vision::Tritanopia, 1.0},
        {0xff000000u, Vision::Tritanopia, 0.0},   {0xffff0000u, Vision::Normal, 0.2126},
        {0xffff0000u, Vision::Protanopia, 0.1142}, {0xffff0000u, Vision::Deuteranopia, 0.2784},
        {0xff0000ffu, Vision::Normal, 0.0722},    {0xff0000ffu, Vision::Tritanopia, 0.1275},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(luminance(c.argb, c.vision), c.luminance, 0.001) << std::hex << c.argb << " " << visionName(c.vision);
}
