/*
 * Checks what a battle runtime exports as a snapshot. A launch config is turned into a runtime,
 * and the tests read either its initial snapshot or one exported after its walkers or input queue
 * were altered by hand. Expected values come from the config, from the runtime's own walkers or
 * from worked numbers. Walkers are addressed by index, which relies on the order player, ally,
 * opponent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/snapshot_export.h"
#include "mechs/chassis_combat_tables.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;
using testsupport::rosterEntry;

BattleRuntime build(const BattleLaunchConfig& config) {
    return BattleRuntime(config, qz::battle::battleRuntimeAbiTag());
}

// The player is in neither roster but comes from the config's own player fields, hence three
// walkers from two entries.
BattleLaunchConfig threeWalkers() {
    BattleLaunchConfig c;
    // A non-default generator word, so that comparing the exported rng with the config cannot pass
    // on two blank states.
    c.droskState.words[3] = 0x1234;
    c.playerHeading = 0.25;
    c.alliedRoster.push_back(rosterEntry("talvek", 0, 41000.0, 22000.0, 1.0));
    c.opposingRoster.push_back(rosterEntry("castovane", 1, 20000.0, 10000.0, -2.0));
    c.opposingRoster.back().teamName = "UNAFFILIATED";
    c.opposingRoster.back().house = 3;
    return c;
}

TEST(SnapshotExport, InitialSnapshotCarriesEveryWalker) {
    const BattleRuntime runtime = build(threeWalkers());
    const BattleSnapshot& s = runtime.initialSnapshot();
    EXPECT_EQ(s.rng, runtime.config.droskState);
    EXPECT_EQ(s.tick, 0u);
    EXPECT_EQ(s.elapsedMs, 0u);
    EXPECT_EQ(s.terminalResult, 0);
    EXPECT_FALSE(s.outcome.valid);
    EXPECT_EQ(s.outcome.code, -1);
    EXPECT_TRUE(s.ruleTag.empty());
    EXPECT_TRUE(s.pendingOrders.empty());
    ASSERT_EQ(s.combatants.size(), 3u);
    const char* names[] = {"player:0", "player:1", "opposing:0"};
    const char* presets[] = {"kestrin", "talvek", "castovane"};
    // The opposing side's slots start at 4, whereas the ids run 1, 2, 3 across both sides.
    const int slots[] = {0, 1, 4};
    for (std::size_t i = 0; i < 3; ++i) {
        const CombatantSnapshot& c = s.combatants[i];
        const qz::battle::Combatant& walker = runtime.combatants[i];
        EXPECT_EQ(c.id, static_cast<int>(i + 1));
        EXPECT_EQ(c.presetId, presets[i]);
        EXPECT_EQ(c.identity.entityId, names[i]);
        EXPECT_EQ(c.identity.originalSlot, slots[i]);
        EXPECT_EQ(c.isPlayer, i == 0);
        EXPECT_EQ(c.position, walker.position);
        EXPECT_EQ(c.heading, walker.heading);
        // Rules out zero, with which the scaled speed on the next line would match trivially. An
        // original speed of 129 exports as 250.
        EXPECT_GT(c.originalMaxSpeed, 0);
        EXPECT_DOUBLE_EQ(c.maxForwardSpeed, c.originalMaxSpeed / 129.0 * 250.0);
        EXPECT_EQ(c.status, 0);
        EXPECT_FALSE(c.dying);
        EXPECT_EQ(c.animationName, "idle");  // standing still
        EXPECT_TRUE(c.damageState.valid);
        EXPECT_EQ(c.damageState, walker.damageState);
        // Must stop the test here, since front() on an empty list is undefined.
        ASSERT_FALSE(c.weapons.empty());
        EXPECT_EQ(c.weapons.front().id, c.weapons.front().slot + 1);
        EXPECT_TRUE(c.weapons.front().selected);
        EXPECT_EQ(c.selectedWeaponId, c.weapons.front().id);
        EXPECT_FALSE(c.components.valid);  // both switches off
        EXPECT_EQ(c.torsoYaw, 0.0);
    }
    EXPECT_EQ(s.combatants[2].identity.houseName, "UNAFFILIATED");
    EXPECT_TRUE(s.combatants[2].identity.houseKnown);
    // The query returns the element inside this snapshot, not a copy, so the pointer is good only
    // as long as the list is left alone.
    EXPECT_EQ(s.findPlayerCombatant(), &s.combatants[0]);

    const qz::battle::EyePose& eye = s.eye;
    EXPECT_TRUE(eye.valid);
    EXPECT_EQ(eye.entityId, 1);
    EXPECT_EQ(eye.heading, 0.25);
    EXPECT_EQ(eye.forwardOffset, 50.0);
    EXPECT_EQ(eye.height, 180.0);
    // The eye sits 50 units ahead of the walker. Heading 0 points along +z, so sine goes to x and
    // cosine to z: at 0.25 that is about 12.37 and 48.45 units from (43500, 23500).
    EXPECT_DOUBLE_EQ(eye.x, 43500.0 + std::sin(0.25) * 50.0);
    EXPECT_DOUBLE_EQ(eye.y, 180.0);
    EXPECT_DOUBLE_EQ(eye.z, 23500.0 + std::cos(0.25) * 50.0);
    EXPECT_EQ(eye.ridgePitch, 0.0);
}

TEST(SnapshotExport, WithoutAPlayerTheEyeIsEmpty) {
    BattleRuntime runtime = build(BattleLaunchConfig{});
    // Even a default config yields a player, so it is removed after construction. The export reads
    // the walkers as they are now, not as they were built.
    runtime.combatants.clear();
    const BattleSnapshot s = runtime.exportSnapshot();
    EXPECT_EQ(s.eye, qz::battle::EyePose{});
    EXPECT_TRUE(s.combatants.empty());
}

TEST(SnapshotExport, AnimationFollowsDeathPostureAndMotion) {
    BattleRuntime runtime = build(threeWalkers());
    qz::battle::Combatant& player = runtime.combatants[0];
    qz::battle::Combatant& ally = runtime.combatants[1];
    qz::battle::Combatant& enemy = runtime.combatants[2];
    player.posture.animation = qz::battle::kPostureAnimationStandUp;
    // The clocks expected below share no constant rate: frame 5 gives 150, which is 30 a frame,
    // but frame 9 gives 200 and not 270.
    player.posture.frame = 5;
    ally.posture.animation = qz::battle::kPostureAnimationFall;
    ally.posture.frame = 9;
    enemy.speed = 12.0;
    BattleSnapshot s = runtime.exportSnapshot();
    EXPECT_EQ(s.combatants[0].animationName, "stand_up");
    EXPECT_EQ(s.combatants[0].animationClockMs, 150u);
    EXPECT_EQ(s.combatants[1].animationName, "fall");
    EXPECT_EQ(s.combatants[1].animationClockMs, 200u);
    EXPECT_EQ(s.combatants[2].animationName, "walk");  // the projected name, kept while moving
    // A standing-up eye: the pose offsets of the capped frame move it back and down.
    EXPECT_EQ(s.eye.forwardOffset, 50.0);
    // Ten below the 180 of the standing eye in the initial snapshot; the forward offset reads 50
    // in both.
    EXPECT_EQ(s.eye.height, 170.0);

    enemy.status = qz::battle::kStatusDestroyed;
    // Set together with the destroyed status to show which one wins: the name exported is death,
    // not fall.
    enemy.posture.animation = qz::battle::kPostureAnimationFall;
    s = runtime.exportSnapshot();
    EXPECT_EQ(s.combatants[2].status, 2);
    EXPECT_TRUE(s.combatants[2].dying);
    EXPECT_EQ(s.combatants[2].animationName, "death");
}

TEST(SnapshotExport, OnlyOrderCommandsArePending) {
    BattleRuntime runtime = build(BattleLaunchConfig{});
    qz::battle::InputCommand plain;
    plain.throttle = 1.0;
    qz::battle::InputCommand order;
    order.hasOrder = true;
    order.order.orderCommand = 4;
    // One order between two plain commands: just the middle one may come out, with its fields
    // intact.
    runtime.inputQueue = {plain, order, plain};
    const BattleSnapshot s = runtime.exportSnapshot();
    ASSERT_EQ(s.pendingOrders.size(), 1u);
    EXPECT_EQ(s.pendingOrders[0], order);
}

TEST(SnapshotExport, ReplacementRulesTagAndComponentProjection) {
    BattleLaunchConfig c = threeWalkers();
    testsupport::enableCompleteRules(c);
    c.behaviourMode = 11;
    qz::battle::VorraskHitProfile profile;
    profile.valid = true;
    // Profiles bind by chassis. The ally is a talvek and gets this one; the player is a kestrin
    // and stays unbound.
    profile.chassisId = "talvek";
    profile.fingerprint = 0xABCDEF;
    c.hitProfiles.push_back(profile);
    const BattleRuntime runtime = build(c);
    const BattleSnapshot& s = runtime.initialSnapshot();
    EXPECT_EQ(s.ruleTag, "replacement:phase14_wiki_five_scenarios_v13_damage_retreat");
    EXPECT_FALSE(s.combatants[0].hitProfileBound);
    EXPECT_TRUE(s.combatants[1].hitProfileBound);
    EXPECT_EQ(s.combatants[1].hitProfileFingerprint, 0xABCDEFu);
    const qz::battle::CatalogComponentProjection& p = s.combatants[0].components;
    ASSERT_TRUE(p.valid);
    EXPECT_EQ(p.tag, "catalog_component_runtime_projection_v0");
    EXPECT_FALSE(p.destroyed);
    ASSERT_GE(p.groups.size(), 4u);
    const char* keys[] = {"core", "cockpit", "mobility", "weapons"};
    for (std::size_t g = 0; g < 4; ++g) {
        EXPECT_EQ(p.groups[g].key, keys[g]);
        // Kinds count from 1 in the order of the keys, so core is 1 and weapons is 4.
        EXPECT_EQ(p.groups[g].kind, g + 1);
        EXPECT_EQ(p.groups[g].status, 0);
        EXPECT_EQ(p.groups[g].hitThreshold, 3);
        EXPECT_FALSE(p.groups[g].componentIds.empty());
    }
    EXPECT_TRUE(p.mobilityOk && p.cockpitOk && p.weaponsOk);
    // Follows the equipment: an undamaged walker built without jump jets reads false here, unlike
    // the three flags above.
    EXPECT_EQ(p.jumpJetsOk, runtime.combatants[0].hasJumpJets);
    // Every opposing walker that can jump flies under the replacement AI.
    EXPECT_EQ(runtime.combatants[2].aiFlight, mech3d::mechMobilityPreset("castovane").jumpCapacity > 0);
    EXPECT_FALSE(runtime.combatants[0].aiFlight);
}

}  // namespace
