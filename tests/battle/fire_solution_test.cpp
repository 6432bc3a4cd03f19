// The fire solution, the keyed 2d6 gunnery of the replacement rules, the miss direction, and the arc
// a shot comes from.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "battle/battle_runtime.h"
#include "battle/criticals.h"
#include "battle/fire_solution.h"
#include "battle/runtime_abi.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::CombatantWeapon;
using qz::battle::FireSolution;
using qz::battle::GunneryRoll;
using qz::battle::Point3;

constexpr double kDegree = std::numbers::pi / 180.0;

TEST(Gunnery, TheMixerIsTheSplitMix64Finaliser) {
    // The published first outputs of SplitMix64 from the seed 0: the mixer of 1, 2 and 3 times the
    // increment.
    EXPECT_EQ(qz::battle::mix64(0x9e3779b97f4a7c15ull), 0xe220a8397b1dcdafull);
    EXPECT_EQ(qz::battle::mix64(0x3c6ef372fe94f82aull), 0x6e789e6aa1b965f4ull);
    EXPECT_EQ(qz::battle::mix64(0xdaa66d2c7ddf743full), 0x06c45d188009454full);
    EXPECT_EQ(qz::battle::gunneryKey(0, 0, 0), 0u);
    // The key is the seed combined by exclusive or with the second argument shifted left 32 bits
    // and the third shifted 16: 2 and 3 give 0x200030000. The lowest 16 bits therefore come from
    // the seed alone.
    EXPECT_EQ(qz::battle::gunneryKey(0x100000000ull, 2, 3), 0x100000000ull ^ 0x200030000ull);
    EXPECT_EQ(qz::battle::gunneryKey(0, 0xffff, 1), 0xffff00010000ull);
}

// The top speed of 100 lets the speeds in the tables be read as percentages. Position and heading
// stay at their defaults; the distance is passed to the gunnery separately.
Combatant walker(std::int32_t id, std::uint8_t gunnery, double speed) {
    Combatant c;
    c.id = id;
    c.identity.gunnery = gunnery;
    c.speed = speed;
    c.maxForwardSpeed = 100.0;
    return c;
}

// Range steps 1, 3, 6 and 9: bands up to 480, 1440, 2880 and 4320 units.
CombatantWeapon rangedWeapon() {
    CombatantWeapon w;
    w.minimumRange = 1;
    w.shortRange = 3;
    w.mediumRange = 6;
    w.longRange = 9;
    return w;
}

// A band includes its upper limit: 480 and 4320 still count as inside, while 1441 is already
// medium and 4320.5 beyond long. In the long band a standing pair needs 5; gunnery 1 instead of 3
// adds 2 and makes it 7. Speeds up to 1e-6 count as standing, and the smallest real motion of the
// target already costs 1.
TEST(Gunnery, ToHitNumberByBandSkillAndMotion) {
    struct Case {
        const char* name;
        std::uint8_t gunnery;
        double shooterSpeed;
        double targetSpeed;
        bool withTarget;
        double distance;
        std::int16_t toHit;
    };
    const Case cases[] = {
        // 2 - 3 + 3 + 0 + 0 - 1 = 1, held at 2: every roll hits.
        {"standing pair within the short band", 3, 0, 0, true, 1000, 2},
        {"within the minimum band", 3, 0, 0, true, 480, 5},
        {"within the medium band", 3, 0, 0, true, 1441, 3},
        {"within the long band", 3, 0, 0, true, 4320, 5},
        {"beyond the long band", 3, 0, 0, true, 4320.5, 11},
        {"a poorer gunner", 1, 0, 0, true, 3000, 7},
        {"gunnery above 3 counts as 3", 9, 0, 0, true, 3000, 5},
        {"a target at full speed", 3, 0, 100, true, 3000, 9},
        {"a target backing at full speed", 3, 0, -100, true, 3000, 9},
        {"a shooter at half speed", 3, 50, 100, true, 3000, 10},
        {"a shooter at a quarter speed rounds half up", 3, 25, 100, true, 3000, 10},
        {"a barely moving target", 3, 0, 1e-6, true, 3000, 5},
        {"a moving target just above standing", 3, 0, 2e-6, true, 3000, 6},
        {"no target", 3, 100, 0, false, 3000, 4},
        {"no target in the short band", 3, 0, 0, false, 1000, 2},
        {"held at 12", 0, 100, 100, true, 9000, 12},
    };
    const CombatantWeapon w = rangedWeapon();
    for (const Case& c : cases) {
        const Combatant shooter = walker(1, c.gunnery, c.shooterSpeed);
        const Combatant target = walker(2, 1, c.targetSpeed);
        const GunneryRoll g =
            qz::battle::gunneryRoll(shooter, c.withTarget ? &target : nullptr, w, c.distance, 77);
        EXPECT_EQ(g.toHitNumber, c.toHit) << c.name;
        // The roll depends on the key, so the table fixes only the number to reach and checks that
        // the hit follows from it: reaching the number exactly is a hit.
        EXPECT_EQ(g.hit, g.roll >= g.toHitNumber) << c.name;
        EXPECT_GE(g.roll, 2) << c.name;
        EXPECT_LE(g.roll, 12) << c.name;
    }
}

