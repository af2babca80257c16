// Scene indices: 0 the main menu, 1 to 6 the fixed stages, each with its own obstacle
// table, and 7 the random stage that mixes them. Per-stage arrays (best scores, the
// ranking board) are indexed by scene index - 1.
#pragma once

namespace game {

inline constexpr int kMenuScene = 0;
inline constexpr int kFirstStage = 1;
inline constexpr int kLastFixedStage = 6;
inline constexpr int kRandomStage = 7;
inline constexpr int kStageCount = kRandomStage;  // stages 1..7

constexpr bool isStage(int sceneIndex) { return sceneIndex >= kFirstStage && sceneIndex <= kRandomStage; }
constexpr bool isFixedStage(int sceneIndex) { return sceneIndex >= kFirstStage && sceneIndex <= kLastFixedStage; }

}  // namespace game
