// The vision mask follower and texture, and the figures' animation controllers.
#include "content/PlayerRigParts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ArtCanvas.h"
#include "content/PlayerTuning.h"
#include "engine/core/GameObject.h"
#include "game/run/GameManager.h"
#include "game/player/PlayerController.h"

namespace content {

// ---- vision mask ---------------------------------------------------------------------------

void VisionFollow::onStart() {
    gm = game::GameManager::instance;
    onFrame();
}

void VisionFollow::onFrame() {
    int m = gm ? gm->modelIndex : 0;
    if (m < 0 || m > 2) m = 0;
    eng::GameObject* f = figures[static_cast<size_t>(m)].get();
    if (!f) return;
    eng::Vec3 p = f->position();
    gameObject().setPosition({p.x, p.y, 0.0f});
}

namespace {
// The dark cover's repeat at `size` texels square: the same pixels for the same size.
eng::TextureData maskPixels(const char* name, int size) {
    using namespace player;
    eng::TextureData t;
    t.name = name;
    t.width = t.height = size;
    const float unitsPerPixel = kVisionTile / static_cast<float>(size);
    const float half = size * 0.5f;
    // Beyond the soft edge the cover is all one colour: only the square round the hole is
    // worked out texel by texel.
    const uint32_t dark = eng::TextureLibrary::pack({0.02f, 0.02f, 0.06f, 0.97f});
    t.pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size), dark);  // one pass over fresh memory
    const int reach = static_cast<int>(std::ceil((kVisionHoleRadius + kVisionSoftEdge) / unitsPerPixel)) + 1;
    const int lo = std::max(0, static_cast<int>(half) - reach), hi = std::min(size, static_cast<int>(half) + reach + 1);
    for (int y = lo; y < hi; ++y)
        for (int x = lo; x < hi; ++x) {
            float dx = (x + 0.5f - half) * unitsPerPixel;
            float dy = (y + 0.5f - half) * unitsPerPixel;
            float d = std::sqrt(dx * dx + dy * dy);
            float u = std::clamp((d - kVisionHoleRadius) / kVisionSoftEdge, 0.0f, 1.0f);
            float a = u * u * (3.0f - 2.0f * u) * 0.97f;  // smoothstep to nearly opaque dark
            t.pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
                eng::TextureLibrary::pack({0.02f, 0.02f, 0.06f, a});
        }
    return t;
}
}  // namespace

namespace {
const char* const kMaskName = "player-vision-mask";
}  // namespace

eng::TextureId visionMaskTexture() {
    // One repeat of the dark cover, kVisionTile units square with the hole in its middle,
    // at one texel per screen pixel. A stage's build finds it unpainted (what an earlier
    // stage painted is let go) and paints it with `paintVisionMask` if it can darken.
    const int size = art::texelsFor(player::kVisionTile);
    eng::TextureId id = eng::TextureLibrary::find(kMaskName);
    if (!id) {
        eng::TextureData blank;
        blank.name = kMaskName;
        id = eng::TextureLibrary::add(std::move(blank));
        eng::TextureLibrary::setRestore(id, [id] {
            eng::TextureLibrary::replace(id, maskPixels(kMaskName, eng::TextureLibrary::get(id)->width));
        });
    }
    eng::TextureLibrary::letGo(id);
    eng::TextureData* d = eng::TextureLibrary::getMutable(id);
    d->width = d->height = size;
    return id;
}

void paintVisionMask() {
    const int size = art::texelsFor(player::kVisionTile);
    // Every vision event asks: the name is made once, not at each event (it is past a
    // string's own room).
    static const std::string name = kMaskName;
    const eng::TextureId id = eng::TextureLibrary::find(name);
    const eng::TextureData* have = eng::TextureLibrary::get(id);
    if (!have || (have->width == size && eng::TextureLibrary::painted(have))) return;
    eng::TextureLibrary::replace(id, maskPixels(kMaskName, size));
}

// ---- animation ------------------------------------------------------------------------------

