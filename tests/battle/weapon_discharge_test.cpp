// One trigger pull: costs, the target pipelines (stationary, replacement, scanner, crosshair,
// nearest), the outcome, missiles shot down by beams, and the delivery as damage or a projectile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/damage_model.h"
#include "battle/fire_solution.h"
#include "battle/projectile_flight.h"
#include "battle/runtime_abi.h"
#include "battle/status_utilities.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::FireEvent;
using qz::battle::Point3;
using qz::battle::Projectile;

// Positions in the dravelin's weapons list. The ammunition array uses the same positions: a kQen2
// shot takes from ammunition[2] and a kYw5 shot from ammunition[0].
constexpr std::size_t kYw5 = 0;
constexpr std::size_t kQen2 = 2;
constexpr std::size_t kLaser = 3;

// The size test must come first, since the subtraction is unsigned and would wrap for a text
// shorter than the tail.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The player's dravelin at (20000, 0, 20000) facing +z (yw5, tav5, qen2, medium laser), an opposing
// talvek 900 ahead facing it, the crosshair policy, heat and flying projectiles on.
BattleLaunchConfig launch() {
    BattleLaunchConfig c;
    c.deterministicCombat = 1;
    c.individualWeapons = 1;
    c.featureSwitch3 = 1;
    c.originalHeat = 1;
    // Targeting policy; tests overwrite it on the built runtime. The cases below use 1 for the
    // scanner, 2 and 3 for the crosshair, and 4 for the nearest opponent.
    c.auxSwitch4 = 2;
    c.playerChassisId = "dravelin";
    c.playerX = 20000.0;
    c.playerZ = 20000.0;
    // The opponent is added before the ally, yet the runtime orders combatants as player, allied,
    // opposing. The talvek is therefore combatants[2] with id 3, and the kestrin combatants[1]
    // with id 2. Tests compare targetId with these ids. The heading of pi turns the talvek towards
    // -z, back at the player.
    c.opposingRoster.push_back(testsupport::rosterEntry("talvek", 1, 20000.0, 20900.0, std::numbers::pi));
    c.alliedRoster.push_back(testsupport::rosterEntry("kestrin", 0, 30000.0, 20000.0));
    c.projectileProfiles = testsupport::syntheticProjectileProfiles();
    testsupport::addBoxHitProfiles(c, {"dravelin", "talvek", "kestrin"});
    return c;
}

// Holds one runtime per test and fires through it directly, without step(). The tick therefore
// stays where a test puts it, and flying projectiles move when a test calls updateProjectiles().
class Discharge : public ::testing::Test {
  protected:
    Discharge() : runtime(launch(), qz::battle::battleRuntimeAbiTag()) {
        player().ammunitionTracked = true;
        // Rounds go to the first three slots. The laser's slot 3 holds zero and the laser still
        // fires, so an empty slot does not block it.
        player().ammunition = {20, 20, 20, 0, 0, 0};
    }
    Combatant& player() { return runtime.combatants[0]; }
    Combatant& ally() { return runtime.combatants[1]; }
    Combatant& talvek() { return runtime.combatants[2]; }
    FireEvent shoot(Combatant& c, std::size_t weapon) {
        // Clearing the cooldown lets one test fire the same weapon many times in one tick; with
        // time left on it, fireWeapon would just record the trigger and create no event. The
        // counter check below makes sure that this pull produced exactly one event, so the
        // returned copy belongs to it and not to an earlier shot.
        c.weapons[weapon].cooldownRemaining = 0;
        const std::uint64_t before = runtime.fireEventCounter;
        runtime.fireWeapon(c, c.weapons[weapon]);
        EXPECT_EQ(runtime.fireEventCounter, before + 1);
        return runtime.lastFireEvent;
    }
    // A missile of the synthetic model standing in the crosshair's line, flying at the player.
    Projectile& missileAt(double z, std::uint16_t record = 1) {
        // Adds the missile straight to the list, bypassing a weapon's launch and its costs. The
        // returned reference points into the runtime's list, so don't use it after the list is
        // cleared.
        Projectile p;
        p.active = true;
        // Ids start at 40 to stay clear of the runtime's own, which begin at 1.
        p.id = 40 + static_cast<std::uint32_t>(runtime.projectiles.size());
        // Height 310 is the eye height of the box walker, so a level crosshair ray from x 20000
        // runs straight through the missile.
        p.position = {20000.0, 310.0, z};
        p.direction = {0.0, 0.0, -1.0};
        p.profileRecord = record;
        // Record 1 is the missile a beam can shoot down. Record 0 gives a shell that beams pass
        // by.
        p.interceptable = record == 1;
        p.profileDigest = runtime.config.projectileProfiles[record].digest;
        p.launchTick = runtime.tick;
        p.launchEvent.valid = true;
        runtime.projectiles.push_back(p);
        return runtime.projectiles.back();
    }
    BattleRuntime runtime;
};

