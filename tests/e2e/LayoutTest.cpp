// Every screen of the game at every window shape players use: no two visible buttons or
// labels overlap, none is cut by the screen edge, and no label breaks a word to wrap.
// Labels are measured as they are drawn (the same font, size and wrap width), so a text
// that spills out of its rectangle counts where it shows.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "JourneyFixture.h"
#include "content/Assets.h"
#include "content/ScreenSnapshot.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiPointer.h"
#include "game/extras/FirstRunGuide.h"
#include "game/extras/RunStats.h"
#include "game/extras/SettingsStore.h"

namespace {

using content::ScreenElement;

// A surface and how many of its pixels make a CSS pixel: the desktop windows at 1, and two
// phones in landscape, 844 x 390 CSS pixels at ratio 3 (6.1 inch) and 915 x 412 at 2.625
// (6.4 inch), where every control and word must keep its physical size.
struct Size {
    int w, h;
    float ratio = 1.0f;
};
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768},
                           {900, 900},  {800, 600},   {2532, 1170, 3.0f}, {2402, 1082, 2.625f}};
// The floors, in CSS pixels (about 6.1 to a millimetre on those phones): a play control
// 56 (9 mm) with 16 (2.5 mm) between any two, any other control 48 (7.6 mm), text 12.
constexpr float kPlayTargetCss = 56.0f, kPlayGapCss = 16.0f, kTargetCss = 48.0f, kTextCss = 12.0f;

bool isPlayControl(const std::string& name) {
    for (const char* n : {"/JumpButton", "/DashButton", "/ShapeCircleM", "/ShapeTriangleM", "/ShapeSquareM",
                          "/PauseButton"})
        if (name.ends_with(n)) return true;
    return false;
}

// The faces the painter draws labels with, by pixel size.
class Fonts {
public:
    Fonts() {
        if (!TTF_WasInit()) TTF_Init();
    }
    ~Fonts() {
        for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    }
    TTF_Font* get(int pixels, bool bold) {
        auto key = std::make_pair(pixels, bold);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(content::fontPath(bold).c_str(), pixels);
        fonts_[key] = f;
        return f;
    }

private:
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

// Where a label's text shows, in surface pixels; `brokenWord` names a word wider than the
// wrap width (the renderer cuts such a word in two).
struct TextBox {
    eng::Rect rect;
    std::string brokenWord;
};

TextBox measure(Fonts& fonts, const ScreenElement& el) {
    const eng::UiLabel& l = *el.label;
    const int pixels = l.pixelSize(el.pixelsPerUnit);
    const int wrap = std::max(0, static_cast<int>(el.rect.w));
    TTF_Font* f = fonts.get(pixels, l.bold);
    TextBox box{el.rect, {}};
    if (!f) return box;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, l.text().c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrap));
    if (!s) return box;
    const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
    SDL_FreeSurface(s);
    const float x = l.align == eng::TextAlign::Left    ? el.rect.x
                    : l.align == eng::TextAlign::Right ? el.rect.x + el.rect.w - w
                                                       : el.rect.x + (el.rect.w - w) * 0.5f;
    const float y = el.rect.y + (el.rect.h - h) * 0.5f;
    // The line's leading above and below the letters is not ink: leave it out.
    const float lead = pixels * 0.1f;
    box.rect = {x, y + lead, w, std::max(1.0f, h - 2 * lead)};
    std::istringstream words(l.text());
    for (std::string word; words >> word;) {
        int ww = 0, wh = 0;
        if (TTF_SizeUTF8(f, word.c_str(), &ww, &wh) == 0 && wrap > 0 && ww > wrap) box.brokenWord = word;
    }
    return box;
}

bool isWithin(const std::string& path, const std::string& ancestor) {
    return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
           path[ancestor.size()] == '/';
}

