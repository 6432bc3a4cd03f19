// The debug console's lines: how a typed line is matched, what each command logs and which campaign
// values it changes (and that it changes nothing else).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "campaign/chassis_table.h"
#include "presentation/presentation_mode.h"
#include "shell/debug_commands.h"
#include "tests/shell/log_lines.h"
#include "tests/support/app_fixture.h"

namespace {

// Lines are put straight into the App's console line and run, without keys or an open console, so
// these tests cover the matching and the commands but not the typing.
class DebugConsole : public AppTest {
  protected:
    DebugConsole() { openLog(); }
    // The log entries the line wrote, without their times.
    std::vector<WideString> run(WideStringView typed) {
        // A copy taken before the command, so that lines logged by earlier commands are not
        // counted as its own.
        const std::vector<WideString> before = app->debugLog.recentLines();
        app->consoleLine = WideString(typed);
        app->runDebugCommand();
        return linesAddedToRing(before, app->debugLog.recentLines());
    }
    // Replaces all owned walkers with copies of chassis 5, which no single-walker command adds; a
    // walker added by such a command can thus be told from these.
    void ownMechs(std::size_t count) { app->campaign.mechs.assign(count, makeMechFromChassis(5, -1)); }
    std::vector<ChassisType> chassisOwned() const {
        std::vector<ChassisType> types;
        for (const MechRecord& mech : app->campaign.mechs)
            types.push_back(mech.chassisType);
        return types;
    }
};

TEST_F(DebugConsole, LinesAsTypedTheirLogAndTheirChanges) {
    // The change is applied to a copy of the campaign from before the command, and the two
    // campaigns are then compared whole. A command that touches any other compared value fails,
    // not just one that misses its own.
    struct Case {
        WideStringView typed;
        std::vector<WideString> log;
        std::function<void(Campaign&)> change;
    };
    const auto none = [](Campaign&) {};
    // Before matching, capitals are lowered, control characters and those above 127 are dropped
    // and the ends are trimmed. A line with nothing left logs nothing, not even its echo. The rest
    // must equal a command as a whole: "battle test" is not battle_test, and "money money" is not
    // money with an argument.
    const Case cases[] = {
        {u"  MONEY\t",
         {u"> money", u"Cheat money applied. Wealth: 10,000,000"},
         [](Campaign& c) { c.wealth = 10000000; }},
        {u"", {}, none},
        {u" \t \x01 ", {}, none},
        {u"\u00e9\u4e2d", {}, none},  // nothing left once the characters above 127 are gone
        {u"mon\u00e9ey",
         {u"> money", u"Cheat money applied. Wealth: 10,000,000"},
         [](Campaign& c) { c.wealth = 10000000; }},
        {u"battle test", {u"> battle test", u"Unknown debug command: battle test"}, none},
        {u"money money", {u"> money money", u"Unknown debug command: money money"}, none},
        {u"Xyzzy!", {u"> xyzzy!", u"Unknown debug command: xyzzy!"}, none},
        {u"\x01rep2 ",
         {u"> rep2", u"Cheat reputation applied: WORTH WATCHING"},
         [](Campaign& c) {
             // The rating is one less than the command's digit, and the counter is set to the
             // lowest value of that rating: 0, 6, 11 or 21. Here it falls from 8 to 6 although the
             // rating was 1 already, so it is set and not just raised.
             c.reputationRating = 1;
             c.reputationCounter = 6;
         }},
        {u"REP1",
         {u"> rep1", u"Cheat reputation applied: RISKY"},
         [](Campaign& c) {
             c.reputationRating = 0;
             c.reputationCounter = 0;
         }},
        {u"rep3",
         {u"> rep3", u"Cheat reputation applied: VETERAN"},
         [](Campaign& c) {
             c.reputationRating = 2;
             c.reputationCounter = 11;
         }},
        {u"Rep4",
         {u"> rep4", u"Cheat reputation applied: ELITE"},
         [](Campaign& c) {
             c.reputationRating = 3;
             c.reputationCounter = 21;
         }},
        // Only the commander is engaged: one slot changed, his wage kept.
        {u"exp4",
         {u"> exp4", u"Cheat exp applied. Hired pilots changed: 1, skill: EXCELLENT"},
         [](Campaign& c) { c.pilots[0].gunneryWord = c.pilots[0].pilotingWord = u"EXCELLENT"; }},
        {u"EXP2",
         {u"> exp2", u"Cheat exp applied. Hired pilots changed: 1, skill: AVERAGE"},
         [](Campaign& c) { c.pilots[0].gunneryWord = c.pilots[0].pilotingWord = u"AVERAGE"; }},
        // Nobody to pay; the date is the first day of the next month.
        {u"month",
         {u"> month", u"Cheat month applied. Date: MAY, 3024"},
         [](Campaign& c) {
             // Months count from 0, so 4 is May.
             c.date = CampaignDate{3024, 4, 1, 0, 1};
         }},
    };
    for (const Case& test : cases) {
        const std::string label(normalizeCommandText(test.typed));
        // Set before the expected copy is taken, to values that each of the four reputation
        // commands has to change.
        app->campaign.reputationRating = 1;
        app->campaign.reputationCounter = 8;
        Campaign expected = app->campaign;
        test.change(expected);
        EXPECT_EQ(run(test.typed), test.log) << label;
        EXPECT_TRUE(app->campaign == expected) << label;
        EXPECT_TRUE(app->consoleLine.empty()) << label;
        // Each case starts from a fresh campaign; otherwise the skill words or the date of one
        // would carry over into the next.
        app->campaign = Campaign{};
    }
}

// The commands run one after another on the same App, so each meets what the earlier ones left.
// Being found is all that is asked of them: a walker command refused at the limit still passes, as
// its line does not say "Unknown".
TEST_F(DebugConsole, EveryCommandIsFoundAndMoneyIsSetNotAdded) {
    const char* names[] = {"mouselook",
                           "money",
                           "exp1",
                           "exp2",
                           "exp3",
                           "exp4",
                           "mech_all",
                           "mech_kestrin",
                           "mech_talvek",
                           "mech_ostrevan",
                           "mech_dravelin",
                           "mech_tessarin",
                           "mech_mordakel",
                           "mech_skellion",
                           "mech_castovane",
                           "rep1",
                           "rep2",
                           "rep3",
                           "rep4",
                           "month",
                           "battle_test",
                           "battle_test_orders",
                           "battle_test_medium",
                           "battle_test_heavy",
                           "battle_test_defeat",
                           "battle_test_withdraw",
                           "battle_test_unsupported",
                           "battle_test_final",
                           "battle_test_final_result"};
    for (const char* name : names) {
        // Widens the name character by character, which is right because the names are plain
        // ASCII.
        const WideString typed(name, name + std::char_traits<char>::length(name));
        const std::vector<WideString> lines = run(typed);
        ASSERT_FALSE(lines.empty()) << name;
        EXPECT_EQ(lines.front(), u"> " + typed);
        for (const WideString& line : lines)
            EXPECT_EQ(line.find(u"Unknown"), WideString::npos) << name;
    }
    // The later commands, month among them, have cost nothing. Adding instead of setting would
    // make the next run give 20,000,000.
    EXPECT_EQ(app->campaign.wealth, 10000000u);
    run(u"money");
    EXPECT_EQ(app->campaign.wealth, 10000000u);
}

TEST_F(DebugConsole, MouselookTogglesAndTheOrdersTestOpensTheCommandMap) {
    const bool before = app->mouseLook.enabled;
    run(u"MOUSELOOK");
    EXPECT_NE(app->mouseLook.enabled, before);
    // Cleared first, so that a mode left from before cannot pass for the command's work.
    app->battle.context.presentationMode = 0;
    run(u"battle_test_orders");
    EXPECT_EQ(app->battle.context.presentationMode, kPresentationCommandMap);
}

TEST_F(DebugConsole, AWalkerCommandAddsItsChassisUpToTheLimit) {
    const std::pair<WideStringView, ChassisType> commands[] = {
        {u"mech_kestrin", 0},  {u"mech_talvek", 2},   {u"mech_ostrevan", 3}, {u"mech_dravelin", 4},
        {u"mech_tessarin", 6}, {u"mech_mordakel", 7}, {u"mech_skellion", 8}, {u"mech_castovane", 9},
    };
    for (const auto& [typed, row] : commands) {
        // One below the limit of 12, so each command fills the last free place. Without the reset,
        // the second command would already be refused.
        ownMechs(11);
        const std::vector<WideString> lines = run(typed);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], u"Cheat " + WideString(typed) + u" applied. Owned mechs: 12");
        ASSERT_EQ(app->campaign.mechs.size(), 12u);
        EXPECT_EQ(app->campaign.mechs.back().chassisType, row);
        EXPECT_EQ(app->campaign.mechs.back().pilotSlot, -1);
    }
    const std::vector<MechRecord> full = app->campaign.mechs;
    EXPECT_EQ(run(u"mech_kestrin").back(), u"Cheat mech_kestrin ignored. Owned mech limit reached.");
    EXPECT_TRUE(app->campaign.mechs == full);
}