TEST_F(Discharge, ARecyclingWeaponOnlyRecordsTheTrigger) {
    runtime.tick = 7;
    qz::battle::CombatantWeapon& laser = player().weapons[kLaser];
    // Set by hand, and shoot() is avoided here because it would clear the cooldown.
    laser.cooldownRemaining = 5;
    runtime.fireWeapon(player(), laser);
    EXPECT_EQ(player().lastTriggerTick, 7u);
    EXPECT_EQ(player().lastTriggerWeaponId, static_cast<std::uint32_t>(laser.id));
    EXPECT_FALSE(player().lastTriggerFired);
    EXPECT_EQ(laser.status, qz::battle::kWeaponRecycling);
    EXPECT_EQ(runtime.fireEventCounter, 0u);
    EXPECT_TRUE(runtime.fireEvents.empty());
    EXPECT_EQ(player().shotsFired, 0u);
}

TEST_F(Discharge, AShotPaysItsRecycleTimeHeatAndAmmunition) {
    // Chosen close to the limit: 2300 plus the shot's 160 would be 2460, so the stored heat has to
    // be cut to 2400, while weaponHeatThisTick below still reports the full 160.
    player().heat.heat = 2300;
    const FireEvent e = shoot(player(), kQen2);
    const qz::battle::CombatantWeapon& launcher = player().weapons[kQen2];
    EXPECT_TRUE(player().lastTriggerFired);
    EXPECT_EQ(player().shotsFired, 1u);
    EXPECT_EQ(launcher.shotsFired, 1u);
    EXPECT_EQ(launcher.cooldownRemaining, launcher.cooldownTicks);
    EXPECT_EQ(launcher.status, qz::battle::kWeaponRecycling);
    EXPECT_EQ(player().heat.heat, 2400);  // held at the maximum
    EXPECT_EQ(player().heat.weaponHeatThisTick, 160);
    EXPECT_EQ(player().ammunition[2], 19);
    EXPECT_EQ(e.eventId, 1u);
    EXPECT_EQ(e.shooterId, 1u);
    EXPECT_EQ(e.weaponId, static_cast<std::uint32_t>(launcher.id));
    EXPECT_EQ(e.weaponRange, launcher.maxRange);
    EXPECT_EQ(e.weaponDamage, launcher.damage);
    EXPECT_EQ(runtime.fireEvents.back(), e);
}

