// Following the best run's recorded track.
#include "game/extras/BestRunGhost.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Storage.h"
#include "game/extras/RunMode.h"
#include "game/extras/SettingsStore.h"

namespace game {

void BestRunGhost::onStart() {
    Show(-1);
    if (!track_.empty()) return;
    const RunMode& mode = RunMode::current();
    if (challenge) {
        SetTrack(mode.ghost);
        return;
    }
    Replay best;
    std::string error;
    // A daily run races the day's best, never the random stage's.
    const std::string path = mode.daily ? dailyReplayPath(mode.daily->text()) : bestReplayPath(sceneIndex);
    if (eng::Storage::exists(path) && loadReplay(path, best, error) && best.version == gameVersion())
        SetTrack(std::move(best.ghost));
}

void BestRunGhost::SetTrack(std::vector<GhostSample> track) {
    track_ = std::move(track);
    next_ = 0;
    frame_ = 0;
}

void BestRunGhost::Show(int shape) {
    if (shape == shown_) return;
    for (size_t i = 0; i < looks.size(); ++i)
        if (eng::SpriteRenderer* r = looks[i].get()) r->gameObject().setActive(static_cast<int>(i) == shape);
    shown_ = shape;
}

void BestRunGhost::onFrame() {
    // Live frames only, as the recorder counts them: a pause or a game over holds both runs.
    const bool live = engine().timeScale() > 0.0f;
    const uint64_t f = frame_;
    if (live) ++frame_;
    // The player's own best follows the setting; a friend's run was asked for. A practice
    // run starts past where the best run's track begins: nothing to race.
    if (track_.empty() || suppressed || RunMode::current().practice() ||
        (!challenge && !SettingsStore::current().values().showGhost)) {
        Show(-1);
        return;
    }
    while (next_ < track_.size() && track_[next_].frame <= f) ++next_;
    if (next_ == 0 || next_ >= track_.size()) {
        Show(-1);  // before the first sample, or the best run has ended
        return;
    }
    const GhostSample& a = track_[next_ - 1];
    const GhostSample& b = track_[next_];
    float t = static_cast<float>(f - a.frame) / static_cast<float>(b.frame - a.frame);
    if (b.shape != a.shape) t = 0.0f;  // a shape switch jumps, it does not glide
    gameObject().setPosition({a.x + (b.x - a.x) * t + offsetX, a.y + (b.y - a.y) * t, 0.0f});
    Show(a.shape);
    if (eng::SpriteRenderer* r = looks[static_cast<size_t>(a.shape)].get()) r->color.a = alpha;
}

}  // namespace game
