#pragma once
// The fixed battle of the frame tests and the golden battle frames: the synthetic folder with an
// effect table of the tests' own (impact spheres, machine-gun sparks, four smoke frames, the two
// projectile shapes and an objective), and a snapshot of four walkers on the synthetic scenario 2:
// the player (light), a lance mate, an opposing heavy walker that is targeted and has lost its left
// torso, and a killed neutral one; an objective; an active boundary. The scene of a mode adds a
// beam, a missile in flight, two impacts and a muzzle flash.
#include <filesystem>

#include "battle/battle_snapshot.h"
#include "presentation/battle_gl_viewport.h"
#include "presentation/render_scene.h"

namespace frametest {

inline constexpr std::int32_t kPlayerId = 1;
inline constexpr std::int32_t kMateId = 3;
inline constexpr std::int32_t kEnemyId = 2;
inline constexpr std::int32_t kWreckId = 4;
inline constexpr const char* kEffectTable = "FRAMEFX.TBL";
inline constexpr std::int32_t kObjectiveRecord = 20;

// The synthetic folder and the effect table, at `root`.
void writeFrameFolder(const std::filesystem::path& root);

qz::battle::BattleSnapshot frameSnapshot();

// The scene of the snapshot in a mode under `root`, with the beam, missile, impacts and flash; it
// is ready (the test checks it).
BattleRenderScene frameScene(BattlePresentationMode mode, const std::filesystem::path& root);

// The view parameters of the frames: zoom 1, the HUD colour of every battle's start, the command
// map's line from the mate to a point ahead, the enemy engaged.
BattleViewParameters frameViewParameters();

}  // namespace frametest
