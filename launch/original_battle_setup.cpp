/*
 * Builds the full starting set-up of a battle from one scenario record and a mission row: poses,
 * objective, exit boundary and a diagnostic record of the placement. buildOriginalBattleSetup
 * drives the rest, and its steps depend on their order. It reads the placement, derives one facing
 * per side and writes it into every coordinate of that group, and only then copies start poses.
 * The diagnostic, objective and boundary builders come last because they read the partly filled
 * set-up.
 */
#include "launch/original_battle_setup.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "campaign/mission_catalog.h"

namespace {

using qz::battle::Pose4;

// The facing travels as the fourth pose component; code that places walkers from a slot reads it
// back from there as the heading.
Pose4 poseOf(const PlacementCoordinate& c) {
    return {c.worldX, c.worldY, c.worldZ, c.facing};
}

// Row 16 is not in the set, although it lies between two rows that are.
bool isExtendedRow(std::uint64_t row) {
    return row == 14 || row == 15 || row == 17;
}

void setGroupFacing(PlacementGroup& group, double facing) {
    for (PlacementCoordinate& c : group.coordinates)
        c.facing = facing;
}

}  // namespace

// Side 0 is the player and any other value means the opposing side. The request carries the first
// coordinate of both groups as well as the side's own, so each side's facing can depend on where
// the other stands.
qz::battle::CommandRecordInput placementFacingRequest(const SnarioPlacement& placement, std::int32_t side) {
    const PlacementGroup& own = side == 0 ? placement.player : placement.opposing;
    qz::battle::CommandRecordInput in;
    in.slot = side == 0 ? 0 : 4;
    in.valid = true;
    in.commandWord = static_cast<std::int16_t>(own.mode);
    in.placementPresent = true;
    // Raw coordinates go in, not world ones, and the raw Y fills the request's z.
    in.x = own.coordinates[0].rawX;
    in.z = own.coordinates[0].rawY;
    in.playerSlot0X = placement.player.coordinates[0].rawX;
    in.playerSlot0Z = placement.player.coordinates[0].rawY;
    in.opposingSlot0X = placement.opposing.coordinates[0].rawX;
    in.opposingSlot0Z = placement.opposing.coordinates[0].rawY;
    in.boundaryPresent = true;
    // The edge byte is passed whole here, while snarioExitMask keeps only its low four bits.
    in.edgeBits = placement.record[side == 0 ? kPlayerEdgeByte : kOpposingEdgeByte];
    // The point below is copied in either case; this flag tells whether it counts.
    in.explicitPoint = placement.dedicated.present != 0;
    in.explicitX = placement.dedicated.coordinate.rawX;
    in.explicitZ = placement.dedicated.coordinate.rawY;
    in.substitution = false;
    return in;
}

// A full turn is 65536 angle units, and the heading is turned by a further half turn. The
// remainder brings the sum into the range from minus pi to pi: 0 gives pi, 16384 gives 1.5 pi and
// so minus half pi, and -32768 gives 0.
double originalAngleToHeading(std::int16_t angle) {
    const double twoPi = 2.0 * std::numbers::pi;
    return std::remainder(static_cast<double>(angle) * twoPi / 65536.0 + std::numbers::pi, twoPi);
}

double placementInitialFacing(const SnarioPlacement& placement, std::int32_t side) {
    const qz::battle::OriginalCommandRecord command =
        qz::battle::originalCommandRecord(placementFacingRequest(placement, side));
    // There is no default facing: a placement whose command record comes out invalid stops the
    // whole set-up.
    if (!command.valid)
        throw std::runtime_error("original placement has no initial facing");
    return originalAngleToHeading(command.heading);
}

qz::battle::ObjectiveModel defaultObjectiveVisual() {
    qz::battle::ObjectiveModel model;
    model.placed = true;
    model.visualSource = "original_objective_visual";
    model.modelFile = "OTHPCK.TBL";
    model.modelRecord = 14;
    model.axisOrder = "xzy";
    model.scale = 1.0;
    model.visualFlagA = 1;
    model.visualFlagB = 0;
    return model;
}

