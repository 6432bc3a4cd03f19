/*
 * Checks the rules for a crew of four slots with the commander in slot 0: offering recruits,
 * hiring, dismissal, learning from battles, and the counts a contract result leaves with the
 * houses. Crew records and candidates are tied together by recruitIndex and the hired flag. Hiring
 * copies a candidate into a free slot and sets the flag, dismissal closes the gap and may clear
 * the flag, and advancement writes new skills back to the candidate. crewParticipation settles who
 * fought and who fell before advancePilotSkills counts the battle.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "campaign/crew_rules.h"
#include "campaign/recruit_dialog.h"

namespace {

using Pilots = std::array<PilotRecord, kCrewSlotCount>;
using Board = std::array<std::uint16_t, kRecruitBoardSize>;

// The values follow from the index, so expectations can be worked out: candidate 13 has gunnery 13
// % 4 = 1 and piloting 13 / 4 % 4 = 3. Skill classes run from 0, POOR, to 3, EXCELLENT, and the
// fee depends on gunnery alone.
std::vector<PilotCandidate> candidates(std::size_t count = 42) {
    std::vector<PilotCandidate> list(count);
    for (std::size_t i = 0; i < count; ++i) {
        list[i].name = u"CANDIDATE " + WideString(1, static_cast<char16_t>(u'A' + i % 26));
        list[i].portrait = static_cast<std::uint8_t>(i % 21 + 1);
        list[i].gunnery = static_cast<std::uint8_t>(i % 4);
        list[i].piloting = static_cast<std::uint8_t>(i / 4 % 4);
        list[i].fee = pilotFeeForGunnery(list[i].gunnery);
        list[i].experience = static_cast<std::uint16_t>(i);
    }
    return list;
}

// Links the record to its candidate through recruitIndex only; a test that needs the candidate's
// hired flag sets it itself.
PilotRecord hiredPilot(std::int32_t candidate, WideStringView skill = u"POOR", std::uint16_t experience = 0) {
    PilotRecord pilot;
    pilot.engaged = true;
    pilot.name = u"HIRED";
    pilot.gunneryWord = WideString(skill);
    pilot.pilotingWord = WideString(skill);
    pilot.wage = 600;
    pilot.portrait = 4;
    pilot.recruitIndex = candidate;
    pilot.experience = experience;
    return pilot;
}

// Board entries are candidate ids, one above the list index, and 0 means empty. The search sets to
// 0 each id it must not offer and stops on the first good one, which stays on the board.
// Neighbours such as candidates 6 and 7 are one pilot in two entries, so {7, 8, 9} loses 7 and 8
// and offers index 8 at position 2.
TEST(RecruitDialogRules, TheBoardSkipsEmptyEntriesAndClearsTheIneligibleOnes) {
    struct Case {
        std::string name;
        Board board;
        std::optional<std::int32_t> offered;
        std::uint32_t position;
        Board after;
    };
    // Slot 2 holds the pilot of candidate 6 (id 7); candidate 10 (id 11) is hired elsewhere.
    const Case cases[] = {
        {"the same pilot and its pair are cleared", {7, 8, 9, 0, 0, 0, 0, 0}, 8, 2, {0, 0, 9, 0, 0, 0, 0, 0}},
        {"empty entries are passed over", {0, 0, 0, 2, 0, 0, 0, 0}, 1, 3, {0, 0, 0, 2, 0, 0, 0, 0}},
        {"a hired candidate is cleared", {11, 3, 0, 0, 0, 0, 0, 0}, 2, 1, {0, 3, 0, 0, 0, 0, 0, 0}},
        {"an id past the catalog is cleared", {43, 0, 0, 0, 0, 0, 0, 5}, 4, 7, {0, 0, 0, 0, 0, 0, 0, 5}},
        {"an exhausted board offers nobody", {7, 0, 0, 0, 0, 0, 0, 8}, std::nullopt, 8, {}},
    };
    for (const Case& c : cases) {
        std::vector<PilotCandidate> list = candidates();
        // Candidate 10 has only the flag and candidate 6 only a crew record; either is enough to
        // bar a candidate.
        list[10].hired = 1;
        Pilots pilots{};
        pilots[0].engaged = true;
        pilots[2] = hiredPilot(6);
        Board board = c.board;
        std::uint32_t position = 0;
        EXPECT_EQ(nextRecruitOffer(board, position, list, pilots), c.offered) << c.name;
        EXPECT_EQ(position, c.position) << c.name;
        EXPECT_EQ(board, c.after) << c.name;
    }
}

TEST(RecruitDialogRules, HiringFillsTheFirstFreeSlotOrRefuses) {
    struct Case {
        std::string name;
        std::vector<std::size_t> engaged;  // hired slots besides the commander, each candidate 20 + slot
        std::int32_t candidate;
        std::optional<std::size_t> slot;
    };
    const Case cases[] = {
        {"an empty crew takes slot 1", {}, 13, 1},
        {"a gap is filled first", {1, 3}, 13, 2},
        {"a full crew refuses", {1, 2, 3}, 13, std::nullopt},
        {"the pair of a crew member is the same pilot", {1}, 20, std::nullopt},
        {"a hired candidate is refused", {}, 30, std::nullopt},
        {"an index past the catalog is refused", {}, 42, std::nullopt},
        {"no candidate is refused", {}, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<PilotCandidate> list = candidates();
        list[30].hired = 1;
        Pilots pilots{};
        pilots[0].engaged = true;
        // These records name candidates 21 to 23, whose hired flags stay 0. Refusing candidate 20
        // beside 21 must therefore come from comparing crew records, not from the flag.
        for (const std::size_t s : c.engaged)
            pilots[s] = hiredPilot(static_cast<std::int32_t>(20 + s));
        const Pilots before = pilots;
        EXPECT_EQ(hireRecruit(pilots, list, c.candidate), c.slot) << c.name;
        if (!c.slot) {
            EXPECT_EQ(pilots, before) << c.name;
            continue;
        }
        // Candidate 13: gunnery 1, piloting 3, portrait 14, fee 600, experience 13.
        const PilotRecord& pilot = pilots[*c.slot];
        EXPECT_TRUE(pilot.engaged);
        EXPECT_EQ(pilot.name, list[13].name);
        EXPECT_EQ(pilot.gunneryWord, u"AVERAGE");
        EXPECT_EQ(pilot.pilotingWord, u"EXCELLENT");
        EXPECT_EQ(pilot.wage, 600);
        EXPECT_EQ(pilot.portrait, 14);
        EXPECT_EQ(pilot.recruitIndex, 13);
        EXPECT_EQ(pilot.experience, 13);
        EXPECT_EQ(list[13].hired, 1);
    }
}

TEST(RecruitDialogRules, SkillClassesAboveExcellentReadAsExcellent) {
    std::vector<PilotCandidate> list = candidates();
    // Class 7 is past the last of the four skill words, so the lookup has to be held at 3.
    list[5].gunnery = 7;
    Pilots pilots{};
    ASSERT_TRUE(hireRecruit(pilots, list, 5));
    EXPECT_EQ(pilots[1].gunneryWord, u"EXCELLENT");
}

class CrewDismissal : public ::testing::Test {
  protected:
    // Slot s holds candidate 10 x s with the hired flag set, as hiring would leave it. Mirror row
    // r holds 100 x r + slot, so after a dismissal each value tells which slot it came from. The
    // first four mechs belong to slots 0 to 3 and the fifth has no pilot.
    CrewDismissal() {
        campaign.pilotCandidates = candidates();
        campaign.pilots[0].engaged = true;
        for (std::size_t s = 1; s < kCrewSlotCount; ++s) {
            campaign.pilots[s] = hiredPilot(static_cast<std::int32_t>(10 * s));
            campaign.pilots[s].name = u"PILOT " + WideString(1, static_cast<char16_t>(u'0' + s));
            campaign.pilotCandidates[10 * s].hired = 1;
        }
        for (std::size_t row = 0; row < 7; ++row)
            campaign.crewSaveMirror.rows[row] = {
                static_cast<std::uint16_t>(100 * row), static_cast<std::uint16_t>(100 * row + 1),
                static_cast<std::uint16_t>(100 * row + 2), static_cast<std::uint16_t>(100 * row + 3)};
        campaign.mechs = {makeMechFromChassis(0, 0), makeMechFromChassis(2, 1), makeMechFromChassis(3, 2),
                          makeMechFromChassis(4, 3), makeMechFromChassis(6, -1)};
    }
    Campaign campaign;
};

TEST_F(CrewDismissal, DismissingSlotOneOfAFullCrewClosesTheGap) {
    ASSERT_TRUE(dismissCrewMember(campaign, 1, false));
    EXPECT_EQ(campaign.pilots[1].name, u"PILOT 2");
    EXPECT_EQ(campaign.pilots[2].name, u"PILOT 3");
    // The slots above the dismissed one move down, and the last becomes a default record.
    EXPECT_EQ(campaign.pilots[3], PilotRecord{});
    EXPECT_EQ(campaign.pilots[3].portrait, -1);
    EXPECT_EQ(campaign.pilots[3].recruitIndex, -1);
    EXPECT_EQ(campaign.pilotCandidates[10].hired, 0);  // can be offered again
    EXPECT_EQ(campaign.pilotCandidates[20].hired, 1);
    // The walker of slot 1 has no pilot; those of slots 2 and 3 follow their pilots.
    const std::vector<std::int32_t> slots = {0, -1, 1, 2, -1};
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(campaign.mechs[i].pilotSlot, slots[i]) << i;
    for (std::size_t row = 0; row < 7; ++row) {
        // The mirror moves down the same way, but its last column keeps the old value except in
        // row 5, where it becomes 0xFFFF. Row 1 ends as {100, 102, 103, 103} and row 5 as {500,
        // 502, 503, 65535}.
        const std::uint16_t last = row == 5 ? 0xFFFF : static_cast<std::uint16_t>(100 * row + 3);
        const std::array<std::uint16_t, 4> expected = {static_cast<std::uint16_t>(100 * row),
                                                       static_cast<std::uint16_t>(100 * row + 2),
                                                       static_cast<std::uint16_t>(100 * row + 3), last};
        EXPECT_EQ(campaign.crewSaveMirror.rows[row], expected) << row;
    }
}

TEST_F(CrewDismissal, AFallenPilotKeepsTheHiredFlagAndTheLastSlotLeavesNoGap) {
    // The third argument marks a death. The candidate stays hired, and since both the board search
    // and hireRecruit refuse hired candidates, the dead pilot cannot come back.
    ASSERT_TRUE(dismissCrewMember(campaign, 3, true));
    EXPECT_EQ(campaign.pilotCandidates[30].hired, 1);
    EXPECT_EQ(campaign.pilots[2].name, u"PILOT 2");
    EXPECT_FALSE(campaign.pilots[3].engaged);
    EXPECT_EQ(campaign.mechs[3].pilotSlot, -1);
    EXPECT_EQ(campaign.mechs[2].pilotSlot, 2);
    EXPECT_EQ(campaign.crewSaveMirror.rows[5][3], 0xFFFF);
    EXPECT_EQ(campaign.crewSaveMirror.rows[4][3], 403);
}

TEST_F(CrewDismissal, TheCommanderAndEmptySlotsCannotBeDismissed) {
    // Slot 4 is past the last slot. A refused dismissal must leave the whole campaign unchanged,
    // also when slot 3 is dismissed a second time below.
    const Campaign before = campaign;
    EXPECT_FALSE(dismissCrewMember(campaign, 0, false));
    EXPECT_FALSE(dismissCrewMember(campaign, 4, false));
    EXPECT_EQ(campaign, before);
    ASSERT_TRUE(dismissCrewMember(campaign, 3, false));
    const Campaign afterOne = campaign;
    EXPECT_FALSE(dismissCrewMember(campaign, 3, false));
    EXPECT_EQ(campaign, afterOne);
}

TEST(PilotAdvancement, ParticipantsAndCasualtiesComeFromTheLanceUntilTheRecordsAreReady) {
    struct Case {
        std::string name;
        std::vector<CrewBattleEntry> lance;
        std::optional<std::array<std::uint8_t, kCrewSlotCount>> casualties;
        std::optional<std::vector<std::int32_t>> bound;
        CrewParticipation expected;
    };
    // A lance entry is a crew slot and its destroyed flag; slots outside 0 to 3, such as 5, -1 and
    // 4, are dropped. A binding replaces the lance as the source of participants but not of
    // casualties: {0, 3, -1, 4} makes 0 and 3 participants, while slot 1 is still a casualty
    // through its destroyed entry. A casualty byte need not be 1, as the 9 for slot 3 shows.
    const Case cases[] = {
        {"not ready: every lance slot took part",
         {{0, false}, {2, true}, {5, false}},
         std::nullopt,
         std::nullopt,
         {{true, false, true, false}, {false, false, true, false}}},
        {"the return's casualty bytes add to the destroyed flags",
         {{0, false}, {1, false}},
         std::array<std::uint8_t, 4>{0, 0, 0, 9},
         std::nullopt,
         {{true, true, false, false}, {false, false, false, true}}},
        {"a ready binding names the participants",
         {{0, false}, {1, true}},
         std::nullopt,
         std::vector<std::int32_t>{0, 3, -1, 4},
         {{true, false, false, true}, {false, true, false, false}}},
        {"an empty lance and no records: nobody", {}, std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crewParticipation(c.lance, c.casualties, c.bound), c.expected) << c.name;
}

TEST(PilotAdvancement, OneCountedBattleAdvancesBySkillAndSlot) {
    struct Case {
        std::string name;
        std::size_t slot;
        WideStringView skill;
        std::uint16_t experience;
        bool participated;
        bool casualty;
        WideStringView skillAfter;
        std::uint16_t experienceAfter;
        std::int32_t candidateFee;  // candidate 7's fee after; it starts at 2000 (gunnery class 3)
    };
    // A battle adds one to the counter and a rise sets it back to 0. POOR rises at 3, AVERAGE at
    // 10 and GOOD at 15, so 14 + 1 makes a GOOD pilot EXCELLENT. At the top a hired pilot's
    // counter stays 0, while the commander's goes on and is held at 65535, where one more would
    // wrap a 16-bit value to 0.
    const Case cases[] = {
        {"a GOOD pilot at 14 becomes EXCELLENT", 1, u"GOOD", 14, true, false, u"EXCELLENT", 0, 2000},
        {"POOR rises at the third battle", 2, u"POOR", 2, true, false, u"AVERAGE", 0, 600},
        {"AVERAGE counts on below ten", 3, u"AVERAGE", 5, true, false, u"AVERAGE", 6, 2000},
        {"a hired EXCELLENT pilot's counter stays 0", 1, u"EXCELLENT", 0, true, false, u"EXCELLENT", 0, 2000},
        {"the commander rises as a pilot does and has no candidate", 0, u"POOR", 2, true, false, u"AVERAGE",
         0, 2000},
        {"a casualty does not advance", 1, u"GOOD", 14, true, true, u"GOOD", 14, 2000},
        {"a pilot who did not fight does not advance", 2, u"GOOD", 14, false, false, u"GOOD", 14, 2000},
        {"the commander at EXCELLENT keeps counting", 0, u"EXCELLENT", 40, true, false, u"EXCELLENT", 41,
         2000},
        {"the commander's counter stops at 65535", 0, u"EXCELLENT", 65535, true, false, u"EXCELLENT", 65535,
         2000},
    };
    for (const Case& c : cases) {
        std::vector<PilotCandidate> list = candidates();
        Pilots pilots{};
        pilots[0].engaged = true;
        pilots[0].name = u"COMMANDER";
        // The commander has no candidate, hence -1. The others use candidate 7, whose fee falls
        // from 2000 to 600 when a POOR pilot becomes AVERAGE, because the fee follows the new
        // class. The wage already agreed does not change with it.
        pilots[c.slot] = hiredPilot(c.slot == 0 ? -1 : 7, c.skill, c.experience);
        pilots[c.slot].wage = 1234;
        CrewParticipation participation;
        participation.participated[c.slot] = c.participated;
        participation.casualty[c.slot] = c.casualty;
        advancePilotSkills(pilots, list, participation);
        EXPECT_EQ(pilots[c.slot].gunneryWord, c.skillAfter) << c.name;
        EXPECT_EQ(pilots[c.slot].pilotingWord, c.skillAfter) << c.name;
        EXPECT_EQ(pilots[c.slot].experience, c.experienceAfter) << c.name;
        EXPECT_EQ(pilots[c.slot].wage, 1234) << c.name;
        EXPECT_EQ(list[7].fee, c.candidateFee) << c.name;
        // The candidate takes over the pilot's counter even without a rise: for AVERAGE at 5 + 1
        // its own 7 becomes 6.
        if (c.slot != 0 && c.participated && !c.casualty)
            EXPECT_EQ(list[7].experience, c.experienceAfter) << c.name;
        else
            EXPECT_EQ(list[7].experience, 7) << c.name;
    }
}

TEST(PilotAdvancement, ARiseGivesTheCandidateTheLevelAsBothClasses) {
    std::vector<PilotCandidate> list = candidates();
    Pilots pilots{};
    // The counter reaches 10 here. Candidate 9 starts with gunnery 1 and piloting 2, and the
    // pilot's new level 2 is written to both.
    pilots[1] = hiredPilot(9, u"AVERAGE", 9);
    CrewParticipation participation;
    participation.participated[1] = true;
    advancePilotSkills(pilots, list, participation);
    EXPECT_EQ(pilots[1].gunneryWord, u"GOOD");
    EXPECT_EQ(list[9].gunnery, 2);
    EXPECT_EQ(list[9].piloting, 2);
    EXPECT_EQ(list[9].fee, 1000);
    EXPECT_EQ(list[9].experience, 0);
}

TEST(EmployerStatistics, AResultMovesTheEmployersAndTheTargetsCounts) {
    struct Case {
        std::string name;
        std::int32_t result;
        bool targetIsHouse;
        std::uint8_t employer;
        std::array<std::int32_t, 5> positive;
        std::array<std::int32_t, 5> negative;
    };
    // Every count starts at 1; the employer is house 1 and the target house 3 unless named.
    const Case cases[] = {
        {"a won contract against a house", 0, true, 1, {1, 3, 1, 1, 1}, {1, 1, 1, 3, 1}},
        {"a lost contract against a house", 1, true, 1, {1, 1, 1, 1, 1}, {1, 2, 1, 3, 1}},
        {"the commander's death moves only the target", 2, true, 1, {1, 1, 1, 1, 1}, {1, 1, 1, 3, 1}},
        {"a target that is no house", 0, false, 1, {1, 3, 1, 1, 1}, {1, 1, 1, 1, 1}},
        {"an employer above 4 counts as house 4", 1, false, 9, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 2}},
    };
    // Result 0 adds 2 to the employer's positive count, 1 adds 1 to its negative count, and 2
    // leaves the employer alone. The target gains 2 negative in all three, but only if
    // targetIsHouse is set. Attitude is not part of this and must stay at 7.
    for (const Case& c : cases) {
        HouseStanding standing;
        standing.positive.fill(1);
        standing.negative.fill(1);
        standing.attitude = {7, 7, 7, 7, 7};
        ContractOffer contract;
        contract.employerHouse = c.employer;
        contract.targetHouse = 3;
        contract.targetIsHouse = c.targetIsHouse;
        recordEmployerStatistics(standing, contract, c.result);
        EXPECT_EQ(standing.positive, c.positive) << c.name;
        EXPECT_EQ(standing.negative, c.negative) << c.name;
        EXPECT_EQ(standing.attitude, (std::array<std::int32_t, 5>{7, 7, 7, 7, 7})) << c.name;
    }
}

TEST(EmployerStatistics, ACountThatIsNotPositiveBecomesZero) {
    HouseStanding standing;
    standing.positive[2] = 2147483647;  // the sum overflows
    standing.negative[2] = -5;
    standing.negative[4] = -2;
    ContractOffer contract;
    contract.employerHouse = 2;
    contract.targetHouse = 7;  // counts as house 4
    // The win adds 2 on each side: 2147483647 + 2 leaves the 32-bit range and is stored as 0, not
    // held at the maximum, and -2 + 2 gives 0.
    recordEmployerStatistics(standing, contract, 0);
    EXPECT_EQ(standing.positive[2], 0);
    EXPECT_EQ(standing.negative[4], 0);
    // The loss builds on the first call: the win did not touch the employer's -5, which is only
    // now replaced, and the target's count goes from 0 to 2.
    recordEmployerStatistics(standing, contract, 1);
    EXPECT_EQ(standing.negative[2], 0);  // -5 + 1
    EXPECT_EQ(standing.negative[4], 2);
}

}  // namespace