namespace {
using eng::AnimClip;
using eng::AnimCondition;
using eng::AnimCurve;
using eng::AnimKey;
using eng::AnimProperty;
using eng::AnimTransition;
using Kind = AnimCondition::Kind;

constexpr float S = player::kFigureScale;

AnimCurve curve(std::string target, AnimProperty p, std::vector<AnimKey> keys) {
    return AnimCurve{std::move(target), p, std::move(keys)};
}

AnimTransition tr(std::string from, std::string to, std::vector<AnimCondition> conds, bool exit = false,
                  float exitTime = 1.0f) {
    return AnimTransition{std::move(from), std::move(to), std::move(conds), exit, exitTime};
}
}  // namespace

void buildFigureAnimator(eng::Animator& anim, int shapeIndex, game::PlayerController& figure) {
    const bool square = shapeIndex == 2;
    // The square's look lives on its sprite holder; the others draw on the figure itself.
    const std::string body = square ? "Body" : "";
    const std::string face = square ? "Body/Face" : "Face";
    const std::string halo = square ? "Body/Halo" : "Halo";

    // Upright: the figure's own turn only changes in the dash, super dash and death clips,
    // and the run clips hold it at 0 so those looks never outlive their state.
    AnimCurve upright = curve(body, AnimProperty::RotationZ, {{0, 0}});

    // Standing and running hold the figure at its normal size: a jump cut short by the
    // floor leaves its stretch behind otherwise, collider and all.
    AnimCurve normalSize = curve("", AnimProperty::Scale, {{0, S, S}});

    AnimClip idle{"Idle", 1.0f, true,
                  {upright, normalSize, curve(face, AnimProperty::PositionOffset, {{0, 0, 0}, {0.5f, 0, 0.02f}, {1, 0, 0}})},
                  {}};

    // Running: the face bobs and squashes, the halo breathes. The body itself stays put so
    // its floor contact is never broken by the animation.
    AnimClip runClip{"Run", 0.36f, true,
                     {upright, normalSize,
                      curve(face, AnimProperty::PositionOffset, {{0, 0, 0}, {0.18f, 0, 0.05f}, {0.36f, 0, 0}}),
                      curve(face, AnimProperty::Scale, {{0, 1, 1}, {0.09f, 1.12f, 0.86f}, {0.18f, 1, 1}, {0.27f, 1.06f, 0.94f}, {0.36f, 1, 1}}),
                      curve(halo, AnimProperty::Scale, {{0, 1, 1}, {0.18f, 1.07f, 1.07f}, {0.36f, 1, 1}})},
                     {}};

    // Jump: a short stretch up once clear of the floor, settling back to the normal scale in
    // the air. The stretch waits a few frames: a jump pressed as the figure lands is eaten
    // by its fall and never leaves the floor, and the landing's "Run" ends the clip at once.
    AnimClip jumpClip{"Jump", 0.32f, false,
                      {curve("", AnimProperty::Scale, {{0, S, S}, {0.04f, S, S}, {0.1f, S * 0.88f, S * 1.16f}, {0.32f, S, S}}),
                       curve(face, AnimProperty::PositionOffset, {{0, 0, 0.06f}, {0.32f, 0, 0}})},
                      {}};

    AnimClip dashClip;
    dashClip.name = "Dash";
    if (shapeIndex == 0) {
        // The circle spins through its hops.
        dashClip.length = 0.3f;
        dashClip.loop = true;
        dashClip.curves = {curve("", AnimProperty::RotationZ, {{0, 0}, {0.3f, -360}})};
    } else if (shapeIndex == 1) {
        // The triangle tilts into the climb and holds it.
        dashClip.length = 0.2f;
        dashClip.curves = {curve("", AnimProperty::RotationZ, {{0, 0}, {0.2f, -28}}),
                           curve(face, AnimProperty::PositionOffset, {{0, 0, 0}, {0.2f, 0.06f, 0}})};
    } else {
        // The square squashes for the drop, stretches for the flight and swells in the
        // fall; the return puts its scale back to normal.
        dashClip.length = 1.3f;
        dashClip.curves = {curve("", AnimProperty::Scale,
                                 {{0, S, S}, {0.15f, S * 1.2f, S * 0.8f}, {0.4f, S * 0.85f, S * 1.25f},
                                  {0.9f, S * 1.15f, S * 1.15f}, {1.3f, S, S}})};
    }

    // Super dash: a fast pulse, the halo flaring.
    AnimClip sdashClip{"SDash", 0.2f, true,
                       {upright, curve("", AnimProperty::Scale, {{0, S, S}, {0.1f, S * 1.15f, S * 0.9f}, {0.2f, S, S}}),
                        curve(halo, AnimProperty::Scale, {{0, 1.1f, 1.1f}, {0.1f, 1.4f, 1.4f}, {0.2f, 1.1f, 1.1f}})},
                       {}};

    // Hurt and frozen: the face squints and shivers; the body keeps its contact. A hit in
    // the middle of a jump cuts the jump's stretch short, and nothing after the hurt pose
    // touches the scale again: the pose holds the figure at its normal size, or it would
    // land and run on stretched, its collider with it.
    AnimClip hurt{"Hurt", 0.16f, true,
                  {curve("", AnimProperty::Scale, {{0, S, S}}),
                   curve(face, AnimProperty::PositionOffset, {{0, -0.04f, 0}, {0.08f, 0.04f, 0}, {0.16f, -0.04f, 0}}),
                   curve(face, AnimProperty::Scale, {{0, 1.1f, 0.45f}})},
                  {}};

    // Death: a wobble, then the figure flattens and its eyes close; the end of the clip
    // ends the run.
    AnimClip death{"Death", 1.2f, false,
                   {curve(body, AnimProperty::RotationZ, {{0, 0}, {0.15f, 16}, {0.3f, -16}, {0.45f, 10}, {0.6f, 0}}),
                    curve("", AnimProperty::Scale, {{0, S, S}, {0.6f, S, S}, {0.9f, S * 1.3f, S * 0.45f}, {1.2f, S * 1.35f, S * 0.4f}}),
                    curve(face, AnimProperty::Scale, {{0, 1, 1}, {0.6f, 1, 0.3f}, {0.9f, 1.2f, 0.08f}})},
                   {{1.2f, "PlayerGameOver"}}};

    for (AnimClip* c : {&idle, &runClip, &jumpClip, &dashClip, &sdashClip, &hurt, &death})
        anim.clips.push_back(eng::shareClip(std::move(*c)));
    anim.initialState = "Idle";
    const char* dead = game::PlayerController::kDeadFlag;
    anim.transitions = {
        tr("", "Death", {{Kind::IfTrue, "Die"}, {Kind::IfTrue, dead}}),
        tr("", "Hurt", {{Kind::IfTrue, "Die"}, {Kind::IfFalse, dead}}),
        tr("", "SDash", {{Kind::Trigger, "SDash"}}),
        tr("", "Dash", {{Kind::Trigger, "Dash"}}),
        tr("", "Jump", {{Kind::Trigger, "Jump"}}),
        tr("Hurt", "Run", {{Kind::IfFalse, "Die"}, {Kind::IfTrue, "Run"}}),
        tr("Hurt", "Idle", {{Kind::IfFalse, "Die"}}),
        tr("Death", "Idle", {{Kind::IfFalse, "Die"}}),
        tr("Jump", "Run", {{Kind::IfTrue, "Run"}}),  // the landing ends the jump's look
        tr("Jump", "Idle", {{Kind::IfFalse, "Run"}}, true, 1.0f),
        tr("Dash", "Run", {{Kind::IfTrue, "Run"}}),
        tr("SDash", "Run", {{Kind::IfTrue, "Run"}}),
        tr("Idle", "Run", {{Kind::IfTrue, "Run"}}),
        tr("Run", "Idle", {{Kind::IfFalse, "Run"}}),
    };
    eng::Ref<game::PlayerController> self = &figure;
    anim.setOperation("PlayerGameOver", [self] {
        if (self) self->PlayerGameOver();
    });
}

}  // namespace content