qz::battle::MissionObjective placeOriginalObjective(const OriginalBattleSetup& setup) {
    const MissionSelector selector = decodeMissionSelector(setup.missionRow);
    const std::optional<std::uint64_t> catalogId = missionNumberToCatalogId(setup.missionRow);
    // A row without a catalog id gets default semantics, while the damage and depletion rules
    // below still come from the decoded row.
    const MissionSemantics semantics = catalogId ? missionObjectiveSemantics(*catalogId) : MissionSemantics{};

    qz::battle::MissionObjective o;
    o.active = true;
    o.kindWord = "target";
    o.semanticKind = semantics.intentType;
    o.semanticFlag = semantics.valid;
    o.structureName = semantics.structureName;
    o.semanticTag = semantics.semanticsTag;
    o.transformProven = true;
    o.semanticsProven = false;
    o.damagePolicyProven = selector.decoded != 0;
    o.damageSuppressed = selector.rows10To13 != 0;
    o.depletionPolicyProven = selector.selectorProven != 0;
    o.depletionWins = selector.playerModeIs3 != 0;
    o.depletionLoses = selector.opposingModeIs3 != 0;
    o.selectorValue = selector.modeThreeSide;
    // The position was chosen earlier by the same test on the dedicated object as the branch
    // below, so the point and the bound entity belong together.
    o.position = setup.objectivePosition;

    const DedicatedObjectiveTransform& dedicated = setup.placement.dedicated;
    if (dedicated.present != 0) {
        o.provenanceTag = "drosk_mode4_dedicated_object";
        o.boundEntity = dedicated.side == 0 ? "dedicated:player" : "dedicated:opposing";
        o.activeObjectProven = true;
        o.placementA = dedicated.coordinate.cellX;
        o.placementB = dedicated.coordinate.cellZ;
        // The objective becomes a bound "protect" one only when a dedicated object exists, the
        // catalog's intent is to protect, and the row is 2 to 7. Otherwise it stays a "target"
        // whose semantics are marked unproven.
        if (o.semanticKind == qz::battle::kObjectiveIntentProtect && setup.missionRow >= 2 &&
            setup.missionRow <= 7) {
            o.kindWord = "protect";
            o.bound = true;
            o.semanticsProven = true;
        }
    } else {
        o.provenanceTag = "setup_derived_diagnostic";
        o.boundEntity = "opposing:1";
        o.activeObjectProven = false;
        // Coordinate 1 is where the walker with the id "opposing:1" is placed, so these cells
        // match the entity named above.
        o.placementA = setup.placement.opposing.coordinates[1].cellX;
        o.placementB = setup.placement.opposing.coordinates[1].cellZ;
    }
    o.model = defaultObjectiveVisual();
    return o;
}

qz::battle::PlacementSlot makePlacementSlot(const PlacementCoordinate& coordinate, std::uint64_t index,
                                            const std::string& label) {
    qz::battle::PlacementSlot slot;
    slot.valid = 1;
    slot.label = label;
    // The index is stored in the slot because later lookups go by this field and not by list
    // position.
    slot.index = index;
    slot.pose = poseOf(coordinate);
    slot.cellX = coordinate.cellX;
    slot.cellZ = coordinate.cellZ;
    slot.rawValid = 1;
    slot.rawX = coordinate.rawX;
    slot.rawY = coordinate.rawY;
    return slot;
}

