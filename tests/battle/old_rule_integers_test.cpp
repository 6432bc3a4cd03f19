// The old rules' integer ground: the fixed-point cosine, 16-bit magnitudes, the octagonal distance,
// the unit mapping, the aim check, the fresh live-object record and the live-object status.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "battle/battle_runtime.h"
#include "battle/fixed_angles.h"
#include "battle/live_object_status.h"
#include "battle/old_rule_integers.h"
#include "battle/runtime_abi.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using namespace qz::battle;

TEST(OldRuleIntegers, FixedCosineAtTheQuartersAndBetween) {
    struct Case {
        std::uint16_t angle;
        std::int16_t cosine;
    };
    // A full turn is 65536 steps and 1.0 is 16384, so an eighth of a turn gives 16384 * 0.7071,
    // cut to 11585. The values near the quarters fit rounding down: 16 steps before the full turn
    // 16383.98 becomes 16383, and 16 steps before the half turn -16383.98 becomes -16384. An angle
    // of 15 steps still gives the cosine of 0.
    const Case cases[] = {{0x0000, 16384}, {0x4000, 0},     {0x8000, -16384}, {0xC000, 0},
                          {0x2000, 11585}, {0xFFF0, 16383}, {0x000F, 16384},  {0x7FF0, -16384}};
    for (const Case& c : cases)
        EXPECT_EQ(fixedCos(c.angle), c.cosine) << c.angle;
    EXPECT_EQ(fixedSin(0x4000), 16384);
    EXPECT_EQ(fixedSin(0xC000), -16384);
    EXPECT_EQ(fixedSin(0x0000), 0);
}

TEST(OldRuleIntegers, MagnitudesAndRangeTests) {
    // The two ends of the range differ: 32768 comes out as 32767, while -32768 keeps its full
    // magnitude. That is why, below, the positive value passes a limit of 32767 and the negative
    // one does not.
    EXPECT_EQ(magnitude16(32768), 32767u);
    EXPECT_EQ(magnitude16(-32768), 32768u);
    EXPECT_EQ(magnitude16(-5), 5u);
    EXPECT_TRUE(absAtMost16(32768, 32767));
    EXPECT_FALSE(absAtMost16(-32768, 32767));
    // absBelow16 is strict, so a magnitude of 160 fails against 160 and 159 passes.
    EXPECT_FALSE(absBelow16(-160, 160));
    EXPECT_TRUE(absBelow16(-159, 160));
    EXPECT_FALSE(absAtMost16(70000, 65535));  // beyond 16 bits never passes
    EXPECT_FALSE(absBelow16(65536, 65535));
}

TEST(OldRuleIntegers, OctagonalDistance) {
    struct Case {
        std::int32_t dx, dz;
        std::uint32_t value;
        bool ok;
    };
    // The larger magnitude plus three eighths of the smaller, rounded down: 300 and -400 give 400
    // + floor(900 / 8) = 512. The largest inputs give 2952790014, which fits only an unsigned
    // 32-bit result. The lowest 32-bit integer is refused, as its magnitude has no signed 32-bit
    // value.
    const Case cases[] = {{300, -400, 512, true},         {0, 0, 0, true},
                          {-1000, 0, 1000, true},         {7, 7, 9, true},  // 7 + floor(21 / 8)
                          {-2147483647 - 1, 0, 0, false}, {2147483647, 2147483647, 2952790014u, true}};
    for (const Case& c : cases) {
        const OctagonalDistance d = octagonalDistance(c.dx, c.dz);
        EXPECT_EQ(d.ok, c.ok) << c.dx << ", " << c.dz;
        // A refused pair promises no value, so only ok is compared for it.
        if (c.ok) {
            EXPECT_EQ(d.value, c.value) << c.dx << ", " << c.dz;
        }
    }
    // The record orders the magnitudes by size, not by axis, and drops the sign of dz.
    const OctagonalDistanceRecord r = octagonalDistanceRecord(300, -400);
    EXPECT_EQ(r.minimum, 300u);
    EXPECT_EQ(r.maximum, 400u);
}