// The chassis are added in table order from 0 until the limit is reached: 5 owned leave room for
// 7, so 0 to 6 are added. With none owned, all ten fit and two places stay free. A full list still
// reports "applied" with 0 added, where a single-walker command reports "ignored".
TEST_F(DebugConsole, AllWalkersStopAtTheLimit) {
    ownMechs(5);
    EXPECT_EQ(run(u"mech_all").back(), u"Cheat mech_all applied. Added: 7, owned mechs: 12");
    EXPECT_EQ(chassisOwned(), (std::vector<ChassisType>{5, 5, 5, 5, 5, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(run(u"mech_all").back(), u"Cheat mech_all applied. Added: 0, owned mechs: 12");
    EXPECT_EQ(app->campaign.mechs.size(), 12u);
    ownMechs(0);
    EXPECT_EQ(run(u"mech_all").back(), u"Cheat mech_all applied. Added: 10, owned mechs: 10");
    EXPECT_EQ(chassisOwned(), (std::vector<ChassisType>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (const MechRecord& mech : app->campaign.mechs)
        EXPECT_EQ(mech.pilotSlot, -1);
}

TEST_F(DebugConsole, MonthTurnsTheYearPaysTheCrewAndRebuildsAShownNewsList) {
    // Month 11 is December, so the next month is month 0 of the following year. The last three
    // fields go back to 1, 0 and 1 whatever they held.
    app->campaign.date = CampaignDate{3030, 11, 37, 9, 19};
    app->campaign.pilots[1].engaged = true;
    // One hired pilot with a wage gives the month something to pay, so wealth must fall.
    app->campaign.pilots[1].wage = 600;
    // A marker: it survives as long as the news list is not rebuilt.
    app->campaign.availableNews = {99};
    app->setScreen(ScreenId::MainMenu, false);
    const std::uint64_t wealth = app->campaign.wealth;
    EXPECT_EQ(run(u"month").back(), u"Cheat month applied. Date: JANUARY, 3031");
    EXPECT_EQ(app->campaign.date, (CampaignDate{3031, 0, 1, 0, 1}));
    EXPECT_LT(app->campaign.wealth, wealth);
    EXPECT_EQ(app->campaign.availableNews, std::vector<std::uint64_t>{99}) << "not on NewsNet";
    EXPECT_EQ(app->screen, ScreenId::MainMenu);

    app->setScreen(ScreenId::NewsNet, false);
    // Put back after the screen is entered, so that only the command can have replaced it.
    app->campaign.availableNews = {99};
    run(u"month");
    EXPECT_EQ(app->campaign.date, (CampaignDate{3031, 1, 1, 0, 1}));
    EXPECT_NE(app->campaign.availableNews, std::vector<std::uint64_t>{99});
    EXPECT_EQ(app->screen, ScreenId::NewsNet);
}

// The last value of a pilot record is its catalog index. With two entries in the catalog, index 1
// is updated along with the pilot, while index 7 lies outside: that pilot still gets the new skill
// and wage, but no entry is written.
TEST_F(DebugConsole, SkillReachesEveryEngagedSlotAndTheCatalogEntriesItNames) {
    app->campaign.pilotCandidates.assign(2, PilotCandidate{});
    std::array<PilotRecord, kCrewSlotCount>& pilots = app->campaign.pilots;
    pilots[0].wage = 5;  // the commander from outside the catalog keeps his wage
    pilots[1] = PilotRecord{true, u"A", u"POOR", u"POOR", 400, 3, 1};
    pilots[2] = PilotRecord{true, u"B", u"POOR", u"POOR", 400, 4, 7};  // names no catalog entry
    EXPECT_EQ(run(u"exp3").back(), u"Cheat exp applied. Hired pilots changed: 3, skill: GOOD");
    for (std::size_t slot : {0u, 1u, 2u}) {
        EXPECT_EQ(pilots[slot].gunneryWord, u"GOOD") << slot;
        EXPECT_EQ(pilots[slot].pilotingWord, u"GOOD") << slot;
    }
    EXPECT_EQ(pilots[0].wage, 5);
    EXPECT_EQ(pilots[1].wage, 1000);
    EXPECT_EQ(pilots[2].wage, 1000);
    EXPECT_FALSE(pilots[3].engaged);
    EXPECT_TRUE(pilots[3].gunneryWord.empty());
    const PilotCandidate& hired = app->campaign.pilotCandidates[1];
    // The catalog keeps skills as numbers from 0 where the crew has words: GOOD, set by exp3, is
    // 2. The fee follows the wage.
    EXPECT_EQ(hired.gunnery, 2);
    EXPECT_EQ(hired.piloting, 2);
    EXPECT_EQ(hired.fee, 1000);
    EXPECT_EQ(app->campaign.pilotCandidates[0], PilotCandidate{});

    // Being in slot 0 does not protect the wage; having no catalog entry does. With index 0, both
    // the wage and that entry's fee become 400.
    pilots[0].recruitIndex = 0;  // a commander taken from the catalog is paid like the others
    run(u"exp1");
    EXPECT_EQ(pilots[0].wage, 400);
    EXPECT_EQ(app->campaign.pilotCandidates[0].fee, 400);
}

// Level 3 is the last in both tables, so 4 is the first one past the end, and larger levels are
// held at the top entry instead of reading beyond it.
TEST(DebugCommandRules, LevelsAboveTheTablesReadAsTheTop) {
    EXPECT_EQ(cheatSkillWord(9), u"EXCELLENT");
    EXPECT_EQ(cheatSkillWage(255), 2000);
    EXPECT_EQ(reputationWord(4), u"ELITE");
    EXPECT_EQ(reputationFloor(200), 21);
}

}  // namespace