TEST(Gunnery, RollsAreKeyedByTheSeedAndBothIds) {
    const CombatantWeapon w = rangedWeapon();
    // The key 0 (seed 0, both ids 0) selects the published outputs: dice 0xe220a8397b1dcdaf % 6 = 1
    // and 0x6e789e6aa1b965f4 % 6 = 0, location dice 0x06c45d188009454f % 6 = 1 and
    // 0xf88bb8a8724c81ec % 6 = 4.
    const Combatant zero = walker(0, 3, 0);
    const Combatant zeroTarget = walker(0, 1, 0);
    const GunneryRoll g = qz::battle::gunneryRoll(zero, &zeroTarget, w, 1000, 0);
    // Each die is its remainder plus 1, so remainders 1 and 0 make 2 + 1 = 3, enough for the 2
    // needed at this distance.
    EXPECT_EQ(g.roll, 3);
    EXPECT_TRUE(g.hit);
    // The location dice are added without the plus 1: remainders 1 and 4 give 5. The sum runs from
    // 0 to 10 and indexes the table of the arc the shot came from.
    EXPECT_EQ(g.locationRoll, 5);
    EXPECT_EQ(g.location, qz::battle::hitLocationTable(zero.hitArc(zeroTarget), 5));

    const Combatant shooter = walker(4, 2, 0);
    std::set<std::pair<int, int>> seen;
    for (std::int32_t id = 1; id <= 12; ++id) {
        const Combatant target = walker(id, 1, 0);
        const GunneryRoll a = qz::battle::gunneryRoll(shooter, &target, w, 1000, 1234);
        const GunneryRoll b = qz::battle::gunneryRoll(shooter, &target, w, 1000, 1234);
        EXPECT_EQ(a, b) << id;
        seen.insert({a.roll, a.locationRoll});
    }
    // Separate ids may well share a roll, so the test asks only for more than four different pairs
    // and not for twelve.
    EXPECT_GT(seen.size(), 4u);  // another target id gives another roll
    const Combatant target = walker(5, 1, 0);
    std::set<int> rolls;
    for (std::uint64_t seed = 0; seed < 12; ++seed)
        rolls.insert(qz::battle::gunneryRoll(shooter, &target, w, 1000, seed).roll);
    // Two dice have just 11 possible sums, so twelve seeds cannot all differ; more than four is
    // enough to show that the seed matters.
    EXPECT_GT(rolls.size(), 4u);

    // A miss, or a shot at no walker, leaves the location at the centre torso.
    const GunneryRoll none = qz::battle::gunneryRoll(shooter, nullptr, w, 9000, 1234);
    // A location roll of 0 is also a possible sum of the dice, so it cannot tell by itself that no
    // location was rolled; the hit flag and the presence of a target decide that.
    EXPECT_EQ(none.locationRoll, 0);
    EXPECT_EQ(none.location, 5);
}

