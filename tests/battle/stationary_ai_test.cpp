// The old-rule stationary AI of behaviour mode 2: the to-hit number, and each decision a standing
// opponent makes about the player 3000 units away.
#include <gtest/gtest.h>

#include <numbers>

#include "battle/battle_runtime.h"
#include "battle/criticals.h"
#include "battle/runtime_abi.h"
#include "battle/stationary_ai.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using namespace qz::battle;

// Speed enters in steps: in band 3 the number goes from 7 at 59.9 to 8 at 60, while in band 0 both
// 1e-12 and 29.99 give 6. Range and motion add up, so in band 4 a target at rest gives 8 and one
// at 90 gives 15.
TEST(StationaryAi, ToHitNumber) {
    struct Case {
        double speed;
        std::uint8_t band;
        std::int16_t number;
    };
    const Case cases[] = {{0.0, 1, -2}, {59.9, 3, 7},  {60.0, 3, 8},  {-45.5, 2, 5},
                          {0.0, 4, 8},  {1e-12, 0, 6}, {29.99, 0, 6}, {90.0, 4, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(stationaryToHitNumber(c.speed, c.band), c.number) << c.speed << " " << int(c.band);
}

// A weapon that is ready to fire, with id slot + 1. Both has-flags are set because a weapon
// lacking either is passed over, as two decision cases show. The long range must be at least 1,
// since 0 would wrap the medium range to 65535.
CombatantWeapon weapon(std::uint8_t slot, std::uint16_t minimum, std::uint16_t shortRange,
                       std::uint16_t longRange, std::uint16_t damage) {
    CombatantWeapon w;
    w.id = slot + 1;
    w.slot = slot;
    w.minimumRange = minimum;
    w.shortRange = shortRange;
    w.mediumRange = static_cast<std::uint16_t>(longRange - 1);
    w.longRange = longRange;
    w.hasLongRange = true;
    w.damage = damage;
    w.hasDamage = true;
    w.heat = 30;
    return w;
}

// The player at (40000, 20000) and the opponent 3000 units along +z facing it.
struct Stand {
    BattleLaunchConfig config;
    Stand() {
        config.behaviourMode = kBehaviourStationary;
        testsupport::enableCompleteRules(config);
        config.playerX = 40000.0;
        config.playerZ = 20000.0;
        config.droskState.words[2] = 0x2468;
        // Heading pi faces -z, straight at the player. A decision case turns the walker to pi / 2
        // to fail the arc check.
        config.opposingRoster.push_back(
            testsupport::rosterEntry("talvek", kTeamOpposing, 40000.0, 23000.0, std::numbers::pi));
    }
};

// Runs one pass and returns a reference into the runtime's walker list, so the runtime must
// outlive it and the list must not change size. Index 1 is the opponent only while the config has
// no ally, because allies are listed first.
const StationaryFireRecord& decide(BattleRuntime& runtime) {
    runtime.runStationaryAi();
    return runtime.combatants[1].stationaryFire;
}

// The untouched scene fires, and each other case spoils one condition, so the code tells which
// check stopped the shot.
TEST(StationaryAi, DecisionCodes) {
    struct Case {
        const char* name;
        void (*setUp)(BattleRuntime&);
        std::uint8_t code;
    };
    const Case cases[] = {
        {"fires", [](BattleRuntime&) {}, kStationaryFire},
        {"moving", [](BattleRuntime& r) { r.combatants[1].throttle = 0.5; }, kStationaryMoving},
        {"airborne", [](BattleRuntime& r) { r.combatants[1].airborne = true; }, kStationaryMoving},
        {"cannot act", [](BattleRuntime& r) { r.combatants[1].status = kStatusDisabled; },
         kStationaryCannotAct},
        {"no ready weapon",
         [](BattleRuntime& r) {
             for (CombatantWeapon& w : r.combatants[1].weapons)
                 w.cooldownRemaining = 3;
         },
         kStationaryNoReadyWeapon},
        {"a ready weapon without a long range",
         [](BattleRuntime& r) { r.combatants[1].weapons[0].hasLongRange = false; }, kStationaryNoReadyWeapon},
        {"the enemy moving", [](BattleRuntime& r) { r.combatants[0].speed = 1.0; }, kStationaryEnemyMoving},
        {"beyond reach",
         [](BattleRuntime& r) { r.combatants[1].weapons = {weapon(0, 0, 2, 7, 5)}; },  // 7 x 480 - 400 < 3000
         kStationaryBeyondReach},
        {"above the pitch tolerance", [](BattleRuntime& r) { r.combatants[0].position.y = 3000.0; },
         kStationaryPitch},
        {"outside the arc", [](BattleRuntime& r) { r.combatants[1].heading = std::numbers::pi / 2; },
         kStationaryArc},
        {"torso twisted by one step", [](BattleRuntime& r) { r.combatants[1].aimYawSteps = 1; },
         kStationaryAimNotCentred},
        {"mouse aim", [](BattleRuntime& r) { r.combatants[1].mouseAim = true; }, kStationaryAimNotCentred},
        // Written that way in the old rules: the layer works on integral world coordinates only.
        {"off the integral grid", [](BattleRuntime& r) { r.combatants[1].position.x = 40000.5; },
         kStationaryAimNotCentred},
        {"a hot walker",
         [](BattleRuntime& r) { r.combatants[1].heat.heat = 1410; },  // 1410 + 30 reaches 1440
         kStationaryWeaponHot},
        {"out of ammunition",
         [](BattleRuntime& r) {
             CombatantWeapon& w = r.combatants[1].weapons[0];
             w.usesAmmunition = true;
             // Ammunition stays marked as available, so it is the count of 0 that has to stop the
             // shot.
             w.ammunitionAvailable = true;
             w.ammunitionCount = 0;
         },
         kStationaryWeaponNoAmmunition},
        {"inside the minimum range",
         [](BattleRuntime& r) { r.combatants[1].weapons = {weapon(0, 7, 8, 12, 5)}; },
         kStationaryWeaponOutOfBand},
        {"a broken weapon", [](BattleRuntime& r) { r.combatants[1].weapons[0].status = kWeaponDestroyed; },
         kStationaryWeaponBroken},
        {"nothing examined but no damage either",
         [](BattleRuntime& r) { r.combatants[1].weapons[0].hasDamage = false; }, kStationaryNoWeaponExamined},
    };
    for (const Case& c : cases) {
        Stand stand;
        BattleRuntime runtime(stand.config, battleRuntimeAbiTag());
        // Reach is the long range x 480 - 400. Here 12 gives 5360, enough for the 3000 units to
        // the player, whereas the 7 in the case beyond reach gives 2960.
        runtime.combatants[1].weapons = {weapon(0, 0, 7, 12, 5)};
        // Must follow the new weapon list, since several cases edit its first entry or replace the
        // list again.
        c.setUp(runtime);
        const StationaryFireRecord& r = decide(runtime);
        // A refusal is a full decision too: valid, numbered and tagged like a shot, but without a
        // fire request.
        EXPECT_TRUE(r.valid) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.decisionNumber, 1u) << c.name;
        EXPECT_EQ(r.tag, kStationaryFireTag) << c.name;
        EXPECT_EQ(runtime.combatants[1].fireRequested, c.code == kStationaryFire) << c.name;
    }
}

TEST(StationaryAi, AStandingEnemyAtShortRangeIsAlwaysHit) {
    // Five generator states, same result: the number needed is -2, below the lowest roll of 2, so
    // no roll can miss.
    for (std::uint16_t seed = 1; seed < 6; ++seed) {
        Stand stand;
        stand.config.droskState.words[5] = seed;
        BattleRuntime runtime(stand.config, battleRuntimeAbiTag());
        Combatant& shooter = runtime.combatants[1];
        // Slots 3 and 5 tie at damage 9 and beat the 5 of slot 0. Slot 3 comes first, hence weapon
        // id 4.
        shooter.weapons = {weapon(0, 0, 7, 12, 5), weapon(3, 0, 7, 12, 9), weapon(5, 0, 7, 12, 9)};
        const StationaryFireRecord& r = decide(runtime);
        ASSERT_EQ(r.code, kStationaryFire);
        EXPECT_EQ(r.weaponId, 4) << "the most damage, the earlier slot on a tie";
        EXPECT_EQ(r.band, 1);
        EXPECT_EQ(r.toHitNumber, -2);
        EXPECT_GE(r.roll, 2);
        EXPECT_LE(r.roll, 12);
        EXPECT_TRUE(r.hit);
        EXPECT_EQ(r.arc, shooter.hitArc(runtime.combatants[0]));
        EXPECT_LE(r.locationRoll, 10);
        // The section has to follow from the recorded arc and location roll, so the three fields
        // of the record agree.
        EXPECT_EQ(r.section, hitLocationTable(r.arc, r.locationRoll));
        EXPECT_EQ(r.targetDistance, 3000.0);
        EXPECT_EQ(r.reach, 12 * 480.0 - 400.0);
        EXPECT_EQ(r.readyWeapons, 3);
        EXPECT_TRUE(r.targetNearest && r.allAligned);
        // A decision also moves the walker's own weapon selection and advances its AI counter; it
        // is not confined to the record.
        EXPECT_EQ(shooter.selectedWeaponId, 4);
        EXPECT_EQ(shooter.replacementAi.aiDecisionCount, 1u);
    }
}

TEST(StationaryAi, TheFirstRefusalKeepsItsBand) {
    struct Case {
        std::uint16_t firstMinimum;
        std::uint8_t code;
    };
    // The first weapon recycles; the second's own band holds 3000 either way.
    const Case cases[] = {{0, kStationaryFire}, {7, kStationaryWeaponRecycling}};
    // With a minimum of 0 the first weapon's band suits 3000, and the second weapon fires although
    // the first was refused. With 7 the player is inside the minimum, and that band stays in force
    // for the second weapon too, which is then refused. The code reported is still that of the
    // first refusal, recycling.
    for (const Case& c : cases) {
        Stand stand;
        BattleRuntime runtime(stand.config, battleRuntimeAbiTag());
        CombatantWeapon recycling = weapon(0, c.firstMinimum, 8, 12, 9);
        recycling.cooldownRemaining = 2;
        // This weapon is ready, so the walker passes the check for a ready weapon and the search
        // reaches the individual weapons.
        runtime.combatants[1].weapons = {recycling, weapon(1, 0, 7, 8, 5)};
        const StationaryFireRecord& r = decide(runtime);
        EXPECT_EQ(r.code, c.code) << c.firstMinimum;
        if (c.code == kStationaryFire) {
            EXPECT_EQ(r.weaponId, 2);
        }
    }
}

// The opponent's side must face exactly one live enemy, and no friend may stand in the line of
// fire. That line runs along x = 40000 from z = 23000 to 20000: a friend at z = 21500 on it blocks
// the shot, and one 1000 units to the side does not.
TEST(StationaryAi, OtherWalkersInTheLane) {
    struct Case {
        const char* name;
        double x, z;
        std::uint8_t team;
        std::uint8_t code;
    };
    const Case cases[] = {
        {"a companion of the player alive too", 30000.0, 10000.0, kTeamPlayer, kStationaryNotOneEnemy},
        {"a friend nearer along the line of fire", 40000.0, 21500.0, kTeamOpposing,
         kStationaryFriendlyInLane},
        {"a friend outside its own arc check", 41000.0, 21500.0, kTeamOpposing, kStationaryFire},
    };
    for (const Case& c : cases) {
        Stand stand;
        if (c.team == kTeamPlayer)
            stand.config.alliedRoster.push_back(testsupport::rosterEntry("talvek", c.team, c.x, c.z));
        else
            stand.config.opposingRoster.push_back(testsupport::rosterEntry("talvek", c.team, c.x, c.z));
        BattleRuntime runtime(stand.config, battleRuntimeAbiTag());
        // An ally is listed before the opponents and pushes the shooter from index 1 to 2. An
        // added friend goes behind the shooter, which keeps index 1.
        Combatant& shooter = runtime.combatants[c.team == kTeamPlayer ? 2 : 1];
        shooter.weapons = {weapon(0, 0, 7, 12, 5)};
        runtime.runStationaryAi();
        EXPECT_EQ(shooter.stationaryFire.code, c.code) << c.name;
    }
    // A second walker of the player's side that is destroyed still stands in the lane.
    Stand stand;
    stand.config.alliedRoster.push_back(testsupport::rosterEntry("talvek", kTeamPlayer, 30000.0, 10000.0));
    BattleRuntime runtime(stand.config, battleRuntimeAbiTag());
    // Now one enemy is alive and the check on their number passes, so the lane check is what
    // refuses the shot.
    runtime.combatants[1].status = kStatusDestroyed;
    runtime.combatants[2].weapons = {weapon(0, 0, 7, 12, 5)};
    runtime.runStationaryAi();
    EXPECT_EQ(runtime.combatants[2].stationaryFire.code, kStationaryLaneUnsettled);
}

TEST(StationaryAi, OnlyModeTwoAndTheTenthSecondCadence) {
    Stand stand;
    // Two calls of 0.05 s fill the period of 0.1 s, so the first leaves no record and the second
    // decides. The tests that call once rely on the default tick being long enough.
    stand.config.tickSeconds = 0.05;
    BattleRuntime runtime(stand.config, battleRuntimeAbiTag());
    runtime.combatants[1].weapons = {weapon(0, 0, 7, 12, 5)};
    runtime.runStationaryAi();
    EXPECT_FALSE(runtime.combatants[1].stationaryFire.valid);
    runtime.runStationaryAi();
    EXPECT_EQ(runtime.combatants[1].stationaryFire.updateNumber, 1u);
    // The mode is read at each call, not fixed at construction. Two more calls fill another
    // period, so without the mode check the decision number would reach 2.
    runtime.config.behaviourMode = kBehaviourSimple;
    runtime.runStationaryAi();
    runtime.runStationaryAi();
    EXPECT_EQ(runtime.combatants[1].stationaryFire.decisionNumber, 1u);
}

}  // namespace