TEST(OldRuleIntegers, UnitsAndAnglesMapBothWays) {
    EXPECT_DOUBLE_EQ(worldXFromOld(-44160, 500.0), 0.0);
    EXPECT_DOUBLE_EQ(worldZFromOld(24000, 500.0), 0.0);
    // At a cell size of 512 one old unit is one world unit, so only the shift of 44160 remains.
    EXPECT_DOUBLE_EQ(worldXFromOld(0, 512.0), 44160.0);
    // 101 / 2 is cut to 50, and 300 - 50 gives 250; a division in floating point would give 249.5.
    EXPECT_DOUBLE_EQ(worldYFromOld(300, 101, 512.0), 250.0);  // half the height, integer division
    EXPECT_EQ(oldXFromWorld(worldXFromOld(12345, 500.0), 500.0), 12345);
    EXPECT_EQ(oldZFromWorld(worldZFromOld(-777, 500.0), 500.0), -777);
    // Old angle 0 faces +z of the old field, which is the runtime's heading pi.
    EXPECT_DOUBLE_EQ(worldHeadingFromOld(0), std::numbers::pi);
    EXPECT_EQ(oldHeadingFromWorld(std::numbers::pi), 0);
    EXPECT_EQ(oldHeadingFromWorld(0.0), -32768);  // pi away: 32768 wraps to 16 bits
    EXPECT_EQ(oldHeadingFromWorld(worldHeadingFromOld(16384)), 16384);
    // At the half turn both ways: -32768 is the runtime's 0, and -pi is old angle 0.
    EXPECT_DOUBLE_EQ(worldHeadingFromOld(-32768), 0.0);
    EXPECT_EQ(oldHeadingFromWorld(-std::numbers::pi), 0);
    EXPECT_EQ(oldHeadingFromWorld(2.0 * std::numbers::pi), -32768);
}

TEST(OldRuleIntegers, FreshLiveObjectRecord) {
    const DefaultLiveObjectRecord opposing = defaultLiveObjectRecord(5, true);
    ASSERT_TRUE(opposing.valid);
    EXPECT_EQ(opposing.length, 85);
    EXPECT_EQ(opposing.headerA, 1);
    EXPECT_EQ(opposing.word14, 0xFFFF);
    EXPECT_EQ(opposing.imageSide, 1);
    EXPECT_EQ(opposing.imageSlot, 5);
    // Bytes 20 and 27 hold 0xFF and byte 28 does not, so a fill that runs one byte too far fails
    // here.
    EXPECT_EQ(opposing.image[20], 0xFF);
    EXPECT_EQ(opposing.image[27], 0xFF);
    EXPECT_EQ(opposing.image[28], 0x00);
    EXPECT_EQ(opposing.byte62, 1);
    EXPECT_EQ(opposing.word70, 0);
    // Slot 2 belongs to side 0 where slot 5 above belongs to side 1. Slot 8 is refused, and
    // passing false leaves the image at its default.
    EXPECT_EQ(defaultLiveObjectRecord(2, true).imageSide, 0);
    EXPECT_FALSE(defaultLiveObjectRecord(8, true).valid);
    EXPECT_EQ(defaultLiveObjectRecord(1, false).image, LiveObjectImage{});
}

// The base for the status cases, with a total of 150: nine armour sections of 10, eight internal
// sections of 5, and two weapons whose damages 3 and 7 count double.
LiveObjectStatusInput healthy() {
    LiveObjectStatusInput in;
    in.slot = 4;
    in.present = true;
    in.armour.fill(10);   // 90
    in.internal.fill(5);  // 40
    in.weapons[0] = {true, 3};
    in.weapons[4] = {true, 7};  // 2 x 10 = 20
    return in;
}

