// What the world's speed is made of. The run manager's `worldSpeed` is written from these
// causes alone (GameManager::ApplySpeed), never adjusted by hand:
// - the level's base speed: 1.0 on a fixed stage and 1.5 on the random stage at the start,
//   +0.5 for each level-up that the level system lets raise it;
// - the super dashes whose three units are in the speed: the one under way, and any that
//   a state reset (a continue after a death during it, a deactivation) ended without
//   taking its share back, which stays in the speed for the rest of the run;
// - a heart death's stop: the world stands still until the continue.
#pragma once

namespace game {

class RunSpeed {
public:
    static constexpr float kSuperDashBoost = 3.0f;
    static constexpr float kLevelStep = 0.5f;

    void start(int sceneIndex);
    void levelUp() { base_ += kLevelStep; }
    void superDashBegins() { ++superDashShares_; }
    // The share of the super dash that ends (its hold is over, a new one replaces it, or
    // it ends in a hole).
    void superDashEnds();
    void stop() { stopped_ = true; }
    void resume() { stopped_ = false; }

    float value() const;
    float base() const { return base_; }
    int superDashShares() const { return superDashShares_; }
    bool stopped() const { return stopped_; }

private:
    float base_ = 1.0f;
    int superDashShares_ = 0;
    bool stopped_ = false;
};

}  // namespace game