qz::battle::PlacementDiagnostic buildPlacementDiagnostic(const OriginalBattleSetup& setup) {
    const std::uint64_t row = setup.missionRow;
    const std::optional<std::uint64_t> catalogId = missionNumberToCatalogId(row);
    const bool extended = isExtendedRow(row);

    qz::battle::PlacementDiagnostic d;
    d.valid = 1;
    d.sourceTag = "original_drosk_snario_diagnostic";
    d.scenarioIndex = setup.scenarioIndex;
    d.catalogIdKnown = catalogId ? 1 : 0;
    d.briefingIdKnown = d.catalogIdKnown;
    d.catalogId = catalogId.value_or(0);
    // The number is the row plus one, so row 4 is mission 5; 0 stands for a row without a catalog
    // id.
    d.missionNumber = catalogId ? static_cast<std::uint8_t>(row + 1) : 0;
    d.missionRow = row;
    d.directSelector = row;
    d.extendedRow = extended ? 1 : 0;
    // An extended row does not count as direct even when it has a catalog id. The text below
    // follows the same precedence by testing for extended first.
    d.directRow = catalogId && !extended ? 1 : 0;
    if (extended)
        d.selectorKindText = "drosk_extended_pre_remap_diagnostic";
    else if (catalogId)
        d.selectorKindText = "qz_main_context7_minus_one_direct";
    else
        d.selectorKindText = "drosk_internal_selector_diagnostic";
    d.variantByte = setup.variant;
    d.tileStems = setup.tileStems;
    d.playerMode = setup.placement.player.mode;
    d.opposingMode = setup.placement.opposing.mode;
    d.playerBank = setup.placement.player.bank;
    d.opposingBank = setup.placement.opposing.bank;
    // The slot number that follows is given for diagnosis only; this zero marks it as not
    // established.
    d.objectiveSlotKnown = 0;
    d.objectiveSlot = kObjectiveDiagnosticSlot;
    d.objectiveOwner = "opposing:1";
    d.playerStart = setup.playerStart;

    const auto& player = setup.placement.player.coordinates;
    // Coordinate 0 is the player's own place, and the others are open to allies.
    for (std::uint64_t i = 0; i < player.size(); ++i)
        d.playerSlots.push_back(makePlacementSlot(player[i], i, i == 0 ? "player" : "player_allied"));
    const auto& opposing = setup.placement.opposing.coordinates;
    for (std::uint64_t j = 0; j < opposing.size(); ++j) {
        d.opposingSlots.push_back(
            makePlacementSlot(opposing[j], j, j == d.objectiveSlot ? "objective_diagnostic" : "opposing"));
    }

    const DedicatedObjectiveTransform& dedicated = setup.placement.dedicated;
    if (dedicated.present != 0) {
        qz::battle::DedicatedTransform& t = d.dedicatedTransform;
        t.present = 1;
        t.side = dedicated.side;
        t.mode = dedicated.mode;
        t.bank = dedicated.bank;
        t.fileOffset = dedicated.fileOffset;
        t.pose = poseOf(dedicated.coordinate);
        t.cellX = dedicated.coordinate.cellX;
        t.cellZ = dedicated.coordinate.cellZ;
        // Replaces the "opposing:1" set earlier, so the owner agrees with the entity that
        // placeOriginalObjective binds. The slot labels stay as they are.
        d.objectiveOwner = dedicated.side == 0 ? "dedicated:player" : "dedicated:opposing";
    }
    return d;
}

