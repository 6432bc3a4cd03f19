// Weapon status, the per-weapon combat's cooldowns and group fire, the simple combat of hit counts
// and the impact effects of a tick's fire events.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "tests/support/battle_launch_builder.h"
#include "tests/support/scripted_drosk.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::CombatantWeapon;
using qz::battle::FireEvent;
using qz::battle::InputCommand;
using testsupport::rosterEntry;

BattleRuntime build(const BattleLaunchConfig& c) {
    return BattleRuntime(c, qz::battle::battleRuntimeAbiTag());
}

// A talvek of the player's side with its four medium lasers (slots 1..4) and its qen4 launcher
// (slot 0, 15 tenths, ammunition kind 3).
BattleLaunchConfig weaponsLaunch() {
    // Per-weapon combat is switched on here. Only the ally gets an explicit ammunition list, 25
    // shots in kind 3, so it can show the launcher ready while the player's identical launcher is
    // empty.
    BattleLaunchConfig c;
    c.deterministicCombat = 1;
    c.individualWeapons = 1;
    c.playerChassisId = "talvek";
    qz::battle::LaunchRosterEntry ally = rosterEntry("talvek", 0, 40000.0, 20000.0);
    ally.ammunition = std::array<std::int32_t, 6>{0, 0, 0, 25, 0, 0};
    c.alliedRoster.push_back(ally);
    return c;
}

// Walks through the statuses in an order that exposes their precedence: recycling is reported
// before missing ammunition, and a disabled walker before a destroyed mount. The references stay
// valid because neither the combatants nor their weapon lists are rebuilt.
TEST(WeaponStatus, ThroughCooldownAmmunitionADestroyedMountAndACritical) {
    BattleRuntime runtime = build(weaponsLaunch());
    Combatant& player = runtime.combatants[0];
    Combatant& ally = runtime.combatants[1];
    CombatantWeapon& launcher = ally.weapons[0];
    ASSERT_EQ(launcher.weaponId, "qen4");
    EXPECT_EQ(launcher.cooldownTicks, 15u);
    EXPECT_EQ(ally.weapons[1].cooldownTicks, 30u);
    EXPECT_EQ(launcher.status, qz::battle::kWeaponReady);
    EXPECT_EQ(launcher.ammunitionCount, 25);
    // The plain player start tracks no ammunition: its launcher stays empty with the shots the
    // chassis table gives, as the old rules have it.
    EXPECT_EQ(player.weapons[0].status, qz::battle::kWeaponNoAmmunition);
    EXPECT_EQ(player.weapons[1].status, qz::battle::kWeaponReady);

    launcher.cooldownRemaining = launcher.cooldownTicks;  // as a discharge leaves it
    // The countdown runs before the status is refreshed within a step. After 14 steps one tick
    // remains and the launcher still recycles; the 15th brings it to 0 and it reads ready in that
    // same step.
    for (int t = 1; t <= 15; ++t) {
        runtime.step();
        EXPECT_EQ(launcher.status, t < 15 ? qz::battle::kWeaponRecycling : qz::battle::kWeaponReady) << t;
    }
    // The walker's own cooldownTicks mirrors the remaining time of its selected weapon, so the
    // selection has to be set before the refresh.
    ally.selectedWeaponId = launcher.id;
    launcher.cooldownRemaining = 4;
    runtime.refreshWeaponStatus(ally);
    EXPECT_EQ(ally.cooldownTicks, 4u);  // the selected weapon's recycle time

    // With 4 ticks still to run the empty magazine stays hidden behind the recycling status. It
    // shows only once the cooldown is cleared below.
    ally.ammunition[3] = 0;
    runtime.refreshWeaponStatus(ally);
    EXPECT_EQ(launcher.status, qz::battle::kWeaponRecycling);
    launcher.cooldownRemaining = 0;
    runtime.refreshWeaponStatus(ally);
    EXPECT_EQ(launcher.status, qz::battle::kWeaponNoAmmunition);

    // The damage state's weapon list uses the same indices as the walker's weapons, so entry 1 is
    // the first medium laser.
    ally.damageState.weapons[1].functional = false;
    runtime.refreshWeaponStatus(ally);
    EXPECT_EQ(ally.weapons[1].status, qz::battle::kWeaponDestroyed);
    // The walker's status covers all its mounts: slot 2, which has no damage, is disabled along
    // with the destroyed slot 1.
    ally.status = qz::battle::kStatusDisabled;
    runtime.refreshWeaponStatus(ally);
    EXPECT_EQ(ally.weapons[1].status, qz::battle::kWeaponDisabled);  // disabled wins over destroyed
    EXPECT_EQ(ally.weapons[2].status, qz::battle::kWeaponDisabled);

    // A critical on the left arm's first laser (slot 3): the d12 draw of 4 passes the actuator's 4.
    FireEvent e;
    DroskRng rng = testsupport::scriptedDrosk({4});
    // The critical marks the mount in the damage state; the refresh afterwards carries it into the
    // weapon's status. The laser in slot 4 stays ready, so one critical costs one mount and not
    // every weapon of the arm.
    player.selectCriticalSlot(1, e, rng);
    EXPECT_EQ(e.criticalKind, 7);
    runtime.refreshWeaponStatus(player);
    EXPECT_EQ(player.weapons[3].status, qz::battle::kWeaponDestroyed);
    EXPECT_EQ(player.weapons[4].status, qz::battle::kWeaponReady);
}