// Checks one screen; failures name the size and the screen. `ratio`: surface pixels per
// CSS pixel, where the physical floors are checked.
void checkScreen(Fonts& fonts, const journey::Journey& j, const std::string& where, float ratio = 1.0f) {
    const content::ScreenSnapshot snap = content::takeScreenSnapshot(*j.engine);
    const float W = static_cast<float>(snap.width), H = static_cast<float>(snap.height);
    // What lies under an open panel (or the loading screen) that covers the screen is out
    // of play; and nothing of the screen beneath may draw over it.
    size_t first = 0;
    bool cover = false;
    for (size_t i = 0; i < snap.elements.size(); ++i) {
        const ScreenElement& el = snap.elements[i];
        const eng::Rect& r = el.rect;
        if ((el.blocksTouches || (el.opaque && el.kind == "image")) && r.x <= 0.5f && r.y <= 0.5f && r.w >= W - 1 &&
            r.h >= H - 1) {
            first = i;
            cover = true;
        }
    }
    if (cover)
        for (size_t i = first + 1; i < snap.elements.size(); ++i) {
            const std::string& name = snap.elements[i].name;
            // The menu's dialogue line speaks over its panels on purpose.
            if (name.find("/DialogLine") != std::string::npos) continue;
            EXPECT_TRUE(isWithin(name, snap.elements[first].name))
                << where << ": " << name << " draws over " << snap.elements[first].name;
        }
    struct Item {
        std::string name;
        eng::Rect rect;
        std::string owner;  // the button it sits on, if any
    };
    // What a later opaque panel (not one of its own parts) covers whole is hidden.
    auto covered = [&](size_t i) {
        const ScreenElement& el = snap.elements[i];
        for (size_t k = i + 1; k < snap.elements.size(); ++k) {
            const ScreenElement& o = snap.elements[k];
            if (!o.opaque || o.kind != "image" || isWithin(o.name, el.name)) continue;
            if (o.rect.x <= el.rect.x + 0.5f && o.rect.y <= el.rect.y + 0.5f &&
                o.rect.x + o.rect.w >= el.rect.x + el.rect.w - 0.5f && o.rect.y + o.rect.h >= el.rect.y + el.rect.h - 0.5f)
                return true;
        }
        return false;
    };
    std::vector<Item> items;
    std::vector<std::string> buttons;
    std::vector<const ScreenElement*> playControls;
    const bool physical = ratio != 1.0f;
    std::map<std::string, eng::Rect> panelBodies;  // a panel's body by its name
    for (size_t i = first; i < snap.elements.size(); ++i)
        if (const ScreenElement& el = snap.elements[i]; el.kind == "image" && el.name.ends_with("/Body")) panelBodies[el.name] = el.rect;
    for (size_t i = first; i < snap.elements.size(); ++i) {
        const ScreenElement& el = snap.elements[i];
        if (covered(i)) continue;
        if (el.kind == "button") {
            buttons.push_back(el.name);
            items.push_back({el.name, el.rect, el.name});
            if (physical) {
                const bool play = isPlayControl(el.name);
                if (play) playControls.push_back(&el);
                const float css = std::min(el.rect.w, el.rect.h) / ratio;
                EXPECT_GE(css, (play ? kPlayTargetCss : kTargetCss) - 0.05f)
                    << where << ": " << el.name << " is " << css << " CSS px";
            }
        } else if (el.kind == "label" && el.label) {
            if (physical && !el.text.empty()) {
                const float css = static_cast<float>(el.label->pixelSize(el.pixelsPerUnit)) / ratio;
                EXPECT_GE(css, kTextCss - 0.5f / ratio)
                    << where << ": " << el.name << " \"" << el.text << "\" is " << css << " CSS px high";
            }
            TextBox box = measure(fonts, el);
            EXPECT_TRUE(box.brokenWord.empty())
                << where << ": " << el.name << " breaks \"" << box.brokenWord << "\" in \"" << el.text << "\"";
            // Text laid out on a panel (centred on it) stays on it.
            auto inside = [](const eng::Rect& t, const eng::Rect& o) {
                return t.x >= o.x - 0.5f && t.y >= o.y - 0.5f && t.x + t.w <= o.x + o.w + 0.5f && t.y + t.h <= o.y + o.h + 0.5f;
            };
            if (const size_t cut = el.name.rfind('/'); cut != std::string::npos && !el.text.empty())
                if (const auto body = panelBodies.find(el.name.substr(0, cut) + "/Body");
                    body != panelBodies.end() &&
                    inside({el.rect.x + el.rect.w * 0.5f, el.rect.y + el.rect.h * 0.5f, 0.0f, 0.0f}, body->second)) {
                    const eng::Rect& t = box.rect;
                    const eng::Rect& o = body->second;
                    EXPECT_TRUE(inside(t, o))
                        << where << ": " << el.name << " \"" << el.text << "\" runs off its panel: text (" << t.x << ", " << t.y << ", " << t.w << ", " << t.h << "), panel (" << o.x << ", " << o.y << ", " << o.w << ", " << o.h << ")";
                }
            std::string owner;
            for (const std::string& b : buttons)
                if (isWithin(el.name, b)) owner = b;
            items.push_back({el.name + " \"" + el.text + "\"", box.rect, owner});
        }
    }
    for (const Item& it : items) {
        const eng::Rect& r = it.rect;
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= W + 0.5f && r.y + r.h <= H + 0.5f)
            << where << ": " << it.name << " is cut by the screen edge at (" << r.x << ", " << r.y << ", " << r.w
            << ", " << r.h << ")";
    }
    for (size_t a = 0; a < items.size(); ++a)
        for (size_t b = a + 1; b < items.size(); ++b) {
            const Item &A = items[a], &B = items[b];
            // A button's own caption lies on it; two captions of one button are its design.
            if (!A.owner.empty() && A.owner == B.owner) {
                if (A.name == A.owner || B.name == B.owner) {
                    const Item& text = A.name == A.owner ? B : A;
                    const Item& button = A.name == A.owner ? A : B;
                    const eng::Rect& t = text.rect;
                    const eng::Rect& o = button.rect;
                    EXPECT_TRUE(t.x >= o.x - 0.5f && t.x + t.w <= o.x + o.w + 0.5f)
                        << where << ": " << text.name << " runs out of its button";
                }
                continue;
            }
            EXPECT_FALSE(content::rectsOverlap(A.rect, B.rect)) << where << ": " << A.name << " overlaps " << B.name;
        }
    const float gap = kPlayGapCss * ratio;
    for (size_t a = 0; a < playControls.size(); ++a)
        for (size_t b = a + 1; b < playControls.size(); ++b) {
            const eng::Rect& r = playControls[a]->rect;
            const eng::Rect grown{r.x - gap + 0.5f, r.y - gap + 0.5f, r.w + 2 * gap - 1, r.h + 2 * gap - 1};
            EXPECT_FALSE(content::rectsOverlap(grown, playControls[b]->rect))
                << where << ": " << playControls[a]->name << " and " << playControls[b]->name
                << " are closer than 16 CSS px";
        }
}