TEST(Gunnery, AMissTurnsOffTheAimedDirectionWithinItsSpread) {
    const Combatant shooter = walker(0, 3, 0);
    const Point3 ahead{0.0, 0.0, 1.0};
    // Key 0: u1 = 29851 / 32767.5 - 1 and u2 = 41706 / 32767.5 - 1, the spread 2 + 0.45 x 6 degrees.
    const Point3 d = qz::battle::shotDispersion(ahead, shooter, 0, 0, 8);
    // The to-hit number 8 lies 6 above the lowest, hence 2 + 2.7 = 4.7 degrees. Dividing a 16-bit
    // value by 32767.5 and taking off 1 maps 0..65535 onto -1..1, so the yaw is about -0.42
    // degrees and the pitch about 1.28.
    const double spread = 4.7 * kDegree;
    const double yaw = (29851.0 / 32767.5 - 1.0) * spread;
    const double pitch = (41706.0 / 32767.5 - 1.0) * spread;
    EXPECT_NEAR(d.x, std::sin(yaw) * std::cos(pitch), 1e-15);
    EXPECT_NEAR(d.y, std::sin(pitch), 1e-15);
    EXPECT_NEAR(d.z, std::cos(yaw) * std::cos(pitch), 1e-15);
    EXPECT_EQ(qz::battle::shotDispersion(ahead, shooter, 0, 0, 8), d);
    EXPECT_NE(qz::battle::shotDispersion(ahead, shooter, 9, 0, 8), d);
    // Every miss stays within the spread of its to-hit number (2 degrees at 2 or below).
    for (std::uint32_t id = 1; id < 40; ++id) {
        const Point3 m = qz::battle::shotDispersion(ahead, shooter, id, 7, 1);
        EXPECT_NEAR(m.x * m.x + m.y * m.y + m.z * m.z, 1.0, 1e-12);
        // Yaw and pitch may each reach the full 2 degrees, so the corner of that square lies up to
        // about 2.83 degrees off. The aimed direction is +z and the vector has unit length, so its
        // z is the cosine of the angle.
        EXPECT_LE(std::acos(m.z), std::sqrt(2.0) * 2.0 * kDegree + 1e-12) << id;
    }
    // A direction that is not a number yields the zero vector, so the bad value does not travel on
    // into the shot.
    EXPECT_EQ(qz::battle::shotDispersion({std::nan(""), 0, 1}, shooter, 0, 0, 8), Point3{});
}

TEST(HitArc, FrontRearAndSidesOfTheTarget) {
    Combatant target;
    // A heading other than 0 makes the test fail if the arc were taken from the world bearing
    // instead of the target's facing.
    target.heading = 0.5;
    struct Case {
        double angle;  // of the attacker around the target, from its facing, degrees
        std::uint8_t arc;
    };
    // The old limits: 10920 / 65536 of a turn (59.985 degrees) and 27301 (149.97 degrees).
    const Case cases[] = {{0, 0},      {59.98, 0},  {59.99, 2},   {-59.99, 3}, {90, 2},  {-90, 3},
                          {149.96, 2}, {149.98, 1}, {-149.98, 1}, {180, 1},    {-179, 1}};
    for (const Case& c : cases) {
        Combatant attacker;
        const double a = target.heading + c.angle * kDegree;
        attacker.position = {1000.0 * std::sin(a), 0.0, 1000.0 * std::cos(a)};
        EXPECT_EQ(attacker.hitArc(target), c.arc) << c.angle;
    }
}

// The player's kestrin at (20000, 0, 20000) facing +z with its centre-torso laser, a talvek ahead.
class FireSolutionTest : public ::testing::Test {
  protected:
    FireSolutionTest() : runtime(launch()) {}
    static BattleRuntime launch() {
        BattleLaunchConfig c;
        c.playerX = 20000.0;
        c.playerZ = 20000.0;
        c.opposingRoster.push_back(testsupport::rosterEntry("talvek", 1, 20000.0, 22000.0));
        // Both chassis need a hit profile: the shooter's places the weapon mount, and the target's
        // height places the chest point.
        testsupport::addBoxHitProfiles(c, {"kestrin", "talvek"});
        return BattleRuntime(c, qz::battle::battleRuntimeAbiTag());
    }
    Combatant& shooter() { return runtime.combatants[0]; }
    Combatant& target() { return runtime.combatants[1]; }
    // Solves afresh on every call, so a test can move the target, the torso or a wall and ask
    // again.
    FireSolution solve() {
        return qz::battle::fireSolution(runtime, shooter(), shooter().weapons[0], &target(), nullptr);
    }
    // The angle is measured from +z towards +x around the player's position, not around the weapon
    // mount 45 units ahead of it, so the bearing from the mount comes out slightly larger.
    void placeTarget(double degrees, double distance) {
        target().position = {20000.0 + distance * std::sin(degrees * kDegree), 0.0,
                             20000.0 + distance * std::cos(degrees * kDegree)};
    }
    // A slab 20 deep and 2000 wide across the line of fire, and at 400 taller than both ends of
    // the shot. It replaces any earlier wall, so calls do not add up.
    void wall(double z) {
        qz::battle::ConvexFootprint f;
        f.ordinal = 1;
        f.height = 400.0;
        f.hull = {{19000.0, z - 10.0}, {21000.0, z - 10.0}, {21000.0, z + 10.0}, {19000.0, z + 10.0}};
        runtime.config.objectCollision.valid = true;
        runtime.config.objectCollision.footprints = {f};
    }
    BattleRuntime runtime;
};