TEST_F(Discharge, TheCrosshairHitsTheTriangleAndSectionUnderIt) {
    struct Case {
        const char* name;
        double offsetX;  // of the talvek, which faces the player (its model has the right arm at +x)
        std::int32_t pitchSteps;
        std::int32_t yawSteps;
        std::uint8_t section;
        std::uint8_t method;
    };
    // At -3 pitch steps the ray drops about 65 over the 805 from the eye to the torso's front,
    // from height 310 to 245, inside the torso's 160 to 280. At -9 it drops about 196, to 114,
    // where the legs are. One yaw step is pi/30, or 6 degrees, and moves the ray about 90 sideways
    // at the torso, well past its middle third.
    const Case cases[] = {
        {"level on the cockpit", 0, 0, 0, 4, 2},
        {"down on the torso's middle, from the front", 0, -3, 0, 5, 3},
        {"twisted right onto its right third", 0, -3, 1, 7, 3},
        {"twisted left onto its left third", 0, -3, -1, 8, 3},
        {"its right arm", 150, -3, 0, 0, 2},
        {"its left arm", -150, -3, 0, 1, 2},
        {"its right leg", 60, -9, 0, 2, 2},
        {"its left leg", -60, -9, 0, 3, 2},
    };
    // Restored before each case, so that damage from earlier shots cannot remove a part or change
    // which section the ray meets.
    const Combatant fresh = talvek();
    // Both values must give identical results through the crosshair pipeline.
    for (std::uint8_t policy : {2, 3}) {
        runtime.config.auxSwitch4 = policy;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            talvek() = fresh;
            talvek().position.x = 20000.0 + c.offsetX;
            player().aimPitchSteps = c.pitchSteps;
            player().aimYawSteps = c.yawSteps;
            const std::int32_t armourBefore = talvek().damageState.armor[c.section].damageTaken;
            const FireEvent e = shoot(player(), kLaser);
            EXPECT_EQ(e.provenance,
                      "phase12_crosshair_visible_combatant_component_ray_provisional_projection"
                      ":DROSK_4ece_4baa_4c0a_full_critical_E4C");
            EXPECT_EQ(e.outcome, 1);
            EXPECT_TRUE(e.hit);
            EXPECT_EQ(e.targetKind, 1);
            EXPECT_EQ(e.targetId, 3u);
            EXPECT_EQ(e.hitSection, c.section);
            EXPECT_EQ(e.locationMethod, c.method);
            // Method 2 means that the component hit names its section by itself. Method 3 covers
            // the torso, whose section is picked from the side of the hit, so it does not count as
            // resolved.
            EXPECT_EQ(e.locationResolved, c.method == 2);
            EXPECT_EQ(e.hitRegion, qz::battle::sectionStatusGroup(c.section));
            EXPECT_EQ(e.targetProfileFingerprint, runtime.findChassis("talvek")->fingerprint);
            EXPECT_FALSE(e.rayHit);
            EXPECT_EQ(e.delivery, 1);
            EXPECT_EQ(e.damage, 5);
            // Measured between the two walkers' positions and not from the eye to the impact: with
            // the talvek 150 to the side it is hypot(150, 900), about 912.4.
            EXPECT_DOUBLE_EQ(e.distance, std::fabs(c.offsetX) > 0 ? std::hypot(c.offsetX, 900.0) : 900.0);
            EXPECT_GT(talvek().damageState.armor[c.section].damageTaken, armourBefore);
            // The point where the ray met the model lies on the ray.
            const Point3 along{e.impactPoint.x - e.rayOrigin.x, e.impactPoint.y - e.rayOrigin.y,
                               e.impactPoint.z - e.rayOrigin.z};
            // The ray direction has unit length, so the length of this vector is the distance
            // travelled along the ray, and scaling the direction by it must give the vector back.
            const double t = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
            EXPECT_NEAR(along.x, t * e.rayDirection.x, 1e-6);
            EXPECT_NEAR(along.y, t * e.rayDirection.y, 1e-6);
        }
    }
}

TEST_F(Discharge, AnArmShotOffIsNoLongerHit) {
    talvek().position.x = 20150.0;  // its right arm under the crosshair
    player().aimPitchSteps = -3;
    FireEvent e;
    int shots = 0;
    // Reads e by reference, so it judges the component hit by the latest shot. A destroyed part
    // may be listed as removed or as hidden, and either one takes it out of the ray's way.
    const auto armGone = [&] {
        const mech3d::MechVisualDamageState v = qz::battle::projectedVisualState(talvek());
        const auto listed = [](const std::vector<std::int32_t>& ids, std::int32_t id) {
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        };
        return listed(v.removedComponentIds, e.hitComponentId) ||
               listed(v.hiddenComponentIds, e.hitComponentId);
    };
    // The first shot must come before the check, because e has no hit component until then. The
    // limit of 20 shots ends the test if the arm is never destroyed.
    do {
        e = shoot(player(), kLaser);
        ASSERT_EQ(e.hitSection, 0);
        ASSERT_LT(++shots, 20);
    } while (!armGone());
    EXPECT_EQ(talvek().damageState.internal[0].current, 0);
    // Nothing stands behind the arm: the ray now misses the walker.
    e = shoot(player(), kLaser);
    EXPECT_EQ(e.outcome, 4);
    EXPECT_EQ(e.targetKind, 0);
}