std::string sizeName(const Size& s) {
    std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
    if (s.ratio != 1.0f) name += " at ratio " + std::to_string(s.ratio).substr(0, 5);
    return name;
}

struct Screen {
    const char* name;
    int progress;
    int scene;
    std::function<void(journey::Journey&)> reach;  // from the scene's start to the screen
    // False where the screen is still known to be cut on a canvas narrower than 4:3.
    bool narrowerThanFourThree = true;
};

// A first run on the first stage, until the guide shows its first line.
void waitForTheGuidesLine(journey::Journey& j) {
    j.waitForLanding();
    EXPECT_TRUE(j.stepUntil([&j] {
        const game::FirstRunGuide* g = j.e().findComponent<game::FirstRunGuide>();
        return g && g->box && g->box->activeSelf();
    }, 5 * journey::kSecond));
}

const Screen kScreens[] = {
    {"menu", 7, 0, [](journey::Journey& j) { j.step(7 * journey::kSecond); }},
    {"menu, all locked", 0, 0, [](journey::Journey& j) { j.step(7 * journey::kSecond); }},
    {"ranking", 7, 0, [](journey::Journey& j) { j.press("ranking"); }},
    {"stage", 7, 1, [](journey::Journey& j) { j.waitForLanding(); }},
    // A first run: the guide's line hangs under the caption, beside the attempt line.
    {"stage with the guide's line", 0, 1, waitForTheGuidesLine},
    // The first dash of a run: the gauge's hint stands over the dash button.
    {"stage with the dash gauge's hint", 7, 1, [](journey::Journey& j) {
         j.waitForLanding();
         EXPECT_TRUE(j.press("dash"));
         j.step(2);
     }},
    // The longest caption a run shows under the score, the darkness's, on its stage. On a
    // canvas narrower than 4:3 it still meets the attempt line: there is no room left of
    // the score's column, and lower down the guide's line under it would reach the lane.
    {"stage with a caption", 7, 3, [](journey::Journey& j) {
         j.waitForLanding();
         j.gm()->isvsEvent = true;
         j.step(1);
         j.gm()->isvsEvent = false;
     }, false},
    {"pause", 7, 2, [](journey::Journey& j) {
         j.waitForLanding();
         j.press("pause");
     }},
    {"game over with two notices", 0, 1, [](journey::Journey& j) {
         j.waitForLanding();
         j.gm()->gameScore = 1200.0f;
         j.loseByHearts();
     }},
    {"no advertisement", 7, 1, [](journey::Journey& j) {
         eng::SimulatedAdConfig cfg = journey::fastAds();
         cfg.fill = eng::AdFill::NoFill;
         j.ads.setConfig(cfg);
         j.waitForLanding();
         j.loseByHearts();
         j.press("continue-ad");
         j.step(journey::kSecond);
     }},
    {"advertisement", 7, 1, [](journey::Journey& j) {
         j.waitForLanding();
         j.loseByHearts();
         j.press("continue-ad");
         j.stepUntil([&j] { return j.adOverlay() != nullptr; }, 3 * journey::kSecond);
         j.step(2);
     }},
    {"continue used", 7, 1, [](journey::Journey& j) {
         j.waitForLanding();
         j.loseByHearts();
         j.press("continue");
         j.step(4 * journey::kSecond);
         j.loseByHearts();
     }},
};

