// Projectiles in flight: sub-steps and life, homing, expiry, terrain and target impacts with the
// cluster tables, the launch and the pose a beam sees.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/projectile_flight.h"
#include "battle/runtime_abi.h"
#include "battle/status_utilities.h"
#include "tests/support/battle_launch_builder.h"
#include "tests/support/scripted_drosk.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::FireEvent;
using qz::battle::Point3;
using qz::battle::Projectile;

// The turn limit of one sub-step in radians: 910 / 65536 of a turn is about 4.9988 degrees, so the
// five sub-steps of a tick allow about 24.994.
constexpr double kTurnLimit = 910.0 / 65536.0 * 2.0 * std::numbers::pi;

double angleBetween(const Point3& a, const Point3& b) {
    const double dot = a.x * b.x + a.y * b.y + a.z * b.z;
    const double la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const double lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
    // Rounding can push the cosine of nearly parallel vectors just past 1, where acos returns NaN,
    // hence the clamp. Neither vector may have length zero.
    return std::acos(std::clamp(dot / (la * lb), -1.0, 1.0));
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The size check has to come first: with a tail longer than the text, the unsigned subtraction
    // would wrap and compare would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The player's dravelin at (20000, 0, 20000) facing +z; an opposing talvek 2000 ahead, facing it.
BattleLaunchConfig launch() {
    BattleLaunchConfig c;
    c.deterministicCombat = 1;
    c.individualWeapons = 1;
    // Projectiles move only while this switch is on. The first test turns it off to show that the
    // pool then stands still.
    c.featureSwitch3 = 1;
    c.playerChassisId = "dravelin";
    c.playerX = 20000.0;
    c.playerZ = 20000.0;
    c.opposingRoster.push_back(testsupport::rosterEntry("talvek", 1, 20000.0, 22000.0, std::numbers::pi));
    c.projectileProfiles = testsupport::syntheticProjectileProfiles();
    testsupport::addBoxHitProfiles(c, {"dravelin", "talvek"});
    return c;
}

// Gives each test a fresh battle with the player as combatant 1 and the talvek as combatant 2. The
// helpers put projectiles straight into the pool, so a test can call updateProjectiles without
// firing a weapon or running a whole step.
class ProjectileTest : public ::testing::Test {
  protected:
    ProjectileTest() : runtime(launch(), qz::battle::battleRuntimeAbiTag()) {}
    Combatant& player() { return runtime.combatants[0]; }
    Combatant& talvek() { return runtime.combatants[1]; }

    // A shell in flight from the player, unbound, without a weapon mount.
    Projectile& add(Point3 position, Point3 direction, std::uint16_t speed, std::uint16_t life = 100) {
        Projectile p;
        p.active = true;
        // Ids follow the pool's size, so they start again at 1 when a test clears the pool.
        p.id = static_cast<std::uint32_t>(runtime.projectiles.size() + 1);
        p.shooterId = 1;
        p.position = position;
        p.segmentStart = position;
        p.direction = direction;
        p.speed = speed;
        p.lifetime = life;
        p.lifeLeft = life;
        p.damageCode = 5;
        // The event reported at the end of a flight is built from this launch event. Its
        // provenance gains a suffix for each thing that happens on the way, which is why the tests
        // check endings or the whole chain.
        p.launchEvent.valid = true;
        p.launchEvent.shooterId = 1;
        p.launchEvent.provenance = "test_launch";
        runtime.projectiles.push_back(p);
        // The reference points into a vector and is valid only until the next projectile is added
        // or the pool is cleared.
        return runtime.projectiles.back();
    }
    // Bound to the talvek at an offset in its frame.
    Projectile& addBound(Point3 position, Point3 direction, std::uint16_t speed, Point3 offset) {
        Projectile& p = add(position, direction, speed);
        p.bound = true;
        p.targetKind = 1;
        p.targetId = 2;
        // The offset is relative to the target. With a talvek standing at height 0, {0, 100, 0}
        // aims at a point 100 above its position.
        p.boundOffset = offset;
        p.launchEvent.hit = true;
        p.launchEvent.outcome = 1;
        p.launchEvent.targetKind = 1;
        p.launchEvent.targetId = 2;
        return p;
    }
    void prism(double minX, double maxX, double minZ, double maxZ, double height) {
        qz::battle::ConvexFootprint f;
        // The ordinal and the record id reappear in the provenance of a terrain impact as
        // "contact_3_record_17", so the expectations depend on these two numbers.
        f.ordinal = 3;
        f.recordId = 17;
        f.height = height;
        f.hull = {{minX, minZ}, {maxX, minZ}, {maxX, maxZ}, {minX, maxZ}};
        runtime.config.objectCollision.valid = true;
        // Footprints add up over the calls within a test. A test that needs open ground again must
        // clear the list.
        runtime.config.objectCollision.footprints.push_back(f);
    }

    BattleRuntime runtime;
};

TEST_F(ProjectileTest, FiveSubStepsATenthOfASecondWhateverTheTick) {
    Projectile& p = add({20000, 1000, 0}, {0, 0, 1}, 10);
    runtime.updateProjectiles();
    EXPECT_EQ(p.position.z, 50.0);
    // The segment start is where the last sub-step began: four steps of 10 lead to 40 and the
    // fifth to 50.
    EXPECT_EQ(p.segmentStart.z, 40.0);
    EXPECT_EQ(p.lifeLeft, 99);

    // Half the tick length makes 2.5 sub-steps due per tick. The remainder is carried over, so
    // ticks take two and three steps in turn: 20, 30, 20, 30.
    runtime.config.tickSeconds = 0.05;
    std::vector<double> advances;
    for (int i = 0; i < 4; ++i) {
        const double before = p.position.z;
        runtime.updateProjectiles();
        advances.push_back(p.position.z - before);
    }
    EXPECT_EQ(advances, (std::vector<double>{20, 30, 20, 30}));
    // Four short ticks add up to ten sub-steps, or two tenths of a second, so life falls by 2 and
    // not by 4.
    EXPECT_EQ(p.lifeLeft, 97);

    runtime.config.featureSwitch3 = 0;  // without flying projectiles the pool stands still
    runtime.updateProjectiles();
    EXPECT_EQ(p.position.z, 150.0);
}

TEST_F(ProjectileTest, AShellThatMissesFliesOnAndExpiresAfterItsLifetime) {
    player().ammunitionTracked = true;
    player().ammunition[0] = 10;
    qz::battle::InputCommand fire;
    fire.fire = true;
    fire.selectWeaponId = 1;  // the yw5 autocannon
    queueInputCommand(runtime, fire);
    runtime.step();
    ASSERT_EQ(runtime.fireEvents.size(), 1u);
    const FireEvent& shot = runtime.fireEvents[0];
    EXPECT_EQ(shot.outcome, 2);  // the nearest opponent, in range, missed under the plain rules
    EXPECT_EQ(shot.delivery, 2);
    ASSERT_EQ(runtime.projectiles.size(), 1u);
    // A copy, because later steps change the pool and finally empty it, while the id is still
    // needed for the last check.
    const Projectile launched = runtime.projectiles[0];
    EXPECT_FALSE(launched.bound);
    EXPECT_EQ(launched.lifetime, 57);
    EXPECT_EQ(launched.launchEvent, shot);

    // The shell was fired on tick 0 with a life of 57. It must still be there after each of the
    // steps for ticks 1 to 56 and end on tick 57.
    for (std::uint64_t t = 1; t < 57; ++t) {
        runtime.step();
        ASSERT_EQ(runtime.projectiles.size(), 1u) << t;
    }
    // It passed over the talvek: an unbound projectile meets only terrain.
    EXPECT_GT(runtime.projectiles[0].position.z, 22000.0 + 10000.0);
    runtime.step();
    EXPECT_TRUE(runtime.projectiles.empty());
    // The list holds just the expiry, so the launch event from the first step is no longer in it.
    ASSERT_EQ(runtime.fireEvents.size(), 1u);
    const FireEvent& end = runtime.fireEvents[0];
    EXPECT_EQ(end.tick, 0u);  // the launch event's
    EXPECT_EQ(end.deliveryTick, 57u);
    EXPECT_EQ(end.delivery, 6);
    EXPECT_EQ(end.projectileId, launched.id);
    EXPECT_FALSE(end.hit);
    EXPECT_TRUE(endsWith(end.provenance, ":projectile_expired_without_authoritative_impact"));
    EXPECT_EQ(runtime.lastFireEvent, end);
}

TEST_F(ProjectileTest, HomingTurnsAtMost910Of65536OfATurnASubStep) {
    // A target far out to the side, so the wanted direction hardly moves within one tick.
    struct Case {
        double degrees;  // between the flight and the target
        double turned;   // after one tick of five sub-steps
    };
    // The turn stops on reaching the target's direction, so 3 degrees are not overshot. For 20
    // degrees four sub-steps reach only about 19.995, and the fifth closes the gap. 60 and 170
    // degrees both run into the tick's limit of about 24.994.
    const Case cases[] = {{3.0, 3.0},
                          {20.0, 20.0},
                          {60.0, 5.0 * kTurnLimit * 180.0 / std::numbers::pi},
                          {170.0, 5.0 * kTurnLimit * 180.0 / std::numbers::pi}};
    for (const Case& c : cases) {
        runtime.projectiles.clear();
        const double a = c.degrees * std::numbers::pi / 180.0;
        talvek().position = {20000.0 + 1e7 * std::sin(a), 0.0, 20000.0 + 1e7 * std::cos(a)};
        talvek().heading = 0.0;
        Projectile& p = addBound({20000, 1000, 20000}, {0, 0, 1}, 1, {0, 1000, 0});
        runtime.updateProjectiles();
        EXPECT_NEAR(angleBetween({0, 0, 1}, p.direction) * 180.0 / std::numbers::pi, c.turned, 1e-4)
            << c.degrees;
        EXPECT_NEAR(p.direction.y, 0.0, 1e-9) << c.degrees;
    }
}

TEST_F(ProjectileTest, AMissileWhoseTargetDiesFliesStraightOnIntoTheGround) {
    Projectile& p = addBound({20000, 100, 21000}, {0, -0.1, 1}, 50, {0, 200, 0});
    p.damageCode = 8;
    talvek().status = qz::battle::kStatusDestroyed;
    // Only normalized directions are compared, since the test is about the heading and the
    // starting vector is not of unit length.
    const Point3 direction = qz::battle::normalize3(p.direction);
    runtime.updateProjectiles();
    // Losing the target only unbinds the missile. It stays in flight, and the event it carries
    // records the loss.
    ASSERT_TRUE(p.active);
    EXPECT_FALSE(p.bound);
    EXPECT_TRUE(endsWith(p.launchEvent.provenance, ":bound_target_lost_projectile_continues_straight"));
    EXPECT_EQ(qz::battle::normalize3(p.direction), direction);
    // Stops at the contact, with three more ticks as the limit, so a missile that never lands
    // fails the next assertion instead of looping forever.
    for (int i = 0; i < 3 && p.active; ++i)
        runtime.updateProjectiles();
    ASSERT_FALSE(p.active);
    const FireEvent& x = runtime.lastFireEvent;
    // Ground contact has its own delivery code and target kind, 4 and 3, where an impact on the
    // bound target gives delivery 3. It still counts as a hit.
    EXPECT_EQ(x.delivery, 4);
    EXPECT_EQ(x.outcome, 5);
    EXPECT_EQ(x.targetKind, 3);
    EXPECT_TRUE(x.hit);
    EXPECT_EQ(x.damageResult, 6);
    EXPECT_NEAR(x.impactPoint.y, 0.0, 1e-9);
    EXPECT_EQ(p.position, x.impactPoint);
    EXPECT_EQ(x.provenance,
              "test_launch:bound_target_lost_projectile_continues_straight:projectile_ground_plane_contact");
}

TEST_F(ProjectileTest, TerrainAndTargetInOneSubStep) {
    // The shot flies +z at height 100 with a step of 100; a wall's face at z 21050 meets the step from
    // 21000 at half its length.
    struct Case {
        const char* name;
        double aimZ;  // the target's chest
        bool terrainWins;
    };
    // The step runs from z 21000 to 21100, so the wall is met at 0.5 of it and the targets at 0.4,
    // 0.5 and 0.6. The earlier contact wins, and a tie goes to the target.
    const Case cases[] = {{"the target in front of the wall", 21040.0, false},
                          {"the target at the wall's face", 21050.0, false},
                          {"the target behind the wall", 21060.0, true}};
    prism(19000.0, 21000.0, 21050.0, 21100.0, 400.0);
    for (const Case& c : cases) {
        // The wall stays up for all three cases. The shot and its event are cleared so that
        // exactly one event can be expected each time.
        runtime.projectiles.clear();
        runtime.fireEvents.clear();
        talvek().position = {20000.0, 0.0, c.aimZ};
        talvek().heading = 0.0;
        // The aim point lies on the flight line, so homing does not bend the path and the contact
        // order depends on distance alone.
        Projectile& p = addBound({20000, 100, 21000}, {0, 0, 1}, 100, {0, 100, 0});
        runtime.updateProjectiles();
        EXPECT_FALSE(p.active) << c.name;
        ASSERT_EQ(runtime.fireEvents.size(), 1u) << c.name;
        const FireEvent& x = runtime.fireEvents[0];
        EXPECT_EQ(x.delivery, c.terrainWins ? 4 : 3) << c.name;
        if (c.terrainWins) {
            EXPECT_EQ(x.impactPoint, (Point3{20000, 100, 21050})) << c.name;
            EXPECT_TRUE(endsWith(x.provenance, ":projectile_swept_WLD_TERPCK_prism_contact_3_record_17"))
                << c.name;
        } else {
            EXPECT_EQ(x.impactPoint, (Point3{20000, 100, c.aimZ})) << c.name;
            EXPECT_EQ(x.damage, 5) << c.name;  // a shell's damage code
            EXPECT_EQ(x.targetId, 2u) << c.name;
            EXPECT_TRUE(endsWith(x.provenance, ":DROSK_5654_578b_5d76_battle_owned_projectile")) << c.name;
        }
    }
}

TEST_F(ProjectileTest, ClusterTablesOfTheMissiles) {
    struct Case {
        std::uint16_t code;
        std::uint8_t roll;
        std::uint16_t damage;
    };
    // The roll is the sum of two dice counted from 0, so 0 stands for 2 and 10 for 12. Code 5
    // gives its own 5 whatever the roll, while code 3 passes on the 11 handed in as the last
    // argument. A roll of 200 lies past the end of the table and gives the same 12 as roll 10.
    const Case cases[] = {{6, 0, 1}, {6, 10, 5},  {7, 5, 2}, {7, 6, 4},  {8, 0, 2},   {8, 9, 8},
                          {9, 0, 4}, {9, 10, 12}, {5, 3, 5}, {3, 7, 11}, {9, 200, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(qz::battle::projectileImpactDamage(c.code, c.roll, 11), c.damage)
            << c.code << " " << int(c.roll);

    // A tav5 reaching its target rolls 2d6 on the battle's generator: 2 is one point.
    runtime.rng = testsupport::scriptedDrosk({0, 0});
    talvek().position = {20000.0, 0.0, 21040.0};
    Projectile& p = addBound({20000, 100, 21000}, {0, 0, 1}, 100, {0, 100, 0});
    p.damageCode = 6;
    // The section comes from the launch event. The impact applies its damage there, so armour 8
    // must lose exactly the one point rolled.
    p.launchEvent.hitSection = 8;
    const std::int32_t before = talvek().damageState.armor[8].damageTaken;
    runtime.updateProjectiles();
    const FireEvent& x = runtime.lastFireEvent;
    EXPECT_TRUE(x.clusterRolled);
    EXPECT_EQ(x.clusterRoll, 0);
    EXPECT_EQ(x.damage, 1);
    EXPECT_EQ(testsupport::scriptedDraws(runtime.rng), 2);
    EXPECT_EQ(talvek().damageState.armor[8].damageTaken, before + 1);
    EXPECT_EQ(talvek().lastAttackerId, 1);

    // A qen6 on 12 deals twelve.
    runtime.rng = testsupport::scriptedDrosk({5, 5});
    // Adding this missile can move the pool in memory, so p must not be used from here on.
    Projectile& q = addBound({20000, 100, 21000}, {0, 0, 1}, 100, {0, 100, 0});
    q.damageCode = 9;
    runtime.updateProjectiles();
    EXPECT_EQ(runtime.lastFireEvent.clusterRoll, 10);
    EXPECT_EQ(runtime.lastFireEvent.damage, 12);
}

TEST_F(ProjectileTest, AnImpactWithoutItsShooterDealsNothing) {
    talvek().position = {20000.0, 0.0, 21040.0};
    Projectile& p = addBound({20000, 100, 21000}, {0, 0, 1}, 100, {0, 100, 0});
    // No combatant has the id 77. The launch event still names shooter 1, so the impact must look
    // up the projectile's own shooter id.
    p.shooterId = 77;
    const DetailedMechState before = talvek().damageState;
    runtime.updateProjectiles();
    const FireEvent& x = runtime.lastFireEvent;
    // The projectile still arrives and is reported as an impact on the target, but the event turns
    // into a miss and the damage state stays equal in full.
    EXPECT_EQ(x.delivery, 3);
    EXPECT_FALSE(x.hit);
    EXPECT_EQ(x.outcome, 2);
    EXPECT_EQ(
        x.provenance,
        "test_launch:impact_attribution_target_unavailable:DROSK_5654_578b_5d76_battle_owned_projectile");
    EXPECT_EQ(talvek().damageState, before);
}

TEST_F(ProjectileTest, TheLaunchFromTheMountTowardsTheAimPoint) {
    const qz::battle::CombatantWeapon& missile = player().weapons[2];  // qen2 on the head
    ASSERT_EQ(missile.weaponId, "qen2");
    FireEvent e;
    e.valid = true;
    e.hit = true;
    e.targetKind = 1;
    e.targetId = 2;
    e.rayOrigin = {20000, 330, 20050};
    e.impactPoint = {20000, 230, 22000};
    // The call also writes to the event it is given: delivery, projectile id and provenance are
    // set on e, and the projectile's stored launch event must match that finished version.
    const Projectile p = qz::battle::launchProjectile(runtime, player(), missile, e);
    EXPECT_TRUE(p.active && p.bound && p.interceptable);
    EXPECT_EQ(p.id, 1u);
    EXPECT_EQ(p.weaponName, "qen2");
    EXPECT_EQ(p.speed, 50);
    EXPECT_EQ(p.lifeLeft, 28);
    EXPECT_EQ(p.profileRecord, 1);
    EXPECT_EQ(p.profileDigest, runtime.config.projectileProfiles[1].digest);
    ASSERT_TRUE(p.mountValid);
    EXPECT_EQ(p.mountPoint, (Point3{20000, 310, 20055}));  // the cockpit's middle and front
    // The talvek faces -z: the aim point 2000 ahead of the player is 230 up in front of its chest.
    EXPECT_NEAR(p.boundOffset.x, 0.0, 1e-9);
    EXPECT_EQ(p.boundOffset.y, 230.0);
    EXPECT_NEAR(p.boundOffset.z, 0.0, 1e-9);
    // 405 ahead of the ray's origin, the missile model's rear extent.
    const Point3 d = qz::battle::normalize3({0, -100, 1950});
    EXPECT_EQ(p.direction, d);
    EXPECT_EQ(p.launchOffset, 405.0);
    EXPECT_NEAR(p.position.z, 20050.0 + 405.0 * d.z, 1e-9);
    EXPECT_EQ(p.provenance, qz::battle::kProjectileProvenance);
    EXPECT_EQ(e.delivery, 2);
    EXPECT_EQ(e.projectileId, 1u);
    EXPECT_TRUE(endsWith(e.provenance, ":DROSK_original_projectile_pool_launch_compatibility_tick_scale"));
    EXPECT_EQ(p.launchEvent, e);

    // From inside a wall the missile starts where the line leaves the weapon.
    prism(19000.0, 21000.0, 20000.0, 20100.0, 600.0);
    FireEvent inside = e;
    const Projectile clipped = qz::battle::launchProjectile(runtime, player(), missile, inside);
    EXPECT_EQ(clipped.launchOffset, 0.0);
    EXPECT_EQ(clipped.position, e.rayOrigin);
    EXPECT_EQ(clipped.provenance,
              std::string(qz::battle::kProjectileProvenance) + ":launch_offset_clipped_to_terrain_contact");

    // A miss flies along the ray; without one, along the torso's facing.
    FireEvent miss;
    miss.valid = true;
    miss.rayDirection = {0, 0, 2};
    // The wall has to go before the next launches, or it could clip their offsets too.
    runtime.config.objectCollision.footprints.clear();
    EXPECT_EQ(qz::battle::launchProjectile(runtime, player(), missile, miss).direction, (Point3{0, 0, 1}));
    // A quarter turn makes +x the facing, which tells it apart from the +z that the previous
    // launch took from its ray.
    player().heading = std::numbers::pi / 2.0;
    FireEvent blind;
    blind.valid = true;
    const Projectile shell = qz::battle::launchProjectile(runtime, player(), player().weapons[0], blind);
    EXPECT_NEAR(shell.direction.x, 1.0, 1e-15);
    EXPECT_EQ(shell.launchOffset, 45.0);
    EXPECT_FALSE(shell.interceptable);  // the shell's model is not marked interceptable
}

TEST_F(ProjectileTest, ThePoseABeamSeesAndTheSpinOfTheModel) {
    Projectile p;
    p.position = {1000, 330, 3000};
    p.direction = {0, 0, 2};
    p.mountValid = true;
    p.mountPoint = {1010, 300, 2000};
    p.launchEvent.valid = true;
    p.launchEvent.rayOrigin = {1000, 330, 2000};
    // Unbound: the flight line moved onto the mount.
    qz::battle::ProjectilePose pose = qz::battle::projectilePose(p, false, {});
    // The mount is offset from the ray's origin by (10, -30, 0). The same shift applied to the
    // position gives (1010, 300, 3000), and the direction comes back at unit length.
    EXPECT_EQ(pose.position, (Point3{1010, 300, 3000}));
    EXPECT_EQ(pose.direction, (Point3{0, 0, 1}));
    // Bound and following: as far along from the mount to the aim point as the flight has come.
    p.bound = true;
    pose = qz::battle::projectilePose(p, true, {1000, 330, 4000});
    // The flight has covered 1000 of the 2000 from the ray's origin to the aim point, so the pose
    // lies halfway between mount and aim point. Its direction runs from the mount to the aim
    // point, hence the -10 in x.
    EXPECT_NEAR(pose.position.z, 2000.0 + 0.5 * 2000.0, 1e-6);
    EXPECT_NEAR(pose.direction.x, -10.0 / std::hypot(10.0, 30.0, 2000.0), 1e-15);
    p.mountValid = false;
    // Without a valid mount there is nothing to shift to, and the projectile's own position is
    // used even while it follows a target.
    EXPECT_EQ(qz::battle::projectilePose(p, true, {1000, 330, 4000}).position, p.position);

    // Two ticks after launch the model has rolled by -45 degrees about its axis.
    p.launchTick = 10;
    const qz::battle::ProjectilePose level{{0, 0, 0}, {0, 0, 1}};
    // Two ticks for 45 degrees means 22.5 degrees per tick. The point 10 above the axis moves to
    // about (7.07, 7.07).
    const Point3 v = qz::battle::projectileModelPoint({0, 10, 0}, p, level, 12);
    EXPECT_NEAR(v.x, 10.0 * std::sin(45.0 * std::numbers::pi / 180.0), 1e-12);
    EXPECT_NEAR(v.y, 10.0 * std::cos(45.0 * std::numbers::pi / 180.0), 1e-12);
    // Tick 3 is before the launch at tick 10. The model must then stay unrolled and not take a
    // huge angle from an unsigned difference.
    EXPECT_EQ(qz::battle::projectileModelPoint({0, 10, 0}, p, level, 3), (Point3{0, 10, 0}));
    // Turned to fly +x, the model's axis points along x.
    const qz::battle::ProjectilePose east{{5, 6, 7}, {1, 0, 0}};
    // Tick 10 is the launch tick, so there is no roll and only the turn is tested: 20 along the
    // model's axis is added to the pose's x of 5, giving 25, with y and z unchanged.
    const Point3 nose = qz::battle::projectileModelPoint({0, 0, 20}, p, east, 10);
    EXPECT_NEAR(nose.x, 25.0, 1e-12);
    EXPECT_NEAR(nose.y, 6.0, 1e-12);
    EXPECT_NEAR(nose.z, 7.0, 1e-12);
}

}  // namespace