TEST(OldRuleIntegers, LiveObjectStatusSummary) {
    struct Case {
        const char* name;
        // Edits a fresh healthy() input. A plain function pointer is enough because the lambdas
        // capture nothing.
        void (*change)(LiveObjectStatusInput&);
        // total is the 16-bit sum of armour, internal structure and weapons. finalScore equals it
        // for a working walker inside the field, and otherwise becomes a negative code: -1 for one
        // out of action, -2 to -5 for one beyond an edge.
        std::int16_t armourSum, weaponSum, total, finalScore;
        // edge is 0 beyond +z, 1 beyond -z, 2 beyond -x, 3 beyond +x and 4 inside. In the outside
        // rows finalScore is -2 minus edge, so beyond +x gives -5.
        std::uint8_t weaponCount, edge;
    };
    // Some damage changes the sums and some only the score. Gyro level 2 drops the armour and
    // leaves 40 + 20 = 60, while a lost leg takes 5 from the total and also sets the score to -1.
    // In the last row 9 * 4000 = 36000 wraps to -29536, and adding 60 gives -29476; that negative
    // score is a wrapped sum, not one of the codes.
    const Case cases[] = {
        {"healthy", [](LiveObjectStatusInput&) {}, 90, 20, 150, 150, 2, 4},
        {"gyro level 2 leaves the armour out", [](LiveObjectStatusInput& in) { in.gyroLevel = 2; }, 0, 20, 60,
         60, 2, 4},
        {"sensors level 2 count no weapons", [](LiveObjectStatusInput& in) { in.sensorsLevel = 2; }, 90, 0,
         130, 130, 0, 4},
        {"a leg's structure gone", [](LiveObjectStatusInput& in) { in.internal[2] = 0; }, 90, 20, 145, -1, 2,
         4},
        {"engine level 3", [](LiveObjectStatusInput& in) { in.engineLevel = 3; }, 90, 20, 150, -1, 2, 4},
        {"life support level 2", [](LiveObjectStatusInput& in) { in.lifeSupportLevel = 2; }, 90, 20, 150, -1,
         2, 4},
        {"the alarm", [](LiveObjectStatusInput& in) { in.criticalAlarm = 1; }, 90, 20, 150, -1, 2, 4},
        {"legs required with one actuator gone",
         [](LiveObjectStatusInput& in) {
             in.legsRequired = 1;
             in.rightLegActuatorWorks = 0;
         },
         90, 20, 150, -1, 2, 4},
        {"beyond +x", [](LiveObjectStatusInput& in) { in.x = 50000; }, 90, 20, 150, -5, 2, 3},
        {"beyond -x", [](LiveObjectStatusInput& in) { in.x = -44161; }, 90, 20, 150, -4, 2, 2},
        {"beyond -z", [](LiveObjectStatusInput& in) { in.z = -24001; }, 90, 20, 150, -3, 2, 1},
        {"beyond +z", [](LiveObjectStatusInput& in) { in.z = 24001; }, 90, 20, 150, -2, 2, 0},
        {"on the edge is inside", [](LiveObjectStatusInput& in) { in.x = 44160; }, 90, 20, 150, 150, 2, 4},
        {"sums wrap to 16 bits", [](LiveObjectStatusInput& in) { in.armour.fill(4000); }, -29536, 20, -29476,
         -29476, 2, 4},
    };
    for (const Case& c : cases) {
        LiveObjectStatusInput in = healthy();
        c.change(in);
        const LiveObjectStatus s = liveObjectStatusFromSummary(in);
        EXPECT_TRUE(s.valid && s.accepted && s.reported) << c.name;
        EXPECT_EQ(s.armourSum, c.armourSum) << c.name;
        EXPECT_EQ(s.weaponSum, c.weaponSum) << c.name;
        EXPECT_EQ(s.weaponCount, c.weaponCount) << c.name;
        EXPECT_EQ(s.total, c.total) << c.name;
        EXPECT_EQ(s.finalScore, c.finalScore) << c.name;
        EXPECT_EQ(s.edge, c.edge) << c.name;
        EXPECT_EQ(s.outside, c.edge < 4) << c.name;
    }
    // An absent object still gives a valid status with nothing in it, counted as inside. A slot of
    // 8, checked below, makes the status itself invalid.
    LiveObjectStatusInput absent = healthy();
    absent.present = false;
    const LiveObjectStatus a = liveObjectStatusFromSummary(absent);
    EXPECT_TRUE(a.valid);
    EXPECT_EQ(a.total, 0);
    EXPECT_EQ(a.edge, 4);
    EXPECT_TRUE(a.inside);
    LiveObjectStatusInput noSlot = healthy();
    noSlot.slot = 8;
    EXPECT_FALSE(liveObjectStatusFromSummary(noSlot).valid);
}

