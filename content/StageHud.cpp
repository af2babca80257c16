// Building the stage HUD: top bar, pause panel, game-over panel with the continue offer.
#include "content/StageHud.h"

#include "content/BackControl.h"
#include "content/SaveTroubleSetup.h"
#include "content/SettingsPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/extras/ChallengeTarget.h"
#include "game/extras/GameOverWords.h"
#include "game/extras/PracticeStart.h"
#include "game/extras/ShareOffer.h"
#include "game/extras/RunTally.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"
#include "game/screen/RewardsAdManager.h"

namespace content {

namespace {
// On the canvas or on its controls layer.
eng::GameObject* findCaption(const eng::GameObject& canvas, const std::string& name) {
    if (eng::GameObject* o = canvas.findChild(name)) return o;
    if (eng::GameObject* layer = canvas.findChild("ControlsLayer")) return layer->findChild(name);
    return nullptr;
}
}  // namespace

TopBarPlan planTopBar(float unitsPerCss) {
    TopBarPlan p;
    // The pause button is a play control: the row of icons takes its floor.
    p.icon = std::max(kIconButtonSize, kPlayTargetCss * unitsPerCss);
    p.gap = std::max(kIconGap, kPlayGapCss * unitsPerCss);
    p.rowY = kIconMargin + p.icon * 0.5f;
    p.heartsLeft = kIconMargin + 3 * p.icon + 3 * p.gap;
    p.dashBarTop = p.rowY + (kDashBarTop - kIconRowY);
    p.dashRowCentre = p.dashBarTop + (kDashRowCentre - kDashBarTop);
    p.dashRowBottom = p.dashBarTop + (kDashRowBottom - kDashBarTop);
    p.dashNameLeft = p.heartsLeft + (kDashNameLeft - kHeartsLeft);
    return p;
}

void HudFit::onFrame() {
    eng::UiRect* c = canvas.get();
    if (!caption && c && !captionName.empty())
        if (eng::GameObject* found = findCaption(c->gameObject(), captionName)) {
            caption = found->getComponent<eng::UiRect>();
            laidOutWidth_ = -1.0f;
        }
    if (c && (!dashBar || !dashName)) {
        const eng::GameObject& root = c->gameObject();
        if (!dashBar)
            if (eng::GameObject* o = findCaption(root, "DashBar")) dashBar = o->getComponent<eng::UiRect>();
        if (!dashName)
            if (eng::GameObject* o = findCaption(root, "DashGaugeName")) dashName = o->getComponent<eng::UiRect>();
        if (dashBar || dashName) laidOutWidth_ = -1.0f;
    }
    eng::UiRect* s = score.get();
    eng::UiRect* b = best.get();
    if (!c || !s || !b) return;
    const float width = canvasRect_.get(*c).w;
    const float unitsPerCss = eng::Canvas::unitsPerCssPx();
    const float hang = hangBelowBest();
    if (width == laidOutWidth_ && unitsPerCss == laidOutUnits_ && hang == laidOutHang_) return;
    laidOutWidth_ = width;
    laidOutUnits_ = unitsPerCss;
    laidOutHang_ = hang;
    const TopBarPlan t = planTopBar(unitsPerCss);
    for (size_t i = 0; i < icons.size(); ++i)
        if (eng::UiRect* r = icons[i].get()) {
            r->size = {t.icon, t.icon};
            r->anchoredPosition = {kIconMargin + t.icon * 0.5f + static_cast<float>(i) * (t.icon + t.gap), -t.rowY};
        }
    if (eng::UiRect* h = hearts.get()) h->anchoredPosition = {t.heartsLeft + kHeartsWidth * 0.5f, -t.rowY};
    if (eng::UiRect* d = dashBar.get()) d->anchoredPosition = {t.heartsLeft, -t.dashBarTop};
    if (eng::UiRect* d = dashName.get()) d->anchoredPosition = {t.dashNameLeft, -t.dashRowCentre};
    // The score box (560 wide, at the right edge) must clear the hearts and the dash
    // gauge's name on its left; else it goes below the gauge's row.
    const bool oneRow = width - kIconMargin - 560.0f >= t.dashNameLeft + kDashNameWidth + t.gap;
    const float scoreY = oneRow ? -t.rowY : -(t.dashRowBottom + kIconMargin + 50.0f);
    s->anchoredPosition.y = scoreY;
    const float bestY = oneRow ? -(kIconMargin * 2 + t.icon + 32.0f) : scoreY - 50.0f - kIconMargin - 32.0f;
    b->anchoredPosition.y = bestY;
    // The caption, centred at the top, goes under the best score when the two would meet;
    // there it moves left, where the view has room, to keep clear of the lines hanging
    // under the best score (lower, the guide's line under it would reach into the lane).
    const float columnLeft = width - kIconMargin - b->size.x;
    bool besideBest = false;
    if (eng::UiRect* cap = caption.get()) {
        const float capHalf = cap->size.x * 0.5f, capHalfH = cap->size.y * 0.5f;
        besideBest = oneRow && width * 0.5f + capHalf + kIconMargin <= columnLeft;
        cap->anchoredPosition.y = besideBest ? -(kIconMargin * 2 + t.icon + capHalfH)
                                             : bestY - 32.0f - kIconMargin - capHalfH;
        const float intoColumn = width * 0.5f + capHalf + kIconMargin - columnLeft;
        const bool roomLeft = width * 0.5f - capHalf - intoColumn >= kIconMargin;
        cap->anchoredPosition.x = !besideBest && hang > 0.0f && intoColumn > 0.0f && roomLeft ? -intoColumn : 0.0f;
        // Reaching left past the dash gauge's name, it keeps below the gauge's row.
        const float capLeft = width * 0.5f - capHalf + cap->anchoredPosition.x;
        if (capLeft < t.dashNameLeft + kDashNameWidth + kIconMargin)
            cap->anchoredPosition.y = std::min(cap->anchoredPosition.y, -(t.dashRowBottom + kIconMargin + capHalfH));
    }
    // The guide's box hangs under the caption; beside the score's column it would reach
    // into the attempt line, so there it narrows to end left of the column (its line wraps).
    if (eng::UiRect* g = guide.get()) {
        float half = width * (0.5f - kGuideSideMargin);
        if (besideBest) half = std::min(half, columnLeft - kIconMargin - width * 0.5f);
        g->anchorMin.x = 0.5f - half / width;
        g->anchorMax.x = 0.5f + half / width;
    }
}

float HudFit::hangBelowBest() const {
    // Each hanging line sits under the one before it, anchored at that one's bottom.
    float hang = 0.0f;
    for (const eng::UiRect* r : {attempt.get(), target.get()}) {
        if (!r || !r->gameObject().activeSelf()) break;
        hang += -r->anchoredPosition.y + r->size.y * 0.5f;
    }
    return hang;
}

void AdWaitNotice::onEnable() {
    requestsSeen_ = -1;  // a new wait: take the next request as the one to report on
    if (eng::UiLabel* t = text.get()) t->setText(kAdLoadingText);
}

void AdWaitNotice::onFrame() {
    const game::RewardsAdManager* ads = game::RewardsAdManager::instance.get();
    eng::UiLabel* t = text.get();
    if (!t) return;
    if (!ads) {
        t->setText(kAdUnavailableText);
        return;
    }
    if (ads->loadRequests() != requestsSeen_) {
        // Another request (the continue asked again): loading, until this one fails.
        requestsSeen_ = ads->loadRequests();
        failuresAtRequest_ = ads->failedLoads();
        t->setText(kAdLoadingText);
    }
    if (ads->failedLoads() > failuresAtRequest_) t->setText(kAdUnavailableText);
}

bool HudGate::pauseOpen(const game::GameManager& gm) {
    const eng::GameObject* over = gm.gameOverUi.get();
    const eng::GameObject* paused = gm.pauseUi.get();
    return !(over && over->activeSelf()) && !(paused && paused->activeSelf());
}

void HudGate::onFrame() {
    eng::UiButton* b = pauseButton.get();
    const game::GameManager* g = gm.get();
    if (b && g) b->interactable = pauseOpen(*g);
}

namespace {

constexpr eng::Vec2 kTopLeft{0, 1};
constexpr eng::Vec2 kTop{0.5f, 1};
constexpr eng::Vec2 kTopRight{1, 1};
constexpr eng::Vec2 kCentre{0.5f, 0.5f};
// A friend's target in the warm colour of their ghost.
constexpr eng::Color kTargetColour{1.0f, 0.66f, 0.35f, 1.0f};

// The icon buttons of the top left, counted from the left edge: pause, music, effects.
constexpr float iconSlot(int i) { return kIconMargin + kIconButtonSize * 0.5f + i * (kIconButtonSize + kIconGap); }

void buildTopBar(eng::Engine& e, eng::GameObject* canvas, game::GameManager& gm, game::LevelSystem& ls,
                 eng::UiButton*& pauseButton) {
    // Hearts, top left beside the icon buttons.
    eng::GameObject& hearts = ui::panel(e, canvas, "Hearts", kTopLeft, {kHeartsLeft + kHeartsWidth * 0.5f, -kIconRowY},
                                        {kHeartsWidth, 100}, style::kIconButton, false);
    for (int i = 0; i < 3; ++i) {
        eng::UiLabel& h = ui::label(e, &hearts, "Heart" + std::to_string(i + 1), {0, 0.5f}, {55.0f + 95.0f * i, 0},
                                    {90, 90}, "\u2665", 80, style::kHeart, eng::TextAlign::Center, true);
        gm.hpImages[static_cast<size_t>(i)] = &h.gameObject();
    }

    // Score, top right, with the best score under it; a narrow screen moves both down a row.
    eng::GameObject& scoreBack = ui::panel(e, canvas, "ScoreBack", kTopRight, {-(kIconMargin + 280), -kIconRowY},
                                           {560, 100}, style::kIconButton, false);
    ls.scoreTextM = &ui::label(e, &scoreBack, "ScoreText", kCentre, {0, 0}, {560, 100}, "Score: 0", 60, style::kText,
                               eng::TextAlign::Center, true);
    // The best score sits on a box of its own: gold straight on a pale sky cannot be read.
    eng::GameObject& bestBack = ui::panel(e, canvas, "BestScoreBack", kTopRight, {-kIconMargin, -180}, {460, 64},
                                          style::kIconButton, false);
    bestBack.getComponent<eng::UiRect>()->pivot = {1, 0.5f};
    ls.bestscoreTextM = &ui::label(e, &bestBack, "BestScoreText", kCentre, {0, 0}, {440, 60}, "Best Score: 0", 40,
                                   style::kGold, eng::TextAlign::Center, true);
    // The attempt number (or the practice marker) hangs under the best score and moves with it.
    eng::GameObject& attemptBack = ui::panel(e, &bestBack, "AttemptBack", {1, 0}, {0, -38.0f}, {460, 52},
                                             style::kIconButton, false);
    attemptBack.getComponent<eng::UiRect>()->pivot = {1, 0.5f};
    canvas->addComponent<game::PracticeStart>().levels = &ls;
    auto& tally = canvas->addComponent<game::RunTally>();
    tally.levels = &ls;
    tally.attemptLine = &ui::label(e, &attemptBack, "AttemptText", kCentre, {0, 0}, {440, 48}, "", 34, style::kText,
                                   eng::TextAlign::Center, true);
    // A challenge's target hangs under the attempt number.
    eng::GameObject& targetBack = ui::panel(e, &attemptBack, "ChallengeTarget", {1, 0}, {0, -38.0f}, {460, 52},
                                            style::kIconButton, false);
    targetBack.getComponent<eng::UiRect>()->pivot = {1, 0.5f};
    auto& target = targetBack.addComponent<game::ChallengeTarget>();
    target.text = &ui::label(e, &targetBack, "Text", kCentre, {0, 0}, {440, 48}, "", 34, kTargetColour,
                             eng::TextAlign::Center, true);

    auto& fit = canvas->addComponent<HudFit>();
    fit.hearts = hearts.getComponent<eng::UiRect>();
    fit.score = scoreBack.getComponent<eng::UiRect>();
    fit.best = bestBack.getComponent<eng::UiRect>();
    fit.canvas = canvas->getComponent<eng::UiRect>();
    fit.attempt = attemptBack.getComponent<eng::UiRect>();
    fit.target = targetBack.getComponent<eng::UiRect>();
    fit.captionName = "CaptionBox";

    // Pause and the two mute switches, top left: parts pass there only once they are
    // behind the figure, while the top right is where high parts come in.
    eng::Ref<game::GameManager> g = &gm;
    pauseButton = &ui::button(e, canvas, "PauseButton", kTopLeft, {iconSlot(0), -kIconRowY},
                              {kIconButtonSize, kIconButtonSize}, "pause", "", [g] { if (g && HudGate::pauseOpen(*g)) g->PauseGame(); },
                              style::kIconButton);
    for (int i = 0; i < 2; ++i) {
        eng::GameObject& bar = ui::rect(e, &pauseButton->gameObject(), "Bar", kCentre, {-18.0f + 36.0f * i, 0}, {22, 64});
        auto& img = bar.addComponent<eng::UiImage>();
        img.color = style::kText;
        img.shape.kind = eng::ShapeKind::RoundedRect;
        img.shape.cornerRadius = 0.3f;
    }
    gm.SoundButtons = ui::muteRow(
        e, canvas, kTopLeft, {iconSlot(1), -kIconRowY}, {iconSlot(2), -kIconRowY},
        [g] {
            if (!g) return;
            g->_BgmOnOff();
            g->SoundCheck();
        },
        [g] {
            if (!g) return;
            g->_EffectOnOff();
            g->SoundCheck();
        });
    if (auto* fit = canvas->getComponent<HudFit>()) {
        fit->icons[0] = pauseButton->gameObject().getComponent<eng::UiRect>();
        const char* names[2] = {"MusicButton", "EffectsButton"};
        for (size_t i = 0; i < 2; ++i)
            if (eng::GameObject* o = canvas->findChild(names[i])) fit->icons[i + 1] = o->getComponent<eng::UiRect>();
    }
}

void buildPausePanel(eng::Engine& e, eng::GameObject* canvas, game::GameManager& gm) {
    // The open panel takes every touch: one beside its buttons must not jump.
    eng::GameObject& pause = ui::backdrop(e, canvas, "PausePanel");
    eng::GameObject& box = ui::panel(e, &pause, "Box", kCentre, {0, 40}, {760, 680});
    ui::label(e, &box, "Title", kCentre, {0, 240}, {440, 110}, "PAUSED", style::kTitleSize, style::kText,
              eng::TextAlign::Center, true);
    eng::Ref<game::GameManager> g = &gm;
    eng::Ref<eng::GameObject> panelRef = &pause;
    ui::button(e, &box, "Resume", kCentre, {0, 80}, {560, 132}, "resume", "Resume", [g, panelRef] {
        if (panelRef) panelRef->setActive(false);
        if (g) g->TimeSet();
    }, style::kButtonGo);
    // Retry throws the run away: it sits a row below Resume, well apart from it, at the
    // far side from where a thumb leaves Resume's centre.
    ui::button(e, &box, "Menu", kCentre, {-190, -178}, {340, 132}, "menu", "Main Menu", [g] { if (g) g->LoadMain(); },
               style::kButtonAlt);
    ui::button(e, &box, "Retry", kCentre, {190, -178}, {340, 132}, "retry", "Retry", [g] { if (g) g->ReTry(); });
    // Settings open over the pause panel, as its child: resuming closes both.
    eng::Ref<eng::GameObject> settings = &buildSettingsPanel(e, &pause);
    ui::button(e, &box, "Settings", {1, 1}, {-78, -78}, {kIconButtonSize, kIconButtonSize}, "settings", "\u2699",
               [settings] {
        if (settings) settings->setActive(true);
    }, style::kIconButton, 64.0f);
    pause.setActive(false);
    gm.pauseUi = &pause;
}

// "Share": the run as a challenge for a friend. What became of it is said just under the
// box, in the panel's margin.
void buildShareOffer(eng::Engine& e, eng::GameObject& box, eng::Vec2 pos, eng::Vec2 size) {
    auto& offer = box.addComponent<game::ShareOffer>();
    eng::Ref<game::ShareOffer> ref = &offer;
    ui::button(e, &box, "Share", kCentre, pos, size, "share", "Share", [ref] { if (ref) ref->Share(); },
               style::kButtonAlt);
    eng::UiLabel& said = ui::label(e, &box, "ShareResult", {0.5f, 0}, {0, -30}, {1040, 40}, "", 26, style::kGold);
    said.gameObject().setActive(false);
    offer.result = &said;
}

// The words of the game-over panel's cause and next-unlock lines.
void fillGameOverWords(game::GameOverWords& w) {
    w.deadlyParts = {
        {"PitFloor", "Fell into a hole"},
        {"Weight", "Hit by a spiked weight"},
        {"RedStar", "Hit by a red star"},
    };
    w.unknownDeadly = "Hit by a deadly part";
    w.outOfHearts = "Out of hearts";
    w.stageNames = {"", "Stage 1", "Stage 2", "Stage 3", "Stage 4", "Stage 5", "Stage 6", "the random stage"};
    w.opens = {"", "colours and shapes", "Stage 2 and mixed colours", "Stage 3", "Stage 4", "Stage 5",
               "Stage 6", "the random stage"};
}

void buildGameOverPanel(eng::Engine& e, eng::GameObject* canvas, game::GameManager& gm) {
    eng::GameObject& over = ui::backdrop(e, canvas, "GameOverPanel");
    // A box that fits the narrowest landscape canvas (a square window: 1080 units wide),
    // tall enough for the run's cause and the next unlock above the notices. Its lower
    // edge stays clear of the play buttons in the corners below it.
    constexpr float kBoxY = 20.0f;
    eng::GameObject& box = ui::panel(e, &over, "Box", kCentre, {0, kBoxY}, {1040, 900});
    ui::label(e, &box, "Title", kCentre, {0, 385}, {1000, 100}, "GAME OVER", style::kTitleSize, style::kText,
              eng::TextAlign::Center, true);
    gm.scoreText = &ui::label(e, &box, "ScoreText", kCentre, {0, 295}, {700, 76}, "Score: 0", 64, style::kText,
                              eng::TextAlign::Center, true);

    // Centred under the score it crowns.
    eng::GameObject& best = ui::panel(e, &box, "BestImage", kCentre, {0, 231}, {260, 48}, style::kGold, false);
    eng::UiLabel& bestText = ui::label(e, &best, "Text", kCentre, {0, 0}, {260, 48}, "NEW BEST!", 34,
                                       {0.15f, 0.10f, 0.02f, 1}, eng::TextAlign::Center, true);
    best.setActive(false);
    gm.bestImage = &best;
    // Under the box, in the panel's margin: a best that could not be stored is said so.
    buildSaveTroubleNotice(e, &over, {0.5f, 0}, {0, 56}, &bestText);

    // What ended the run, and how far the next unlock is (filled in once the game over has
    // recorded the score).
    auto& words = over.addComponent<game::GameOverWords>();
    words.gm = &gm;
    words.causeLine = &ui::label(e, &box, "Cause", kCentre, {0, 180}, {980, 44}, "", 36, style::kText);
    words.nextLine = &ui::label(e, &box, "NextUnlock", kCentre, {0, 136}, {980, 40}, "", 34, style::kTextSoft);
    fillGameOverWords(words);

    // Each notice has room for two lines, so a long one never runs into the next.
    eng::UiLabel& n1 = ui::label(e, &box, "NoticeText", kCentre, {0, 74}, {980, 76}, "", 30, style::kGold);
    eng::UiLabel& n2 = ui::label(e, &box, "NoticeText2", kCentre, {0, -4}, {980, 76}, "", 30, style::kGold);
    n1.gameObject().setActive(false);
    n2.gameObject().setActive(false);
    gm.noticeText = &n1;
    gm.noticeText2 = &n2;

    eng::Ref<game::GameManager> g = &gm;
    // [0] the continue offer, with what it gives and how each way gets there.
    constexpr float kOfferY = -150.0f - 30.0f - kBoxY;  // where it stood before the box grew
    constexpr eng::Vec2 kAdButton{480, 132}, kFreeButton{440, 132};
    constexpr float kAdX = -250.0f, kFreeX = 250.0f;
    eng::GameObject& offer = ui::rect(e, &box, "ContinueOffer", kCentre, {0, kOfferY + 20}, {1000, 260});
    ui::label(e, &offer, "Gives", kCentre, {0, 90}, {980, 44},
              "Continue once: keep your score, and a heart back if you ran out", 26, style::kTextSoft);
    ui::button(e, &offer, "ContinueAd", kCentre, {kAdX, -20}, kAdButton, "continue-ad", "Watch an ad to continue",
               [g] { if (g) g->ContinueGame(); }, style::kButtonGo, 36.0f);
    ui::button(e, &offer, "Continue", kCentre, {kFreeX, -20}, kFreeButton, "continue", "Continue",
               [g] { if (g) g->NoAdsContinue(); });
    ui::label(e, &offer, "AdHow", kCentre, {kAdX, -108}, {kAdButton.x, 36}, "after a short video", 28,
              style::kTextSoft);
    ui::label(e, &offer, "FreeHow", kCentre, {kFreeX, -108}, {kFreeButton.x, 36}, "right away", 28, style::kTextSoft);
    // [1] what stands there once the continue has been used.
    eng::GameObject& used = ui::rect(e, &box, "ContinueUsed", kCentre, {0, kOfferY}, {1000, 150});
    ui::label(e, &used, "Text", kCentre, {0, 0}, {1000, 80}, "No more continues this run", 44, style::kTextSoft,
              eng::TextAlign::Center, true);
    used.setActive(false);
    gm.gOverButtons = {&offer, &used};

    // Shown while an advertisement is prepared. It covers only the advertisement button
    // and swallows touches there (no second request through an invisible button); the
    // free continue, retry and the menu stay in reach if no advertisement comes, and the
    // panel says so when none can be loaded.
    eng::GameObject& wait = ui::panel(e, &box, "AdLoading", kCentre, {kAdX, kOfferY}, {kAdButton.x + 20, 150},
                                      {0.05f, 0.06f, 0.10f, 0.97f}, false);
    wait.findChild("Body")->getComponent<eng::UiImage>()->blocksTouches = true;
    eng::UiLabel& waitText = ui::label(e, &wait, "Text", kCentre, {0, 0}, {kAdButton.x, 80}, kAdLoadingText, 36,
                                       style::kText, eng::TextAlign::Center, true);
    wait.setActive(false);
    gm.tempImage = &wait;
    auto& notice = wait.addComponent<AdWaitNotice>();
    notice.text = &waitText;

    // Retry, Share and the menu in one row under the continue offer, which they never cover.
    constexpr float kRowY = -328 - 30.0f - kBoxY;
    constexpr eng::Vec2 kRowButton{300, 132};
    ui::button(e, &box, "Retry", kCentre, {-340, kRowY}, kRowButton, "retry", "Retry", [g] { if (g) g->ReTry(); });
    buildShareOffer(e, box, {0, kRowY}, kRowButton);
    ui::button(e, &box, "Menu", kCentre, {340, kRowY}, kRowButton, "menu", "Main Menu",
               [g] { if (g) g->LoadMain(); },
               style::kButtonAlt);
    over.setActive(false);
    gm.gameOverUi = &over;
}

}  // namespace

void buildStageHud(StageContext& stage) {
    eng::Engine& e = stage.engine;
    game::GameManager& gm = *stage.gameManager;
    game::LevelSystem& ls = *stage.levelSystem;
    eng::GameObject* canvas = stage.canvas;

    eng::UiButton* pauseButton = nullptr;
    buildTopBar(e, canvas, gm, ls, pauseButton);
    // The play buttons go here, under the panels (tree order is draw order).
    stage.controlsLayer = &ui::stretch(e, canvas, "ControlsLayer");
    buildGameOverPanel(e, canvas, gm);
    buildPausePanel(e, canvas, gm);
    addStageBackControl(e, *canvas);

    auto& gate = canvas->addComponent<HudGate>();
    gate.pauseButton = pauseButton;
    gate.gm = &gm;
}

}  // namespace content