// The heat and critical rules are switched on at launch. Each condition is cleared before the next
// is set, so each one disables the weapons by itself.
TEST(WeaponStatus, ShutDownOrFatallyDamagedWalkersCannotFire) {
    BattleLaunchConfig c = weaponsLaunch();
    c.originalHeat = 1;
    c.criticalEffects = 1;
    BattleRuntime runtime = build(c);
    Combatant& ally = runtime.combatants[1];
    ally.heat.overheated = true;
    runtime.refreshWeaponStatus(ally);
    EXPECT_EQ(ally.weapons[1].status, qz::battle::kWeaponDisabled);
    ally.heat.overheated = false;
    ally.criticalEffects.engineDestroyed = true;
    runtime.refreshWeaponStatus(ally);
    EXPECT_EQ(ally.weapons[1].status, qz::battle::kWeaponDisabled);
    ally.criticalEffects.engineDestroyed = false;
    ally.damageState.criticals[6].hits = 3;  // the arms' hit count reached
    runtime.refreshWeaponStatus(ally);
    EXPECT_EQ(ally.weapons[1].status, qz::battle::kWeaponDisabled);
}

TEST(GroupFire, TheSelectionMovesToTheNextReadyMemberOrStays) {
    BattleRuntime runtime = build(weaponsLaunch());
    Combatant& player = runtime.combatants[0];
    ASSERT_TRUE(player.groupFireMode);
    // Weapon ids count from 1 and slots from 0, so id 2 is the laser in slot 1. Putting that laser
    // on cooldown makes the step look for another member, and it finds id 3 in slot 2.
    player.selectedWeaponId = 2;
    player.weapons[1].cooldownRemaining = 30;
    runtime.step();
    EXPECT_EQ(player.selectedWeaponId, 3);
    EXPECT_TRUE(player.weapons[2].selected);
    // The mirrored cooldown now belongs to the newly selected laser, which is ready, and not to
    // the one left recycling.
    EXPECT_EQ(player.cooldownTicks, 0u);

    // Slot 0 can be skipped because the player's launcher has no ammunition and is never ready in
    // this launch.
    for (std::size_t i = 1; i < player.weapons.size(); ++i)
        player.weapons[i].cooldownRemaining = 30;
    runtime.step();
    EXPECT_EQ(player.selectedWeaponId, 3);  // no other member is ready; the launcher has no shots

    // Requests are taken once.
    player.fireRequested = true;
    // All lasers are still recycling from the 30 ticks set above, so nothing can discharge. The
    // flags are cleared all the same: a request is dropped, not kept until a weapon is ready.
    player.groupFireRequested = true;
    runtime.step();
    EXPECT_FALSE(player.fireRequested || player.groupFireRequested);
}

// Individual weapons stay unset, which selects the simple combat. The two opponents stand 500
// units to either side of the player, an exact tie in distance, and roster order makes them
// combatants 1 and 2.
BattleLaunchConfig simpleLaunch() {
    BattleLaunchConfig c;
    c.deterministicCombat = 1;
    c.playerX = 40000.0;
    c.playerZ = 20000.0;
    c.opposingRoster.push_back(rosterEntry("kestrin", 1, 40500.0, 20000.0));
    c.opposingRoster.push_back(rosterEntry("kestrin", 1, 39500.0, 20000.0));
    return c;
}

