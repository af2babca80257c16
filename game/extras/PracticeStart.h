// PracticeStart: puts a practice run at its level once every stage component has set up
// the ordinary start (the spawner's interval and obstacle types included), so that each
// level-up on the way acts on them as it would in play.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class LevelSystem;

class PracticeStart : public eng::Component {
public:
    const char* className() const override { return "PracticeStart"; }
    // After the run manager, the level system and the spawner have started.
    int startOrder() const override { return 40; }

    eng::Ref<LevelSystem> levels;

    void onStart() override;
};

}  // namespace game
