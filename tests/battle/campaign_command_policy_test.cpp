/*
 * Checks which behaviour mode a battle launch gets from its two placement mode words, and under
 * which conditions none is applied. The table starts from a config that meets the conditions for
 * mode 7 and changes a detail per row, so a row's result can be traced to that detail. Modes 7, 6
 * and 10 each come with a fixed tag, and a refusal has a tag of its own. The last test covers the
 * tables underneath: the command entries and the decoding of a mode word.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle/campaign_command_policy.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::CampaignCommandPolicy;
using qz::battle::LaunchRosterEntry;
using qz::battle::PlacementSlot;

// A slot needs both flags; a case below clears rawValid alone and another valid alone, and each
// makes the policy refuse.
PlacementSlot usableSlot() {
    PlacementSlot s;
    s.valid = 1;
    s.rawValid = 1;
    return s;
}

// Status 0 stands for a live entry. The cases use 1 and 2 for entries that no longer count.
LaunchRosterEntry entry(std::uint8_t team, std::int32_t status = 0) {
    LaunchRosterEntry e;
    e.team = team;
    e.initialStatus = status;
    return e;
}

// Every condition met for mode 7 (both words 0).
BattleLaunchConfig readyConfig() {
    BattleLaunchConfig c;
    c.placement.valid = 1;
    // Slot 0 on the player's side belongs to the player, so the ally at place 0 uses slot 1.
    // Opponents use the slot with their own index.
    c.placement.playerSlots.assign(4, usableSlot());
    c.placement.opposingSlots.assign(4, usableSlot());
    c.deterministicCombat = 1;
    c.individualWeapons = 1;
    c.featureSwitch3 = 1;
    c.originalHeat = 1;
    c.criticalEffects = 1;
    c.collisionGrid.valid = true;
    // The grid must have exactly this many cells: one too few or one too many refuses the policy.
    c.collisionGrid.cells.assign(qz::battle::kCollisionGridCells, 0);
    c.sceneCatalog.valid = true;
    c.alliedRoster = {entry(qz::battle::kTeamPlayer)};
    c.opposingRoster = {entry(qz::battle::kTeamOpposing), entry(qz::battle::kTeamOpposing)};
    return c;
}

// Both words 3 and a proven destroy objective carried by opposing slot 1.
void objectiveMission(BattleLaunchConfig& c) {
    c.placement.playerMode = 3;
    c.placement.opposingMode = 3;
    c.placement.objectiveSlot = 1;
    // The owner text, the slot number and the bound entity name the same opponent, and the cases
    // below break this agreement one part at a time.
    c.placement.objectiveOwner = "opposing:1";
    c.objective.active = true;
    c.objective.transformProven = true;
    c.objective.semanticFlag = true;
    c.objective.semanticKind = qz::battle::kObjectiveIntentDestroy;
    c.objective.boundEntity = "opposing:1";
}

constexpr const char* kTag7 =
    "DROSK.EXE:command_table_02b6+0ba5+6fd8:7797_act_on_own_modes0_2_target_selector:audit38_50ee_invariant_"
    "campaign_"
    "bridge";
constexpr const char* kTag6 =
    "DROSK.EXE:7797_player_mode0_2_23bf:opposing_mode4_status7:player_companion_only:objective_gate_word_le2";
constexpr const char* kTag10 =
    "compatibility_provisional:DROSK_mode3_CCEE_null_at_fresh_start:destroy_disable_retrieve_mission_"
    "objective_raw_"
    "point_substitution";
// Also the tag when a behaviour mode was already chosen. That mode is then reported unchanged,
// with applied left false.
constexpr const char* kNone = "campaign_policy_preserved:unsupported_or_explicit";

TEST(CampaignCommandPolicy, ChoosesModeSevenSixTenOrNone) {
    struct Case {
        const char* name;
        // Edits a fresh readyConfig, so rows do not affect each other and can be reordered freely.
        std::function<void(BattleLaunchConfig&)> change;
        std::uint8_t mode;
        const char* tag;
    };
    // For the word 65536 the low 16 bits are 0, so cutting it to 16 bits before the check would
    // wrongly give mode 7. The grid of width 94 keeps its number of cells, which shows that the
    // width is checked separately.
    const Case cases[] = {
        {"both words 0", [](BattleLaunchConfig&) {}, 7, kTag7},
        {"player 2, opposing 0", [](BattleLaunchConfig& c) { c.placement.playerMode = 2; }, 7, kTag7},
        {"player 1", [](BattleLaunchConfig& c) { c.placement.playerMode = 1; }, 0, kNone},
        {"a word whose low half is 0", [](BattleLaunchConfig& c) { c.placement.playerMode = 65536; }, 0,
         kNone},
        {"opposing 4", [](BattleLaunchConfig& c) { c.placement.opposingMode = 4; }, 6, kTag6},
        {"opposing 4 with the objective proven",
         [](BattleLaunchConfig& c) {
             c.placement.opposingMode = 4;
             // The same flag that rules out mode 7 when both words are 0 makes no difference to
             // mode 6.
             c.objective.activeObjectProven = true;
         },
         6, kTag6},
        {"both 0 with the objective proven",
         [](BattleLaunchConfig& c) { c.objective.activeObjectProven = true; }, 0, kNone},
        {"both 3 for a destroy objective", objectiveMission, 10, kTag10},
        {"both 3 for a retrieve objective",
         [](BattleLaunchConfig& c) {
             objectiveMission(c);
             // Retrieve is accepted for mode 10 just like destroy, while the protect intent in the
             // next row is refused.
             c.objective.semanticKind = qz::battle::kObjectiveIntentRetrieve;
         },
         10, kTag10},
        {"both 3 for a protect objective",
         [](BattleLaunchConfig& c) {
             objectiveMission(c);
             c.objective.semanticKind = qz::battle::kObjectiveIntentProtect;
         },
         0, kNone},
        {"both 3, intent unproven",
         [](BattleLaunchConfig& c) {
             objectiveMission(c);
             // The kind still says destroy, but without this flag it does not count.
             c.objective.semanticFlag = false;
         },
         0, kNone},
        {"both 3, another owner",
         [](BattleLaunchConfig& c) {
             objectiveMission(c);
             // The bound entity stays "opposing:1", so the two texts disagree.
             c.placement.objectiveOwner = "opposing:2";
         },
         0, kNone},
        {"both 3, objective slot missing",
         [](BattleLaunchConfig& c) {
             objectiveMission(c);
             // With four slots the valid indices are 0 to 3, so 4 is the first one past the end.
             c.placement.objectiveSlot = 4;
         },
         0, kNone},
        {"both 3, objective slot unusable",
         [](BattleLaunchConfig& c) {
             objectiveMission(c);
             c.placement.opposingSlots[1].rawValid = 0;
         },
         0, kNone},
        {"player 3 alone",
         [](BattleLaunchConfig& c) {
             objectiveMission(c);
             // Mode 10 needs the word 3 on both sides; a single one does not fall back to mode 7
             // either.
             c.placement.opposingMode = 0;
         },
         0, kNone},
        {"a behaviour mode already chosen", [](BattleLaunchConfig& c) { c.behaviourMode = 1; }, 1, kNone},
        {"no placement", [](BattleLaunchConfig& c) { c.placement.valid = 0; }, 0, kNone},
        {"no opposing slots", [](BattleLaunchConfig& c) { c.placement.opposingSlots.clear(); }, 0, kNone},
        {"heat rules off", [](BattleLaunchConfig& c) { c.originalHeat = 0; }, 0, kNone},
        {"projectiles off", [](BattleLaunchConfig& c) { c.featureSwitch3 = 0; }, 0, kNone},
        {"a grid byte missing", [](BattleLaunchConfig& c) { c.collisionGrid.cells.pop_back(); }, 0, kNone},
        {"a grid byte extra", [](BattleLaunchConfig& c) { c.collisionGrid.cells.push_back(0); }, 0, kNone},
        {"a grid of another width", [](BattleLaunchConfig& c) { c.collisionGrid.width = 94; }, 0, kNone},
        {"no scene catalog", [](BattleLaunchConfig& c) { c.sceneCatalog.valid = false; }, 0, kNone},
        {"no live ally", [](BattleLaunchConfig& c) { c.alliedRoster[0].initialStatus = 1; }, 0, kNone},
        {"an ally of the other team", [](BattleLaunchConfig& c) { c.alliedRoster[0].team = 1; }, 0, kNone},
        {"no live opponent",
         [](BattleLaunchConfig& c) {
             // Both opponents have to be out, since one live opponent would be enough to meet this
             // condition.
             c.opposingRoster[0].initialStatus = 2;
             c.opposingRoster[1].initialStatus = 2;
         },
         0, kNone},
        {"a live ally at place 3 has slot 4",
         [](BattleLaunchConfig& c) {
             // The slot follows from the place in the roster and not from a count of live allies:
             // place 3 needs slot 4 even though places 1 and 2 are dead. The extra slot makes
             // index 4 exist.
             c.alliedRoster = {entry(0), entry(0, 1), entry(0, 1), entry(0)};
             c.placement.playerSlots.push_back(usableSlot());
         },
         7, kTag7},
        {"a live ally at place 3 without slot 4",
         [](BattleLaunchConfig& c) {
             c.alliedRoster = {entry(0), entry(0, 1), entry(0, 1), entry(0)};
         },
         0, kNone},
        {"a dead ally needs no slot",
         [](BattleLaunchConfig& c) {
             // Same roster length as before, but the entry at place 3 is dead, so the missing slot
             // 4 no longer matters.
             c.alliedRoster = {entry(0), entry(0, 1), entry(0, 1), entry(0, 1)};
         },
         7, kTag7},
        {"an unusable slot of a live ally",
         [](BattleLaunchConfig& c) { c.placement.playerSlots[1].valid = 0; }, 0, kNone},
        {"the player's own slot is not an ally's",
         [](BattleLaunchConfig& c) { c.placement.playerSlots[0].valid = 0; }, 7, kTag7},
        {"an opponent without its slot", [](BattleLaunchConfig& c) { c.placement.opposingSlots.resize(1); },
         0, kNone},
    };
    for (const Case& c : cases) {
        BattleLaunchConfig config = readyConfig();
        c.change(config);
        const CampaignCommandPolicy p = qz::battle::campaignCommandPolicy(config);
        // The result is valid even when no mode is applied; applied is the field that tells a
        // refusal apart.
        EXPECT_TRUE(p.valid) << c.name;
        EXPECT_EQ(p.mode, c.mode) << c.name;
        // Converted to a string so that the texts are compared and not the addresses of two
        // literals.
        EXPECT_EQ(p.applied, std::string(c.tag) != kNone) << c.name;
        EXPECT_EQ(p.tag, c.tag) << c.name;
    }
}

TEST(CampaignCommandPolicy, KeepsTheDecodedWordsAndConditions) {
    BattleLaunchConfig config = readyConfig();
    config.placement.opposingMode = 4;
    // The single fault in this config. Without it the opposing word 4 would give mode 6, so the
    // conditions below must show terrainReady alone as the cause of the refusal.
    config.collisionGrid.cells.pop_back();
    const CampaignCommandPolicy p = qz::battle::campaignCommandPolicy(config);
    EXPECT_FALSE(p.applied);
    EXPECT_EQ(p.player.command, qz::battle::kModeCommandActOnOwn);
    EXPECT_EQ(p.opposing.command, qz::battle::kModeCommandFlee);
    EXPECT_EQ(p.opposing.statusWord, 7);
    EXPECT_TRUE(p.modeUnset);
    EXPECT_TRUE(p.placementReady);
    // False because the opposing word 4 decodes to flee. This is no fault, since mode 6 asks it of
    // the player's side only.
    EXPECT_FALSE(p.bothActOnOwn);
    EXPECT_TRUE(p.playerActOnOwn);
    EXPECT_TRUE(p.rulesOn);
    EXPECT_FALSE(p.terrainReady);
    EXPECT_TRUE(p.alliesReady);
    EXPECT_TRUE(p.opposingReady);
    EXPECT_TRUE(p.slotsReady);
    EXPECT_TRUE(p.actOnOwnEntryOk);
    // The policy never changes the record it reads.
    EXPECT_EQ(config.behaviourMode, 0);
}

TEST(AiCommandTable, EntriesAndModeWords) {
    struct Entry {
        std::int16_t index;
        const char* name;
        std::uint8_t parameter;
    };
    const Entry entries[] = {{0, "ACT ON OWN", 0},   {1, "AMBUSH", 2},        {2, "DEFEND", 2},
                             {3, "ATTACK ENEMY", 3}, {4, "MOVE (ATTACK)", 2}, {5, "MOVE (AVOID)", 2}};
    for (const Entry& e : entries) {
        const qz::battle::AiCommandEntry a = qz::battle::aiCommandEntry(e.index);
        EXPECT_TRUE(a.valid);
        EXPECT_EQ(a.known, 1);
        EXPECT_EQ(a.indexByte, e.index);
        EXPECT_EQ(a.parameter, e.parameter);
        EXPECT_EQ(a.name, e.name);
    }
    // -1 and 255 have the same low byte, so both are tried to show that the full index is checked
    // before it is narrowed. 6 is the first index past the table.
    for (std::int16_t bad : {-1, 6, 255}) {
        EXPECT_FALSE(qz::battle::aiCommandEntry(bad).valid);
        EXPECT_TRUE(qz::battle::aiCommandEntry(bad).name.empty());
    }

    struct Word {
        std::int16_t word;
        bool valid;
        std::uint8_t command;
        std::array<std::uint8_t, 5> flags;
        std::int16_t status;
    };
    // Words 0 and 2 decode to the same command and flags, which is why the policy treats them
    // alike for the player. Only 3 and 4 carry a status, 6 and 7; the others give -1.
    const Word words[] = {
        {0, true, 1, {1, 1, 0, 0, 0}, -1},   {1, true, 2, {0, 1, 1, 0, 0}, -1},
        {2, true, 1, {1, 1, 0, 0, 0}, -1},   {3, true, 3, {0, 1, 0, 1, 1}, 6},
        {4, true, 4, {0, 0, 0, 0, 1}, 7},    {5, false, 0, {0, 0, 0, 0, 0}, -1},
        {-1, false, 0, {0, 0, 0, 0, 0}, -1},
    };
    for (const Word& w : words) {
        const qz::battle::ModeCommand m = qz::battle::decodeModeWord(w.word);
        EXPECT_EQ(m.valid, w.valid) << w.word;
        // The word is kept even when it is invalid, as for 5 and -1, so the result still shows
        // what was read.
        EXPECT_EQ(m.word, w.word) << w.word;
        EXPECT_EQ(m.command, w.command) << w.word;
        EXPECT_EQ(m.flags, w.flags) << w.word;
        EXPECT_EQ(m.statusWord, w.status) << w.word;
    }
}

}  // namespace