// The command is stamped with the current tick count, so it belongs to the very next step. A test
// that wants repeated fire must queue one before each step.
void queueFire(BattleRuntime& runtime) {
    InputCommand fire;
    fire.tick = runtime.tickCount();
    fire.fire = true;
    queueInputCommand(runtime, fire);
}

TEST(SimpleCombat, ThePlayerHitsTheNearestOpponentTheLaterOnATie) {
    BattleRuntime runtime = build(simpleLaunch());
    queueFire(runtime);
    // At equal distance the later combatant replaces the earlier one, so number 2 takes the hit.
    // Simple combat counts hits on armor[5] and does not need a weapon.
    runtime.step();
    const Combatant& player = runtime.combatants[0];
    EXPECT_EQ(player.shotsFired, 1u);
    EXPECT_EQ(player.cooldownTicks, 3u);
    EXPECT_EQ(runtime.combatants[1].damageState.armor[5].damageTaken, 0);
    EXPECT_EQ(runtime.combatants[2].damageState.armor[5].damageTaken, 1);
    EXPECT_EQ(player.lastTargetId, static_cast<std::uint32_t>(runtime.combatants[2].id));

    // Recycling: requests in the next two ticks are dropped, the third fires.
    for (int t = 0; t < 3; ++t) {
        queueFire(runtime);
        // The cooldown is lowered before the request is judged: it goes from 3 to 2, then 1, then
        // 0, and the third step fires.
        runtime.step();
    }
    EXPECT_EQ(player.shotsFired, 2u);
    EXPECT_FALSE(player.fireRequested);

    BattleLaunchConfig far = simpleLaunch();
    // One unit short of the 500 to either opponent, so no target is found and the request costs no
    // shot.
    far.fireRange = 499.0;
    BattleRuntime outOfRange = build(far);
    queueFire(outOfRange);
    outOfRange.step();
    EXPECT_EQ(outOfRange.combatants[0].shotsFired, 0u);
}

// Target kind 1 is a walker and kind 2 the objective. Fire control is called on its own, so it
// reads the attack state exactly as written here.
TEST(SimpleCombat, AttackingWalkersHitTheirTargetOrTheObjective) {
    BattleLaunchConfig c = simpleLaunch();
    c.opposingRoster.pop_back();
    BattleRuntime runtime = build(c);
    Combatant& enemy = runtime.combatants[1];
    enemy.aiState = qz::battle::kAiStateAttacking;
    enemy.aiTargetKind = 1;
    enemy.aiTargetId = runtime.combatants[0].id;
    runtime.fireControl();
    EXPECT_EQ(enemy.shotsFired, 1u);
    EXPECT_EQ(runtime.combatants[0].damageState.armor[5].damageTaken, 1);
    EXPECT_EQ(runtime.combatants[0].lastAttackerId, enemy.id);

    // The first shot started the cooldown, and no step runs to count it down, so it is cleared by
    // hand before the second.
    enemy.cooldownTicks = 0;
    enemy.aiTargetKind = 2;
    runtime.config.objectiveRuntime = 1;
    runtime.objective.active = true;
    // The maximum must be positive, because fire control refuses an active objective rule with 0.
    // The objective lies 100 units from the enemy, and one shot adds one point of damage.
    runtime.objective.maxDamage = 3;
    runtime.objective.position = {40400.0, 0.0, 20000.0, 0.0};
    runtime.fireControl();
    EXPECT_EQ(runtime.objective.damage, 1);
    EXPECT_EQ(runtime.objective.lastAttackerId, enemy.id);
}

// Values are changed after construction, so it is fire control itself that must refuse them. Every
// row starts from a fresh valid runtime and spoils one rule, which ties each message to one cause.
TEST(SimpleCombat, InconsistentTuningIsRefused) {
    struct Row {
        const char* name;
        void (*change)(BattleRuntime&);
        const char* message;
    };
    const Row rows[] = {
        {"range", [](BattleRuntime& r) { r.config.fireRange = -1.0; },
         "battle deterministic combat parameters are invalid"},
        {"damage", [](BattleRuntime& r) { r.config.hitDamage = 0; },
         "battle deterministic combat parameters are invalid"},
        {"cooldown", [](BattleRuntime& r) { r.config.fireCooldownTicks = 0; },
         "battle deterministic combat parameters are invalid"},
        {"hits", [](BattleRuntime& r) { r.config.simpleCombatValue = 0; },
         "battle deterministic combat parameters are invalid"},
        {"objective",
         [](BattleRuntime& r) {
             // The objective's limit is judged when the objective rule is on, so the row has to
             // switch that on as well.
             r.config.objectiveRuntime = 1;
             r.objective.maxDamage = 0;
         },
         "battle deterministic objective parameters are invalid"},
    };
    for (const Row& row : rows) {
        BattleRuntime runtime = build(simpleLaunch());
        row.change(runtime);
        try {
            runtime.fireControl();
            // Reached only if fire control returned normally. It records a failure without leaving
            // the test, so the remaining rows still run.
            ADD_FAILURE() << row.name << ": no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), row.message) << row.name;
        }
    }
}