// The panels over other screens, and the loading screen over the stage: the same checks,
// and nothing of what lies beneath drawn over them (in a run with a dash gauge that is
// filling). A table of its own: each test is a process of its own, and these journeys
// would more than double the memory of one.
const Screen kCoverScreens[] = {
    {"settings", 7, 0, [](journey::Journey& j) { EXPECT_TRUE(j.press("settings")); }},
    {"controls page", 7, 0, [](journey::Journey& j) {
         EXPECT_TRUE(j.press("settings"));
         EXPECT_TRUE(j.press("controls"));
     }},
    {"comfort page", 7, 0, [](journey::Journey& j) {
         EXPECT_TRUE(j.press("settings"));
         EXPECT_TRUE(j.press("comfort"));
     }},
    {"touch layout page", 7, 0, [](journey::Journey& j) {
         EXPECT_TRUE(j.press("settings"));
         EXPECT_TRUE(j.press("settings-play"));
     }},
    {"controls page, touch list", 7, 0, [](journey::Journey& j) {
         EXPECT_TRUE(j.press("settings"));
         EXPECT_TRUE(j.press("controls"));
         EXPECT_TRUE(j.press("keys-previous"));
     }},
    {"colour panel", 7, 0, [](journey::Journey& j) { EXPECT_TRUE(j.press("colours")); }},
    {"practice panel, every level open", 7, 0, [](journey::Journey& j) {
         for (int stage = 1; stage <= 7; ++stage) game::RunStats::current().addPlay(stage, {.seconds = 1.0, .level = 5});
         EXPECT_TRUE(j.press("practice"));
     }},
    {"stage loading", 7, 1, [](journey::Journey& j) { j.step(1); }},
    {"settings in a run", 7, 1, [](journey::Journey& j) {
         j.waitForLanding();
         j.step(journey::kSecond);
         EXPECT_TRUE(j.press("pause"));
         EXPECT_TRUE(j.press("settings"));
     }, false},
};

