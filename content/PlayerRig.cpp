// The player's share of a stage: the three figures with their bodies, looks, ghost
// effect and animation, the trail pool, the vision mask, the shape selection and the
// on-screen play buttons (jump, dash, the shape buttons and the dash gauges).
#include <array>
#include <string>

#include "content/PlayerRigParts.h"
#include "content/PlayerTuning.h"
#include "content/StageContext.h"
#include "content/StageHud.h"
#include "content/TouchLayout.h"
#include "content/WorldLayout.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiPointer.h"
#include "game/extras/DeathCause.h"
#include "game/extras/GameOverWords.h"
#include "game/extras/RunTally.h"
#include "game/player/CircleM.h"
#include "game/look/DrawColor.h"
#include "game/look/DrawPooling.h"
#include "game/obstacles/Obstacle.h"
#include "game/run/GameManager.h"
#include "game/run/Tag.h"
#include "game/player/SquareM.h"
#include "game/player/SwitchModel.h"
#include "game/player/TriangleM.h"
#include "game/screen/CameraFollow.h"

namespace content {

namespace {

using namespace player;

constexpr eng::Color kFaceColor{0.06f, 0.07f, 0.12f, 1.0f};
constexpr eng::Color kCountdownVeil{0.04f, 0.05f, 0.09f, 0.8f};
const char* const kFigureNames[3] = {"CircleM", "TriangleM", "SquareM"};
const char* const kShapeControls[3] = {"circle", "triangle", "square"};

eng::SpriteShape figureShape(int i) {
    eng::SpriteShape s;
    if (i == 0) {
        s.kind = eng::ShapeKind::Circle;
        s.size = {kCircleRadius * 2.0f, kCircleRadius * 2.0f};
    } else if (i == 1) {
        s.kind = eng::ShapeKind::Triangle;
        s.size = kTriangleSize;
    } else {
        s.kind = eng::ShapeKind::RoundedRect;
        s.size = {kSquareSide, kSquareSide};
        s.cornerRadius = 0.08f;
    }
    return s;
}

// Two dark eyes: the face every figure wears (its animation squints and bobs it).
void addFace(eng::Engine& e, eng::GameObject& host, float y) {
    eng::GameObject& face = e.createObject("Face", &host);
    face.setLocalPosition({0.06f, y, 0.0f});
    for (int k = 0; k < 2; ++k) {
        eng::GameObject& eye = e.createObject(k == 0 ? "EyeL" : "EyeR", &face);
        eye.setLocalPosition({k == 0 ? -0.11f : 0.11f, 0.0f, 0.0f});
        auto& sr = eye.addComponent<eng::SpriteRenderer>();
        sr.sprite.kind = eng::ShapeKind::RoundedRect;
        sr.sprite.size = {0.09f, 0.16f};
        sr.sprite.cornerRadius = 0.04f;
        sr.color = kFaceColor;
        sr.sortOrder = layout::kSortPlayer + 2;
    }
}

// The thin outline ring around the figure in the figure's own colour (the run manager's
// second sprite of each shape).
eng::SpriteRenderer& addHalo(eng::Engine& e, eng::GameObject& host, int i) {
    eng::GameObject& halo = e.createObject("Halo", &host);
    auto& sr = halo.addComponent<eng::SpriteRenderer>();
    sr.sprite = figureShape(i);
    sr.sprite.size = sr.sprite.size * 1.32f;
    sr.sprite.outline = 0.045f;
    sr.sortOrder = layout::kSortPlayer - 1;
    return sr;
}

// A dark outline with a white line inside it on the figure's own edge: whatever colour the
// player chose and whatever sky is behind, one of the three (outline, line, body) stands out.
void addRim(eng::Engine& e, eng::GameObject& host, int i) {
    eng::GameObject& line = e.createObject("RimLight", &host);
    auto& lr = line.addComponent<eng::SpriteRenderer>();
    lr.sprite = figureShape(i);
    lr.sprite.outline = kFigureRimWidth + kFigureRimLightWidth;
    lr.color = {1.0f, 1.0f, 1.0f, 1.0f};
    lr.sortOrder = layout::kSortPlayer + 1;
    eng::GameObject& rim = e.createObject("Rim", &host);
    auto& rr = rim.addComponent<eng::SpriteRenderer>();
    rr.sprite = figureShape(i);
    rr.sprite.outline = kFigureRimWidth;
    rr.color = kFaceColor;
    rr.sortOrder = layout::kSortPlayer + 1;
}

struct Figure {
    eng::GameObject* obj = nullptr;
    eng::GameObject* look = nullptr;  // where it is drawn: itself, or the square's holder
    game::PlayerController* pc = nullptr;
    eng::SpriteRenderer* sprite = nullptr;
    eng::SpriteRenderer* halo = nullptr;
};

Figure buildFigure(StageContext& stage, int i, eng::GameObject* parent, eng::GameObject& trail,
                   eng::SpriteRenderer& mask, eng::SpriteRenderer& squareLook, eng::UiSlider& bar,
                   eng::UiSlider& mbar) {
    eng::Engine& e = stage.engine;
    Figure f;
    eng::GameObject& obj = e.createObject(kFigureNames[i], parent);
    game::setTag(obj, game::Tag::Player);
    obj.setPosition({kParkX[static_cast<size_t>(i)], kParkY, 0.0f});
    obj.setLocalScale({kFigureScale, kFigureScale, kFigureScale});
    f.obj = &obj;

    // The look: on the figure itself, or for the square on its first child, the holder.
    eng::GameObject* look = &obj;
    if (i == 2) {
        look = &e.createObject("Body", &obj);
        look->setLocalPosition({0.0f, kSquareHolderLift / kFigureScale, 0.0f});
    }
    f.look = look;
    // Halo first: for the circle and triangle it is the first child, which the continue
    // turns upright; for the square that child is the holder.
    f.halo = &addHalo(e, *look, i);
    auto& sr = look->addComponent<eng::SpriteRenderer>();
    sr.sprite = figureShape(i);
    sr.sortOrder = layout::kSortPlayer;
    f.sprite = &sr;
    addRim(e, *look, i);
    addFace(e, *look, i == 1 ? -0.08f : 0.04f);

    auto& rb = obj.addComponent<eng::Rigidbody2D>();
    rb.bodyType = eng::BodyType::Dynamic;
    rb.mass = kBodyMass;
    rb.fixedRotation = true;
    rb.setGravityScale(kOriginRigid);
    if (i == 0) {
        auto& c = obj.addComponent<eng::CircleCollider2D>();
        c.radius = kCircleRadius;
    } else if (i == 1) {
        auto& c = obj.addComponent<eng::PolygonCollider2D>();
        c.points = {{-kTriangleSize.x * 0.5f, -kTriangleSize.y * 0.5f},
                    {kTriangleSize.x * 0.5f, -kTriangleSize.y * 0.5f},
                    {0.0f, kTriangleSize.y * 0.5f}};
    } else {
        auto& c = obj.addComponent<eng::BoxCollider2D>();
        c.size = {kSquareSide, kSquareSide};
        c.offset = {0.0f, kSquareHolderLift / kFigureScale};
    }

    // The after-image: copies of the figure's shape left behind, fading out, each as the
    // figure stood. It is emitted where the figure is drawn: the square's look sits on its
    // holder, one unit above the square's pivot.
    auto& ghost = look->addComponent<eng::ParticleEffect>();
    ghost.shape = figureShape(i);
    ghost.shape.size = ghost.shape.size * kFigureScale;
    ghost.sortOrder = layout::kSortPlayer - 2;
    ghost.maxParticles = 24;
    ghost.emissionRate = kGhostRate;
    ghost.duration = 0.0f;
    ghost.lifetime = kGhostLifetime;
    ghost.lifetimeJitter = 0.0f;
    ghost.speed = 0.0f;
    ghost.speedJitter = 0.0f;
    ghost.spread = 0.0f;
    ghost.startSize = 1.0f;
    ghost.endSize = 0.8f;
    ghost.startAlpha = 1.0f;
    ghost.endAlpha = 0.0f;
    ghost.followObject = true;
    ghost.randomRotation = false;

    game::PlayerController* pc = nullptr;
    if (i == 0) pc = &obj.addComponent<game::CircleM>();
    else if (i == 1) pc = &obj.addComponent<game::TriangleM>();
    else pc = &obj.addComponent<game::SquareM>();
    pc->modelIndex = i;
    pc->jumpforce = kJumpForce;
    pc->dashspeed = kDashSpeed;
    pc->heart = 3;
    pc->originRigid = kOriginRigid;
    pc->maxdashCount = kMaxDashCount;
    pc->drawpool = &trail;
    pc->firstpos = obj.position();
    if (i == 0) pc->dashRoot.assign(kCircleRoot.begin(), kCircleRoot.end());
    else if (i == 1) pc->dashRoot.assign(kTriangleRoot.begin(), kTriangleRoot.end());
    else pc->dashRoot.assign(kSquareRoot.begin(), kSquareRoot.end());
    pc->ghostEffect = &ghost;
    pc->vison = &mask;
    pc->dashBar = &bar;
    pc->mdashBar = &mbar;
    pc->squOrigin = &squareLook;
    f.pc = pc;

    auto& anim = obj.addComponent<eng::Animator>();
    buildFigureAnimator(anim, i, *pc);
    return f;
}

// One segment of the trail: a stripe whose right end sits on the segment's point, so
// widening it draws the stripe out to the left, behind the figure.
eng::ObjectTemplate trailSegment() {
    eng::ObjectTemplate t;
    t.name = "TrailSegment";
    t.build = [](eng::GameObject& root) {
        root.addComponent<game::DrawColor>();
        eng::GameObject& stripe = root.engine().createObject("Stripe", &root);
        auto& sr = stripe.addComponent<eng::SpriteRenderer>();
        sr.sprite.kind = eng::ShapeKind::Rect;
        sr.sprite.size = {1.0f, kTrailThickness};
        sr.sprite.pivot = {1.0f, 0.5f};
        sr.sortOrder = layout::kSortTrail;
    };
    return t;
}

eng::UiSlider& gauge(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                     eng::Vec2 size, eng::Vec2 pivot) {
    eng::GameObject& obj = ui::rect(e, parent, std::move(name), anchor, pos, size, pivot);
    auto& s = obj.addComponent<eng::UiSlider>();
    s.minValue = 0.0f;
    s.maxValue = 1.0f;
    s.backColor = {0.05f, 0.06f, 0.10f, 0.8f};
    s.fillColor = {0.35f, 0.85f, 1.0f, 1.0f};
    s.setValue(1.0f);
    return s;
}

}  // namespace

eng::SpriteShape figureLook(int shape) { return figureShape(shape); }

void buildPlayerRig(StageContext& stage) {
    eng::Engine& e = stage.engine;
    game::GameManager* gm = stage.gameManager;
    eng::GameObject* canvas = stage.canvas;
    eng::GameObject* layer = stage.controlsLayer ? stage.controlsLayer : canvas;
    eng::GameObject& root = e.createObject("Player", stage.world);

    // ---- trail pool ----
    eng::GameObject& trail = e.createObject("Trail", &root);
    trail.addComponent<game::DrawPooling>().drawPrefab = trailSegment();

    // ---- vision mask: hidden (alpha 0) until the vision event shows it ----
    eng::GameObject& maskObj = e.createObject("VisionMask", &root);
    auto& mask = maskObj.addComponent<eng::SpriteRenderer>();
    mask.sprite.size = {kVisionSize, kVisionSize};
    mask.useMaterial = true;
    mask.material.mainTexture = visionMaskTexture();
    if (game::Obstacle::visionType(stage.sceneIndex) >= 0) paintVisionMask();
    // The cover's texture repeats across the mask with a hole centred on the figure.
    const float repeats = kVisionSize / kVisionTile;
    mask.material.tiling = {repeats, repeats};
    mask.material.textureOffset = {0.5f - 0.5f * repeats, 0.5f - 0.5f * repeats};
    mask.color = {1, 1, 1, 0};
    mask.sortOrder = layout::kSortVisionMask;
    auto& follow = maskObj.addComponent<VisionFollow>();

    // The square's normal look, put back on it whenever it leaves the field.
    eng::GameObject& lookObj = e.createObject("SquareLook", &root);
    auto& squareLook = lookObj.addComponent<eng::SpriteRenderer>();
    squareLook.sprite = figureShape(2);
    lookObj.setActive(false);

    // ---- dash gauges: one under the hearts, one across the dash button ----
    eng::UiSlider* bar = nullptr;
    // Under the panels (the controls layer comes before them in the HUD), so an open panel
    // covers the gauge instead of the gauge showing through it.
    if (canvas)
        bar = &gauge(e, layer, "DashBar", {0, 1}, {kHeartsLeft, -kDashBarTop}, {kHeartsWidth, kDashBarHeight},
                     {0, 1});
    else
        bar = &gauge(e, layer, "DashBar", {0, 0}, {40, 290}, {300, kDashBarHeight}, {0, 1});

    // ---- loading overlay over the start sequence ----
    // Play buttons wait for it to go: a dash or a jump under it would be cut off by the
    // start sequence hiding the figures, leaving the circle weightless and the dash flag set.
    eng::Ref<eng::GameObject> loadingRef;
    if (canvas) {
        eng::GameObject& loading = ui::stretch(e, canvas, "LoadingUi");
        auto& back = loading.addComponent<eng::UiImage>();
        back.color = {0.03f, 0.04f, 0.08f, 1.0f};
        ui::label(e, &loading, "Text", {0.5f, 0.5f}, {0, 0}, {900, 120}, "Loading\u2026", style::kLabelSize,
                  style::kTextSoft);
        loadingRef = &loading;
    }
    auto ready = [loadingRef] { return !loadingRef || !loadingRef->activeInHierarchy(); };

    std::array<Figure, 3> figs{};
    // Figures are built before the buttons so the buttons can name them; the dash
    // button's gauge is made first and handed to every figure.
    eng::GameObject* layerForButtons = layer;
    eng::UiButton* dashButton = nullptr;
    std::array<eng::Ref<game::PlayerController>, 3> pcs{};
    dashButton = &playButton(e, layerForButtons, "DashButton", {0, 0},
                             {kCornerMargin + kDashButtonWidth * 0.5f, kCornerMargin + kPlayButtonHeight * 0.5f},
                             kDashButtonWidth, "dash", "\u00bb", "DASH", [] {});
    eng::UiSlider& mbar = gauge(e, &dashButton->gameObject(), "DashGauge", {0.5f, 0.0f}, {0, 8}, {0, 10.0f},
                                {0.5f, 0.0f});
    ui::fill(mbar.gameObject(), {0.1f, 0.0f}, {0.9f, 0.0f});  // across the button at any size
    // The game-over panel (built with the HUD) says what each figure died of.
    game::GameOverWords* words = nullptr;
    if (eng::GameObject* over = stage.gameManager ? stage.gameManager->gameOverUi.get() : nullptr)
        words = over->getComponent<game::GameOverWords>();
    for (int i = 0; i < 3; ++i) {
        figs[static_cast<size_t>(i)] = buildFigure(stage, i, &root, trail, mask, squareLook, *bar, mbar);
        pcs[static_cast<size_t>(i)] = figs[static_cast<size_t>(i)].pc;
        auto& cause = figs[static_cast<size_t>(i)].pc->gameObject().addComponent<game::DeathCause>();
        if (words) words->figures[static_cast<size_t>(i)] = &cause;
        if (auto* tally = stage.canvas ? stage.canvas->getComponent<game::RunTally>() : nullptr)
            tally->figures[static_cast<size_t>(i)] = &cause;
        // The lit hole is centred on what the player sees, not on the square's pivot.
        follow.figures[static_cast<size_t>(i)] = figs[static_cast<size_t>(i)].look;
    }
    dashButton->onPress = [pcs, ready] {
        if (!ready()) return;
        for (auto& p : pcs)
            if (p) p->DashButton();  // only the active figure answers
    };
    auto jump = [pcs, ready] {
        if (!ready()) return;
        for (auto& p : pcs)
            if (p) p->JumpButton();
    };
    eng::UiButton& jumpButton =
        playButton(e, layerForButtons, "JumpButton", {1, 0},
                   {-(kCornerMargin + kJumpButtonWidth * 0.5f), kCornerMargin + kPlayButtonHeight * 0.5f},
                   kJumpButtonWidth, "jump", "\u25b2", "JUMP", jump);
    // A touch anywhere on the open field jumps too (buttons and open panels take their own
    // touches first); it is there while the jump button is.
    e.controls().add(eng::kFieldTapControl, &jumpButton.gameObject(), jump);

    // ---- shape selection ----
    eng::GameObject& swObj = e.createObject("SwitchModel", &root);
    auto& sw = swObj.addComponent<game::SwitchModel>();
    eng::Ref<game::SwitchModel> swRef = &sw;
    // Two slots: the shape on the field has no button, the other two fill them.
    // Left of the jump button, in the floor band: parts that dive into the floor do so
    // about the figure, never at the right.
    const float firstSlot = -(kCornerMargin + kJumpButtonWidth + kShapeButtonGap + kShapeButton * 0.5f);
    const float slotX[3] = {firstSlot - kShapeButton - kShapeButtonGap, firstSlot - kShapeButton - kShapeButtonGap,
                            firstSlot};
    for (int i = 0; i < 3; ++i) {
        auto switchTo = [swRef, pcs, i, ready] {
            if (!swRef || !ready()) return;
            if (i == 0) swRef->SwitchCircle();
            else if (i == 1) swRef->SwitchTriangle();
            else swRef->SwitchSquare();
            // The figure now on the field takes up the gravity and vision events.
            for (auto& p : pcs)
                if (p) p->SwitchCheck();
        };
        eng::UiButton& b = shapeButton(e, layer, std::string("Shape") + kFigureNames[i], {slotX[i], kCornerMargin + kShapeButton * 0.5f},
                                       kShapeControls[i], i, switchTo);
        eng::GameObject& host = b.gameObject();
        auto& img = *host.findChild("Icon")->getComponent<eng::UiImage>();
        // The countdown covers the button with a dark veil (the shape can't be chosen yet)
        // and reads in white on it, whatever colour the shape underneath wears.
        eng::UiLabel& count = ui::label(e, &host, "Countdown", {0.5f, 0.5f}, {0, 0}, {0, 0}, "4", 84, style::kText,
                                        eng::TextAlign::Center, true);
        ui::fill(count.gameObject(), {0, 0}, {1, 1});
        auto& veil = count.gameObject().addComponent<eng::UiImage>();
        veil.color = kCountdownVeil;
        veil.shape.kind = eng::ShapeKind::RoundedRect;
        veil.shape.cornerRadius = 0.3f;
        count.gameObject().setActive(false);
        sw.buttons[static_cast<size_t>(i)] = &b;
        sw.texts[static_cast<size_t>(i)] = &count;
        sw.objs[static_cast<size_t>(i)] = figs[static_cast<size_t>(i)].obj;
        if (gm) {
            gm->shapes[static_cast<size_t>(i)] = figs[static_cast<size_t>(i)].sprite;
            gm->shapes2[static_cast<size_t>(i)] = figs[static_cast<size_t>(i)].halo;
            gm->buttonsshapes[static_cast<size_t>(i)] = &img;
        }
    }
    // The screen's physical size and the touch layout setting size and place the buttons.
    auto& fit = layer->addComponent<TouchControlsFit>();
    fit.canvas = (canvas ? canvas : layer)->getComponent<eng::UiRect>();
    fit.jump = jumpButton.gameObject().getComponent<eng::UiRect>();
    fit.dash = dashButton->gameObject().getComponent<eng::UiRect>();
    for (size_t i = 0; i < 3; ++i) fit.shapes[i] = sw.buttons[i]->gameObject().getComponent<eng::UiRect>();

    // The circle starts on the field, so its button starts hidden.
    sw.buttons[0]->gameObject().setActive(false);
    sw.setOffIndex(0);
    if (loadingRef) sw.setLoadingUi(loadingRef.get());

    // The camera keeps a figure thrown high (a jump on a bounce pad) in view.
    if (stage.camera) {
        auto& follow = stage.camera->addComponent<game::CameraFollow>();
        follow.restPosition = layout::kCameraPosition;
        follow.figures = sw.objs;
    }

    // Gamepad shoulders: the next or previous shape that has a button to press.
    auto cycle = [&e](int step) {
        game::GameManager* g = game::GameManager::instance.get();
        int m = g ? g->modelIndex : 0;
        for (int k = 1; k <= 2; ++k) {
            const char* name = kShapeControls[((m + step * k) % 3 + 3) % 3];
            if (e.controls().available(name)) {
                e.controls().press(name);
                return;
            }
        }
    };
    auto anyShape = [&e] {
        for (const char* n : kShapeControls)
            if (e.controls().available(n)) return true;
        return false;
    };
    e.controls().add("shape-next", &swObj, [cycle] { cycle(1); }, anyShape);
    e.controls().add("shape-prev", &swObj, [cycle] { cycle(-1); }, anyShape);

}

}  // namespace content
