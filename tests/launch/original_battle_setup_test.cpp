/*
 * Builds battle set-ups from a handmade SNARIO.DAT and compares facings, positions, objectives,
 * placement records and battle areas with numbers worked out from the recipe. The fixture writes
 * the file once for each test, and setupOf reads it back for a mission row, which selects the
 * placement modes of both sides. The modes decide which block a side stands on, how it faces, and
 * whether a dedicated transform or an exit edge counts. One further test takes the synthetic
 * terrain instead and hands the set-up of each row from 0 to 35 to the runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "campaign/mission_catalog.h"
#include "launch/original_battle_setup.h"
#include "tests/support/error_text.h"
#include "tests/support/snario_writer.h"
#include "tests/support/synthetic_terrain.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::errorOf;
using testsupport::SnarioCoordinate;

constexpr std::uint64_t kScenario = 2;

// The facing of an old angle, computed here from the conversion rule.
double headingOf(std::int32_t angle) {
    // A full turn is 65536 units, and half a turn is added before wrapping to the range from -pi
    // to pi. For -22512 that is about -123.66 degrees plus 180, a heading near 56.34 degrees.
    return std::remainder(angle * 2.0 * std::numbers::pi / 65536.0 + std::numbers::pi,
                          2.0 * std::numbers::pi);
}

// Scenario 2: tiles 1..4, player selectors 0..3 by mode (mode 4 reads byte 8 = 0), opposing
// selectors 1, 2, 3, 0, 3; edge bytes 0x3A and 0x35. Every block of banks 1..4 and every transform
// at its own place; scenario 5 names tile 16, scenario 20 is well formed but past the scenarios.
// The old angles the tests expect were worked out by hand from these numbers.
class OriginalBattleSetupTest : public ::testing::Test {
  protected:
    OriginalBattleSetupTest() {
        testsupport::SnarioSpec recipe;
        // Indices 0 to 20 must exist, because the error test asks for scenario 20. They all start
        // with tile 1 in each corner, so a scenario is refused for its own reason and not for lack
        // of tiles.
        recipe.scenarios.resize(21);
        for (testsupport::SnarioScenarioSpec& s : recipe.scenarios)
            s.tiles = {1, 1, 1, 1};
        // The reference stays good because the vector is not resized after this point.
        testsupport::SnarioScenarioSpec& s = recipe.scenarios[kScenario];
        s.tiles = {1, 2, 3, 4};
        s.playerSelectors = {0, 1, 2, 3};
        s.variant = 0;
        s.opposingSelectors = {1, 2, 3, 0, 3};
        // The low halves differ: A has bits 1 and 3 set, 5 has bits 0 and 2. The high half is 3 in
        // both, so an exit mask that failed to drop it would show at once.
        s.playerEdges = 0x3A;
        s.opposingEdges = 0x35;
        recipe.scenarios[5].tiles = {1, 16, 2, 3};
        for (int bank = 1; bank <= 4; ++bank) {
            for (int mode = 0; mode < 5; ++mode) {
                // The steps keep blocks apart: five modes span 3600 in x, less than the 6000
                // between banks, and 2800 in y, less than the 4000 between banks. A first position
                // therefore names its mode and bank; (-13300, 4100) can only be mode 3 of bank 4.
                const std::int32_t x = -40000 + 6000 * bank + 900 * mode;
                const std::int32_t y = 18000 - 4000 * bank + 700 * mode;
                // The second position lies 512 raw units from the first in x, which is one terrain
                // cell. The objective tests rely on that offset to tell the two apart.
                recipe.blocks[{mode, bank}] = {SnarioCoordinate{x, y}, SnarioCoordinate{x + 512, y},
                                               SnarioCoordinate{x, y - 1024},
                                               SnarioCoordinate{x - 512, y + 512}};
            }
            // Bank 1 gets (-3000, 1500) and bank 4 gets (3000, -3000).
            recipe.transforms[bank] = {2000 * bank - 5000, -1500 * bank + 3000};
        }
        // The string is built from a pair of iterators, so zero bytes in the file data are kept.
        const std::vector<std::uint8_t> bytes = testsupport::snarioBytes(recipe);
        testsupport::writeFile(path, std::string(bytes.begin(), bytes.end()));
    }

    OriginalBattleSetup setupOf(std::uint64_t row, std::uint64_t index = kScenario) const {
        return buildOriginalBattleSetup(path, index, row, 500.0);
    }

    // Must stand before path, whose initialiser uses it; members are built in the order of their
    // declaration.
    testsupport::TempFolder folder;
    std::filesystem::path path = folder / "SNARIO.DAT";
};

TEST(OriginalAngles, ConvertWithTheHalfTurnOffset) {
    EXPECT_EQ(originalAngleToHeading(0), std::numbers::pi);  // remainder rounds the quotient 0.5 to 0
    // A quarter turn plus the half turn is 0.75 of a full turn. The quotient rounds to 1, so a
    // full turn comes off and -pi/2 is left.
    EXPECT_EQ(originalAngleToHeading(16384), -std::numbers::pi / 2.0);
    EXPECT_EQ(originalAngleToHeading(-16384), std::numbers::pi / 2.0);
    EXPECT_EQ(originalAngleToHeading(-32768), 0.0);
}

TEST_F(OriginalBattleSetupTest, FacingsOfEachPlacementMode) {
    struct Case {
        std::uint64_t row;
        std::int32_t playerAngle, opposingAngle;
        const char* why;
    };
    // The turn to the opposite direction is 32760 units, 8 short of an exact half turn of 32768.
    // In row 8 the player's -22512 plus 32760 gives 10248 for the other side. Writing 32768 here
    // would miss the expected headings by about 0.04 degrees.
    const Case cases[] = {
        {8, -22512, 10248, "modes 0/0: towards each other, the opposing side by 32760"},
        {9, -24128, 0, "modes 2/1: the opposing side by its first edge bit of 0x35"},
        {19, 32760, -21008 + 32760, "modes 1/2: the player by the first edge bit of 0x3A"},
        {0, -23040, -18944, "modes 4/3: the opposing side towards the player's dedicated transform"},
        {10, -18944, -23048, "modes 3/4: the player towards the opposing side's dedicated transform"},
    };
    for (const Case& c : cases) {
        const OriginalBattleSetup setup = setupOf(c.row);
        const double player = headingOf(c.playerAngle);
        const double opposing = headingOf(c.opposingAngle);
        // Compared without a tolerance: the set-up has to convert the same whole-number angle with
        // the same rounding as headingOf.
        EXPECT_EQ(setup.playerStart.w, player) << c.why;
        EXPECT_EQ(setup.opposingStart.w, opposing) << c.why;
        // All four slots of a side share its facing, both in the placement and in the record made
        // from it.
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(setup.placement.player.coordinates[k].facing, player) << c.why;
            EXPECT_EQ(setup.placement.opposing.coordinates[k].facing, opposing) << c.why;
            EXPECT_EQ(setup.placementRecord.playerSlots[k].pose.w, player) << c.why;
            EXPECT_EQ(setup.placementRecord.opposingSlots[k].pose.w, opposing) << c.why;
        }
        // An objective has no facing of its own, whichever way the sides are turned.
        EXPECT_EQ(setup.objectivePosition.w, 0.0);
        EXPECT_EQ(setup.placement.dedicated.coordinate.facing, 0.0);
    }
}

TEST_F(OriginalBattleSetupTest, FacingRequestCarriesBothFirstSlotsAndTheSideEdgeByte) {
    // Row 0 pairs mode 4 with mode 3, so one side owns a dedicated transform and the other has to
    // face it.
    const OriginalBattleSetup setup = setupOf(0);
    const qz::battle::CommandRecordInput player = placementFacingRequest(setup.placement, 0);
    const qz::battle::CommandRecordInput opposing = placementFacingRequest(setup.placement, 1);
    EXPECT_EQ(player.slot, 0);
    // Slots are numbered through both sides: the player's four are 0 to 3, and the opposing side
    // begins at 4.
    EXPECT_EQ(opposing.slot, 4);
    EXPECT_EQ(player.commandWord, 4);
    EXPECT_EQ(opposing.commandWord, 3);
    EXPECT_TRUE(player.valid && player.placementPresent && player.boundaryPresent);
    EXPECT_EQ(player.edgeBits, 0x3A);
    EXPECT_EQ(opposing.edgeBits, 0x35);
    // Mode 3 of bank 4: -40000 + 24000 + 2700 = -13300 in x and 18000 - 16000 + 2100 = 4100 in y.
    // The raw y goes into the request's z.
    EXPECT_EQ(opposing.x, -13300);  // the opposing group's first raw position
    EXPECT_EQ(opposing.z, 4100);
    // Mode 4 of bank 1: -40000 + 6000 + 3600 = -30400 in x and 18000 - 4000 + 2800 = 16800 in y.
    EXPECT_EQ(opposing.playerSlot0X, -30400);
    EXPECT_EQ(opposing.playerSlot0Z, 16800);
    EXPECT_EQ(opposing.opposingSlot0X, -13300);
    // The point to face is the player's dedicated transform, bank 1 at (-3000, 1500), and not the
    // player's first slot.
    EXPECT_TRUE(opposing.explicitPoint);
    EXPECT_EQ(opposing.explicitX, -3000);
    EXPECT_EQ(opposing.explicitZ, 1500);
    EXPECT_FALSE(opposing.substitution);
}

TEST_F(OriginalBattleSetupTest, StartPosesAndTiles) {
    const OriginalBattleSetup setup = setupOf(8);
    EXPECT_EQ(setup.scenarioIndex, kScenario);
    EXPECT_EQ(setup.missionRow, 8u);
    EXPECT_EQ(setup.variant, 0);
    EXPECT_EQ(setup.scenarioRecord.index, kScenario);
    EXPECT_EQ(setup.tileStems, (std::vector<std::string>{"TILE1", "TILE2", "TILE3", "TILE4"}));
    // Player block (mode 0, bank 1) starts at (-34000, 14000): cells (19.84375, 19.53125).
    EXPECT_EQ(setup.playerStart.x, 19.84375 * 500.0);
    EXPECT_EQ(setup.playerStart.y, 0.0);
    EXPECT_EQ(setup.playerStart.z, 19.53125 * 500.0);
    // Opposing block (mode 0, bank 2) at (-28000, 10000); the objective at its second position.
    EXPECT_EQ(setup.opposingStart.x, (16160.0 / 512.0) * 500.0);
    EXPECT_EQ(setup.objectivePosition.x, (16672.0 / 512.0) * 500.0);
    // The z axis is turned round: the raw y of 10000 is taken from 24000, which leaves 14000. A
    // larger raw y therefore gives a smaller z.
    EXPECT_EQ(setup.objectivePosition.z, (14000.0 / 512.0) * 500.0);
}

TEST_F(OriginalBattleSetupTest, ObjectiveByRow) {
    struct Case {
        std::uint64_t row;
        const char* kindWord;
        const char* bound;
        const char* provenance;
        bool flags[4];
        std::uint8_t semanticKind;
    };
    // The four flags are compared, in order, with bound, transformProven, activeObjectProven and
    // semanticsProven. Row 8 has no dedicated transform, so its objective is taken from the
    // opposing group's second position and just the transform flag is set. Row 27 has the
    // dedicated object but no catalog id, so its semantic kind stays 0.
    const Case cases[] = {
        {3, "protect", "dedicated:player", "drosk_mode4_dedicated_object", {true, true, true, true}, 1},
        {0, "target", "dedicated:player", "drosk_mode4_dedicated_object", {false, true, true, false}, 1},
        {10, "target", "dedicated:opposing", "drosk_mode4_dedicated_object", {false, true, true, false}, 4},
        {8, "target", "opposing:1", "setup_derived_diagnostic", {false, true, false, false}, 0},
        {27, "target", "dedicated:opposing", "drosk_mode4_dedicated_object", {false, true, true, false}, 0},
    };
    for (const Case& c : cases) {
        const OriginalBattleSetup setup = setupOf(c.row);
        const qz::battle::MissionObjective& o = setup.objective;
        EXPECT_TRUE(o.active) << c.row;
        EXPECT_EQ(o.kindWord, c.kindWord) << c.row;
        EXPECT_EQ(o.boundEntity, c.bound) << c.row;
        EXPECT_EQ(o.provenanceTag, c.provenance) << c.row;
        EXPECT_EQ(o.bound, c.flags[0]) << c.row;
        EXPECT_EQ(o.transformProven, c.flags[1]) << c.row;
        EXPECT_EQ(o.activeObjectProven, c.flags[2]) << c.row;
        EXPECT_EQ(o.semanticsProven, c.flags[3]) << c.row;
        EXPECT_EQ(o.semanticKind, c.semanticKind) << c.row;
        // The objective and the set-up must name the same place, since both are handed on.
        EXPECT_EQ(o.position, setup.objectivePosition) << c.row;
        EXPECT_EQ(o.model, defaultObjectiveVisual());
    }

    // Row 3: the player's dedicated transform (bank 1 at (-3000, 1500)) and the structure it names.
    const qz::battle::MissionObjective protect = setupOf(3).objective;
    EXPECT_EQ(protect.structureName, "weapons_factory");
    EXPECT_TRUE(protect.semanticFlag);
    // -3000 + 44160 = 41160 in x, and 24000 - 1500 = 22500 for the other axis. The placement
    // values are in cells; the position below is the same point multiplied by the cell size of
    // 500.
    EXPECT_EQ(protect.placementA, 41160.0 / 512.0);
    EXPECT_EQ(protect.placementB, 22500.0 / 512.0);
    EXPECT_EQ(protect.position.x, 41160.0 / 512.0 * 500.0);
    EXPECT_TRUE(protect.isDamageableTarget());
    // The selector bytes: decoded, rows 10..13, proven, player mode 3, opposing mode 3.
    EXPECT_TRUE(protect.damagePolicyProven && protect.depletionPolicyProven);
    EXPECT_FALSE(protect.damageSuppressed || protect.depletionWins);
    // When the structure to be protected is used up, the mission is lost. Row 10 below is the
    // reverse: damage is suppressed and depletion wins.
    EXPECT_TRUE(protect.depletionLoses);
    EXPECT_EQ(protect.selectorValue, 1);

    const qz::battle::MissionObjective rowTen = setupOf(10).objective;
    EXPECT_TRUE(rowTen.damageSuppressed && rowTen.depletionWins);
    EXPECT_EQ(rowTen.selectorValue, 0);

    // Row 8: the opposing group's second position, in cells.
    const qz::battle::MissionObjective derived = setupOf(8).objective;
    EXPECT_EQ(derived.placementA, 16672.0 / 512.0);
    EXPECT_EQ(derived.placementB, 14000.0 / 512.0);
    // An objective derived from a group position has no selector byte behind it, and -1 marks
    // that; 0 and 1 are real values, as rows 10 and 3 show.
    EXPECT_EQ(derived.selectorValue, -1);

    // Rows 27 and 28 have no catalog id: empty semantics.
    for (const std::uint64_t row : {27u, 28u}) {
        const qz::battle::MissionObjective none = setupOf(row).objective;
        EXPECT_FALSE(none.semanticFlag);
        EXPECT_TRUE(none.structureName.empty() && none.semanticTag.empty());
    }

    const qz::battle::ObjectiveModel model = defaultObjectiveVisual();
    EXPECT_TRUE(model.placed);
    EXPECT_EQ(model.visualSource, "original_objective_visual");
    EXPECT_EQ(model.modelFile, "OTHPCK.TBL");
    EXPECT_EQ(model.modelRecord, 14);
    EXPECT_EQ(model.axisOrder, "xzy");
    EXPECT_EQ(model.scale, 1.0);
    EXPECT_EQ(model.visualFlagA, 1);
    EXPECT_EQ(model.visualFlagB, 0);
}

TEST_F(OriginalBattleSetupTest, EveryRowGivesAnObjectiveTheRuntimeAccepts) {
    // Row 35 is the last one the mission table holds; row 36 is refused in ScenarioErrors.
    for (std::uint64_t row = 0; row <= 35; ++row) {
        const OriginalBattleSetup setup = setupOf(row);
        EXPECT_EQ(errorOf([&] { setup.objective.validate(); }), "no error") << row;
    }
}

// The runtime checks the hand-over of the placement record, the objective and the battle area
// against the mission: every row's set-up on the synthetic terrain must pass.
TEST(OriginalBattleSetup, TheRuntimeAcceptsEveryRowsSetUp) {
    // This test uses no fixture, so it needs a folder of its own for the full set of terrain
    // files.
    testsupport::TempFolder folder;
    testsupport::writeSyntheticTerrain(folder.path());
    for (std::uint64_t row = 0; row <= 35; ++row) {
        const OriginalBattleSetup setup = buildOriginalBattleSetup(folder / "SNARIO.DAT", 4, row, 500.0);
        qz::battle::BattleLaunchConfig config;
        // Rows such as 27 and 28 have no catalog entry, and the lookup result is dereferenced
        // without a further check.
        if (setup.placementRecord.catalogIdKnown != 0)
            config.missionParameters =
                missionLaunchParameters(*missionCatalogEntry(setup.placementRecord.catalogId, {}));
        config.placement = setup.placementRecord;
        config.objective = setup.objective;
        config.boundary = setup.boundary;
        config.playerX = setup.playerStart.x;
        config.playerZ = setup.playerStart.z;
        config.playerHeading = setup.playerStart.w;
        // The runtime is a temporary: building it is the whole test, because a refused hand-over
        // is reported by throwing.
        EXPECT_EQ(errorOf([&] { qz::battle::BattleRuntime(config, qz::battle::battleRuntimeAbiTag()); }),
                  "no error")
            << row;
    }
}

TEST_F(OriginalBattleSetupTest, PlacementRecordByRow) {
    struct Case {
        std::uint64_t row;
        std::uint8_t catalogKnown;
        std::uint64_t catalogId;
        std::uint8_t missionNumber;
        std::uint8_t extended, direct;
        const char* kindText;
    };
    // The mission number is the row plus one where a catalog id is known. The id equals the row up
    // to the gap at rows 27 and 28, after which it runs two behind, so row 31 has id 29 and
    // mission number 32. Rows in the gap hold zeros, and the known flag tells these from an id.
    // The extended and direct flags are never both set here.
    const Case cases[] = {
        {8, 1, 8, 9, 0, 1, "qz_main_context7_minus_one_direct"},
        {14, 1, 14, 15, 1, 0, "drosk_extended_pre_remap_diagnostic"},
        {15, 1, 15, 16, 1, 0, "drosk_extended_pre_remap_diagnostic"},
        {17, 1, 17, 18, 1, 0, "drosk_extended_pre_remap_diagnostic"},
        {27, 0, 0, 0, 0, 0, "drosk_internal_selector_diagnostic"},
        {28, 0, 0, 0, 0, 0, "drosk_internal_selector_diagnostic"},
        {31, 1, 29, 32, 0, 1, "qz_main_context7_minus_one_direct"},
    };
    for (const Case& c : cases) {
        const qz::battle::PlacementDiagnostic d = setupOf(c.row).placementRecord;
        EXPECT_EQ(d.valid, 1);
        EXPECT_EQ(d.sourceTag, "original_drosk_snario_diagnostic");
        EXPECT_EQ(d.scenarioIndex, kScenario);
        EXPECT_EQ(d.catalogIdKnown, c.catalogKnown) << c.row;
        EXPECT_EQ(d.briefingIdKnown, c.catalogKnown) << c.row;
        EXPECT_EQ(d.catalogId, c.catalogId) << c.row;
        EXPECT_EQ(d.missionNumber, c.missionNumber) << c.row;
        EXPECT_EQ(d.missionRow, c.row);
        EXPECT_EQ(d.directSelector, c.row);
        EXPECT_EQ(d.extendedRow, c.extended) << c.row;
        EXPECT_EQ(d.directRow, c.direct) << c.row;
        EXPECT_EQ(d.selectorKindText, c.kindText) << c.row;
    }

    const OriginalBattleSetup setup = setupOf(0);
    const qz::battle::PlacementDiagnostic& d = setup.placementRecord;
    EXPECT_EQ(d.variantByte, 0u);
    EXPECT_EQ(d.tileStems, setup.tileStems);
    EXPECT_EQ(d.playerMode, 4);
    EXPECT_EQ(d.opposingMode, 3);
    EXPECT_EQ(d.playerBank, 1);
    EXPECT_EQ(d.opposingBank, 4);
    // The slot number 1 is filled in although it is marked as not known, so a reader has to look
    // at the flag first. In this row the objective belongs to the dedicated transform.
    EXPECT_EQ(d.objectiveSlotKnown, 0u);
    EXPECT_EQ(d.objectiveSlot, 1u);
    EXPECT_EQ(d.objectiveOwner, "dedicated:player");
    EXPECT_EQ(d.playerStart, setup.playerStart);
    const char* playerLabels[] = {"player", "player_allied", "player_allied", "player_allied"};
    // Opposing slot 1 keeps its objective label even in row 0, where the objective does not stand
    // on it.
    const char* opposingLabels[] = {"opposing", "objective_diagnostic", "opposing", "opposing"};
    ASSERT_EQ(d.playerSlots.size(), 4u);
    ASSERT_EQ(d.opposingSlots.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        const PlacementCoordinate& pc = setup.placement.player.coordinates[k];
        EXPECT_EQ(d.playerSlots[k], makePlacementSlot(pc, k, playerLabels[k]));
        // The pose holds world x, a height of zero, world z and the facing as its fourth value,
        // while the raw coordinates are kept beside it unconverted.
        EXPECT_EQ(d.playerSlots[k].pose, (qz::battle::Pose4{pc.worldX, 0.0, pc.worldZ, pc.facing}));
        EXPECT_EQ(d.playerSlots[k].rawX, pc.rawX);
        EXPECT_EQ(d.playerSlots[k].rawValid, 1);
        EXPECT_EQ(d.opposingSlots[k].label, opposingLabels[k]);
        EXPECT_EQ(d.opposingSlots[k].index, k);
        EXPECT_EQ(d.opposingSlots[k].rawY, setup.placement.opposing.coordinates[k].rawY);
    }
    const qz::battle::DedicatedTransform& t = d.dedicatedTransform;
    EXPECT_EQ(t.present, 1);
    EXPECT_EQ(t.tag, "drosk_mode4_dedicated_transform");
    EXPECT_EQ(t.side, 0);
    EXPECT_EQ(t.mode, 4);
    EXPECT_EQ(t.bank, 1);
    EXPECT_EQ(t.fileOffset, 3528u);
    // The same point as the objective of row 3: 41160 / 512 is 80.390625 cells, times 500 is
    // 40195.3125. The last value is zero because the transform brings no facing.
    EXPECT_EQ(t.pose, (qz::battle::Pose4{41160.0 / 512.0 * 500.0, 0.0, 22500.0 / 512.0 * 500.0, 0.0}));
    EXPECT_EQ(t.cellX, 41160.0 / 512.0);
    EXPECT_EQ(setupOf(10).placementRecord.objectiveOwner, "dedicated:opposing");
    EXPECT_EQ(setupOf(8).placementRecord.objectiveOwner, "opposing:1");
    // Modes 0/0 use no dedicated transform, so the record must say that it is absent.
    EXPECT_EQ(setupOf(8).placementRecord.dedicatedTransform.present, 0);
}

TEST_F(OriginalBattleSetupTest, ExitMasksOnlyForExitEdgeModes) {
    struct Case {
        std::uint64_t row;
        std::uint8_t player, opposing;
    };
    // A mask is the low half of the side's edge byte: 0x3A gives 0x0A and 0x35 gives 0x05. In row
    // 19 the player has the exit edge mode and in row 9 the opposing side has it. The other side
    // gets 0 although its edge byte is set in the file, as do both sides in rows 8 and 0.
    const Case cases[] = {{19, 0x0A, 0x00}, {20, 0x0A, 0x00}, {9, 0x00, 0x05},
                          {18, 0x00, 0x05}, {8, 0, 0},        {0, 0, 0}};
    for (const Case& c : cases) {
        const qz::battle::BattlefieldBoundary b = setupOf(c.row).boundary;
        EXPECT_EQ(b.playerExitMask, c.player) << c.row;
        EXPECT_EQ(b.opposingExitMask, c.opposing) << c.row;
    }
    const qz::battle::BattlefieldBoundary b = setupOf(8).boundary;
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(b.provenanceTag, "drosk_ds0336_ds0342_snario_exit_mask");
    EXPECT_EQ(b.originalMinX, -44160);
    EXPECT_EQ(b.originalMaxX, 44160);
    EXPECT_EQ(b.originalMinZ, -24000);
    EXPECT_EQ(b.originalMaxZ, 24000);
    EXPECT_EQ(b.minX, 0.0);
    // The raw width of 88320 divided by 512 is 172.5 cells, times 500 is 86250. The depth of 48000
    // gives 93.75 cells, or 46875.
    EXPECT_EQ(b.maxX, 86250.0);
    EXPECT_EQ(b.minZ, 0.0);
    EXPECT_EQ(b.maxZ, 46875.0);
    EXPECT_EQ(b.boundsProven, 1);
    EXPECT_EQ(b.exitStatusProven, 1);
    EXPECT_EQ(b.maskSemanticsProven, 1);
    EXPECT_EQ(b.flagB, 1);
    EXPECT_EQ(b.resultCodesProven, 1);
    EXPECT_EQ(b.ordinaryExitCode, 2);
    EXPECT_EQ(b.allowedExitCode, 0);
    EXPECT_EQ(b.passive, 0);
    // Half the cell size gives half the world width, so the area scales with the argument and not
    // with a fixed 500.
    EXPECT_EQ(snarioExitMask(setupOf(8), 250.0).maxX, 43125.0);
}

TEST_F(OriginalBattleSetupTest, ScenarioErrors) {
    // Scenario 20 has good tiles but lies past the scenarios in use, and scenario 5 is within them
    // but names tile 16. Both are refused with the same message, which carries the index.
    EXPECT_EQ(errorOf([&] { setupOf(8, 20); }),
              "original battle setup scenario is not an active terrain layout candidate: 20");
    EXPECT_EQ(errorOf([&] { setupOf(8, 5); }),
              "original battle setup scenario is not an active terrain layout candidate: 5");
    // This index is beyond the file itself, so the refusal differs from that of an existing but
    // inactive scenario.
    EXPECT_EQ(errorOf([&] { setupOf(8, 228); }),
              "original battle setup scenario index is outside SNARIO.DAT");
    EXPECT_EQ(errorOf([&] { setupOf(36); }),
              "battle placement mission selector is outside decoded DROSK table");
    // Zero is already refused; the cell size has to be greater than zero.
    EXPECT_EQ(errorOf([&] { buildOriginalBattleSetup(path, kScenario, 8, 0.0); }),
              "battle placement terrain cell size must be positive");

    // A facing the old rule cannot give: no dedicated transform for a mode-3 side is impossible
    // from the tables, but a placement without one shows the message.
    SnarioPlacement placement = setupOf(10).placement;
    // In row 10 the player faces the opposing side's dedicated transform. Clearing the flag on
    // this copy takes that target away, and side 0 has nothing left to turn to.
    placement.dedicated.present = 0;
    EXPECT_EQ(errorOf([&] { placementInitialFacing(placement, 0); }),
              "original placement has no initial facing");
}

}  // namespace