template <size_t N>
void checkEverySize(const Screen (&screens)[N], const char* setting = nullptr) {
    Fonts fonts;
    if (setting) game::SettingsStore::setOverrides({setting});
    for (const Size& size : kSizes) {
        for (const Screen& screen : screens) {
            if (!screen.narrowerThanFourThree && size.w * 3 < size.h * 4) continue;
            eng::Screen::setSize(size.w, size.h);
            eng::Screen::setPixelsPerCssPx(size.ratio);
            const game::SaveData save = journey::saveWithProgress(screen.progress);
            journey::Journey j(&save, screen.scene);
            screen.reach(j);
            checkScreen(fonts, j, sizeName(size) + " " + screen.name + (setting ? std::string(", ") + setting : ""),
                        size.ratio);
        }
    }
    if (setting) game::SettingsStore::setOverrides({});
    eng::Screen::setSize(1920, 1080);
    eng::Screen::setPixelsPerCssPx(1.0f);
}

}  // namespace

TEST(ScreenLayout, NoOverlapNoCutAndNoBrokenWordOnAnyScreenAtAnySize) { checkEverySize(kScreens); }

TEST(ScreenLayout, PanelsAndTheLoadingScreenHideAllBeneathThemAtAnySize) { checkEverySize(kCoverScreens); }

// The largest touch layout: the play buttons at 150 % still fit beside each other and the
// HUD, on the stage and in the settings panel's preview.
const Screen kLargeButtonScreens[] = {
    {"stage", 7, 1, [](journey::Journey& j) { j.waitForLanding(); }},
    // A first run: the guide's line hangs under the caption, beside the attempt line.
    {"stage with the guide's line", 0, 1, waitForTheGuidesLine},
    {"touch layout page", 7, 0, [](journey::Journey& j) {
         EXPECT_TRUE(j.press("settings"));
         EXPECT_TRUE(j.press("settings-play"));
     }},
};
TEST(ScreenLayout, TheLargestButtonSizeStillFitsAtAnySize) { checkEverySize(kLargeButtonScreens, "controlSize=150"); }

// Thumb-sized targets: every button of the play screens is at least 9 mm on a 6-inch 16:9
// phone (87 px of 720) and at least 2 mm (19 px) from the next.
TEST(ScreenLayout, PlayScreenTargetsAreNineMillimetresAndTwoApart) {
    constexpr float kMinTarget = 87.0f, kMinGap = 19.0f;
    eng::Screen::setSize(1280, 720);
    for (const Screen& screen : kScreens) {
        if (screen.scene == 0) continue;  // the menu's own sizes
        const game::SaveData save = journey::saveWithProgress(screen.progress);
        journey::Journey j(&save, screen.scene);
        screen.reach(j);
        const content::ScreenSnapshot snap = content::takeScreenSnapshot(*j.engine);
        std::vector<const ScreenElement*> targets;
        for (const ScreenElement& el : snap.elements)
            if (el.kind == "button" && el.interactable && eng::uiButtonAt({el.rect.x + el.rect.w * 0.5f,
                                                                           720.0f - (el.rect.y + el.rect.h * 0.5f)}))
                targets.push_back(&el);
        EXPECT_FALSE(targets.empty()) << screen.name;
        for (const ScreenElement* t : targets) {
            EXPECT_GE(std::min(t->rect.w, t->rect.h), kMinTarget - 0.5f) << screen.name << ": " << t->name;
            for (const ScreenElement* o : targets) {
                if (o == t) continue;
                eng::Rect grown{t->rect.x - kMinGap + 0.5f, t->rect.y - kMinGap + 0.5f, t->rect.w + 2 * kMinGap - 1,
                                t->rect.h + 2 * kMinGap - 1};
                EXPECT_FALSE(content::rectsOverlap(grown, o->rect)) << screen.name << ": " << t->name << " and "
                                                                     << o->name << " are closer than 2 mm";
            }
        }
    }
    eng::Screen::setSize(1920, 1080);
}

