// The trail's pool: ten segments made at start, grown by one when all are out. The
// player asks for a segment when it lands (SetDraw) and releases every segment out when
// it leaves the floor (MoveDraw).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class DrawColor;
class GameManager;

class DrawPooling : public eng::Component {
public:
    const char* className() const override { return "DrawPooling"; }

    // The segment template: a DrawColor on its root, its sprite on the first child.
    eng::ObjectTemplate drawPrefab;
    static constexpr int kStartSegments = 10;

    void onStart() override;
    void SetDraw();
    void MoveDraw();
    void dumpState(nlohmann::ordered_json& root) const override;

    size_t poolSize() const { return drawPrefabs.size(); }
    const std::vector<eng::Ref<eng::GameObject>>& segments() const { return drawPrefabs; }
    const std::vector<eng::Ref<DrawColor>>& colorsOfSegments() const { return drawcolor; }

private:
    eng::GameObject& MakeSegment();

    std::vector<eng::Ref<eng::GameObject>> drawPrefabs;
    std::vector<eng::Ref<DrawColor>> drawcolor;
    eng::Vec3 startpos{-3.0f, -1.45f, 0.0f};
    eng::Ref<GameManager> gm;
};

}  // namespace game