TEST_F(Discharge, TheCrosshairOverNothingAndAtAFriend) {
    player().heading = -std::numbers::pi / 2.0;  // facing -x, where no one stands
    FireEvent e = shoot(player(), kLaser);
    EXPECT_EQ(e.outcome, 4);
    EXPECT_EQ(e.targetKind, 0);
    EXPECT_FALSE(e.hit);
    EXPECT_EQ(e.delivery, 0);
    EXPECT_TRUE(endsWith(e.provenance, ":ray_missed_visible_component_mesh"));
    EXPECT_NEAR(e.rayDirection.x, -1.0, 1e-12);

    // The companion 10000 to the right is in the line, beyond the laser's 4800: out of range.
    player().heading = std::numbers::pi / 2.0;
    e = shoot(player(), kLaser);
    EXPECT_EQ(e.targetId, 2u);
    EXPECT_EQ(e.outcome, 3);
    // Now 4000 away and inside the range, so the same line of sight becomes a hit. Being a friend
    // does not protect the walker under the crosshair policy.
    ally().position.x = 24000.0;
    e = shoot(player(), kLaser);
    EXPECT_EQ(e.targetId, 2u);
    EXPECT_EQ(e.outcome, 1);
    EXPECT_NE(e.provenance.find(":DROSK_47f7_player_visible_friendly_component"), std::string::npos);

    // Without a hit profile of its own the walker cannot aim through its crosshair.
    runtime.config.hitProfiles.erase(runtime.config.hitProfiles.begin());
    e = shoot(player(), kLaser);
    EXPECT_EQ(e.outcome, 8);
    EXPECT_TRUE(endsWith(e.provenance, ":missing_shooter_catalog_hit_profile"));
}

TEST_F(Discharge, AMissileHitsTheSectionTheCrosshairChose) {
    talvek().position.x = 19850.0;  // its left arm under the crosshair
    player().aimPitchSteps = -3;
    const FireEvent launch = shoot(player(), kQen2);
    EXPECT_EQ(launch.outcome, 1);
    EXPECT_EQ(launch.hitSection, 1);
    EXPECT_EQ(launch.delivery, 2);
    // A launch reports no damage; that is worked out and applied on impact, in a second event with
    // delivery 3.
    EXPECT_EQ(launch.damage, 0);
    ASSERT_EQ(runtime.projectiles.size(), 1u);
    EXPECT_TRUE(runtime.projectiles[0].bound);
    EXPECT_EQ(runtime.nextProjectileId, 2);
    const std::int32_t before = talvek().damageState.armor[1].damageTaken;
    // The tick is advanced by hand because updateProjectiles() is called here without step(). Ten
    // rounds are a limit, and the check after the loop fails if the missile is still flying.
    for (int t = 0; t < 10 && runtime.projectiles[0].active; ++t) {
        runtime.tick += 1;
        runtime.updateProjectiles();
    }
    ASSERT_FALSE(runtime.projectiles[0].active);
    const FireEvent& hit = runtime.lastFireEvent;
    EXPECT_EQ(hit.delivery, 3);
    // The impact replaces lastFireEvent but keeps the event id of its launch, which ties the two
    // together.
    EXPECT_EQ(hit.eventId, launch.eventId);
    EXPECT_EQ(hit.hitSection, 1);
    EXPECT_TRUE(hit.clusterRolled);
    // Recomputed from the roll stored in the event, so the test does not depend on what the
    // generator drew.
    EXPECT_EQ(hit.damage, qz::battle::projectileImpactDamage(7, hit.clusterRoll, 2));
    EXPECT_EQ(talvek().damageState.armor[1].damageTaken, before + hit.damage);
    EXPECT_NEAR(hit.impactPoint.x, launch.impactPoint.x, 1e-6);  // the aim point on the arm
    EXPECT_NEAR(hit.impactPoint.z, launch.impactPoint.z, 1e-6);
}

