/*
 * Checks four questions the replacement AI asks about a walker: which side is less damaged, where
 * to retreat to, which weapon to fire, and whether a team has a seeing walker near. The first
 * three are answered from hand-built combatants and a boundary, without a runtime; the last needs
 * one, because it searches the combatants by team. No test advances the battle, so each answer
 * depends only on the fields set just before the call.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/replacement_ai_queries.h"
#include "battle/runtime_abi.h"

namespace {

using qz::battle::Combatant;
using qz::battle::CombatantWeapon;
using qz::battle::Pose4;

// Starts with every section full at 20 of 20; the cases then subtract their own damage. The id
// matters as well, because it settles a tie between the sides.
Combatant damagedWalker(std::int32_t id) {
    Combatant c;
    c.id = id;
    c.damageState.valid = true;
    for (auto& s : c.damageState.armor)
        s.maximum = s.current = 20;
    for (auto& s : c.damageState.internal)
        s.maximum = s.current = 20;
    return c;
}

TEST(ReplacementAiQueries, LessDamagedSideSumsArmourAndStructurePerSide) {
    struct Damage {
        bool internal;
        std::size_t section;
        std::uint16_t taken;
    };
    struct Case {
        const char* name;
        std::int32_t id;
        std::vector<Damage> damage;
        // -1 is the left side and 1 the right: a hit on the right arm makes the left the better
        // one. Armour and structure add up, so 4 lost from the right torso's structure against 5
        // from the left torso's armour gives 1. On equal sums an even id gives 1 and an odd id -1.
        std::int32_t side;
    };
    // Armour sections: 0 right arm, 1 left arm, 2 right leg, 3 left leg, 4 head, 5 and 6 centre
    // torso, 7 right torso, 8 left torso; internal 0..3 the limbs, 4 head, 5 centre, 6 right, 7 left.
    const Case cases[] = {
        {"right arm armour hit", 2, {{false, 0, 10}}, -1},
        {"left leg structure hit", 2, {{true, 3, 5}}, 1},
        {"right torso structure against left torso armour", 3, {{true, 6, 4}, {false, 8, 5}}, 1},
        {"even tie", 4, {{false, 7, 3}, {true, 7, 3}}, 1},
        {"odd tie", 5, {{false, 2, 3}, {false, 3, 3}}, -1},
        {"head and centre torso do not count",
         7,
         {{false, 4, 9}, {false, 5, 9}, {false, 6, 9}, {true, 5, 9}},
         -1},
    };
    for (const Case& c : cases) {
        Combatant w = damagedWalker(c.id);
        for (const Damage& d : c.damage) {
            if (d.internal)
                w.damageState.internal[d.section].current -= d.taken;
            else
                w.damageState.armor[d.section].current -= d.taken;
        }
        EXPECT_EQ(qz::battle::lessDamagedSide(w), c.side) << c.name;
    }
    Combatant undamaged = damagedWalker(8);
    // The emptied right arm would give -1 if it counted. Without valid damage data the sides tie
    // instead, and the even id 8 gives 1.
    undamaged.damageState.valid = false;
    undamaged.damageState.armor[0].current = 0;
    EXPECT_EQ(qz::battle::lessDamagedSide(undamaged), 1);
}

TEST(ReplacementAiQueries, RetreatPointLiesBeyondTheEdgeAwayFromTheThreat) {
    qz::battle::BattlefieldBoundary area;
    area.active = 1;
    area.maxX = 10000.0;
    area.maxZ = 6000.0;
    const auto walkerAt = [](double x, double z, double heading, double radius) {
        Combatant c;
        c.position = {x, 0.0, z};
        c.heading = heading;
        c.collisionRadius = radius;
        return c;
    };
    // Only its address is used, to mark the cases that have a threat; the loop builds the real one
    // from threatX and threatZ.
    const Combatant noThreat;
    struct Case {
        const char* name;
        bool bounded;
        Combatant walker;
        const Combatant* threat;
        double threatX;
        double threatZ;
        Pose4 expected;
    };
    // The walker flees along the line from the threat to itself. From (4400, 2200) to (5000, 3000)
    // that is (0.6, 0.8); the edge at z = 6000 is 3000 / 0.8 = 3750 away, and 500 more gives 4250,
    // so the point is (5000 + 2550, 3000 + 3400). Without a usable edge 20000 takes the place of
    // the edge distance. The margin is 500 for a radius of 300 and 700 for a radius of 600.
    // Standing on the threat at the centre falls back to +x.
    const Case cases[] = {
        {"at the centre, heading 0, past the far z edge",
         true,
         walkerAt(5000, 3000, 0.0, 300),
         nullptr,
         0,
         0,
         {5000, 0, 6500, 0}},
        {"away from a threat",
         true,
         walkerAt(5000, 3000, 1.0, 300),
         &noThreat,
         4400,
         2200,
         {7550, 0, 6400, 1.0}},
        {"on the threat, away from the centre",
         true,
         walkerAt(8000, 3000, 0.0, 300),
         &noThreat,
         8000,
         3000,
         {10500, 0, 3000, 0}},
        {"on the threat at the centre",
         true,
         walkerAt(5000, 3000, 0.0, 300),
         &noThreat,
         5000,
         3000,
         {10500, 0, 3000, 0}},
        {"already outside",
         true,
         walkerAt(12000, 3000, 0.0, 300),
         &noThreat,
         11000,
         3000,
         {32500, 0, 3000, 0}},
        {"without a boundary",
         false,
         walkerAt(5000, 3000, 0.0, 600),
         &noThreat,
         5000,
         2000,
         {5000, 0, 23700, 0}},
        {"without a boundary, on the threat",
         false,
         walkerAt(5000, 3000, 0.0, 300),
         &noThreat,
         5000,
         3000,
         {25500, 0, 3000, 0}},
    };
    for (const Case& c : cases) {
        qz::battle::BattlefieldBoundary boundary = area;
        // The edges stay filled in even when the boundary is off, so the unbounded cases also show
        // that they are then ignored.
        boundary.active = c.bounded ? 1 : 0;
        Combatant threat;
        threat.position = {c.threatX, 0.0, c.threatZ};
        const Pose4 p = qz::battle::retreatPoint(boundary, c.walker, c.threat ? &threat : nullptr);
        EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.name;
        EXPECT_EQ(p.y, 0.0) << c.name;
        EXPECT_NEAR(p.z, c.expected.z, 1e-9) << c.name;
        // The heading is compared exactly, since it has to come through unchanged whatever the
        // direction of the retreat.
        EXPECT_EQ(p.w, c.expected.w) << c.name;
    }
    // Heading pi / 2 with no threat and no boundary goes along +x.
    const Pose4 east = qz::battle::retreatPoint(qz::battle::BattlefieldBoundary{},
                                                walkerAt(0, 0, std::numbers::pi / 2, 0), nullptr);
    EXPECT_NEAR(east.x, 20500.0, 1e-9);
    EXPECT_NEAR(east.z, 0.0, 1e-9);
}

CombatantWeapon weapon(std::int32_t id, std::uint16_t damage, std::uint16_t heat, double range,
                       std::uint8_t status = qz::battle::kWeaponReady) {
    CombatantWeapon w;
    w.id = id;
    w.slot = static_cast<std::uint8_t>(id - 1);
    w.damage = damage;
    w.heat = heat;
    w.hasLongRange = true;
    w.maxRange = range;
    w.status = status;
    return w;
}

TEST(ReplacementAiQueries, ChooseReadyWeaponPrefersReachThenPenaltyThenDamage) {
    using qz::battle::kWeaponRecycling;
    // Stronger and longer reaching than its rival, so it loses only because its count is 0, even
    // though ammunitionAvailable is still set.
    const auto ammoLess = [] {
        CombatantWeapon w = weapon(2, 9, 1, 9000);
        w.usesAmmunition = true;
        w.ammunitionAvailable = true;
        w.ammunitionCount = 0;
        return w;
    }();
    struct Case {
        const char* name;
        std::vector<CombatantWeapon> weapons;
        bool hot;  // heat enabled at 1400
        qz::battle::WeaponChoiceRequest request;
        std::int32_t chosen;  // 0: none
    };
    // A weapon in reach comes first, then a ready one before a penalised one, then more damage,
    // less heat and the lower slot. Firing must keep the heat below 1440: from 1400 a weapon
    // adding 39 is fine, one adding 50 is penalised like a recycling one. With nothing in reach,
    // or no known distance, the longest range wins; 900.4 and 899.6 count as equal there, so
    // damage decides.
    const Case cases[] = {
        {"in range before a stronger one out of range",
         {weapon(1, 9, 1, 500), weapon(2, 3, 1, 5000)},
         false,
         {1000, true},
         2},
        {"more damage, then less heat",
         {weapon(1, 5, 9, 5000), weapon(2, 7, 9, 5000), weapon(3, 7, 4, 5000)},
         false,
         {1000, true},
         3},
        {"equal keys but the slot", {weapon(2, 5, 5, 5000), weapon(1, 5, 5, 5000)}, false, {1000, true}, 1},
        {"recycling after ready",
         {weapon(1, 9, 1, 5000, kWeaponRecycling), weapon(2, 3, 1, 5000)},
         false,
         {1000, true},
         2},
        {"recycling in range before ready out of range",
         {weapon(1, 9, 1, 500), weapon(2, 3, 1, 5000, kWeaponRecycling)},
         false,
         {1000, true},
         2},
        {"too hot counts as recycling",
         {weapon(1, 9, 50, 5000), weapon(2, 3, 30, 5000)},
         true,
         {1000, true},
         2},
        {"heat below 1440 is fine", {weapon(1, 9, 39, 5000), weapon(2, 3, 30, 5000)}, true, {1000, true}, 1},
        {"out of range: the longest", {weapon(1, 9, 1, 800), weapon(2, 3, 1, 900)}, false, {1000, true}, 2},
        {"out of range at the same range: damage",
         {weapon(1, 3, 1, 900.4), weapon(2, 9, 1, 899.6)},
         false,
         {1000, true},
         2},
        {"reaching needs range above the distance",
         {weapon(1, 9, 1, 1000), weapon(2, 3, 1, 1000.5)},
         false,
         {1000, true},
         2},
        {"unknown distance", {weapon(1, 9, 1, 800), weapon(2, 3, 1, 900)}, false, {1000, false}, 2},
        {"distance 0 counts as unknown", {weapon(1, 9, 1, 800), weapon(2, 3, 1, 900)}, false, {0, true}, 2},
        {"no ammunition left", {weapon(1, 1, 1, 100), ammoLess}, false, {50, true}, 1},
        {"nothing that can fire",
         {weapon(1, 9, 1, 5000, qz::battle::kWeaponNoAmmunition),
          weapon(2, 9, 1, 5000, qz::battle::kWeaponDestroyed),
          weapon(3, 9, 1, 5000, qz::battle::kWeaponDisabled), weapon(4, 9, 1, 0)},
         false,
         {1000, true},
         0},
    };
    for (const Case& c : cases) {
        Combatant walker;
        walker.weapons = c.weapons;
        walker.heat.heatEnabled = c.hot;
        // Set for every case, but it matters only where heatEnabled is on.
        walker.heat.heat = 1400;
        const CombatantWeapon* w = qz::battle::chooseReadyWeapon(walker, c.request);
        EXPECT_EQ(w ? w->id : 0, c.chosen) << c.name;
    }

    Combatant walker;
    // Entries 0 and 2 are equal in every field, id included, so the result is compared by address
    // and not by id. The two stronger weapons must be passed over, one as not functional, the
    // other for having no long range.
    walker.weapons = {weapon(1, 5, 5, 5000), weapon(2, 9, 1, 5000), weapon(1, 5, 5, 5000)};
    walker.weapons[1].functional = false;
    walker.weapons.push_back(weapon(3, 9, 1, 5000));
    walker.weapons.back().hasLongRange = false;
    walker.heat.heatEnabled = true;
    walker.weapons[0].hasHeat = false;  // no heat value: too hot whenever heat counts
    walker.weapons[2].hasHeat = false;
    // An exact tie keeps the earlier entry.
    EXPECT_EQ(qz::battle::chooseReadyWeapon(walker, {1000, true}), &walker.weapons[0]);
}

TEST(ReplacementAiQueries, TeamUnitWithin20000CountsActiveSeeingWalkers) {
    qz::battle::BattleLaunchConfig config;
    // Without this entry the runtime would have no opponent, and back() would not be a second
    // walker.
    config.opposingRoster.push_back(qz::battle::LaunchRosterEntry{});
    qz::battle::BattleRuntime r(config, qz::battle::battleRuntimeAbiTag());
    Combatant& player = r.combatants.front();
    Combatant& opponent = r.combatants.back();
    player.position = {10000, 0, 10000};
    struct Case {
        const char* name;
        double x;
        std::uint32_t status;
        bool blind;
        bool expected;
    };
    // The limit itself still counts. Half a unit more along x makes the distance about 20000.3,
    // which is already too far. The other cases stay at exactly 20000, so only the status or the
    // sensors can rule them out.
    const Case cases[] = {
        {"at 20000", 22000, qz::battle::kStatusActive, false, true},
        {"at 20000.5", 22000.5, qz::battle::kStatusActive, false, false},
        {"disabled", 22000, qz::battle::kStatusDisabled, false, false},
        {"destroyed", 22000, qz::battle::kStatusDestroyed, false, false},
        {"blind", 22000, qz::battle::kStatusActive, true, false},
    };
    for (const Case& c : cases) {
        opponent.position = {c.x, 0, 26000};  // 12000 along x and 16000 along z: 20000 at x 22000
        opponent.status = c.status;
        // Blindness takes both fields: the effects must be valid and the sensor flag must be off.
        opponent.criticalEffects.valid = c.blind;
        opponent.criticalEffects.sensorsWorkingB = !c.blind;
        EXPECT_EQ(qz::battle::hasTeamUnitWithin20000(r, qz::battle::kTeamOpposing, player), c.expected)
            << c.name;
    }
    // Sensors that report nothing are not blind; the walker asking counts for its own team.
    opponent.status = qz::battle::kStatusActive;
    opponent.position = {22000, 0, 26000};
    opponent.criticalEffects.valid = false;
    opponent.criticalEffects.sensorsWorkingB = false;
    EXPECT_TRUE(qz::battle::hasTeamUnitWithin20000(r, qz::battle::kTeamOpposing, player));
    EXPECT_TRUE(qz::battle::hasTeamUnitWithin20000(r, qz::battle::kTeamPlayer, player));
    // No walker here belongs to the neutral team, so there is nobody to find.
    EXPECT_FALSE(qz::battle::hasTeamUnitWithin20000(r, qz::battle::kTeamNeutral, player));
}

}  // namespace
