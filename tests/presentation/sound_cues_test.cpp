// The speaker cues of one tick, from the previous and the current snapshot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "presentation/sound_cues.h"

namespace {

using qz::audio::SoundCue;
using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;
using qz::battle::FireEvent;
using qz::battle::ImpactEffect;

constexpr std::int32_t kPlayer = 1;
constexpr std::int32_t kEnemy = 5;

// The idle animation keeps footsteps out of a case until it calls walk.
CombatantSnapshot walker(std::int32_t id, bool player) {
    CombatantSnapshot c;
    c.id = id;
    c.isPlayer = player;
    c.animationName = "idle";
    return c;
}

// Ticks 10 and 11, the player and one opponent in each.
struct Pair {
    BattleSnapshot before;
    BattleSnapshot after;
    // The later tick starts as a copy of the earlier one, so an untouched pair gives no cues and
    // each case sets only the change it is about.
    Pair() {
        before.tick = 10;
        after.tick = 11;
        before.combatants = {walker(kPlayer, true), walker(kEnemy, false)};
        after.combatants = before.combatants;
    }
    CombatantSnapshot& p0() { return before.combatants[0]; }
    CombatantSnapshot& p1() { return after.combatants[0]; }
};

// A shot that has not hit, fired and delivered in the same tick. The event id is fixed at 40, so
// an impact effect belongs to this event only if it carries 40 too.
FireEvent fireEvent(std::uint32_t shooter, std::uint32_t target, std::uint8_t delivery, std::uint64_t tick) {
    FireEvent e;
    e.valid = true;
    e.eventId = 40;
    e.tick = tick;
    e.shooterId = shooter;
    e.targetKind = 1;
    e.targetId = target;
    e.delivery = delivery;
    e.deliveryTick = tick;
    return e;
}

// Both the flag and the outcome are set, so that the event is a hit by either field.
FireEvent hitEvent(std::uint32_t shooter, std::uint32_t target, std::uint8_t delivery, std::uint64_t tick) {
    FireEvent e = fireEvent(shooter, target, delivery, tick);
    e.hit = true;
    e.outcome = 1;
    return e;
}

qz::battle::CombatantWeapon weapon(std::uint8_t slot, const std::string& id, std::uint64_t shots) {
    qz::battle::CombatantWeapon w;
    w.slot = slot;
    w.weaponId = id;
    w.shotsFired = shots;
    return w;
}

// Only the animation is set here; a walker that is also airborne, dying or down still gives no
// footsteps.
void walk(CombatantSnapshot& c, std::uint64_t ms) {
    c.animationName = "walk";
    c.animationClockMs = ms;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores. The expected cues are compared in order, so a right set in
// the wrong order fails.
struct CueCase {
    const char* name;
    std::function<void(Pair&)> arrange;
    std::vector<SoundCue> expected;
};

class SoundCueTable : public ::testing::TestWithParam<CueCase> {};

TEST_P(SoundCueTable, GivesTheCuesInOrder) {
    // Each row gets a fresh pair, so no change leaks from one case into the next.
    Pair pair;
    GetParam().arrange(pair);
    EXPECT_EQ(deriveSoundCues(pair.before, pair.after), GetParam().expected);
}

const CueCase kCases[] = {
    {"NothingHappened", [](Pair&) {}, {}},
    {"SameTickGivesNothing",
     [](Pair& p) {
         // The engine level rises with both states valid, which would give a cue on a new tick.
         // Only the equal ticks keep it silent.
         p.after.tick = 10;
         p.p1().criticalEffects.valid = p.p0().criticalEffects.valid = true;
         p.p1().criticalEffects.engineLevel = 2;
     },
     {}},
    {"NoPlayerGivesNothing", [](Pair& p) { p.p1().isPlayer = false; }, {}},
    {"AnotherPlayerIdGivesNothing",
     [](Pair& p) {
         // The commander's death would give a cue of its own, so this shows that the player is
         // matched by id before anything else is derived.
         p.p1().id = 2;
         p.after.pendingEnding.started = true;
         p.after.pendingEnding.commanderKilled = true;
     },
     {}},
    {"NothingOnceTheCommanderKilledEndingIsPending",
     [](Pair& p) {
         // The ending is pending in both snapshots, which silences the whole tick: the hit set
         // below would otherwise give {7, 40}.
         p.before.pendingEnding.started = p.after.pendingEnding.started = true;
         p.before.pendingEnding.commanderKilled = p.after.pendingEnding.commanderKilled = true;
         p.after.fireEvents = {hitEvent(kEnemy, kPlayer, 1, 10)};
     },
     {}},
    {"TwoFootstepsFrom500To1300Ms",
     [](Pair& p) {
         walk(p.p0(), 500);
         walk(p.p1(), 1300);
     },
     {{11, 1}, {11, 1}}},
    {"AtMostEightFootstepsWhenTheWalkStarts",
     [](Pair& p) {
         // Ten seconds of walking in one tick would give a long burst of steps, so the number is
         // cut off at eight.
         p.p0().animationClockMs = 0;
         walk(p.p1(), 10000);
     },
     {{11, 1}, {11, 1}, {11, 1}, {11, 1}, {11, 1}, {11, 1}, {11, 1}, {11, 1}}},
    {"NoFootstepsAirborne",
     [](Pair& p) {
         walk(p.p1(), 5000);
         p.p1().airborne = true;
     },
     {}},
    {"NoFootstepsWhenTheClockWentBack",
     [](Pair& p) {
         // A clock that falls from 3000 to 100 means a restarted animation, and no steps can be
         // counted from the difference.
         walk(p.p0(), 3000);
         walk(p.p1(), 100);
     },
     {}},
    {"WeaponsByProgramInWeaponOrder",
     [](Pair& p) {
         // Weapons are matched by slot, and a rise in the shot count gives one cue each. Slots 0
         // and 1 rise by one and use program 3, slot 2 goes from 0 to 1 with program 1, and slot 3
         // stays at 2 and is silent.
         p.p0().weapons = {weapon(0, "tav5", 1), weapon(1, "tav5", 4), weapon(2, "small_laser", 0),
                           weapon(3, "qor", 2)};
         p.p1().weapons = {weapon(0, "tav5", 2), weapon(1, "tav5", 5), weapon(2, "small_laser", 1),
                           weapon(3, "qor", 2), weapon(4, "yw5", 9)};  // slot 4 has no match before
     },
     {{3, 10}, {3, 10}, {1, 10}}},
    {"JumpJetsThrust",
     [](Pair& p) {
         // Two flags are set, yet they make one cue between them.
         p.p1().thrusting = true;
         p.p1().thrustHold = true;
     },
     {{14, 15}}},
    {"EnemyProjectileLaunchedAtThePlayer",
     [](Pair& p) { p.after.fireEvents = {fireEvent(kEnemy, kPlayer, 2, 10)}; },
     {{8, 15}}},
    {"EnemyProjectileImpactOnThePlayer",
     [](Pair& p) { p.after.fireEvents = {hitEvent(kEnemy, kPlayer, 3, 10)}; },
     {{5, 5}, {7, 40}}},
    {"EnemyBeamOnThePlayerOnlyHitsIt",
     [](Pair& p) { p.after.fireEvents = {hitEvent(kEnemy, kPlayer, 1, 10)}; },
     {{7, 40}}},
    {"PlayerBeamOnAnEnemyOnlyImpacts",
     [](Pair& p) { p.after.fireEvents = {hitEvent(kPlayer, kEnemy, 1, 10)}; },
     {{5, 5}}},
    {"HitsOutsideTheIntervalAreOld",
     [](Pair& p) {
         // With ticks 10 and 11 the interval takes in 10 but not 11. The first event is one tick
         // too early, and the second belongs to the next pair of snapshots.
         p.after.fireEvents = {hitEvent(kEnemy, kPlayer, 3, 9), fireEvent(kEnemy, kPlayer, 2, 11)};
     },
     {}},
    {"ImpactEffectWithoutItsFireEvent",
     [](Pair& p) {
         ImpactEffect effect;
         effect.valid = true;
         // No fire event has the id 77, so the effect alone must stand for both the impact and the
         // hit on the player.
         effect.eventId = 77;
         effect.tick = 10;
         effect.shooterId = kEnemy;
         effect.targetKind = 1;
         effect.targetId = kPlayer;
         effect.delivery = 3;
         p.after.impactEffects = {effect};
         p.p1().damageState.armor[0].damageTaken = 5;  // the hit counted: no second (7, 40)
     },
     {{5, 5}, {7, 40}}},
    {"ImpactEffectOfACountedFireEventIsNotCountedTwice",
     [](Pair& p) {
         const FireEvent e = hitEvent(kEnemy, kPlayer, 1, 10);
         ImpactEffect effect;
         effect.valid = true;
         // The shared event id is what ties the effect to the fire event. Counted separately, the
         // one beam would give {7, 40} twice.
         effect.eventId = e.eventId;
         effect.tick = e.deliveryTick;
         effect.shooterId = e.shooterId;
         effect.targetKind = 1;
         effect.targetId = e.targetId;
         effect.delivery = e.delivery;
         p.after.fireEvents = {e};
         p.after.impactEffects = {effect};
     },
     {{7, 40}}},
    {"DamageRisingWithoutAHit",
     [](Pair& p) {
         // With no fire event or effect to explain it, a rise from 3 to 4 in a single section is
         // enough for the hit cue.
         p.p0().damageState.internal[7].damageTaken = 3;
         p.p1().damageState.internal[7].damageTaken = 4;
     },
     {{7, 40}}},
    {"TwoCriticalSystemsWorse",
     [](Pair& p) {
         p.p0().criticalEffects.valid = p.p1().criticalEffects.valid = true;
         // Each system that got worse gives its own cue: the gyros go from 1 to 2 and life support
         // from 0 to 1. The sensors stay at 0 and add nothing.
         p.p0().criticalEffects.gyrosLevel = 1;
         p.p1().criticalEffects.gyrosLevel = 2;
         p.p1().criticalEffects.lifeSupportLevel = 1;
         p.p1().criticalEffects.sensorsLevel = 0;
     },
     {{10, 60}, {10, 60}}},
    {"CriticalsNeedBothStates",
     [](Pair& p) {
         // The earlier state is not valid, so there is no level to compare with and even level 3
         // stays silent.
         p.p1().criticalEffects.valid = true;
         p.p1().criticalEffects.engineLevel = 3;
     },
     {}},
    {"CommanderKilledOnce",
     [](Pair& p) {
         // The ending is new in this tick, which gives the cue once. In the following tick it is
         // pending on both sides, and the case above gives silence.
         p.after.pendingEnding.started = true;
         p.after.pendingEnding.commanderKilled = true;
     },
     {{5, 100}}},
};

INSTANTIATE_TEST_SUITE_P(Cues, SoundCueTable, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Any identifier outside the known ones gets program 1, including the empty one. A missing or
// extra letter or a different case is enough to miss: "qorx" and "QOR" both give 1, not the 4 of
// "qor".
TEST(SoundCues, WeaponProgramsCompareWholeIdentifiers) {
    EXPECT_EQ(weaponFireCueProgram("qor"), 4);
    EXPECT_EQ(weaponFireCueProgram("yw5"), 2);
    for (const char* id : {"tav5", "qen2", "qen4", "qen6"})
        EXPECT_EQ(weaponFireCueProgram(id), 3) << id;
    for (const char* id : {"qo", "qorx", "tav", "qen8", "", "QOR"})
        EXPECT_EQ(weaponFireCueProgram(id), 1) << id;
}

TEST(SoundCues, WalkingIsTheWalkAnimationOnTheGroundOnly) {
    CombatantSnapshot c = walker(kPlayer, true);
    walk(c, 0);
    EXPECT_TRUE(isWalking(c));
    // The trailing space makes this a different name, so the comparison must be exact.
    c.animationName = "walk ";
    EXPECT_FALSE(isWalking(c));
    walk(c, 0);
    c.status = 1;
    EXPECT_FALSE(isWalking(c));
    // Each condition is put back before the next one is set, so every refusal below has a single
    // cause.
    c.status = 0;
    c.posture.animation = qz::battle::kPostureAnimationFall;
    EXPECT_FALSE(isWalking(c));
    c.posture.animation = qz::battle::kPostureAnimationIdle;
    c.dying = true;
    EXPECT_FALSE(isWalking(c));
}

}  // namespace
