/*
 * Checks what a BattleRuntime makes of a BattleLaunchConfig before the first tick. Most tests
 * start from a default configuration, change a few fields, build the runtime and read its members,
 * or compare the text of the exception that refuses it. The accepted launches cover ids, slots,
 * speeds, radii, damage, objectives and terrain. Validation of the opposition roster is called
 * directly, without building a battle. The last tests commit an outcome to a built runtime and
 * check how the tick length is rounded. Each test makes its own configuration, so none depends on
 * another having run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "campaign/opposing_lance.h"
#include "tests/support/battle_launch_builder.h"
#include "tests/support/temp_folder.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using testsupport::rosterEntry;

// Uses the right ABI tag, so an exception from here is about the configuration and not about the
// build.
BattleRuntime build(const BattleLaunchConfig& config) {
    return BattleRuntime(config, qz::battle::battleRuntimeAbiTag());
}

// Turns the exception into its text, so that a whole table of launches can be compared with one
// line. The type of the exception is not checked, and a launch that is accepted yields "built",
// which then shows up in the failure message.
std::string refusal(const BattleLaunchConfig& config) {
    try {
        build(config);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "built";
}

// A structure objective with the proofs a set-up gives, on a mission of the catalog whose intent it
// carries.
void structureMission(BattleLaunchConfig& c, std::uint8_t catalogId, std::int32_t kind) {
    c.missionParameters.valid = true;
    c.missionParameters.missionId = catalogId;
    c.missionParameters.kind = kind;
    // Kind, structure name and tag are read from the catalog entry itself, because the constructor
    // refuses an objective whose intent disagrees with the catalog.
    const MissionSemantics semantics = missionObjectiveSemantics(catalogId);
    qz::battle::MissionObjective& o = c.objective;
    // Sets only the proofs known at set-up. The flags bound, activeObjectProven and
    // semanticsProven are left alone, and the replacement scenario test checks that the
    // constructor fills them in.
    o.active = true;
    o.transformProven = true;
    o.semanticFlag = true;
    o.semanticKind = semantics.intentType;
    o.structureName = semantics.structureName;
    o.semanticTag = semantics.semanticsTag;
    // The heading of 0.5 is part of the position, so a copy of the pose that loses it would fail
    // the comparison with the retrieval point.
    o.position = {40000.0, 0.0, 20000.0, 0.5};
}

TEST(RuntimeConstruction, TheBuildTagMustMatch) {
    try {
        // The XOR flips the lowest bit only, so the smallest possible difference must already be
        // refused.
        BattleRuntime runtime(BattleLaunchConfig{}, qz::battle::battleRuntimeAbiTag() ^ 1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "battle runtime ABI mismatch; perform a clean rebuild");
    }
    // The literal pins the tag. Whatever changes the tag's value must change this line too.
    EXPECT_EQ(qz::battle::battleRuntimeAbiTag(), 0x666CC492E5970E43ull);
}

TEST(RuntimeConstruction, APlayerAloneIsCombatantOne) {
    const BattleRuntime runtime = build(BattleLaunchConfig{});
    ASSERT_EQ(runtime.combatants.size(), 1u);
    const Combatant& player = runtime.combatants[0];
    EXPECT_EQ(player.id, 1);
    EXPECT_EQ(runtime.playerCombatantId(), 1);
    // Ids start at 1 and the next free one follows the last combatant, so a lone player leaves 2.
    EXPECT_EQ(runtime.nextEntityId, 2);
    EXPECT_TRUE(player.isPlayer);
    // No name was configured; the id is built from the side and the position on it, with the
    // player as number 0.
    EXPECT_EQ(player.identity.entityId, "player:0");
    EXPECT_TRUE(player.identity.originalSlotKnown);
    EXPECT_EQ(player.identity.originalSlot, 0);
    EXPECT_EQ(player.visual.animationName, "walk");
    EXPECT_EQ(player.position, (qz::battle::Point3{43500.0, 0.0, 23500.0}));
    EXPECT_EQ(runtime.tickCount(), 0u);
    EXPECT_EQ(runtime.tickMilliseconds(), 100u);
    // After construction the generator still equals a default one, so the first draw of a battle
    // does not depend on how many things were built before it.
    EXPECT_EQ(runtime.rng, DroskRng{});
    EXPECT_FALSE(runtime.finalOutcome().has_value());
    EXPECT_EQ(player.collisionRadius, 0.0);  // no collision tuning, no radius
}

// Names and slots are counted differently, and the mixed roster shows both. A name follows the
// position in the roster, while a slot goes only to the walkers that have a place in the old
// four-a-side partition.
TEST(RuntimeConstruction, RostersAreNamedAndGivenTheirSlotsInOrder) {
    BattleLaunchConfig c;
    for (int i = 0; i < 4; ++i)
        c.alliedRoster.push_back(rosterEntry("talvek", 0, 1000.0 * i, 500.0));
    // A configured entity id replaces the generated name but does not change the slot: this ally
    // still gets slot 2.
    c.alliedRoster[1].entityId = "wingmate";
    c.opposingRoster.push_back(rosterEntry("ostrevan", 1, 60000.0, 20000.0));
    c.opposingRoster.push_back(rosterEntry("dravelin", 2, 61000.0, 20000.0));
    c.opposingRoster.push_back(rosterEntry("tessarin", 1, 62000.0, 20000.0));
    const BattleRuntime runtime = build(c);
    ASSERT_EQ(runtime.combatants.size(), 8u);
    struct Expected {
        const char* name;
        bool slotKnown;
        int slot;
    };
    // The player side has slots 0 to 3, so the fourth ally gets none. The opposing side starts at
    // 4. The neutral entry takes no slot, so the walker after it is named opposing:2 but has slot
    // 5.
    const Expected expected[] = {{"player:0", true, 0},   {"player:1", true, 1},  {"wingmate", true, 2},
                                 {"player:3", true, 3},   {"player:4", false, 0}, {"opposing:0", true, 4},
                                 {"neutral:1", false, 0}, {"opposing:2", true, 5}};
    for (std::size_t i = 0; i < 8; ++i) {
        const Combatant& w = runtime.combatants[i];
        EXPECT_EQ(w.id, static_cast<int>(i + 1));
        EXPECT_EQ(w.identity.entityId, expected[i].name) << i;
        EXPECT_EQ(w.identity.originalSlotKnown, expected[i].slotKnown) << i;
        // For a walker without a slot the number itself means nothing, so it is compared only
        // where the slot is known.
        if (expected[i].slotKnown) {
            EXPECT_EQ(w.identity.originalSlot, expected[i].slot) << i;
        }
    }
    // Speeds: the chassis's old-game top speed / 129 x the speed factors.
    const Combatant& ally = runtime.combatants[1];
    // A chassis with an old top speed of 129 would get exactly 250 forward and 100 in reverse; the
    // others scale in proportion.
    EXPECT_DOUBLE_EQ(ally.maxForwardSpeed, ally.originalMaxSpeed / 129.0 * 250.0);
    EXPECT_DOUBLE_EQ(ally.maxReverseSpeed, ally.originalMaxSpeed / 129.0 * 100.0);
}

// One way to spoil a launch and the exact text it must be refused with. The change is a
// std::function because several cases capture the boundary helper, which a plain function pointer
// could not hold.
struct RefusalCase {
    const char* name;
    std::function<void(BattleLaunchConfig&)> change;
    const char* message;
};

TEST(RuntimeConstruction, RefusesEveryInconsistentLaunch) {
    using C = BattleLaunchConfig;
    // Fills in ordered bounds for both the integer and the runtime range, so a case that starts
    // here gets past the ordering check and reaches the check its own change is about.
    const auto activeBoundary = [](C& c) {
        c.boundary.active = 1;
        c.boundary.originalMinX = -10;
        c.boundary.originalMaxX = 10;
        c.boundary.originalMinZ = -10;
        c.boundary.originalMaxZ = 10;
        c.boundary.minX = 0;
        c.boundary.maxX = 100;
        c.boundary.minZ = 0;
        c.boundary.maxZ = 100;
    };
    const RefusalCase cases[] = {
        {"zero tick", [](C& c) { c.tickSeconds = 0.0; }, "battle fixed tick duration must be positive"},
        {"negative tick", [](C& c) { c.tickSeconds = -0.1; }, "battle fixed tick duration must be positive"},
        {"tick not a number", [](C& c) { c.tickSeconds = std::nan(""); },
         "battle fixed tick duration must be positive"},
        {"infinite tick", [](C& c) { c.tickSeconds = INFINITY; },
         "battle fixed tick duration must be positive"},
        {"equal integer bounds",
         [&](C& c) {
             activeBoundary(c);
             // Minimum and maximum are now both -10. Equal bounds count as unordered, since the
             // field would have no width.
             c.boundary.originalMaxX = -10;
         },
         "battlefield boundary requires ordered original and runtime bounds"},
        {"mask above four bits",
         [&](C& c) {
             activeBoundary(c);
             // The exit masks have one bit for each of four edges, so 0x0F is the largest valid
             // value and 0x10 the first one beyond it.
             c.boundary.opposingExitMask = 0x10;
         },
         "battlefield boundary exit masks must use only four DROSK edge bits"},
        {"mask unproven",
         [&](C& c) {
             activeBoundary(c);
             // This mask is within the four bits. It is refused because allowing an exit also
             // requires the flag that proves what the mask means.
             c.boundary.playerExitMask = 1;
         },
         "battlefield boundary allowed exits require proven mask semantics"},
        {"codes unproven",
         [&](C& c) {
             activeBoundary(c);
             c.boundary.allowedExitCode = 0;
         },
         "battlefield boundary result codes require proven player-exit outcomes"},
        {"active evaluator",
         [&](C& c) {
             activeBoundary(c);
             // Turning passive off lets the boundary decide outcomes, which requires proven status
             // and result codes.
             c.boundary.passive = 0;
         },
         "active battlefield outcome evaluator requires proven exit status and result codes"},
        {"collision fraction",
         [](C& c) {
             c.collisionReady = 1;
             // The collision settings are checked once collisionReady is set, so both collision
             // cases switch it on first.
             c.collisionFraction = 1.5;
         },
         "battle collision tuning is outside its deterministic domain"},
        {"structure radius",
         [](C& c) {
             c.collisionReady = 1;
             c.structureRadius = INFINITY;
         },
         "battle collision tuning is outside its deterministic domain"},
        {"ending delay", [](C& c) { c.endingDelaySeconds = -1.0; },
         "battle combat timing tuning is outside its deterministic domain"},
        {"heat alone",
         [](C& c) {
             c.originalHeat = 1;
             // Deterministic combat is on, so what is lacking for the heat rules is the individual
             // weapons.
             c.deterministicCombat = 1;
         },
         "original heat runtime requires individual weapon combat runtime"},
        {"old rules incomplete", [](C& c) { c.behaviourMode = 5; },
         "original combat AI requires the complete Phase 12 runtime"},
        {"replacement without collision",
         [](C& c) {
             testsupport::enableCompleteRules(c);
             // Starts from the complete rules and takes away one part, to show that the
             // replacement AI depends on collision as well as on combat.
             c.collisionReady = 0;
             c.behaviourMode = 11;
         },
         "replacement combat AI requires the complete Phase 12 combat and collision runtime"},
        {"retreat threshold",
         [](C& c) {
             testsupport::enableCompleteRules(c);
             c.behaviourMode = 11;
             c.replacementRetreat = 1;
             // The threshold is a percentage strictly between none and all: 1 and 99 are the
             // outermost values allowed, and 100 is refused.
             c.retreatDurabilityPercent = 100;
         },
         "replacement enemy retreat durability threshold must be between 1 and 99 percent"},
        {"old movement without terrain",
         [](C& c) {
             testsupport::enableCompleteRules(c);
             // The complete rules do not include terrain. The test on synthetic terrain adds it
             // and builds with this same mode.
             c.behaviourMode = 7;
         },
         "original first movement update requires owned 174x94 GRD and terrain scene data"},
        {"objective runtime without combat", [](C& c) { c.objectiveRuntime = 1; },
         "battle objective runtime requires deterministic combat runtime"},
        {"objective runtime without damage",
         [](C& c) {
             c.objectiveRuntime = 1;
             c.deterministicCombat = 1;
             // Zero is refused here since an objective that can be damaged needs a positive limit.
             c.objectiveMaxDamage = 0;
         },
         "battle objective runtime maximum damage must be positive"},
        {"objective runtime without object",
         [](C& c) {
             c.objectiveRuntime = 1;
             // With the damage limit left at its default, the launch fails on the object itself:
             // no active, bound objective has been given.
             c.deterministicCombat = 1;
         },
         "battle objective runtime requires a proven damageable bound active object"},
        {"player on another team", [](C& c) { c.playerTeam = 1; },
         "battle player roster entry must belong to the player team"},
        {"player on another slot", [](C& c) { c.playerOriginalSlot = 2; },
         "battle roster original live-object slot does not match its ordered partition"},
        {"opposing ally", [](C& c) { c.alliedRoster.push_back(rosterEntry("talvek", 1, 0, 0)); },
         "battle allied launch roster entry must belong to the player team"},
        {"player-side opposition", [](C& c) { c.opposingRoster.push_back(rosterEntry("talvek", 0, 0, 0)); },
         "battle non-player launch roster entry cannot belong to the player team"},
        {"fourth ally with a slot",
         [](C& c) {
             for (int i = 0; i < 4; ++i)
                 c.alliedRoster.push_back(rosterEntry("talvek", 0, 0, 0));
             // The player and the first three allies use up slots 0 to 3. The fourth ally may
             // exist, but not with a slot, and 4 belongs to the opposing side.
             c.alliedRoster[3].originalSlot = 4;
         },
         "battle roster original live-object slot does not match its ordered partition"},
        {"neutral with a slot",
         [](C& c) {
             c.opposingRoster.push_back(rosterEntry("talvek", 2, 0, 0));
             // Slot 4 would suit the first opposing walker, but a neutral one has no slot whatever
             // its place in the roster.
             c.opposingRoster[0].originalSlot = 4;
         },
         "battle roster original live-object slot does not match its ordered partition"},
        {"empty chassis", [](C& c) { c.playerChassisId.clear(); },
         "battle combatant requires a mech preset id"},
        {"unknown chassis", [](C& c) { c.playerChassisId = "brenlet_x"; },
         "unknown mech mobility preset: brenlet_x"},
        {"listed radius zero",
         [](C& c) {
             c.collisionReady = 1;
             // A listed radius is used as it stands. Zero is an error and does not fall back to
             // the radius derived from the cell size.
             c.collisionRadii.push_back({"kestrin", 0.0});
         },
         "battle combatant collision radius is invalid"},
        {"negative yaw steps", [](C& c) { c.torsoYawSteps = -1; },
         "battle player torso yaw limits must be non-negative"},
        {"handoff without mission",
         [](C& c) {
             // The placement names catalog id 4 while no mission parameters are set, so there is
             // no briefing id for it to match.
             c.placement.valid = 1;
             c.placement.catalogIdKnown = 1;
             c.placement.catalogId = 4;
         },
         "battle mission id must match the original setup briefing id"},
        {"handoff selector",
         [](C& c) {
             c.missionParameters.valid = true;
             c.missionParameters.missionId = 4;
             c.placement.valid = 1;
             c.placement.catalogIdKnown = 1;
             c.placement.catalogId = 4;
             c.placement.missionNumber = 5;
             // The two cases after next pair mission number 5 with row 4 and get past this check,
             // so row 3 is the inconsistent part.
             c.placement.missionRow = 3;
         },
         "battle mission handoff selector contract is inconsistent"},
        {"handoff beyond the catalog",
         [](C& c) {
             c.missionParameters.valid = true;
             // Both sides agree on 40, so the comparison of the ids passes and the launch is
             // refused because the catalog has no such entry.
             c.missionParameters.missionId = 40;
             c.placement.valid = 1;
             c.placement.catalogIdKnown = 1;
             c.placement.catalogId = 40;
         },
         "battle mission handoff selector contract is inconsistent"},
        {"handoff resolution",
         [](C& c) {
             c.missionParameters.valid = true;
             c.missionParameters.missionId = 4;
             c.placement.valid = 1;
             c.placement.catalogIdKnown = 1;
             c.placement.catalogId = 4;
             c.placement.missionNumber = 5;
             // Number and row now agree with the catalog id. What is still missing is how the
             // selector was resolved, which is the next thing checked.
             c.placement.missionRow = 4;
         },
         "battle placement selector resolution state is inconsistent"},
        {"handoff direct selector",
         [](C& c) {
             c.missionParameters.valid = true;
             c.missionParameters.missionId = 4;
             c.placement.valid = 1;
             c.placement.catalogIdKnown = 1;
             c.placement.catalogId = 4;
             c.placement.missionNumber = 5;
             c.placement.missionRow = 4;
             c.placement.directRow = 1;
             // The row is marked as chosen directly, so the selector kept beside it has to agree
             // with the handoff; 7 does not.
             c.placement.directSelector = 7;
         },
         "direct battle placement selector changed after handoff"},
        {"intent without briefing",
         [](C& c) {
             // The objective states an intent, but the mission parameters are not valid, so no
             // briefing stands behind it.
             c.objective.active = true;
             c.objective.semanticFlag = true;
             c.objective.semanticKind = 1;
             c.objective.structureName = "garrison_structure";
             c.objective.semanticTag = "x";
         },
         "proven battle objective intent requires mission briefing ownership"},
        {"intent against the catalog",
         [](C& c) {
             c.missionParameters.valid = true;
             c.missionParameters.missionId = 0;
             c.objective.active = true;
             c.objective.semanticFlag = true;
             c.objective.semanticKind = 1;
             // Catalog entry 0 goes with the garrison structure, as the next case shows; only the
             // structure name is wrong here.
             c.objective.structureName = "fuel_dump";
             c.objective.semanticTag = std::string(kMissionSemanticsTag);
         },
         "battle objective intent conflicts with the mission briefing catalog"},
        {"bound without dedicated set-up",
         [](C& c) {
             c.missionParameters.valid = true;
             c.missionParameters.missionId = 0;
             qz::battle::MissionObjective& o = c.objective;
             // Every proof is claimed and the intent fits the catalog, so the refusal is about the
             // dedicated set-up data that a bound objective needs as well.
             o.active = o.semanticFlag = o.bound = o.transformProven = o.activeObjectProven =
                 o.semanticsProven = true;
             o.semanticKind = 1;
             o.structureName = "garrison_structure";
             o.semanticTag = std::string(kMissionSemanticsTag);
         },
         "bound battle objective intent requires matching dedicated setup metadata"},
        {"invalid objective", [](C& c) { c.objective.damage = 2; },
         "invalid battle objective cannot carry proven metadata"},
    };
    // Each case gets a fresh default configuration, so its message results from its own change and
    // nothing before it. The name is printed on failure because many cases share a message.
    for (const RefusalCase& rc : cases) {
        BattleLaunchConfig c;
        rc.change(c);
        EXPECT_EQ(refusal(c), rc.message) << rc.name;
    }
}

// Each case starts from a complete opposing roster with matching launch states and breaks one of
// the two. The validator is called directly, so no battle has to be built around it.
TEST(RuntimeConstruction, RefusesOppositionRostersThatBreakTheirPlan) {
    struct Case {
        const char* name;
        std::function<void(OppositionRoster&, std::vector<qz::battle::LaunchRosterEntry>&)> change;
        const char* message;
    };
    // The order runs from the entries to the single slots, then to the slots against the entries,
    // and last to the launch states against the slots.
    const Case cases[] = {
        {"unknown type", [](auto& r, auto&) { r.entries[0].droskTypeId = 8; },
         "battle opposition roster contains an unknown DROSK mech type id"},
        {"type of another chassis", [](auto& r, auto&) { r.entries[0].presetId = "talvek"; },
         "battle opposition roster DROSK type id does not match its mech preset"},
        {"zero count", [](auto& r, auto&) { r.entries[1].count = 0; },
         "battle opposition roster entries require a positive count"},
        {"five walkers", [](auto& r, auto&) { r.entries[1].count = 2; },
         "battle opposition roster exceeds the proven four-object DROSK limit"},
        {"a slot short", [](auto& r, auto&) { r.slots.pop_back(); },
         "proven battle opposition roster requires one ordered slot per combatant"},
        {"slot type", [](auto& r, auto&) { r.slots[2].presetId = "kestrin"; },
         "battle opposition ordered slot has an invalid DROSK type/preset mapping"},
        {"slot number", [](auto& r, auto&) { r.slots[1].originalSlot = 6; },
         "battle opposition ordered slots changed their proven DROSK mapping"},
        {"aggregate",
         [](auto& r, auto&) {
             // The new slot is acceptable on its own. What no longer adds up is the number of
             // walkers of each kind, counted over the slots and over the entries.
             r.slots[3] = {3, 7, "castovane", 7, 3};
         },
         "battle opposition ordered slots do not match aggregate roster counts"},
        {"launch roster short", [](auto&, auto& launch) { launch.pop_back(); },
         "spawned battle opposition requires the complete proven ordered roster"},
        {"launch name", [](auto&, auto& launch) { launch[2].entityId = "opposing:7"; },
         "spawned battle opposition launch states do not match ordered roster slots"},
    };
    for (const Case& c : cases) {
        OppositionRoster roster = finalOpposingRoster();
        std::vector<qz::battle::LaunchRosterEntry> launch;
        // Derives one launch state from each slot, in order and named by its ordinal, which is the
        // correspondence the validator demands.
        for (const OppositionRosterSlot& slot : roster.slots) {
            launch.push_back(rosterEntry(slot.presetId, 1, 0, 0));
            launch.back().entityId = "opposing:" + std::to_string(slot.ordinal);
        }
        // The unchanged pair has to pass first. Otherwise a case could be refused for something
        // other than its own change.
        EXPECT_NO_THROW(qz::battle::validateOppositionRoster(roster, launch)) << c.name;
        c.change(roster, launch);
        try {
            qz::battle::validateOppositionRoster(roster, launch);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
    OppositionRoster absent;
    // Type 99 and count 0 would both be refused in a proven roster. A default roster without
    // launch states is accepted as absent, and its entries are not examined.
    absent.entries.push_back({99, "nothing", 0});
    EXPECT_NO_THROW(qz::battle::validateOppositionRoster(absent, {}));
}

// Covers both sources of the radius: the player's chassis is not in the list and gets the value
// derived from the cell size, while the ally's chassis is listed.
TEST(RuntimeConstruction, CollisionRadiusComesFromTheListOrTheCellSize) {
    BattleLaunchConfig c;
    c.collisionReady = 1;
    // The duplicate has a very different value on purpose, so that a lookup taking the last match
    // would be noticed at once.
    c.collisionRadii = {{"talvek", 140.0}, {"talvek", 999.0}};
    c.alliedRoster.push_back(rosterEntry("talvek", 0, 0, 0));
    const BattleRuntime runtime = build(c);
    EXPECT_EQ(runtime.combatants[0].collisionRadius, 100.0);  // 0.2 x 500
    EXPECT_EQ(runtime.combatants[1].collisionRadius, 140.0);  // the first listed
}

// With the replacement AI, the constructor turns an objective that has only its set-up proofs into
// a complete one, and sets up either damage or contact depending on the kind of mission.
TEST(RuntimeConstruction, ReplacementScenariosCompleteTheirObjective) {
    struct Case {
        std::uint8_t catalogId;
        std::int32_t kind;
        std::int32_t objectiveMaxDamage;
        std::int32_t expectedMax;
        const char* kindWord;
    };
    // The configured damage is raised to a minimum. For a structure to protect, 500 stays and 3
    // becomes 300; for a target, 3 becomes 100. A retrieval takes no damage, so its maximum is 0.
    for (const Case& k :
         {Case{0, kMissionDefence, 500, 500, "protect"}, Case{0, kMissionDefence, 3, 300, "protect"},
          Case{22, kMissionAssault, 3, 100, "target"}, Case{10, kMissionRetrieval, 3, 0, "retrieve"}}) {
        BattleLaunchConfig c;
        // Behaviour mode 11 is refused without the complete combat and collision rules, so these
        // have to be in place before the battle is built.
        testsupport::enableCompleteRules(c);
        c.behaviourMode = 11;
        structureMission(c, k.catalogId, k.kind);
        c.objectiveMaxDamage = k.objectiveMaxDamage;
        const BattleRuntime runtime = build(c);
        const qz::battle::MissionObjective& o = runtime.objective;
        EXPECT_EQ(o.kindWord, k.kindWord);
        EXPECT_EQ(o.maxDamage, k.expectedMax) << k.kind << ' ' << k.objectiveMaxDamage;
        EXPECT_TRUE(o.bound && o.activeObjectProven && o.semanticsProven);
        EXPECT_EQ(o.provenanceTag, "replacement_wiki_scenario_structure:setup_derived_diagnostic");
        // The completed objective is also written back into the runtime's own configuration, so
        // the two copies must agree.
        EXPECT_EQ(runtime.config.objective, o);
        // Damage and contact exclude each other: a retrieval runs without the damage rules and has
        // an active contact instead, and the other kinds are the reverse.
        EXPECT_EQ(runtime.config.objectiveRuntime, k.kind == kMissionRetrieval ? 0 : 1);
        EXPECT_EQ(runtime.retrievalContact.active, k.kind == kMissionRetrieval);
        if (k.kind == kMissionRetrieval) {
            EXPECT_EQ(runtime.retrievalContact.phase, 1);
            EXPECT_EQ(runtime.retrievalContact.tag, "replacement:wiki_retrieval_structure_contact_v1");
            EXPECT_EQ(runtime.retrievalContact.point, o.position);
            // The structure is retrieved by coming near it, so the contact is a circle of 250
            // around the objective's own position.
            EXPECT_EQ(runtime.retrievalContact.radius, 250.0);
            EXPECT_TRUE(o.damageSuppressed);
            EXPECT_EQ(o.selectorValue, -1);
        }
    }
}

// A walker can enter as new, with rough damage levels for its armour, or with a detailed state
// from earlier. The test goes through these and through the flags that decide the status.
TEST(RuntimeConstruction, EntryStatesDecideStatusAndDamage) {
    BattleLaunchConfig c;
    qz::battle::LaunchRosterEntry wreck = rosterEntry("ostrevan", 1, 1000, 1000);
    wreck.entryState.valid = true;
    // Level 3 means that the location is gone. Below, the arm has no armour and no internal
    // structure left, while the leg keeps one internal point.
    wreck.entryState.armorLevels[1] = 3;  // left arm
    wreck.entryState.armorLevels[3] = 3;  // left leg
    // The carried list becomes the list of destroyed components in the visual state.
    wreck.carriedList = {1};
    c.opposingRoster.push_back(wreck);
    qz::battle::LaunchRosterEntry held = rosterEntry("talvek", 0, 0, 0);
    held.initialStatus = 1;
    // The flag contradicts the launch status just above on purpose: it wins, and the ally enters
    // as active.
    held.carriedFlagA = 1;
    // Ammunition is optional in an entry. Giving it also turns on its tracking, and six different
    // numbers show whether the order is kept.
    held.ammunition = std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6};
    c.alliedRoster.push_back(held);
    const BattleRuntime runtime = build(c);
    const Combatant& player = runtime.combatants[0];
    // The player has no entry state and therefore shows the undamaged case, with each armour
    // location at its maximum.
    const DetailedMechState& fresh = player.damageState;
    EXPECT_TRUE(fresh.valid);
    EXPECT_EQ(fresh.modelTag, "DROSK_runtime_9armor_8internal_critical_installed_weapon_state_v2");
    for (std::size_t a = 0; a < 9; ++a) {
        EXPECT_GT(fresh.armor[a].maximum, 0) << a;
        EXPECT_EQ(fresh.armor[a].current, fresh.armor[a].maximum) << a;
        EXPECT_EQ(fresh.armor[a].damageTaken, 0);
    }
    const Combatant& ally = runtime.combatants[1];
    EXPECT_TRUE(ally.keepActive);
    EXPECT_EQ(ally.status, 0u);  // kept active over its launch status
    EXPECT_TRUE(ally.ammunitionTracked);
    EXPECT_EQ(ally.ammunition[5], 6);
    const Combatant& opposing = runtime.combatants[2];
    EXPECT_EQ(opposing.damageState.armor[1].current, 0);
    EXPECT_EQ(opposing.damageState.internal[1].current, 0);
    EXPECT_EQ(opposing.damageState.internal[3].current, 1);  // a leg keeps one point
    EXPECT_EQ(opposing.visual.destroyedComponentIds, std::vector<std::int32_t>{1});
    // Reading the front of an empty list is undefined, so the test has to stop here if the walker
    // has no weapons.
    ASSERT_FALSE(opposing.weapons.empty());
    EXPECT_EQ(opposing.selectedWeaponId, opposing.weapons.front().id);

    // A detailed entry state replaces the built one; its destroyed and disabled flags set the status.
    const DetailedMechState built = runtime.combatants[1].damageState;
    struct StatusCase {
        bool destroyed;
        bool disabled;
        std::uint8_t keepActive;
        std::uint32_t status;
    };
    // Destroyed gives status 2 even with the flag that keeps a walker active. Disabled gives 1,
    // unless that flag is set, and then 0.
    for (const StatusCase& k :
         {StatusCase{true, false, 1, 2}, StatusCase{false, true, 0, 1}, StatusCase{false, true, 1, 0}}) {
        BattleLaunchConfig exact;
        qz::battle::LaunchRosterEntry entry = rosterEntry("talvek", 0, 0, 0);
        entry.carriedFlagA = k.keepActive;
        entry.entryState.valid = true;
        DetailedMechState detailed = built;
        detailed.destroyed = k.destroyed;
        detailed.disabled = k.disabled;
        // A value that a newly built walker would not have, so the check after the build proves
        // that the detailed state was taken over and not rebuilt.
        detailed.armor[0].current = 2;
        entry.entryState.detailed = detailed;
        exact.alliedRoster.push_back(entry);
        const BattleRuntime withEntry = build(exact);
        EXPECT_EQ(withEntry.combatants[1].status, k.status);
        EXPECT_EQ(withEntry.combatants[1].damageState.armor[0].current, 2);
    }
    BattleLaunchConfig invalid;
    qz::battle::LaunchRosterEntry entry = rosterEntry("talvek", 0, 0, 0);
    entry.entryState.valid = true;
    DetailedMechState wrong = built;
    // Current values may differ from the built ones, as above, but the maxima belong to the
    // chassis. One point too many is enough for a refusal.
    wrong.armor[4].maximum += 1;
    entry.entryState.detailed = wrong;
    invalid.alliedRoster.push_back(entry);
    EXPECT_EQ(refusal(invalid), "invalid exact campaign mech damage: talvek");
}

TEST(RuntimeConstruction, OldRulesBuildOnTheSyntheticTerrain) {
    // The folder is declared first and so outlives the runtime, which is built from the files
    // written into it.
    testsupport::TempFolder folder;
    const testsupport::BattleTerrainFiles files = testsupport::writeBattleTerrain(folder.path(), 2);
    BattleLaunchConfig c;
    // The same number 2 goes to the writer of the files and to the function that enters them in
    // the configuration.
    testsupport::addBattleTerrain(c, files, 2);
    testsupport::enableCompleteRules(c);
    // This is the mode that is refused without terrain; with the files in place the same rules
    // build.
    c.behaviourMode = 7;
    c.alliedRoster.push_back(rosterEntry("talvek", 0, 42000, 23000));
    c.opposingRoster.push_back(rosterEntry("castovane", 1, 20000, 10000));
    const BattleRuntime runtime = build(c);
    EXPECT_TRUE(runtime.terrainLayout.active);
    EXPECT_TRUE(runtime.terrainLayout.gridPresent);
    EXPECT_EQ(runtime.combatants.size(), 3u);
    // These three show that the complete rules reach the combatant itself: heat is on, critical
    // effects are valid and the weapons fire in groups.
    EXPECT_TRUE(runtime.combatants[0].heat.heatEnabled);
    EXPECT_TRUE(runtime.combatants[0].criticalEffects.valid);
    EXPECT_TRUE(runtime.combatants[0].groupFireMode);
    // The initial snapshot must carry the same terrain layout as the runtime.
    EXPECT_EQ(runtime.initialSnapshot().terrain, runtime.terrainLayout);
}

TEST(RuntimeConstruction, CommitOutcomeTakesOnlyValidTerminalResults) {
    BattleRuntime runtime = build(BattleLaunchConfig{});
    // Marks an ending as under way, so the test can see which calls leave it alone and which one
    // clears it.
    runtime.pendingEnding.started = true;
    qz::battle::BattleOutcome outcome;
    runtime.commitOutcome(outcome);  // not valid: nothing changes, even with result 0
    EXPECT_EQ(runtime.terminalResult, 0);
    EXPECT_TRUE(runtime.pendingEnding.started);
    outcome.valid = true;
    // Once marked valid, the outcome still has the default result 0, which does not end a battle.
    // This throws, while an outcome that is not valid is ignored in silence.
    EXPECT_THROW(runtime.commitOutcome(outcome), std::runtime_error);
    outcome.result = qz::battle::kResultWithdraw;
    outcome.reason = "player_confirmed_retreat";
    outcome.code = 2;
    // The refused attempt has not spoiled the runtime: the same outcome, now with a terminal
    // result, is accepted.
    runtime.commitOutcome(outcome);
    EXPECT_EQ(runtime.terminalResult, 3);
    EXPECT_EQ(runtime.finalOutcome(), outcome);
    // Committing replaces the ending that was under way, so the pending state goes back to its
    // default.
    EXPECT_EQ(runtime.pendingEnding, qz::battle::PendingEnding{});
}

// The tick length is kept in seconds as a floating point number, and the milliseconds are rounded
// from it: 0.0155 s is 15.5 ms and gives 16, where cutting off the fraction would give 15.
TEST(RuntimeConstruction, TickMillisecondsRoundHalfAwayFromZero) {
    BattleLaunchConfig c;
    c.tickSeconds = 0.0155;
    EXPECT_EQ(build(c).tickMilliseconds(), 16u);
    c.tickSeconds = 0.05;
    EXPECT_EQ(build(c).tickMilliseconds(), 50u);
    // A number without a result name gives a fixed word, so callers always have a string to print.
    EXPECT_STREQ(qz::battle::resultName(5), "unknown");
    EXPECT_STREQ(qz::battle::resultName(3), "withdraw");
}

}  // namespace