TEST_F(Discharge, ALaserShootsDownAMissileInItsLine) {
    Projectile& missile = missileAt(20350.0);  // its front face 291 from the eye, the talvek 805 behind
    const std::int32_t before = talvek().damageState.armor[4].damageTaken;
    FireEvent e = shoot(player(), kLaser);
    EXPECT_EQ(e.outcome, 6);
    EXPECT_TRUE(e.hit);
    EXPECT_EQ(e.targetKind, 4);
    EXPECT_EQ(e.targetId, 0u);
    EXPECT_EQ(e.targetProjectileId, missile.id);
    // Unlike the distance to a walker, this one starts at the eye, which is 50 ahead of the player
    // at z 20050. The missile's front face is 9 ahead of its centre: 20350 - 9 = 20341, and 20341
    // - 20050 = 291.
    EXPECT_NEAR(e.distance, 20341.0 - 20050.0, 1e-9);
    EXPECT_NEAR(e.impactPoint.z, 20341.0, 1e-9);
    EXPECT_EQ(e.hitComponentId, -1);
    EXPECT_EQ(e.locationMethod, 0);
    EXPECT_EQ(e.hitRegion, 0);
    EXPECT_EQ(e.targetProfileFingerprint, missile.profileDigest);
    EXPECT_EQ(e.delivery, 5);
    EXPECT_EQ(e.damageResult, 7);
    // The beam launches nothing, so its own projectile id stays 0; the missile it struck is named
    // by targetProjectileId.
    EXPECT_EQ(e.projectileId, 0u);
    EXPECT_EQ(e.provenance,
              "phase12_crosshair_visible_combatant_component_ray_provisional_projection"
              ":laser_ray_exact_OTHPCK_missile_model_intersection_spin_compatibility_timing"
              ":missile_airburst_removed_without_damage");
    EXPECT_FALSE(missile.active);
    EXPECT_EQ(talvek().damageState.armor[4].damageTaken, before);

    // A missile behind the walker, a shell, or a shot of a weapon that is no beam: the walker is hit.
    runtime.projectiles.clear();
    missileAt(21500.0);
    missileAt(20350.0, 0);
    e = shoot(player(), kLaser);
    EXPECT_EQ(e.targetKind, 1);
    EXPECT_TRUE(runtime.projectiles[0].active && runtime.projectiles[1].active);
    runtime.projectiles.clear();
    missileAt(20350.0);
    e = shoot(player(), kYw5);
    EXPECT_EQ(e.targetKind, 1);
    EXPECT_TRUE(runtime.projectiles[0].active);
}

TEST_F(Discharge, AProjectileWeaponThatMissesStillLaunches) {
    player().heading = -std::numbers::pi / 2.0;
    const FireEvent e = shoot(player(), kYw5);
    EXPECT_EQ(e.outcome, 4);
    EXPECT_EQ(e.delivery, 2);
    ASSERT_EQ(runtime.projectiles.size(), 1u);
    // With no target to hold on to, the projectile is unbound and flies along the crosshair ray.
    EXPECT_FALSE(runtime.projectiles[0].bound);
    EXPECT_NEAR(runtime.projectiles[0].direction.x, -1.0, 1e-12);

    // Pitched down, it meets the ground.
    player().heading = 0.0;
    player().aimPitchSteps = -9;
    // Takes the talvek out of the line, so that the ground is the first thing the shot can meet.
    talvek().position.x = 40000.0;
    shoot(player(), kYw5);
    for (int t = 0; t < 8; ++t)
        runtime.updateProjectiles();
    // Index 1 is this second shot: the one fired towards -x keeps its entry at index 0, as nothing
    // compacts the list here.
    EXPECT_FALSE(runtime.projectiles[1].active);
    EXPECT_EQ(runtime.lastFireEvent.delivery, 4);
    EXPECT_TRUE(endsWith(runtime.lastFireEvent.provenance, ":projectile_ground_plane_contact"));
}

TEST_F(Discharge, The33rdProjectileIsRefusedWithNoRefund) {
    // Every entry counts, also one that ended earlier in the tick and waits for the compaction.
    for (int i = 0; i < 31; ++i)
        missileAt(50000.0).active = i % 2 == 0;
    // Of the 31 entries 16 are active and 15 have ended. This shot takes the 32nd place, which
    // shows that the ended ones do not make room.
    FireEvent e = shoot(player(), kYw5);
    EXPECT_EQ(e.delivery, 2);
    ASSERT_EQ(runtime.projectiles.size(), 32u);

    const std::int32_t heat = player().heat.heat;
    e = shoot(player(), kYw5);
    EXPECT_EQ(runtime.projectiles.size(), 32u);
    // The talvek is still under the crosshair, but the full list overrides that result: the
    // outcome becomes 9 and the hit is withdrawn.
    EXPECT_EQ(e.outcome, 9);
    EXPECT_FALSE(e.hit);
    EXPECT_EQ(e.delivery, 0);
    EXPECT_EQ(e.projectileId, 0u);
    EXPECT_TRUE(endsWith(e.provenance, ":DROSK_5654_32_record_pool_full_fail_closed"));
    EXPECT_EQ(player().ammunition[0], 18);  // both shots paid
    EXPECT_EQ(player().heat.heat, heat + 80);
    EXPECT_EQ(player().weapons[kYw5].cooldownRemaining, player().weapons[kYw5].cooldownTicks);
}

