// Damage on sections, the objective, hit counts and hard landings, and the damage state a walker
// starts with. Section points are those of the chassis tables: a kestrin has armour RA 4, LA 4,
// RL 8, LL 8, HD 16, CT 10, CT rear 6, RT 8, LT 8 and structure RA 3, LA 3, RL 4, LL 4, HD 6,
// CT 6, RT 5, LT 5.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/status_utilities.h"
#include "tests/support/battle_launch_builder.h"
#include "tests/support/scripted_drosk.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::FireEvent;
using testsupport::rosterEntry;
using testsupport::scriptedDraws;
using testsupport::scriptedDrosk;

using Armour = std::array<std::uint16_t, 9>;
using Structure = std::array<std::uint16_t, 8>;

constexpr Armour kFullArmour = {4, 4, 8, 8, 16, 10, 6, 8, 8};
// Structure has eight entries against nine for armour, since the centre's front and rear share
// entry 5. From the side torsos on the indices differ by one: right torso armour is 7, its
// structure 6.
constexpr Structure kFullStructure = {3, 3, 4, 4, 6, 6, 5, 5};

// The player's kestrin and an opposing one.
BattleRuntime duel(BattleLaunchConfig c = {}) {
    // The tests rely on the resulting order: the player's walker is combatants[0] and this roster
    // entry combatants[1]. The entry is added to whatever configuration the caller passes.
    c.opposingRoster.push_back(rosterEntry("kestrin", 1, 43500.0, 24500.0));
    return BattleRuntime(c, qz::battle::battleRuntimeAbiTag());
}

// Nothing left inside that a critical could hit, so damage runs by the points alone.
void hollowOut(Combatant& c) {
    // On a fresh walker an applied critical ends the hit and drops the points still to be spent,
    // which would upset the sums of a transfer chain. With everything used up, the critical rolls
    // still take place but cannot apply anything.
    c.weapons.clear();
    c.ammunition.fill(0);
    auto& systems = c.damageState.criticals;
    systems[0].level = 3;
    for (std::size_t j = 1; j <= 3; ++j)
        systems[j].level = 2;
    for (std::size_t j = 5; j <= 8; ++j)
        systems[j].current = 0;
    systems[9].current = 0;
    c.damageState.cockpitHit = true;
}

// Matches by part of the name and returns the first flag found, so "leg" or "arm" would settle for
// one side; the callers that need a certain side spell it out. A missing part gives -1.
std::int32_t componentNamed(const Combatant& c, const std::string& part) {
    for (const mech3d::ComponentKillFlag& flag : c.componentKillFlags)
        if (flag.name.find(part) != std::string::npos)
            return flag.componentId;
    return -1;
}

