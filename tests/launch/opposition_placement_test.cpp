/*
 * Puts opposing walkers on a launch record and checks the roster that results, the refusals, and
 * what a refusal leaves behind. The fixture writes synthetic terrain to a temporary folder,
 * setupOf turns scenario 2 and a mission row into a set-up, and placedLaunch copies that set-up
 * into a launch record. Contract or final opposition is then added to the record, and two finished
 * records go on into a BattleRuntime. Placing and checking must use the same set-up, because the
 * expected positions are read back from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "campaign/mission_catalog.h"
#include "launch/opposition_placement.h"
#include "tests/support/error_text.h"
#include "tests/support/synthetic_terrain.h"
#include "tests/support/temp_folder.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::LaunchRosterEntry;
using testsupport::errorOf;

// The set-up of synthetic scenario 2 on a mission row, the launch record placed from it.
class OppositionPlacementTest : public ::testing::Test {
  protected:
    // The folder member is already built when this body runs, so there is a path to write the
    // terrain to.
    OppositionPlacementTest() { testsupport::writeSyntheticTerrain(folder.path()); }

    // The scenario stays at 2 while the row selects the mission, so tests differ by row alone. The
    // last argument is the size of a terrain cell in world units.
    OriginalBattleSetup setupOf(std::uint64_t row) const {
        return buildOriginalBattleSetup(folder / "SNARIO.DAT", 2, row, 500.0);
    }

    static BattleLaunchConfig placedLaunch(const OriginalBattleSetup& setup) {
        BattleLaunchConfig config;
        // The catalog lookup is dereferenced at once, so it must not run for a row without a
        // catalog id. Such a row keeps the default mission parameters.
        if (setup.placementRecord.catalogIdKnown != 0)
            config.missionParameters =
                missionLaunchParameters(*missionCatalogEntry(setup.placementRecord.catalogId, {}));
        config.placement = setup.placementRecord;
        config.objective = setup.objective;
        config.boundary = setup.boundary;
        config.playerX = setup.playerStart.x;
        config.playerZ = setup.playerStart.z;
        config.playerHeading = setup.playerStart.w;
        return config;
    }

    // A rolled lance of three walkers on slots 0, 1, 2 before the test moves them.
    static OpposingLance rolledLance() {
        // A new generator for each call, so draws made for one lance do not carry over to the
        // next.
        DroskRng rng;
        return rollOpposingLance({1, 1, 1}, rng, "campaign_hml_to_drosk_context_3_5");
    }

    testsupport::TempFolder folder;
};

TEST_F(OppositionPlacementTest, ContractEntriesStandOnTheirSlots) {
    const OriginalBattleSetup setup = setupOf(8);
    OpposingLance lance = rolledLance();
    // The ordinal picks the placement slot, not the position in the list. Entry 1 goes to slot 2
    // and entry 2 to slot 3, which leaves slot 1 empty; placing by list position would put both in
    // the wrong place.
    lance.entries[1].ordinal = 2;
    lance.entries[2].ordinal = 3;
    BattleLaunchConfig config = placedLaunch(setup);
    addContractOpposition(config, setup, std::uint8_t{3}, "YEVRA", lance);

    ASSERT_EQ(config.opposingRoster.size(), 3u);
    const std::uint8_t slots[] = {0, 2, 3};
    for (std::size_t i = 0; i < 3; ++i) {
        const LaunchRosterEntry& e = config.opposingRoster[i];
        // For i = 1 this reads coordinates[2], and the id is "opposing:2". Place and id follow the
        // slot, while the chassis follows the list order.
        const PlacementCoordinate& at = setup.placement.opposing.coordinates[slots[i]];
        EXPECT_EQ(e.entityId, "opposing:" + std::to_string(slots[i]));
        EXPECT_EQ(e.chassisId, lance.entries[i].chassisId);
        EXPECT_EQ(e.x, at.worldX);
        EXPECT_EQ(e.y, 0.0);
        EXPECT_EQ(e.z, at.worldZ);
        // One heading serves the whole side; it comes from the side's start pose.
        EXPECT_EQ(e.heading, setup.opposingStart.w);
        EXPECT_EQ(e.team, qz::battle::kTeamOpposing);
        EXPECT_EQ(e.house, std::uint8_t{3});
        EXPECT_EQ(e.teamName, "YEVRA");
        EXPECT_EQ(e.sourceTag, "original_drosk_contract_hml_round_robin");
        EXPECT_FALSE(e.originalSlot.has_value());
    }
    EXPECT_TRUE(config.oppositionRoster.present);
    EXPECT_TRUE(config.oppositionRoster.spawned);
    EXPECT_EQ(config.oppositionRoster.sourceTag, "original_drosk_contract_hml_round_robin");
    EXPECT_TRUE(config.campaignSettings.spawnContext.spawned);
    EXPECT_EQ(config.campaignSettings.spawnContext.contextTag, lance.contextTag);
    EXPECT_EQ(config.campaignSettings.spawnContext.entries.size(), 3u);
    EXPECT_FALSE(lance.spawned);  // the caller's lance stays as it was

    // The same lance was accepted a moment ago, so the refusal comes from the three entries the
    // record now holds.
    EXPECT_EQ(errorOf([&] { addContractOpposition(config, setup, std::nullopt, "", lance); }),
              "contract opposition cannot be mixed with existing non-player launch states");
}

TEST_F(OppositionPlacementTest, TheRuntimeAcceptsThePlacedOpposition) {
    const OriginalBattleSetup setup = setupOf(8);
    BattleLaunchConfig config = placedLaunch(setup);
    addContractOpposition(config, setup, std::uint8_t{1}, "BRANNIC", rolledLance());
    const qz::battle::BattleRuntime runtime(config, qz::battle::battleRuntimeAbiTag());
    // The player's walker comes first and the three opposing ones follow, so index 3 is the walker
    // on slot 2.
    ASSERT_EQ(runtime.combatants.size(), 4u);
    EXPECT_EQ(runtime.combatants[3].identity.entityId, "opposing:2");
    EXPECT_EQ(runtime.combatants[3].position.x, setup.placement.opposing.coordinates[2].worldX);

    const OriginalBattleSetup finalSetup = setupOf(16);
    BattleLaunchConfig finalConfig = placedLaunch(finalSetup);
    addFinalOpposition(finalConfig, finalSetup, std::nullopt, "OSKEL VARN");
    const qz::battle::BattleRuntime finalRuntime(finalConfig, qz::battle::battleRuntimeAbiTag());
    // The player's walker and the four of the final opposition.
    EXPECT_EQ(finalRuntime.combatants.size(), 5u);
}

TEST_F(OppositionPlacementTest, ContractRefusalsLeaveTheRecordAsItWas) {
    const OriginalBattleSetup setup = setupOf(8);
    OpposingLance acceptance = rolledLance();
    // This context stands in the record before the call. It has a tag of its own and is not
    // spawned, so a write made before the refusal would show in the tag or the flag.
    acceptance.contextTag = "set at acceptance";

    OpposingLance thirdOnSlotFour = rolledLance();
    // Slots run from 0 to 3, so 4 is the first ordinal past the end.
    thirdOnSlotFour.entries[2].ordinal = 4;
    OpposingLance five = rolledLance();
    // The copies repeat ordinals 0 and 1, yet the expected message is about the number of entries:
    // five do not fit on four slots.
    five.entries.push_back(five.entries[0]);
    five.entries.push_back(five.entries[1]);
    // The same counts as in rolledLance, but without the roll the spawn plan is not resolved.
    const OpposingLance unrolled = buildOpposingRoster({1, 1, 1}, "unrolled");
    // Three zero counts leave nothing to spawn, so even a rolled lance is refused here. The
    // temporary generator lives to the end of this full expression, long enough for the call.
    const OpposingLance empty = rollOpposingLance({0, 0, 0}, *std::make_unique<DroskRng>(), "empty");

    struct Case {
        std::string name;
        OpposingLance lance;
        std::string message;
    };
    const Case cases[] = {
        {"third entry on slot 4", thirdOnSlotFour,
         "contract opposition references an unavailable placement slot"},
        {"five entries", five, "contract opposition exceeds available opposing placement slots"},
        {"not rolled", unrolled, "contract opposition requires a resolved DROSK spawn plan"},
        {"no entries", empty, "contract opposition requires a resolved DROSK spawn plan"},
    };
    for (const Case& c : cases) {
        // A new record for each case, so a leftover from one refusal cannot hide in the next.
        BattleLaunchConfig config = placedLaunch(setup);
        config.campaignSettings.spawnContext = acceptance;
        EXPECT_EQ(errorOf([&] { addContractOpposition(config, setup, std::nullopt, "", c.lance); }),
                  c.message)
            << c.name;
        EXPECT_TRUE(config.opposingRoster.empty()) << c.name;
        EXPECT_EQ(config.oppositionRoster, OppositionRoster{}) << c.name;
        EXPECT_EQ(config.campaignSettings.spawnContext.contextTag, "set at acceptance") << c.name;
        EXPECT_FALSE(config.campaignSettings.spawnContext.spawned) << c.name;
        EXPECT_EQ(config.campaignSettings.spawnContext.entries.size(), 3u) << c.name;
    }
}

TEST_F(OppositionPlacementTest, FinalOppositionOnTheProvenRows) {
    for (const std::uint64_t row : {16u, 12u}) {
        const OriginalBattleSetup setup = setupOf(row);
        BattleLaunchConfig config = placedLaunch(setup);
        addFinalOpposition(config, setup, std::nullopt, "OSKEL VARN");
        ASSERT_EQ(config.opposingRoster.size(), 4u);
        // Both rows give the same four chassis in slot order, with the different one last on slot
        // 3.
        const char* chassis[] = {"castovane", "castovane", "castovane", "mordakel"};
        for (std::size_t i = 0; i < 4; ++i) {
            const LaunchRosterEntry& e = config.opposingRoster[i];
            EXPECT_EQ(e.entityId, "opposing:" + std::to_string(i));
            EXPECT_EQ(e.chassisId, chassis[i]);
            EXPECT_EQ(e.z, setup.placement.opposing.coordinates[i].worldZ);
            EXPECT_EQ(e.sourceTag, "original_drosk_special_context_63");
            EXPECT_EQ(e.teamName, "OSKEL VARN");
            EXPECT_FALSE(e.house.has_value());
        }
        EXPECT_TRUE(config.oppositionRoster.spawned);
        EXPECT_EQ(config.oppositionRoster.missionSelector, row);
    }

    // Row 15 is refused before the roster is looked at.
    const OriginalBattleSetup rowFifteen = setupOf(15);
    BattleLaunchConfig mixed = placedLaunch(rowFifteen);
    // A single blank entry makes the record mixed, so getting the mission selector message shows
    // which check comes first.
    mixed.opposingRoster.push_back(LaunchRosterEntry{});
    EXPECT_EQ(errorOf([&] { addFinalOpposition(mixed, rowFifteen, std::nullopt, ""); }),
              "Oskel Varn final opposition requires the proven DROSK mission selector");
    const OriginalBattleSetup rowSixteen = setupOf(16);
    BattleLaunchConfig twice = placedLaunch(rowSixteen);
    addFinalOpposition(twice, rowSixteen, std::nullopt, "");
    // A copy, taken before the refused second call, to compare with afterwards.
    const OppositionRoster first = twice.oppositionRoster;
    EXPECT_EQ(errorOf([&] { addFinalOpposition(twice, rowSixteen, std::nullopt, ""); }),
              "Oskel Varn final opposition cannot be mixed with existing non-player launch states");
    EXPECT_EQ(twice.oppositionRoster, first);
    EXPECT_EQ(twice.opposingRoster.size(), 4u);
}

}  // namespace