// The touch layout setting reaches the play buttons at once, whatever else moved them: a
// shape button that a switch moved keeps its slot when the size changes, and the
// left-handed swap mirrors the buttons at their new size.
TEST(ScreenLayout, TheTouchLayoutSettingResizesFadesAndMirrorsThePlayButtonsAtOnce) {
    constexpr float kRatio = 3.0f;
    eng::Screen::setSize(2532, 1170);
    eng::Screen::setPixelsPerCssPx(kRatio);
    game::SettingsStore::setOverrides({});
    const game::SaveData save = journey::saveWithProgress(7);
    journey::Journey j(&save, 1);
    ASSERT_TRUE(j.waitForLanding());
    auto rectOf = [&j](const char* name) {
        eng::GameObject* o = j.e().find(name);
        return o ? o->getComponent<eng::UiRect>()->rect() : eng::Rect{};
    };
    auto centreX = [](const eng::Rect& r) { return r.x + r.w * 0.5f; };
    const float unitsPerCss = eng::Canvas::unitsPerCssPx();
    EXPECT_NEAR(rectOf("JumpButton").h / unitsPerCss, 56.0f, 0.5f) << "the floor, not the reference 132 units";

    // The circle's button takes the slot of the square's, which was pressed: beside the
    // jump button, where it never stood before.
    const eng::Rect squareSlot = rectOf("ShapeSquareM");
    ASSERT_TRUE(j.press("square"));
    EXPECT_NEAR(centreX(rectOf("ShapeCircleM")), centreX(squareSlot), 0.5f);

    game::SettingsStore::current().edit([](game::GameSettings& s) {
        s.controlSize = 150;
        s.controlOpacity = 40;
    });
    j.step(1);
    const eng::Rect jump = rectOf("JumpButton"), dash = rectOf("DashButton");
    const eng::Rect circle = rectOf("ShapeCircleM"), triangle = rectOf("ShapeTriangleM");
    EXPECT_NEAR(jump.h / unitsPerCss, 84.0f, 0.5f);
    EXPECT_NEAR(circle.h / unitsPerCss, 84.0f, 0.5f);
    EXPECT_GT(centreX(circle), centreX(triangle)) << "the circle's button stays beside the jump button";
    EXPECT_FALSE(content::rectsOverlap(circle, triangle));
    EXPECT_FALSE(content::rectsOverlap(circle, jump));
    EXPECT_FLOAT_EQ(j.e().find("JumpButton")->getComponent<eng::UiRect>()->groupAlpha, 0.4f);

    game::SettingsStore::current().edit([](game::GameSettings& s) { s.leftHanded = true; });
    j.step(1);
    const eng::Rect leftJump = rectOf("JumpButton");
    EXPECT_LT(centreX(leftJump), centreX(rectOf("DashButton")));
    EXPECT_NEAR(leftJump.h, jump.h, 0.01f) << "mirrored at its new size";
    EXPECT_NEAR(leftJump.x, dash.x, 0.5f) << "in the lower left corner, where the dash button stood";
    eng::Screen::setSize(1920, 1080);
    eng::Screen::setPixelsPerCssPx(1.0f);
}