bool holds(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

struct Chain {
    const char* name;
    std::uint8_t section;
    std::int32_t damage;
    // Runs on the target after it has been hollowed out and before the hit. The armour and
    // structure below are the values expected after the hit, not the starting ones.
    std::function<void(Combatant&)> before;
    Armour armour;
    Structure structure;
    // 2 when no structure points were taken, even if the armour went to exactly 0 or nothing was
    // absorbed, and 3 when structure gave points. A critical that ends the damage gives 4, which
    // these hollow targets cannot reach.
    std::uint8_t result;
    // Both sums run over the whole chain, not just the section hit first.
    std::int32_t armourAbsorbed;
    std::int32_t internalAbsorbed;
    bool critical;  // the 2d6 check of a breach into live structure
};

TEST(SectionDamage, TheTransferChainSectionBySection) {
    const auto none = [](Combatant&) {};
    // Each section spends armour, then structure, then hands the rest inward. 20 on the right arm:
    // 4 + 3 there, then 8 + 5 in the right torso, so 12 from armour and 8 from structure. 30 on
    // the head: 16 + 6, and the last 8 take the centre from 10 to 2. A centre front hit of 20
    // spends 10 + 6 and passes 4 to the rear, but if the structure was already gone, 5 of 15
    // points are simply lost.
    const Chain chains[] = {
        {"armour holds", 0, 3, none, {1, 4, 8, 8, 16, 10, 6, 8, 8}, kFullStructure, 2, 3, 0, false},
        {"nothing", 0, -5, none, kFullArmour, kFullStructure, 2, 0, 0, false},
        {"exactly the armour", 0, 4, none, {0, 4, 8, 8, 16, 10, 6, 8, 8}, kFullStructure, 2, 4, 0, true},
        {"into the arm's structure",
         0,
         6,
         none,
         {0, 4, 8, 8, 16, 10, 6, 8, 8},
         {1, 3, 4, 4, 6, 6, 5, 5},
         3,
         4,
         2,
         true},
        {"right arm on into the right torso",
         0,
         20,
         none,
         {0, 4, 8, 8, 16, 10, 6, 0, 8},
         {0, 3, 4, 4, 6, 6, 0, 5},
         3,
         12,
         8,
         true},
        {"left leg on into the left torso",
         3,
         14,
         none,
         {4, 4, 8, 0, 16, 10, 6, 8, 6},
         {3, 3, 4, 0, 6, 6, 5, 5},
         3,
         10,
         4,
         true},
        {"head on into the centre",
         4,
         30,
         none,
         {4, 4, 8, 8, 0, 2, 6, 8, 8},
         {3, 3, 4, 4, 0, 6, 5, 5},
         3,
         24,
         6,
         true},
        {"right torso on into the centre",
         7,
         15,
         none,
         {4, 4, 8, 8, 16, 8, 6, 0, 8},
         {3, 3, 4, 4, 6, 6, 0, 5},
         3,
         10,
         5,
         true},
        {"a breached centre front stops there",
         5,
         15,
         [](Combatant& c) { c.damageState.internal[5].current = 0; },
         {4, 4, 8, 8, 16, 0, 6, 8, 8},
         {3, 3, 4, 4, 6, 0, 5, 5},
         2,
         10,
         0,
         false},
        {"a live centre front passes on to the rear",
         5,
         20,
         none,
         {4, 4, 8, 8, 16, 0, 2, 8, 8},
         {3, 3, 4, 4, 6, 0, 5, 5},
         3,
         14,
         6,
         true},
        {"the rear into the shared centre structure",
         6,
         10,
         none,
         {4, 4, 8, 8, 16, 10, 0, 8, 8},
         {3, 3, 4, 4, 6, 2, 5, 5},
         3,
         6,
         4,
         true},
    };
    for (const Chain& chain : chains) {
        BattleRuntime runtime = duel();
        Combatant& shooter = runtime.combatants[0];
        Combatant& target = runtime.combatants[1];
        hollowOut(target);
        chain.before(target);
        FireEvent e;
        e.tick = 7;
        e.hitSection = chain.section;
        e.provenance = "test";
        // The generator is a separate argument, and this copy leaves the runtime's own untouched.
        // The values drawn do not matter, because a hollow target has nothing for a critical to
        // take.
        DroskRng rng = runtime.rng;
        runtime.applySectionDamage(rng, shooter, target, chain.damage, e);
        // All sections are compared, so a point that strays into a section outside the chain fails
        // the case as well.
        for (std::size_t a = 0; a < 9; ++a)
            EXPECT_EQ(target.damageState.armor[a].current, chain.armour[a]) << chain.name << " armour " << a;
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(target.damageState.internal[i].current, chain.structure[i])
                << chain.name << " internal " << i;
        EXPECT_EQ(e.damageResult, chain.result) << chain.name;
        EXPECT_EQ(e.armourAbsorbed, chain.armourAbsorbed) << chain.name;
        EXPECT_EQ(e.internalAbsorbed, chain.internalAbsorbed) << chain.name;
        // The applied damage is what was absorbed, not what was asked for: 10 of 15 for the
        // breached centre, and 0 for the negative amount.
        EXPECT_EQ(e.damageApplied, chain.armourAbsorbed + chain.internalAbsorbed) << chain.name;
        // A hit that reaches live structure makes the critical check, even with no points left.
        EXPECT_EQ(e.criticalRolled, chain.critical) << chain.name;
        // The call appends its own mark to the provenance the event came with and does not replace
        // it.
        EXPECT_EQ(e.provenance, "test:DROSK_4ece_4baa_4c0a_full_critical_E4C") << chain.name;
        // A hit is scored and the attacker remembered even when no points are taken, as in the row
        // with -5.
        EXPECT_EQ(shooter.hitsScored, 1u) << chain.name;
        EXPECT_EQ(target.lastAttackerId, shooter.id) << chain.name;
    }
}

TEST(SectionDamage, TheEventRecordsTheFirstSectionAndLimbsComeOff) {
    BattleRuntime runtime = duel();
    Combatant& shooter = runtime.combatants[0];
    Combatant& target = runtime.combatants[1];
    hollowOut(target);
    // Armour and damage taken are set together so that they still add up to the leg's 8 points.
    target.damageState.armor[2].current = 5;
    target.damageState.armor[2].damageTaken = 3;
    FireEvent e;
    e.hitSection = 2;  // right leg
    e.hitRegion = 3;
    // These flags and the value are filled beforehand to show that applying damage clears them, on
    // the event and on the target alike.
    e.postHitFlagA = true;
    e.postHitFlagD = true;
    e.postHitValue = 9;
    target.damageState.postHitFlag = true;
    DroskRng rng = scriptedDrosk({0, 0, 0, 0, 0, 0});
    // 12 points: 5 of armour and 4 of structure destroy the leg, and 3 go on to the right torso.
    // The event's before and after values stay with the leg.
    runtime.applySectionDamage(rng, shooter, target, 12, e);
    EXPECT_EQ(e.armourBefore, 5);
    EXPECT_EQ(e.internalBefore, 4);
    EXPECT_EQ(e.damageBefore, 3);
    EXPECT_EQ(e.armourAfter, 0);
    EXPECT_EQ(e.internalAfter, 0);
    // The damage figure starts from the 3 points already taken and counts structure losses as well
    // as armour.
    EXPECT_EQ(e.damageAfter, 3 + 5 + 4);
    EXPECT_EQ(target.damageState.armor[7].current, 5);  // the last 3 points went to the right torso
    EXPECT_FALSE(e.postHitFlagA || e.postHitFlagD || target.damageState.postHitFlag);
    EXPECT_EQ(e.postHitValue, 0);
    EXPECT_EQ(shooter.lastHitRegion, 3);
    EXPECT_EQ(shooter.lastTargetId, static_cast<std::uint32_t>(target.id));
    const std::int32_t leg = componentNamed(target, "right_leg");
    EXPECT_TRUE(holds(target.visual.hiddenComponentIds, leg));
    EXPECT_TRUE(holds(target.visual.removedComponentIds, leg));
    EXPECT_EQ(target.damageState.criticalChecks, 1u);  // the leg's destruction pick
    // The dice total 2, too low for a critical, and the destroyed leg then draws its one pick. The
    // right torso's armour holds, so it draws nothing. Three of the six zeros are left for the arm
    // below.
    EXPECT_EQ(scriptedDraws(rng), 3);                  // the leg's two dice and its pick

    FireEvent arm;
    arm.hitSection = 1;
    // 7 points are exactly the left arm's 4 + 3: the arm comes off although nothing is left over
    // to pass on.
    runtime.applySectionDamage(rng, shooter, target, 7, arm);
    EXPECT_TRUE(holds(target.visual.destroyedComponentIds, componentNamed(target, "left_arm")));
}

TEST(SectionDamage, ADestroyedArmPicksOneCriticalAndACriticalEndsTheDamage) {
    // 20 points on a fresh right arm (4 armour, 3 structure): the 2d6 check rolls 2, then the
    // destruction pick draws 0 and takes the actuator, and the remaining 13 points are lost.
    BattleRuntime runtime = duel();
    Combatant& target = runtime.combatants[1];
    FireEvent e;
    e.hitSection = 0;
    // This target is not hollowed out, so the pick can find something: two zeros for the dice, a
    // total of 2 and no critical, and one for the pick.
    DroskRng rng = scriptedDrosk({0, 0, 0});
    runtime.applySectionDamage(rng, runtime.combatants[0], target, 20, e);
    EXPECT_EQ(scriptedDraws(rng), 3);
    EXPECT_EQ(e.armourAbsorbed + e.internalAbsorbed, 7);
    // 4 marks damage cut short by a critical. The same 20 points on a hollow target go on and use
    // up the right torso.
    EXPECT_EQ(e.damageResult, 4);
    EXPECT_EQ(e.criticalsApplied, 1);
    EXPECT_EQ(e.criticalKind, 6);
    EXPECT_EQ(target.damageState.criticals[6].current, 3);
    EXPECT_EQ(target.damageState.criticalsApplied, 1u);
    // The two dice do not count as a check here; the destruction pick is the one counted.
    EXPECT_EQ(target.damageState.criticalChecks, 1u);
    EXPECT_EQ(target.damageState.armor[7].current, 8);  // the right torso is untouched
}

TEST(SectionDamage, RetaliationMemoryOnlyAgainstTheOtherSide) {
    BattleRuntime runtime = duel();
    Combatant& player = runtime.combatants[0];
    Combatant& enemy = runtime.combatants[1];
    DroskRng rng = runtime.rng;
    FireEvent e;
    e.tick = 40;
    runtime.applySectionDamage(rng, player, enemy, 1, e);
    EXPECT_EQ(enemy.replacementAi.retaliationTargetId, player.id);
    // 12 s at 0.1 s a tick are 120 ticks, counted from the event's tick: 40 + 120 = 160.
    EXPECT_EQ(enemy.replacementAi.retaliationUntilTick, 160u);  // 12 s at 0.1 s

    // A copy of the player under a new id and on the enemy's team, so side and id are what sets
    // this shooter apart.
    Combatant friendly = player;
    friendly.id = 9;
    friendly.identity.team = 1;
    e.tick = 200;  // the memory has run out, but a friend's shot sets none
    runtime.applySectionDamage(rng, friendly, enemy, 1, e);
    EXPECT_EQ(enemy.replacementAi.retaliationTargetId, player.id);
    // The last attacker follows each shot, a friend's included; it is the retaliation target that
    // depends on the side.
    EXPECT_EQ(enemy.lastAttackerId, 9);

    Combatant other = player;
    other.id = 11;
    e.tick = 100;  // still remembering the player: another attacker does not replace it
    runtime.applySectionDamage(rng, other, enemy, 1, e);
    EXPECT_EQ(enemy.replacementAi.retaliationTargetId, player.id);
    // One tick past the end at 160, so the new attacker takes over, with a fresh span to 161 + 120
    // = 281.
    e.tick = 161;
    runtime.applySectionDamage(rng, other, enemy, 1, e);
    EXPECT_EQ(enemy.replacementAi.retaliationTargetId, 11);
    EXPECT_EQ(enemy.replacementAi.retaliationUntilTick, 281u);

    FireEvent outside;
    // Armour sections end at 8; the next number is refused with an exception.
    outside.hitSection = 9;
    EXPECT_THROW(runtime.applySectionDamage(rng, player, enemy, 1, outside), std::out_of_range);
}

TEST(ObjectiveDamage, NeverPastItsMaximumAndNothingOnceDepleted) {
    qz::battle::MissionObjective o;
    o.active = true;
    o.maxDamage = 3;
    Combatant shooter;
    shooter.id = 4;
    shooter.lastTargetId = 8;
    shooter.lastHitRegion = 2;
    // 2 of 3 points leave the objective standing; the later 5 are cut to the 1 that is left and
    // deplete it. The shooter's last target and hit region are cleared, so they no longer point at
    // the walker shot before.
    shooter.applyObjectiveDamage(o, 2);
    EXPECT_EQ(o.damage, 2);
    EXPECT_FALSE(o.depleted);
    EXPECT_EQ(o.lastAttackerId, 4);
    EXPECT_EQ(shooter.lastTargetId, 0u);
    EXPECT_EQ(shooter.lastHitRegion, 0);
    shooter.applyObjectiveDamage(o, 5);
    EXPECT_EQ(o.damage, 3);
    EXPECT_TRUE(o.depleted);
    EXPECT_EQ(shooter.hitsScored, 2u);
    // A depleted objective takes no more, and the shot does not count as a hit: the score stays at
    // 2.
    shooter.applyObjectiveDamage(o, 1);
    EXPECT_EQ(shooter.hitsScored, 2u);

    // Each change spoils one condition of an otherwise valid objective, so either alone must be
    // enough to block the damage. The lambdas have different types and need the common
    // std::function type to share a list.
    for (const auto& change : {std::function<void(qz::battle::MissionObjective&)>(
                                   [](qz::battle::MissionObjective& x) { x.active = false; }),
                               std::function<void(qz::battle::MissionObjective&)>(
                                   [](qz::battle::MissionObjective& x) { x.maxDamage = 0; })}) {
        qz::battle::MissionObjective idle;
        idle.active = true;
        idle.maxDamage = 3;
        change(idle);
        Combatant s;
        s.applyObjectiveDamage(idle, 1);
        EXPECT_EQ(idle.damage, 0);
        EXPECT_EQ(s.hitsScored, 0u);
    }
}

TEST(HitCountDamage, TheThirdHitTakesThePartAndLaterHitsOnlyCount) {
    struct Row {
        const char* name;
        std::uint8_t kind;
        std::string part;  // the component that goes, empty for none
        bool destroysWalker;
    };
    const Row rows[] = {{"torso", 1, "torso", true}, {"cockpit", 2, "cockpit", true},
                        {"legs", 3, "leg", true},    {"arms", 4, "arm", false},
                        {"jump jets", 5, "", false}, {"other", 9, "", false}};
    for (const Row& row : rows) {
        BattleRuntime runtime = duel();
        Combatant& shooter = runtime.combatants[0];
        Combatant& target = runtime.combatants[1];
        // The third hit takes the part; the fourth shows that nothing happens twice.
        for (int hit = 1; hit <= 4; ++hit) {
            runtime.applyHitCountDamage(shooter, target, row.kind);
            const bool gone = hit >= 3;
            EXPECT_EQ(target.status == qz::battle::kStatusDestroyed, gone && row.destroysWalker)
                << row.name << " hit " << hit;
        }
        // A kind above 5 is counted in group 1, the torso's. Yet that group reaching 3 this way
        // neither destroys the walker nor takes the torso, as the last row expects.
        const std::uint8_t counted = row.kind > 5 ? 1 : row.kind;
        // The group's count stops at 3 while the shooter's score goes on to 4.
        EXPECT_EQ(qz::battle::damageGroupValue(target.damageState, counted), 3) << row.name;
        EXPECT_EQ(shooter.hitsScored, 4u) << row.name;
        // The region keeps the kind as passed, 9 for the last row, not the group it was counted
        // in.
        EXPECT_EQ(shooter.lastHitRegion, row.kind) << row.name;
        EXPECT_EQ(target.lastAttackerId, shooter.id) << row.name;
        const mech3d::MechAnimationVisual& v = target.visual;
        // The arms share one count, so the third hit takes both: the right arm is looked up among
        // the hidden components and the left among the removed ones.
        if (row.kind == 4) {
            EXPECT_TRUE(holds(v.hiddenComponentIds, componentNamed(target, "right_arm"))) << row.name;
            EXPECT_TRUE(holds(v.removedComponentIds, componentNamed(target, "left_arm"))) << row.name;
        } else if (!row.part.empty()) {
            EXPECT_EQ(v.destroyedComponentIds.size(), 1u) << row.name;  // one component, once
        } else {
            EXPECT_TRUE(v.destroyedComponentIds.empty() && v.hiddenComponentIds.empty()) << row.name;
        }
    }

    BattleRuntime jumper = duel();
    Combatant& flyer = jumper.combatants[1];
    // Jets are switched on by hand, so that losing them at the third hit can be seen; all three
    // fuel values must drop to 0 with them.
    flyer.hasJumpJets = true;
    for (int hit = 0; hit < 3; ++hit)
        jumper.applyHitCountDamage(jumper.combatants[0], flyer, 5);
    EXPECT_FALSE(flyer.hasJumpJets);
    EXPECT_EQ(flyer.jumpFuel, 0.0);
    EXPECT_EQ(flyer.maxJumpFuel, 0.0);
    EXPECT_EQ(flyer.jumpFuelReserve, 0.0);
}

TEST(HardLanding, TwoLegDrawsLeftFirstAndNoAttacker) {
    BattleRuntime runtime = duel();
    Combatant& player = runtime.combatants[0];
    // An earlier attacker and a memory that still runs at tick 30 are set up here. The landing
    // damages the legs without an attacker, so it must leave all three values as they are.
    player.lastAttackerId = 2;
    player.replacementAi.retaliationTargetId = 2;
    player.replacementAi.retaliationUntilTick = 50;
    player.throttle = 1.0;
    player.speed = 100.0;
    runtime.tick = 30;
    // Left leg: 3 + 2 = 5 points, within its 8 armour; right leg: 3 + 3 = 6.
    runtime.rng = scriptedDrosk({2, 3});
    runtime.applyHardLanding(player);
    EXPECT_EQ(scriptedDraws(runtime.rng), 2);
    EXPECT_EQ(player.posture.leftLegLandingDamage, 5);
    EXPECT_EQ(player.posture.rightLegLandingDamage, 6);
    // Index 3 is the left leg, 8 - 5 = 3, and index 2 the right, 8 - 6 = 2.
    EXPECT_EQ(player.damageState.armor[3].current, 3);
    EXPECT_EQ(player.damageState.armor[2].current, 2);
    EXPECT_EQ(player.posture.state, qz::battle::kPostureFalling);
    EXPECT_EQ(player.posture.changeTick, 30u);
    EXPECT_EQ(player.throttle, 0.0);
    EXPECT_EQ(player.speed, 0.0);
    EXPECT_EQ(player.lastAttackerId, 2);
    EXPECT_EQ(player.replacementAi.retaliationTargetId, 2);
    EXPECT_EQ(player.replacementAi.retaliationUntilTick, 50u);
    EXPECT_EQ(player.status, qz::battle::kStatusActive);

    // A leg whose armour is already gone: the left leg's critical check draws its two dice between
    // the two landing draws.
    BattleRuntime breached = duel();
    Combatant& walker = breached.combatants[0];
    walker.damageState.armor[3].current = 0;
    // The left leg takes 3 + 0 points, all from its structure, 4 - 3 = 1. The check's dice total 4
    // and give no critical, and the last draw makes the right leg's 3 + 3. Were both landing draws
    // made first, the right leg would take 4.
    breached.rng = scriptedDrosk({0, 1, 1, 3});
    breached.applyHardLanding(walker);
    EXPECT_EQ(scriptedDraws(breached.rng), 4);
    EXPECT_EQ(walker.posture.leftLegLandingDamage, 3);
    EXPECT_EQ(walker.damageState.internal[3].current, 1);
    EXPECT_EQ(walker.posture.rightLegLandingDamage, 6);
}

TEST(DamageState, CampaignLevelsAndExactLegsAgainstTheProfile) {
    BattleLaunchConfig c;
    qz::battle::LaunchRosterEntry entry = rosterEntry("tessarin", 1, 1000.0, 1000.0);
    entry.entryState.valid = true;
    // Level 1 leaves two thirds of the section's points, 2 x (15 + 10) / 3 = 16 rounded down.
    // Structure is filled first with 10, and the armour gets the remaining 6.
    entry.entryState.armorLevels[1] = 1;  // left arm: armour 15, structure 10
    c.opposingRoster.push_back(entry);
    const BattleRuntime levelled(c, qz::battle::battleRuntimeAbiTag());
    const DetailedMechState& d = levelled.combatants[1].damageState;
    EXPECT_EQ(d.internal[1].current, 10);
    EXPECT_EQ(d.armor[1].current, 6);  // T = 2 x 25 / 3 = 16

    // An exact state carried from a battle without the leg bonus, into one with it.
    BattleLaunchConfig plain;
    plain.opposingRoster.push_back(rosterEntry("kestrin", 1, 1000.0, 1000.0));
    DetailedMechState exact =
        BattleRuntime(plain, qz::battle::battleRuntimeAbiTag()).combatants[1].damageState;
    exact.armor[3].current = 6;  // of 8
    exact.internal[3].current = 0;
    BattleLaunchConfig bonus;
    // This setting raises the leg maxima of the opposing walker too: armour from 8 to 10 and
    // structure from 4 to 5. The carried state is scaled to the new maxima.
    bonus.playerGunnery = 2;
    qz::battle::LaunchRosterEntry carried = rosterEntry("kestrin", 1, 1000.0, 1000.0);
    carried.entryState.valid = true;
    carried.entryState.detailed = exact;
    bonus.opposingRoster.push_back(carried);
    const BattleRuntime rescaled(bonus, qz::battle::battleRuntimeAbiTag());
    const DetailedMechState& r = rescaled.combatants[1].damageState;
    EXPECT_EQ(r.armor[3].maximum, 10);
    // 60 / 8 is cut to 7, not rounded, and the damage taken is then the new maximum less this, 10
    // - 7 = 3. A leg at 0 stays at 0, and an undamaged one stays full.
    EXPECT_EQ(r.armor[3].current, 7);  // 6 x 10 / 8
    EXPECT_EQ(r.armor[3].damageTaken, 3);
    EXPECT_EQ(r.internal[3].maximum, 5);
    EXPECT_EQ(r.internal[3].current, 0);
    EXPECT_EQ(r.armor[2].current, 10);
}

// The centre torso's structure is set by its front and then its rear armour; a walker whose rear
// stands at level 3 keeps one point of structure instead of entering the battle destroyed.
TEST(DamageState, TheCentreTorsoKeepsOnePointAfterItsRearComputation) {
    struct Row {
        const char* name;
        std::uint8_t front;
        std::uint8_t rear;
        std::uint16_t frontArmour;
        std::uint16_t rearArmour;
        std::uint16_t structure;
    };
    // Front and rear each share out T points, structure first, and the rear comes last, so its
    // structure value stands. The rear's full 6 + 6 = 12 become 8 at level 1, which gives 6 and 2,
    // and 4 at level 2, all of it structure. At level 3 nothing is left and the one point is kept.
    const Row rows[] = {
        {"rear at 3", 0, 3, 10, 0, 1},  // T = 0
        {"front at 3", 3, 0, 0, 6, 6},  // the rear's T = 12 stays
        {"rear at 2", 0, 2, 10, 0, 4},  // T = 12 / 3
        {"rear at 1", 0, 1, 10, 2, 6},  // T = 8
        {"both at 3", 3, 3, 0, 0, 1},  {"none", 0, 0, 10, 6, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BattleLaunchConfig c;
        qz::battle::LaunchRosterEntry entry = rosterEntry("kestrin", 1, 43500.0, 24500.0);
        entry.entryState.valid = true;
        entry.entryState.armorLevels[5] = row.front;
        entry.entryState.armorLevels[6] = row.rear;
        c.opposingRoster.push_back(entry);
        BattleRuntime r(c, qz::battle::battleRuntimeAbiTag());
        const DetailedMechState& d = r.combatants[1].damageState;
        // The other sections must keep their full values, so just the three centre values are
        // replaced before the comparison.
        Armour armour = kFullArmour;
        armour[5] = row.frontArmour;
        armour[6] = row.rearArmour;
        Structure structure = kFullStructure;
        structure[5] = row.structure;
        for (std::size_t i = 0; i < armour.size(); ++i)
            EXPECT_EQ(d.armor[i].current, armour[i]) << "armour " << i;
        for (std::size_t i = 0; i < structure.size(); ++i)
            EXPECT_EQ(d.internal[i].current, structure[i]) << "structure " << i;
        // One step lets the battle judge the walker's state; the starting values alone would not
        // show that it survives.
        r.step();
        EXPECT_NE(r.combatants[1].status, qz::battle::kStatusDestroyed);
    }

    // An exact campaign state is taken as it stands: a centre torso without structure stays so.
    BattleLaunchConfig plain;
    plain.opposingRoster.push_back(rosterEntry("kestrin", 1, 43500.0, 24500.0));
    DetailedMechState exact =
        BattleRuntime(plain, qz::battle::battleRuntimeAbiTag()).combatants[1].damageState;
    // The one-point rule belongs to the computation from levels. A detailed state bypasses it, so
    // this 0 must come through unchanged.
    exact.internal[5].current = 0;
    qz::battle::LaunchRosterEntry carried = rosterEntry("kestrin", 1, 43500.0, 24500.0);
    carried.entryState.valid = true;
    carried.entryState.detailed = exact;
    BattleLaunchConfig c;
    c.opposingRoster.push_back(carried);
    const BattleRuntime kept(c, qz::battle::battleRuntimeAbiTag());
    EXPECT_EQ(kept.combatants[1].damageState.internal[5].current, 0);
}

}  // namespace