TEST(OldRuleIntegers, LiveObjectStatusOfAWalker) {
    BattleLaunchConfig config;
    config.opposingRoster.push_back(testsupport::rosterEntry("talvek", 1, 30000.0, 20000.0));
    BattleRuntime runtime(config, battleRuntimeAbiTag());
    // The player takes index 0, so the one opponent in the roster is at index 1.
    const Combatant& walker = runtime.combatants[1];
    ASSERT_TRUE(walker.damageState.valid);
    ASSERT_FALSE(walker.weapons.empty());
    const LiveObjectStatus s = originalLiveObjectStatus(4, 100, -200, 0, walker.damageState, walker.weapons);
    ASSERT_TRUE(s.valid);
    EXPECT_TRUE(s.accepted);
    EXPECT_TRUE(s.operational);
    // The expected total is added up from the walker's own state, so the test does not depend on
    // the chassis figures. Weapon damage counts double, as in the summary cases.
    std::int32_t armour = 0, internal = 0, weapons = 0;
    for (const ArmorSectionState& a : walker.damageState.armor)
        armour += a.current;
    for (const InternalSectionState& i : walker.damageState.internal)
        internal += i.current;
    for (const CombatantWeapon& w : walker.weapons)
        weapons += 2 * w.damage;
    EXPECT_EQ(s.total, armour + internal + weapons);
    EXPECT_EQ(s.weaponCount, walker.weapons.size());
    EXPECT_EQ(s.x, 100);

    // The cockpit word after the weapon records raises the alarm.
    DetailedMechState hit = walker.damageState;
    // Set on a copy, so the walker stays undamaged for the cases that follow.
    hit.cockpitHit = true;
    EXPECT_EQ(originalLiveObjectStatus(4, 0, 0, 0, hit, walker.weapons).finalScore, -1);

    struct Reject {
        const char* name;
        std::uint8_t slot;
        DetailedMechState state;
        std::vector<CombatantWeapon> weapons;
    };
    // Each rejected case spoils one input and takes the others unchanged from the walker, so a
    // failure points to a single check.
    DetailedMechState unordered = walker.damageState;
    unordered.criticals[3].id = 4;
    std::vector<CombatantWeapon> twice = walker.weapons;
    // The same mount a second time must be refused, or its damage would enter the sum twice.
    twice.push_back(twice.front());
    std::vector<CombatantWeapon> unknownDamage = walker.weapons;
    unknownDamage.front().hasDamage = false;
    DetailedMechState invalid = walker.damageState;
    invalid.valid = false;
    const Reject rejects[] = {{"slot 8", 8, walker.damageState, walker.weapons},
                              {"a critical record out of order", 4, unordered, walker.weapons},
                              {"a mount listed twice", 4, walker.damageState, twice},
                              {"a damage not known", 4, walker.damageState, unknownDamage},
                              {"no damage state", 4, invalid, walker.weapons}};
    for (const Reject& r : rejects) {
        const LiveObjectStatus s2 = originalLiveObjectStatus(r.slot, 0, 0, 0, r.state, r.weapons);
        EXPECT_FALSE(s2.valid) << r.name;
        EXPECT_FALSE(s2.accepted) << r.name;
        // A rejected input still reads as reported, present and inside, so callers have to look at
        // valid or accepted before they use the rest.
        EXPECT_TRUE(s2.reported && s2.present && s2.inside) << r.name;
        EXPECT_EQ(s2.edge, 4) << r.name;
    }
}

TEST(OldRuleIntegers, AimCheckOnIntegralWorldCoordinates) {
    BattleLaunchConfig config;
    config.playerX = 40000.0;
    config.playerZ = 20000.0;
    config.opposingRoster.push_back(testsupport::rosterEntry("talvek", 1, 40000.0, 23000.0, 0.0));
    BattleRuntime runtime(config, battleRuntimeAbiTag());
    Combatant& shooter = runtime.combatants[1];
    const Combatant& target = runtime.combatants[0];
    // The shooter at heading 0 looks along +z of the world, the way old angle 0 points; the target
    // is 3000 units along -z.
    AimCheck aim = originalAimCheck(shooter, target);
    ASSERT_TRUE(aim.valid);
    EXPECT_EQ(aim.distance, 3000);
    EXPECT_EQ(aim.bearing, -32768);
    // This is not the mapping of oldHeadingFromWorld, which turns the same heading of 0 into
    // -32768. Mixing the two would put the aim half a turn off.
    EXPECT_EQ(aim.shooterAngle, 0);
    // The bearing and the shooter's angle are half a turn apart. The pitch passes, but fireOk
    // needs the arc as well.
    EXPECT_FALSE(aim.inArc);
    // 92160 / 3000 is 30.72, cut to table index 30. The index grows as the target comes closer.
    EXPECT_EQ(aim.arcLimit,
              16 * qz::battle::kFixedAtanTable[30]);  // 1024 - j with j = 1024 - T[92160 / 3000]
    EXPECT_TRUE(aim.pitchOk);
    EXPECT_FALSE(aim.fireOk);

    // Heading pi becomes -32768, the same as the bearing, so the difference is zero.
    shooter.heading = std::numbers::pi;  // turned about: exactly aligned
    aim = originalAimCheck(shooter, target);
    EXPECT_EQ(aim.shooterAngle, -32768);
    EXPECT_TRUE(aim.exactlyAligned);
    EXPECT_TRUE(aim.inArc && aim.fireOk);

    // A millionth off is refused just like a half: the coordinates must be whole numbers, not
    // merely close to them.
    const double offGrid[] = {40000.5, 40000.000001};
    for (const double x : offGrid) {
        shooter.position.x = x;
        EXPECT_FALSE(originalAimCheck(shooter, target).valid) << x;
    }
    // Put back on a whole number first, so that the refusal below can come only from the heading.
    shooter.position.x = 40000.0;
    // 0.1 radians is about 1043.04 steps of the old circle, which is not a whole number.
    shooter.heading = 0.1;  // not an integral old angle
    EXPECT_FALSE(originalAimCheck(shooter, target).valid);
    // The pitch tolerance is filled in even when the check is refused, so a non-zero value there
    // does not mean the result is valid.
    EXPECT_EQ(originalAimCheck(shooter, target).pitchTolerance, 2912);
}

}  // namespace
