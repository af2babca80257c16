// Readability, measured on drawn frames: every hazard part of every stage, in each of the
// stage's looks and at places across the field, against what is drawn behind it; the
// figure in every fixed colour; the small HUD texts; the switch countdown on every
// figure colour. Contrast is the WCAG ratio of relative luminances.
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
        sky->material.mainTexture = t;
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

// A label against what is drawn behind it.
Standout labelStandout(Scene& s, eng::UiLabel& label) {
    label.setEnabled(false);
    Frame without = s.draw();
    label.setEnabled(true);
    return standout(s.draw(), without);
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
    void print(int stage, size_t look) const;
};

std::string fmt(double v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << v;
    return s.str();
}

void Lowest::print(int stage, size_t look) const {
    for (const auto& [kind, w] : kinds)
        std::cout << "[contrast] stage " << stage << " look " << look << " " << kind << ": lowest " << fmt(w.ratio) << ":1 ("
                  << w.what << ")\n";
}

}  // namespace

TEST(Readability, EveryHazardPartStandsOutInEveryLookOfEveryStage) {
    const float columns[] = {-7.0f, 1.0f, 6.5f};  // left of the figure, mid-field, coming in
    for (int stage = 1; stage <= 7; ++stage) {
        StillStage s(stage);
        ASSERT_TRUE(s.opened);
        s.showHud(false);
        const game::ObstacleData& catalogue = content::obstacles::obstacleCatalog(stage);
        for (size_t look = 0; look < s.looks.size(); ++look) {
            s.setLook(s.looks[look]);
            Lowest lowest;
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
                        Standout so = standout(s.draw(), without);
                        show(mine, false);
                        if (so.pixels < 40) continue;  // off the view (a part waiting to drop)
                        std::string what = catalogue.obsModels()[type].name + "/" + part->name + " at x " + fmt(x);
                        lowest.take("hazard parts", so.ratio, what);
                        EXPECT_GE(so.ratio, kPartContrast)
                            << "stage " << stage << " look " << look << ": " << what << " stands out only " << fmt(so.ratio) << ":1";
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
                    std::vector<eng::SpriteRenderer*> body = bodyOf(o);
                    show(body, true);
                    Standout so = standout(s.draw(), without);
                    std::string what = t->name + " at x " + fmt(x);
                    lowest.take(t == travellers[0] ? "hazard parts" : "pickups", so.ratio, what);
                    EXPECT_GE(so.ratio, kPartContrast) << "stage " << stage << " look " << look << ": " << what << " "
                                                       << fmt(so.ratio) << ":1";
                    s.e.destroy(&o);
                    s.step(1);
                }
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
            Lowest lowest;
            for (const auto& [name, colour] : kFigureColours) {
                body->color = colour;
                show(figure, false);
                Frame without = s.draw();
                show(figure, true);
                Standout so = standout(s.draw(), without);
                lowest.take(std::string(name) == "white" ? "white figure" : "figure, any colour", so.ratio, name);
                EXPECT_GE(so.ratio, kPartContrast) << "stage " << stage << " look " << look << ": the " << name << " figure, "
                                                   << fmt(so.ratio) << ":1";
            }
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
            Lowest lowest;
            for (eng::UiLabel* label : {ls->scoreTextM.get(), ls->bestscoreTextM.get()}) {
                Standout so = labelStandout(s, *label);
                lowest.take(label->gameObject().name, so.ratio, label->text());
                EXPECT_GE(so.ratio, kTextContrast) << "stage " << stage << " look " << look << ": " << label->gameObject().name
                                                   << " " << fmt(so.ratio) << ":1";
            }
            for (const auto& [name, colour] : kFigureColours) {
                gm->buttonsshapes[1]->color = colour;
                Standout so = labelStandout(s, *count);
                lowest.take("switch countdown", so.ratio, name);
                EXPECT_GE(so.ratio, kTextContrast) << "stage " << stage << " look " << look << ": the countdown on a " << name
                                                   << " triangle " << fmt(so.ratio) << ":1";
            }
            lowest.print(stage, look);
        }
    }
}