TEST_F(FireSolutionTest, FromTheMountToTheTargetsChestWithinTheArc) {
    ASSERT_EQ(shooter().weapons[0].location, "CT");
    const FireSolution s = solve();
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.origin, (Point3{20000.0, 220.0, 20045.0}));  // the torso's middle and front face
    EXPECT_EQ(s.targetPoint, (Point3{20000.0, 0.55 * 310.0, 22000.0}));
    // The shot drops from 220 to 170.5 over a level distance of 22000 - 20045 = 1955, and the
    // direction is divided by its full length.
    EXPECT_NEAR(s.direction.y, (170.5 - 220.0) / std::hypot(1955.0, 49.5), 1e-15);
    EXPECT_EQ(s.bearingError, 0.0);
    EXPECT_TRUE(s.inArc);
    EXPECT_TRUE(s.clearLine);

    placeTarget(11.0, 2000.0);
    EXPECT_TRUE(solve().inArc);
    placeTarget(-13.0, 2000.0);
    EXPECT_FALSE(solve().inArc);
    // Seen from the mount, the 13 degrees are about 13.3, which is why the error is below -13 and
    // not equal to it.
    EXPECT_LT(solve().bearingError, -13.0 * kDegree);
    // The torso twist turns the arc with it.
    shooter().aimYawSteps = -2;  // 12 degrees
    EXPECT_TRUE(solve().inArc);
}

TEST_F(FireSolutionTest, TerrainBlocksTheLineUnlessItIsAtTheTarget) {
    // The target's collision radius + 100 of the line's end is the target's own cover.
    const double tolerance = target().collisionRadius + 100.0;
    ASSERT_GE(tolerance, 100.0);
    wall(21000.0);
    EXPECT_FALSE(solve().clearLine);
    // A blocked line does not make the solution invalid: validity concerns the geometry, and cover
    // is reported separately.
    EXPECT_TRUE(solve().valid);
    // The slab reaches 10 to either side of its centre, so an offset of 20 puts it wholly inside
    // the target's tolerance here and wholly in front of it in the next call.
    wall(22000.0 - tolerance + 20.0);
    EXPECT_TRUE(solve().clearLine);
    wall(22000.0 - tolerance - 20.0);
    EXPECT_FALSE(solve().clearLine);
}

TEST_F(FireSolutionTest, TheObjectiveNoTargetAndADegenerateLine) {
    qz::battle::MissionObjective& o = runtime.objective;
    o.position = {21000.0, 0.0, 21000.0, 0.0};
    FireSolution s = qz::battle::fireSolution(runtime, shooter(), shooter().weapons[0], nullptr, &o);
    EXPECT_TRUE(s.valid);
    EXPECT_EQ(s.targetPoint, (Point3{21000.0, 300.0, 21000.0}));  // max(0.5 x 310, 300) up
    // The objective is 1000 to the side and 21000 - 20045 = 955 ahead of the mount, about 46
    // degrees and well outside the arc.
    EXPECT_NEAR(s.bearingError, std::atan2(1000.0, 955.0), 1e-15);
    EXPECT_FALSE(s.inArc);

    EXPECT_EQ(qz::battle::fireSolution(runtime, shooter(), shooter().weapons[0], nullptr, nullptr),
              FireSolution{});

    // A target whose chest is the weapon's own mount.
    target().position = {20000.0, 220.0 - 170.5, 20045.0};
    s = solve();
    EXPECT_FALSE(s.valid);
    EXPECT_EQ(s.origin, s.targetPoint);
    EXPECT_EQ(s.direction, Point3{});

    // Without hit profiles: the eye 350 up and 50 ahead, the target's point 300 up.
    runtime.config.hitProfiles.clear();
    placeTarget(0.0, 2000.0);
    s = solve();
    EXPECT_EQ(s.origin, (Point3{20000.0, 350.0, 20050.0}));
    EXPECT_EQ(s.targetPoint, (Point3{20000.0, 300.0, 22000.0}));
}

}  // namespace
