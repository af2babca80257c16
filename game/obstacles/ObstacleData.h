// ObstacleData: a stage's catalogue of obstacle model templates, indexed by type index.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

class ObstacleData {
public:
    ObstacleData() = default;
    explicit ObstacleData(std::vector<eng::ObjectTemplate> models) : _obsModels(std::move(models)) {}

    // Read by every obstacle group of the stage; the spawner never looks at it.
    const std::vector<eng::ObjectTemplate>& obsModels() const { return _obsModels; }

private:
    std::vector<eng::ObjectTemplate> _obsModels;
};

}  // namespace game
