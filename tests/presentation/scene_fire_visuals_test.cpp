/*
 * Checks how the fire events and impact effects of a battle snapshot turn into beams, muzzle
 * flashes, impact models and the recently-hit flag of a render scene. Age decides most cases: the
 * tests stamp each event relative to the snapshot's tick, and an event of the current tick shows
 * nothing yet. Several tests are tables that start from one valid event and alter a single thing
 * per row. The builders are called directly for details and through the whole scene for order and
 * filtering.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "presentation/render_scene.h"
#include "presentation/scene_events.h"
#include "tests/presentation/scene_snapshots.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::FireEvent;
using scenetest::discharge;
using scenetest::kEnemyId;
using scenetest::kPlayerId;
using scenetest::kTick;

const std::filesystem::path kRoot = "assets";

TEST(SceneFireVisuals, BeamsFromTheEventOrTheLastEvent) {
    struct Row {
        const char* name;
        std::function<void(FireEvent&)> change;
        bool beam;
    };
    // A beam shows at an age of one or two ticks. It also needs a discharge outcome, a known
    // shooter with a known weapon that is not a machine gun, an origin, and either a direction or
    // an end point.
    const Row rows[] = {
        {"one tick old", [](FireEvent&) {}, true},
        {"two ticks old", [](FireEvent& e) { e.tick = kTick - 2; }, true},
        {"three ticks old", [](FireEvent& e) { e.tick = kTick - 3; }, false},
        {"of this tick", [](FireEvent& e) { e.tick = kTick; }, false},
        {"newer than the snapshot", [](FireEvent& e) { e.tick = kTick + 1; }, false},
        {"not valid", [](FireEvent& e) { e.valid = false; }, false},
        {"outcome 5 is not a discharge", [](FireEvent& e) { e.outcome = 5; }, false},
        {"outcome 6 is", [](FireEvent& e) { e.outcome = 6; }, true},
        {"outcome 0 is not", [](FireEvent& e) { e.outcome = 0; }, false},
        {"a machine gun", [](FireEvent& e) { e.weaponId = scenetest::kPlayerRightGun; }, false},
        {"an unknown weapon", [](FireEvent& e) { e.weaponId = 9; }, false},
        {"an unknown shooter", [](FireEvent& e) { e.shooterId = 9; }, false},
        {"no origin", [](FireEvent& e) { e.rayOrigin = {}; }, false},
        {"no direction and no end", [](FireEvent& e) { e.rayDirection = {}; }, false},
        {"no direction but an end",
         [](FireEvent& e) {
             e.rayDirection = {};
             e.impactPoint = {43500.0, 180.0, 25000.0};
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Snapshot and event are made anew for each row, so one row's change cannot leak into the
        // next.
        BattleSnapshot s = scenetest::baseSnapshot();
        FireEvent e = discharge(3, kTick - 1, kPlayerId, scenetest::kPlayerLaser);
        row.change(e);
        EXPECT_EQ(buildBeamVisual(s, e).has_value(), row.beam);
        // As the snapshot's last event, with no events of this tick.
        s.lastFireEvent = e;
        EXPECT_EQ(buildRenderScene(s, 2, kRoot).beams.size(), row.beam ? 1u : 0u);
    }
}

TEST(SceneFireVisuals, ABeamStartsAtItsMountAndReachesAtLeast500) {
    BattleSnapshot s = scenetest::baseSnapshot();
    // Heading and torso yaw add up to the angle a of 0.75 used for the mount offset below.
    scenetest::enemy(s).heading = 0.5;
    scenetest::enemy(s).torsoYaw = 0.25;
    FireEvent e = discharge(8, kTick - 1, kEnemyId, scenetest::kEnemyLaser);
    e.rayOrigin = {1000.0, 300.0, 2000.0};
    // The direction has length 2 on purpose. The beam still ends 500 units away, so the direction
    // is brought to unit length first.
    e.rayDirection = {0.0, 0.0, 2.0};
    const std::optional<BeamVisual> beam = buildBeamVisual(s, e);
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->eventId, 8u);
    EXPECT_EQ(beam->eventTick, kTick - 1);
    EXPECT_EQ(beam->shooterId, kEnemyId);
    EXPECT_EQ(beam->weaponKey, "large_laser");
    EXPECT_EQ(beam->mountName, "LA");
    // A left mount: side -1, a = 0.75.
    EXPECT_DOUBLE_EQ(beam->startX, 1000.0 + std::cos(0.75) * 70.0);
    // The beam starts 14 below the origin of the ray, 300 - 14, while its end is measured from the
    // origin itself.
    EXPECT_EQ(beam->startY, 286.0);
    EXPECT_DOUBLE_EQ(beam->startZ, 2000.0 - std::sin(0.75) * 70.0);
    // A 300-unit weapon range with no end point is drawn 500 long, from the unshifted start.
    EXPECT_EQ(beam->endX, 1000.0);
    EXPECT_EQ(beam->endY, 300.0);
    EXPECT_EQ(beam->endZ, 2500.0);
    EXPECT_EQ(beam->width, 21.0);
    EXPECT_FALSE(beam->isQor);
    EXPECT_EQ((std::array<std::uint8_t, 5>{beam->flagA, beam->flagB, beam->flagC, beam->flagD, beam->flagE}),
              (std::array<std::uint8_t, 5>{1, 0, 0, 1, 0}));

    // Above the minimum of 500 the weapon's own range counts: 2000 + 800 = 2800.
    e.weaponRange = 800.0;
    EXPECT_EQ(buildBeamVisual(s, e)->endZ, 2800.0);
    // A known impact point wins over the range, so the beam stops at the hit.
    e.impactPoint = {1100.0, 250.0, 2400.0};
    const std::optional<BeamVisual> hit = buildBeamVisual(s, e);
    EXPECT_EQ(hit->endX, 1100.0);
    EXPECT_EQ(hit->endZ, 2400.0);

    // A centre mount has no side offset; a right one the other side.
    FireEvent centre = discharge(9, kTick - 1, kPlayerId, scenetest::kPlayerLaser);
    EXPECT_EQ(buildBeamVisual(s, centre)->startX, 43500.0);
    // Weapon 0 is the player's laser, the one the event names. The mount is read from the snapshot
    // when the visual is built, so moving the weapon changes the same event's beam.
    scenetest::player(s).weapons[0].location = "RT";
    EXPECT_DOUBLE_EQ(buildBeamVisual(s, centre)->startX, 43500.0 - 70.0);
    scenetest::player(s).weapons[0].weaponId = "qor";
    EXPECT_TRUE(buildBeamVisual(s, centre)->isQor);
    // A weapon that no longer works gives no beam, even for an event from when it fired.
    scenetest::player(s).weapons[0].functional = false;
    EXPECT_FALSE(buildBeamVisual(s, centre));
}

TEST(SceneFireVisuals, MuzzleFlashesOnlyForThePlayersMachineGuns) {
    struct Row {
        const char* name;
        std::uint64_t age;
        std::int32_t shooter;
        std::uint32_t weapon;
        CockpitWeightClass weight;
        std::optional<std::int32_t> sprite;
    };
    // Left guns count sprites from 6 and right guns from 9; medium adds 1 and heavy adds 2, so a
    // heavy right gun shows 9 + 2 = 11. A flash lasts one tick, shorter than a beam. The value 3
    // lies outside the three weight classes and gives no flash.
    const Row rows[] = {
        {"right gun, light", 1, kPlayerId, scenetest::kPlayerRightGun, CockpitWeightClass::Light, 9},
        {"left gun, light", 1, kPlayerId, scenetest::kPlayerLeftGun, CockpitWeightClass::Light, 6},
        {"right gun, heavy", 1, kPlayerId, scenetest::kPlayerRightGun, CockpitWeightClass::Heavy, 11},
        {"left gun, medium", 1, kPlayerId, scenetest::kPlayerLeftGun, CockpitWeightClass::Medium, 7},
        {"two ticks old", 2, kPlayerId, scenetest::kPlayerRightGun, CockpitWeightClass::Light, std::nullopt},
        {"of this tick", 0, kPlayerId, scenetest::kPlayerRightGun, CockpitWeightClass::Light, std::nullopt},
        {"the laser", 1, kPlayerId, scenetest::kPlayerLaser, CockpitWeightClass::Light, std::nullopt},
        {"another walker's gun", 1, kEnemyId, scenetest::kEnemyGun, CockpitWeightClass::Light, std::nullopt},
        {"no weight class", 1, kPlayerId, scenetest::kPlayerRightGun, static_cast<CockpitWeightClass>(3),
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BattleSnapshot s = scenetest::baseSnapshot();
        const FireEvent e = discharge(4, kTick - row.age, row.shooter, row.weapon);
        const std::optional<MuzzleFlashVisual> flash = buildMuzzleFlashVisual(s, e, row.weight);
        // This has to be an ASSERT: the lines below read both optionals, and reading an empty one
        // is undefined.
        ASSERT_EQ(flash.has_value(), row.sprite.has_value());
        if (!flash)
            continue;
        EXPECT_EQ(flash->sprite, *row.sprite);
        EXPECT_EQ(flash->isRight, row.weapon == scenetest::kPlayerRightGun);
        EXPECT_EQ(flash->mountName, row.weapon == scenetest::kPlayerRightGun ? "RA" : "LA");
        EXPECT_EQ(flash->eventId, 4u);
        EXPECT_EQ((std::array<std::uint8_t, 3>{flash->flagA, flash->flagB, flash->flagC}),
                  (std::array<std::uint8_t, 3>{1, 0, 0}));
    }
    BattleSnapshot mountless = scenetest::baseSnapshot();
    // Weapon 1 is the right gun. Moved to the centre it has no left or right side to flash on, so
    // there is no visual.
    scenetest::player(mountless).weapons[1].location = "CT";
    EXPECT_FALSE(buildMuzzleFlashVisual(mountless,
                                        discharge(4, kTick - 1, kPlayerId, scenetest::kPlayerRightGun),
                                        CockpitWeightClass::Light));
}

TEST(SceneFireVisuals, EventsOfTheTickGiveBeamsAndFlashes) {
    BattleSnapshot s = scenetest::baseSnapshot();
    // One event of each sort: the two lasers become beams in the order of the events, and the gun
    // between them becomes a flash.
    s.fireEvents = {discharge(1, kTick - 1, kPlayerId, scenetest::kPlayerLaser),
                    discharge(2, kTick - 1, kPlayerId, scenetest::kPlayerRightGun),
                    discharge(3, kTick - 1, kEnemyId, scenetest::kEnemyLaser)};
    // The last event is only looked at when the tick has none.
    s.lastFireEvent = discharge(9, kTick - 1, kEnemyId, scenetest::kEnemyLaser);
    const BattleRenderScene scene = buildRenderScene(s, 3, kRoot);
    ASSERT_TRUE(scene.ready) << scene.status;
    ASSERT_EQ(scene.beams.size(), 2u);
    EXPECT_EQ(scene.beams[0].eventId, 1u);
    EXPECT_EQ(scene.beams[1].eventId, 3u);
    ASSERT_EQ(scene.muzzleFlashes.size(), 1u);
    EXPECT_EQ(scene.muzzleFlashes[0].eventId, 2u);

    // With no events this tick, a flash from the last event when it makes no beam.
    s.fireEvents.clear();
    // Weapon events are tried as a beam first. The left gun makes none, so the same event goes on
    // to become a flash with the light sprite 6.
    s.lastFireEvent = discharge(5, kTick - 1, kPlayerId, scenetest::kPlayerLeftGun);
    const BattleRenderScene last = buildRenderScene(s, 3, kRoot);
    EXPECT_TRUE(last.beams.empty());
    ASSERT_EQ(last.muzzleFlashes.size(), 1u);
    EXPECT_EQ(last.muzzleFlashes[0].sprite, 6);
}

// Builds a valid laser hit by the enemy on the player, from the given number of ticks ago. Target
// kind 1 is a walker and 2 the objective. The subtraction is unsigned, so the age must not exceed
// the tick.
qz::battle::ImpactEffect impact(std::uint64_t id, std::uint64_t age, std::uint8_t kind) {
    qz::battle::ImpactEffect e;
    e.valid = true;
    e.eventId = id;
    e.tick = kTick - age;
    e.shooterId = kEnemyId;
    e.weaponId = scenetest::kEnemyLaser;
    e.targetKind = 1;
    e.targetId = kPlayerId;
    e.delivery = 1;
    e.kind = kind;
    e.point = {1.0, 2.0, 3.0};
    return e;
}

TEST(SceneFireVisuals, ImpactEffectsAgeThroughTheirModelRecords) {
    // Each record lasts two ticks, so the record is the first one plus (age - 1) / 2 rounded down.
    // Kind 0 starts at 2 and reaches 2 + 11 / 2 = 7 at age 12; kind 1 covers 8 and 9, and kind 2
    // covers 5 to 7. Age 0 or an age past the last record gives none. The unknown kind 7 is
    // treated like kind 0.
    const std::tuple<std::uint8_t, std::uint64_t, std::optional<std::int32_t>> rows[] = {
        {0, 1, 2},
        {0, 2, 2},
        {0, 3, 3},
        {0, 12, 7},
        {0, 13, std::nullopt},
        {0, 0, std::nullopt},
        {1, 1, 8},
        {1, 4, 9},
        {1, 5, std::nullopt},
        {2, 1, 5},
        {2, 6, 7},
        {2, 7, std::nullopt},
        {7, 12, 7},
    };
    // The kind is an 8-bit number, which a stream would print as a character without the cast.
    for (const auto& [kind, age, record] : rows)
        EXPECT_EQ(impactEffectModelRecord(kind, age), record) << int(kind) << " " << age;

    BattleSnapshot s = scenetest::baseSnapshot();
    qz::battle::ImpactEffect unknownWeapon = impact(5, 1, 0);
    unknownWeapon.weaponId = 9;
    qz::battle::ImpactEffect invalid = impact(6, 1, 0);
    invalid.valid = false;
    // Three of the seven survive, in their order: 1, 3 and 4. Number 2 is too old, 5 has an
    // unknown weapon, 6 is not valid and 7 belongs to the current tick.
    s.impactEffects = {impact(1, 12, 0), impact(2, 13, 0), impact(3, 1, 1), impact(4, 2, 2),
                       unknownWeapon,    invalid,          impact(7, 0, 0)};
    const BattleRenderScene scene = buildRenderScene(s, 2, kRoot);
    ASSERT_TRUE(scene.ready) << scene.status;
    ASSERT_EQ(scene.effects.size(), 3u);
    const EffectVisual& beam = scene.effects[0];
    EXPECT_EQ(beam.eventId, 1u);
    EXPECT_EQ(beam.modelRecord, 7);
    EXPECT_TRUE(beam.isBeam);
    EXPECT_FALSE(beam.isMachineGun || beam.isObjectiveHit || beam.isMachineGunAgain);
    EXPECT_EQ(beam.impactZ, 3.0);
    EXPECT_EQ(beam.targetId, kPlayerId);
    EXPECT_EQ(beam.modelPath, scene.effectModelPath);
    EXPECT_EQ(scene.effects[1].modelRecord, 8);
    EXPECT_TRUE(scene.effects[1].isMachineGun && scene.effects[1].isMachineGunAgain);
    // Kind 2 at age 2 is still in its first record, 5 + 1 / 2 = 5.
    EXPECT_EQ(scene.effects[2].modelRecord, 5);
    EXPECT_TRUE(scene.effects[2].isObjectiveHit);
    EXPECT_FALSE(scene.effects[2].isBeam);
    EXPECT_EQ((std::array<std::uint8_t, 3>{beam.flagA, beam.flagB, beam.flagC}),
              (std::array<std::uint8_t, 3>{1, 0, 0}));
}

TEST(SceneFireVisuals, ThePlayerRecentlyHit) {
    struct Row {
        const char* name;
        std::function<void(qz::battle::ImpactEffect&)> change;
        bool hit;
    };
    // A hit counts for ages one to three, when the target is a walker with the player's id. A
    // direct hit or an arriving projectile counts, while the launch of a projectile does not.
    const Row rows[] = {
        {"one tick ago", [](qz::battle::ImpactEffect&) {}, true},
        {"three ticks ago", [](qz::battle::ImpactEffect& e) { e.tick = kTick - 3; }, true},
        {"four ticks ago", [](qz::battle::ImpactEffect& e) { e.tick = kTick - 4; }, false},
        {"this tick", [](qz::battle::ImpactEffect& e) { e.tick = kTick; }, false},
        {"by a projectile", [](qz::battle::ImpactEffect& e) { e.delivery = 3; }, true},
        {"a launch", [](qz::battle::ImpactEffect& e) { e.delivery = 2; }, false},
        {"another target", [](qz::battle::ImpactEffect& e) { e.targetId = kEnemyId; }, false},
        {"the objective", [](qz::battle::ImpactEffect& e) { e.targetKind = 2; }, false},
        {"not valid", [](qz::battle::ImpactEffect& e) { e.valid = false; }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BattleSnapshot s = scenetest::baseSnapshot();
        qz::battle::ImpactEffect e = impact(1, 1, 0);
        row.change(e);
        // It is the sole effect in the snapshot, so the flag can come from nothing else.
        s.impactEffects = {e};
        EXPECT_EQ(buildRenderScene(s, 2, kRoot).playerRecentlyHit, row.hit);
    }
}

}  // namespace
