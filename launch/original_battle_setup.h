#pragma once
// A battle's placement from one scenario of "SNARIO.DAT" and one mission of the old game: the
// terrain tiles, both groups with the facings of the old initial command, the start poses, the
// objective and what it means, the placement record the runtime and the lance builder read, and
// the battle area with the sides' exit edges.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battlefield_boundary.h"
#include "battle/battle_geometry.h"
#include "battle/mission_objective.h"
#include "battle/original_command_record.h"
#include "battle/placement_diagnostic.h"
#include "gamedata/scenario_file.h"
#include "launch/snario_placement.h"

inline constexpr std::size_t kPlayerEdgeByte = 14;
inline constexpr std::size_t kOpposingEdgeByte = 15;
inline constexpr std::uint64_t kObjectiveDiagnosticSlot = 1;

struct OriginalBattleSetup {
    std::uint64_t scenarioIndex = 0;
    std::uint64_t missionRow = 0;
    std::uint8_t variant = 0;
    qz::legacy3d::ScenarioRecord scenarioRecord;
    std::vector<std::string> tileStems;
    SnarioPlacement placement;  // with the facings filled in
    qz::battle::Pose4 playerStart;
    qz::battle::Pose4 opposingStart;
    qz::battle::Pose4 objectivePosition;  // facing 0
    qz::battle::PlacementDiagnostic placementRecord;
    qz::battle::MissionObjective objective;
    qz::battle::BattlefieldBoundary boundary;
};

// The request of the old initial command rule for one side (0 player, 1 opposing): slot 0 or 4,
// the side's mode, both sides' first positions, the side's edge byte and the dedicated transform as
// the explicit point. The exit mask is always active and proven, so the boundary is present.
qz::battle::CommandRecordInput placementFacingRequest(const SnarioPlacement& placement, std::int32_t side);

// The facing in radians, -pi..pi; throws "original placement has no initial facing".
double placementInitialFacing(const SnarioPlacement& placement, std::int32_t side);

// The old-angle conversion: remainder(a x 2 pi / 65536 + pi, 2 pi).
double originalAngleToHeading(std::int16_t angle);

qz::battle::ObjectiveModel defaultObjectiveVisual();
qz::battle::MissionObjective placeOriginalObjective(const OriginalBattleSetup& setup);
qz::battle::PlacementSlot makePlacementSlot(const PlacementCoordinate& coordinate, std::uint64_t index,
                                            const std::string& label);
qz::battle::PlacementDiagnostic buildPlacementDiagnostic(const OriginalBattleSetup& setup);
qz::battle::BattlefieldBoundary snarioExitMask(const OriginalBattleSetup& setup, double cellSize);

// Throws "original battle setup scenario index is outside SNARIO.DAT", "original battle setup
// scenario is not an active terrain layout candidate: <index>", "original placement has no initial
// facing", and the errors of the scenario and placement readers.
OriginalBattleSetup buildOriginalBattleSetup(const std::filesystem::path& scenarioPath,
                                             std::uint64_t scenarioIndex, std::uint64_t missionRow,
                                             double cellSize);