TEST_F(Discharge, ScannerNearestAndUnknownPolicies) {
    struct Case {
        const char* name;
        std::uint8_t policy;
        std::uint8_t scanMode;
        std::int32_t scanTarget;
        std::uint8_t directFire;
        std::uint8_t outcome;
        std::uint8_t targetKind;
        const char* provenance;
    };
    const char* scanner = "phase12_selected_scanner_target_provisional_stationary_lab";
    const char* nearest = "phase12_typed_legacy_nearest_opposing_diagnostic";
    // Without direct fire a target in range gives outcome 2, and with it outcome 1. A scanner with
    // no lock gives 7, while a lock on something that may not be shot gives 8. The objective is
    // inactive in this fixture, so scan mode 2 finds it dead. The unknown policies get a good lock
    // and direct fire, and must still refuse.
    const Case cases[] = {
        {"the scanner's walker", 1, 1, 3, 0, 2, 1, scanner},
        {"the scanner's walker, direct fire", 1, 1, 3, 1, 1, 1, scanner},
        {"the scanner locked on a friend", 1, 1, 2, 0, 8, 0, scanner},
        {"the scanner without a lock", 1, 0, 0, 0, 7, 0, scanner},
        {"the scanner on a dead objective", 1, 2, 0, 0, 8, 0, scanner},
        {"the nearest opponent", 4, 0, 0, 0, 2, 1, nearest},
        {"the nearest opponent, direct fire", 4, 0, 0, 1, 1, 1, nearest},
        {"no such policy", 0, 1, 3, 1, 8, 0, "phase12_unresolved_target_policy_fail_closed"},
        {"no such policy either", 9, 1, 3, 1, 8, 0, "phase12_unresolved_target_policy_fail_closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.config.auxSwitch4 = c.policy;
        runtime.config.auxSwitch3 = c.directFire;
        runtime.targetScan.mode = c.scanMode;
        runtime.targetScan.targetId = c.scanTarget;
        const FireEvent e = shoot(player(), kLaser);
        EXPECT_EQ(e.outcome, c.outcome);
        EXPECT_EQ(e.targetKind, c.targetKind);
        EXPECT_TRUE(e.provenance.starts_with(c.provenance));
        EXPECT_EQ(e.hit, c.outcome == 1);
        if (e.hit) {
            // These pipelines cast no ray at the model, so a hit goes to a fixed place, section 5,
            // the middle of the torso.
            EXPECT_EQ(e.locationMethod, 1);
            EXPECT_EQ(e.hitSection, 5);
            EXPECT_EQ(e.hitRegion, 1);
            EXPECT_EQ(e.delivery, 1);
        }
        if (e.targetKind == 1) {
            EXPECT_EQ(e.distance, 900.0);
            EXPECT_TRUE(e.inRange);
        }
    }
    // Out of the laser's 4800.
    runtime.config.auxSwitch4 = 4;
    // 5000 away. Direct fire is still on from the last case, so this also shows that it does not
    // lift the range limit.
    talvek().position.z = 25000.0;
    const FireEvent far = shoot(player(), kLaser);
    EXPECT_EQ(far.outcome, 3);
    EXPECT_FALSE(far.inRange);
}

TEST_F(Discharge, TheScannerOnTheObjectiveDamagesIt) {
    qz::battle::MissionObjective& o = runtime.objective;
    o.active = true;
    o.maxDamage = 20;
    o.damage = 3;
    o.damagePolicyProven = true;
    // Directly behind the talvek, which stands at z 20900 in the same line. The shot still reaches
    // the objective, because the scanner's lock chooses the target and not what stands in front.
    o.position = {20000.0, 0.0, 21000.0, 0.0};
    runtime.config.auxSwitch4 = 1;
    runtime.config.auxSwitch3 = 1;
    runtime.targetScan.mode = 2;
    const FireEvent e = shoot(player(), kLaser);
    EXPECT_EQ(e.targetKind, 2);
    EXPECT_EQ(e.distance, 1000.0);
    EXPECT_EQ(e.outcome, 1);
    EXPECT_EQ(e.delivery, 1);
    EXPECT_EQ(e.damageResult, 8);
    EXPECT_EQ(e.damageBefore, 3);
    // The laser's 5 on top of the 3 set above; the second shot below brings it to 13.
    EXPECT_EQ(e.damageAfter, 8);
    EXPECT_EQ(e.damageApplied, 5);
    EXPECT_EQ(o.lastAttackerId, 1);

    // The crosshair policy wants the locked objective and casts no ray.
    runtime.config.auxSwitch4 = 2;
    const FireEvent crosshair = shoot(player(), kLaser);
    EXPECT_EQ(crosshair.targetKind, 2);
    EXPECT_EQ(crosshair.outcome, 1);
    EXPECT_EQ(crosshair.rayDirection, Point3{});
    EXPECT_EQ(o.damage, 13);
}

TEST_F(Discharge, TheStationaryPipelineTakesTheRecordsDice) {
    runtime.config.behaviourMode = qz::battle::kBehaviourStationary;
    runtime.tick = 12;
    qz::battle::StationaryFireRecord& r = talvek().stationaryFire;
    r.valid = true;
    r.code = 18;
    // Must equal the runtime's tick, and the weapon id must be that of the weapon fired, for the
    // record to belong to this pull.
    r.tick = 12;
    r.weaponId = talvek().weapons[1].id;  // a medium laser
    r.targetId = 1;
    r.targetDistance = 900.0;
    r.rangeFlag = true;
    r.minRange = 0.0;
    r.maxRange = 900.0;
    r.hit = true;
    r.section = 3;
    struct Case {
        double maxRange;
        bool hit;
        std::uint8_t outcome;
    };
    // The record's maximum range is exclusive: at a distance of 900 a limit of 900 is out of
    // range, though the dice say hit, and 901 is enough. Once in range, the record's hit flag
    // alone decides between outcome 1 and 2.
    const Case cases[] = {{900.0, true, 3}, {901.0, true, 1}, {901.0, false, 2}};
    for (const Case& c : cases) {
        r.maxRange = c.maxRange;
        r.hit = c.hit;
        const FireEvent e = shoot(talvek(), 1);
        EXPECT_EQ(e.outcome, c.outcome) << c.maxRange;
        EXPECT_TRUE(e.provenance.starts_with("phase13_original_stationary_single_target_ai_common_pipeline"));
        EXPECT_EQ(e.stationaryFire.fireTick, 12u);
        EXPECT_EQ(e.stationaryFire.section, 3);
        EXPECT_EQ(e.distance, 900.0);
        if (e.hit) {
            EXPECT_EQ(e.locationMethod, 4);
            EXPECT_TRUE(e.locationResolved);
            EXPECT_EQ(e.hitSection, 3);
            EXPECT_EQ(e.hitRegion, 3);
        }
    }
    // A record of another tick is not this pull: the launch's target policy decides.
    r.tick = 11;
    EXPECT_FALSE(shoot(talvek(), 1).provenance.starts_with("phase13"));
}

// Gives the talvek an active plan to fire its weapon 1, a medium laser, at the player. Tests then
// change one part of the plan or the pose at a time.
class ReplacementDischarge : public Discharge {
  protected:
    ReplacementDischarge() {
        runtime.config.behaviourMode = qz::battle::kBehaviourReplacement;
        qz::battle::ReplacementAiState& ai = talvek().replacementAi;
        ai.aiActive = true;
        ai.aiRole = 5;
        ai.planKind = 1;
        ai.planTargetId = 1;
        ai.plannedWeaponId = talvek().weapons[1].id;
        ai.aiDecisionCount = 31;
    }
};

TEST_F(ReplacementDischarge, GunneryRollsOnTheFireSolution) {
    const Combatant fresh = player();
    // The decision count is part of the key of the dice, so these twelve values give different
    // rolls without touching the runtime's generator. The player is restored each time, so that
    // damage does not carry over.
    for (std::uint64_t count = 31; count < 43; ++count) {
        player() = fresh;
        talvek().replacementAi.aiDecisionCount = count;
        const qz::battle::CombatantWeapon& laser = talvek().weapons[1];
        // Both predictions are made before the shot, from the state and the key that the shot
        // itself will use, and then compared with its event.
        const qz::battle::FireSolution solution =
            qz::battle::fireSolution(runtime, talvek(), laser, &player(), nullptr);
        const qz::battle::GunneryRoll g = qz::battle::gunneryRoll(talvek(), &player(), laser, 900.0, count);
        const DroskRng generator = runtime.rng;
        const FireEvent e = shoot(talvek(), 1);
        SCOPED_TRACE(count);
        // The dice and the miss's direction come from the key alone: only damage draws.
        if (!g.hit) {
            EXPECT_EQ(runtime.rng, generator);
        }
        EXPECT_TRUE(e.provenance.starts_with("replacement_phase14_balanced_opponent_common_pipeline"));
        EXPECT_TRUE(endsWith(e.provenance, g.hit ? ":replacement_gunnery_range_motion_2d6"
                                                   ":DROSK_4ece_4baa_4c0a_full_critical_E4C"
                                                 : ":replacement_gunnery_range_motion_2d6"));
        EXPECT_TRUE(e.solutionValid && e.solutionClearLine && e.solutionInArc);
        EXPECT_EQ(e.gunnery, 1);
        EXPECT_EQ(e.rayOrigin, solution.origin);
        EXPECT_EQ(e.toHitNumber, g.toHitNumber);
        EXPECT_EQ(e.roll, g.roll);
        EXPECT_EQ(e.hit, g.hit);
        EXPECT_EQ(e.outcome, g.hit ? 1 : 2);
        if (g.hit) {
            EXPECT_EQ(e.locationMethod, 4);
            EXPECT_EQ(e.hitSection, g.location);
            EXPECT_EQ(e.impactPoint, solution.targetPoint);
        } else {
            EXPECT_EQ(e.impactPoint, Point3{});
            // A miss still has a direction: the solution's own, turned aside by an amount that can
            // be recomputed from the shooter, the weapon, the count and the number needed to hit.
            EXPECT_EQ(e.rayDirection,
                      qz::battle::shotDispersion(solution.direction, talvek(), 1, count, g.toHitNumber));
        }
    }
}

TEST_F(ReplacementDischarge, ASolutionThatNoLongerHoldsLeavesTheTargetUnresolved) {
    // The player is now behind the talvek. The solution can still be computed, so it is valid, but
    // the target lies outside the weapon's arc.
    talvek().heading = 0.0;  // turned away since the plan
    FireEvent e = shoot(talvek(), 1);
    EXPECT_EQ(e.outcome, 8);
    EXPECT_EQ(e.targetKind, 0);
    EXPECT_TRUE(e.solutionValid);
    EXPECT_FALSE(e.solutionInArc);
    EXPECT_TRUE(endsWith(e.provenance, ":replacement_fire_solution_changed_before_delivery"));

    // Direct fire takes no solution and no dice.
    runtime.config.auxSwitch3 = 1;
    e = shoot(talvek(), 1);
    EXPECT_EQ(e.outcome, 1);
    EXPECT_FALSE(e.solutionValid);
    EXPECT_EQ(e.toHitNumber, 0);
    EXPECT_EQ(e.locationMethod, 1);

    // A planned target on the own side is no target.
    runtime.config.auxSwitch3 = 0;
    // Id 3 is the talvek itself.
    talvek().replacementAi.planTargetId = 3;
    EXPECT_EQ(shoot(talvek(), 1).outcome, 8);
}

TEST_F(ReplacementDischarge, AnAttackerOfTheProtectedObjective) {
    qz::battle::MissionObjective& o = runtime.objective;
    o.active = true;
    o.maxDamage = 20;
    o.damagePolicyProven = true;
    o.position = {20000.0, 0.0, 20100.0, 0.0};
    qz::battle::ReplacementAiState& ai = talvek().replacementAi;
    // Kind 2 aims the plan at the objective. The planned target id still names the player and is
    // not used.
    ai.planKind = 2;
    ai.aiRole = 4;
    runtime.config.auxSwitch3 = 1;
    FireEvent e = shoot(talvek(), 1);
    EXPECT_TRUE(e.provenance.starts_with("replacement_phase14_protect_objective_assault_common_pipeline"));
    EXPECT_EQ(e.targetKind, 2);
    EXPECT_EQ(e.outcome, 1);
    EXPECT_EQ(o.damage, 5);
    ai.aiRole = 5;  // only the assault of a protect battle may fire on the structure
    EXPECT_EQ(shoot(talvek(), 1).outcome, 8);
    // The role is put back first, so that the refusal below can come from damageSuppressed alone.
    ai.aiRole = 4;
    o.damageSuppressed = true;
    EXPECT_EQ(shoot(talvek(), 1).outcome, 8);
}

}  // namespace