// A plain hit on a walker, shot and delivered in the same tick. The test alters single fields of
// it, so what differs from here is what decides each case.
FireEvent hitEvent(std::uint64_t id, std::uint64_t deliveryTick, std::uint32_t weaponId) {
    FireEvent e;
    e.valid = true;
    e.hit = true;
    e.eventId = id;
    e.tick = deliveryTick;
    e.deliveryTick = deliveryTick;
    e.shooterId = 1;
    e.weaponId = weaponId;
    e.outcome = 1;
    e.targetKind = 1;
    e.targetId = 2;
    e.delivery = 1;
    e.impactPoint = {1.0, 2.0, 3.0};
    return e;
}

TEST(ImpactEffects, BeamGunTerrainAndAirburstHitsOfThisTickOnce) {
    BattleLaunchConfig c = weaponsLaunch();
    c.playerChassisId = "kestrin";  // weapon 1 a medium laser, 2 and 3 machine guns
    BattleRuntime runtime = build(c);
    // The tick is written directly, so events delivered at 20 count as this tick's without any
    // step being run.
    runtime.tick = 20;
    FireEvent terrain = hitEvent(5, 20, 1);
    terrain.outcome = 5;
    terrain.targetKind = 3;
    terrain.delivery = 4;
    FireEvent airburst = hitEvent(6, 20, 1);
    airburst.outcome = 6;
    airburst.targetKind = 4;
    airburst.delivery = 5;
    airburst.projectileId = 4;
    // The burst happens at the projectile that was shot down, so the effect must carry this id, 9,
    // and not the interceptor's own 4.
    airburst.targetProjectileId = 9;
    FireEvent missile = hitEvent(7, 20, 9);  // a projectile's hit needs no weapon of the list
    missile.delivery = 3;
    FireEvent missed = hitEvent(8, 20, 1);
    missed.hit = false;
    // Weapon 9 is not among the kestrin's weapons. With delivery 1 the event needs its weapon and
    // is dropped, whereas the missile above names the same weapon and is kept because of delivery
    // 3.
    FireEvent unknownWeapon = hitEvent(10, 20, 9);
    runtime.fireEvents = {hitEvent(1, 20, 1),
                          hitEvent(2, 20, 2),
                          hitEvent(3, 19, 1),
                          hitEvent(1, 20, 1),
                          terrain,
                          airburst,
                          missile,
                          missed,
                          unknownWeapon};
    runtime.recordImpactEffects();
    // Nine events go in and four fall out: number 3 was delivered in tick 19, the second number 1
    // repeats an id, number 8 missed and number 10 has no known weapon.
    ASSERT_EQ(runtime.impactEffects.size(), 5u);
    const std::uint64_t ids[] = {1, 2, 5, 6, 7};
    // The laser gives kind 0 and the machine gun kind 1. A terrain hit gives 2 although its weapon
    // is the laser, so the target overrides the weapon there.
    const std::uint8_t kinds[] = {0, 1, 2, 0, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(runtime.impactEffects[i].eventId, ids[i]) << i;
        EXPECT_EQ(runtime.impactEffects[i].kind, kinds[i]) << i;
        EXPECT_TRUE(runtime.impactEffects[i].valid);
    }
    EXPECT_EQ(runtime.impactEffects[3].projectileId, 9u);
    EXPECT_EQ(runtime.impactEffects[0].tick, 20u);
    EXPECT_EQ(runtime.impactEffects[0].point.z, 3.0);
    // Event ids already recorded are skipped, so running the recorder again in the same tick adds
    // nothing.
    runtime.recordImpactEffects();
    EXPECT_EQ(runtime.impactEffects.size(), 5u);
}

}  // namespace