qz::battle::BattlefieldBoundary snarioExitMask(const OriginalBattleSetup& setup, double cellSize) {
    qz::battle::BattlefieldBoundary b;
    b.active = 1;
    b.provenanceTag = "drosk_ds0336_ds0342_snario_exit_mask";
    // The original bounds are centred on zero, while the world bounds below start at zero, so the
    // same field is moved by half its size on each axis.
    b.originalMinX = -kOriginalHalfWidth;
    b.originalMaxX = kOriginalHalfWidth;
    b.originalMinZ = -kOriginalHalfDepth;
    b.originalMaxZ = kOriginalHalfDepth;
    b.minX = 0.0;
    // Dividing the full width by the units of a cell gives cells, and cellSize turns those into
    // world units: with a cell size of 10 the field is 1725 wide and 937.5 deep.
    b.maxX = (2.0 * kOriginalHalfWidth / kOriginalCellUnits) * cellSize;  // 172.5 cells
    b.minZ = 0.0;
    b.maxZ = (2.0 * kOriginalHalfDepth / kOriginalCellUnits) * cellSize;  // 93.75 cells
    b.boundsProven = 1;
    b.exitStatusProven = 1;
    b.maskSemanticsProven = 1;
    const std::array<std::uint8_t, 16>& record = setup.placement.record;
    // The edge byte counts as an exit mask only in the exit-edge mode; in other modes the mask is
    // 0. The low four bits are kept, so 0xF5 becomes 0x05.
    b.playerExitMask = setup.placement.player.mode == kExitEdgeMode
                           ? static_cast<std::uint8_t>(record[kPlayerEdgeByte] & 0x0F)
                           : 0;
    b.opposingExitMask = setup.placement.opposing.mode == kExitEdgeMode
                             ? static_cast<std::uint8_t>(record[kOpposingEdgeByte] & 0x0F)
                             : 0;
    b.flagB = 1;
    b.resultCodesProven = 1;
    b.ordinaryExitCode = 2;
    b.allowedExitCode = 0;
    b.passive = 0;
    return b;
}

// cellSize must be the same for placement and boundary, which is why one argument feeds both;
// otherwise walkers and field edges would be on different scales. Throws when the index has no
// record, when the record is not usable, or when a side has no facing.
OriginalBattleSetup buildOriginalBattleSetup(const std::filesystem::path& scenarioPath,
                                             std::uint64_t scenarioIndex, std::uint64_t missionRow,
                                             double cellSize) {
    const std::vector<qz::legacy3d::ScenarioRecord> records =
        qz::legacy3d::readTerrainScenarioFile(scenarioPath);
    const std::optional<qz::legacy3d::ScenarioRecord> record =
        qz::legacy3d::scenarioRecordAt(records, scenarioIndex);
    if (!record)
        throw std::runtime_error("original battle setup scenario index is outside SNARIO.DAT");
    // A record can exist and still be no usable layout, so this gets its own message with the
    // index in it.
    if (!qz::legacy3d::isUsableScenarioRecord(*record)) {
        throw std::runtime_error(
            "original battle setup scenario is not an active terrain layout candidate: " +
            std::to_string(scenarioIndex));
    }

    OriginalBattleSetup setup;
    setup.scenarioIndex = scenarioIndex;
    setup.missionRow = missionRow;
    setup.variant = record->variant;
    setup.scenarioRecord = *record;
    const std::array<std::string, 4> stems = qz::legacy3d::readScenarioTiles(*record);
    setup.tileStems.assign(stems.begin(), stems.end());
    setup.placement = readSnarioPlacement(scenarioPath, scenarioIndex, missionRow, cellSize);

    SnarioPlacement& placement = setup.placement;
    const double playerFacing = placementInitialFacing(placement, 0);
    const double opposingFacing = placementInitialFacing(placement, 1);
    // The facing goes into the shared groups before any pose is copied. Start poses, diagnostic
    // slots and the opposing roster entries take it from there and would otherwise keep the facing
    // as it was read.
    setGroupFacing(placement.player, playerFacing);
    setGroupFacing(placement.opposing, opposingFacing);
    setup.playerStart = poseOf(placement.player.coordinates[0]);
    setup.opposingStart = poseOf(placement.opposing.coordinates[0]);
    // Without a dedicated object the objective falls back to the second opposing coordinate. Its
    // heading is 0 in both cases, whatever the coordinate's facing.
    const PlacementCoordinate& objectiveAt =
        placement.dedicated.present != 0 ? placement.dedicated.coordinate : placement.opposing.coordinates[1];
    setup.objectivePosition = {objectiveAt.worldX, objectiveAt.worldY, objectiveAt.worldZ, 0.0};

    // The diagnostic copies playerStart and the objective copies objectivePosition, so both must
    // already be set at this point.
    setup.placementRecord = buildPlacementDiagnostic(setup);
    setup.objective = placeOriginalObjective(setup);
    setup.boundary = snarioExitMask(setup, cellSize);
    return setup;
}
