// The console's test battles: the contract they invent, the launch record they make of it, and what
// each command leaves behind (contract, screen, console, tick limit, log line), on a synthetic
// folder and without one.
#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "campaign/mech_record.h"
#include "launch/contract_launch.h"
#include "platform/keys.h"
#include "presentation/presentation_mode.h"
#include "shell/debug_test_launch.h"
#include "tests/shell/log_lines.h"
#include "tests/support/app_fixture.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/synthetic_story_values.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::LaunchRosterEntry;

// Place and heading in one value, so that a single comparison checks all four. The comparison is
// exact: the expected numbers are the very ones the setup assigns, so no tolerance is needed.
struct Pose {
    double x, y, z, heading;
    bool operator==(const Pose&) const = default;
};

Pose poseOf(const LaunchRosterEntry& e) {
    return {e.x, e.y, e.z, e.heading};
}

Pose playerPose(const BattleLaunchConfig& c) {
    return {c.playerX, c.playerY, c.playerZ, c.playerHeading};
}

// Sets only chassis, team and ground position. Height, heading and entity id keep their defaults,
// so a test that needs them must set them afterwards, as builtRecord does for the commander.
LaunchRosterEntry entryAt(const char* chassis, std::uint8_t team, double x, double z) {
    LaunchRosterEntry e;
    e.chassisId = chassis;
    e.team = team;
    e.x = x;
    e.z = z;
    return e;
}

// Compares whole offers, so a field changed by accident fails too. The two contracts differ only
// in mission type, 11 or 24, and in title.
TEST(TestBattleContract, TheRescueAndWithOrdersTheFactory) {
    for (const bool withOrders : {false, true}) {
        ContractOffer expected;
        expected.employerHouse = 4;
        expected.targetHouse = 3;
        expected.targetIsHouse = true;
        expected.targetPlanetName = u"TESTMARK";
        expected.targetPlanetClass = 11;
        expected.terrainType = 1;
        expected.missionType = withOrders ? 24 : 11;
        expected.title = withOrders ? u"DESTRUCTION OF A FACTORY" : u"RESCUE OF A KIDNAP VICTIM";
        expected.heavyCount = 0;
        expected.mediumCount = 0;
        expected.lightCount = 1;
        expected.pay = 150;
        expected.payCap = 600;
        expected.payBase = 150;
        expected.salvage = 5;
        expected.salvageCap = 20;
        expected.salvageBase = 5;
        expected.advance = 6;
        expected.advanceCap = 25;
        expected.advanceBase = 6;
        // Everything else as the default offer: no offer index, no planet of the list.
        EXPECT_EQ(testBattleContract(withOrders), expected) << withOrders;
        // Both values come from the default offer, so the comparison above would still pass if
        // those defaults changed. These two lines pin the actual numbers.
        EXPECT_EQ(testBattleContract(withOrders).offerIndex, ~std::uint64_t{0});
        EXPECT_EQ(testBattleContract(withOrders).targetPlanetIndex, -1);
    }
}

// The plain kind gets an unset limit, so its battle runs on. The others carry a tick count with
// the flag that makes it count: 12, 4 and 1.
TEST(TestBattleTickLimit, ByKind) {
    EXPECT_EQ(testBattleTickLimit(kTestBattlePlain), BattleTickLimit{});
    EXPECT_EQ(testBattleTickLimit(kTestBattleDefeat), (BattleTickLimit{12, true}));
    EXPECT_EQ(testBattleTickLimit(kTestBattleWithdrawal), (BattleTickLimit{4, true}));
    EXPECT_EQ(testBattleTickLimit(kTestBattleNoTerminalResult), (BattleTickLimit{1, true}));
}

// The launch settings' fields that tell one contract from another.
void expectSettingsOf(const qz::battle::CampaignLaunchSettings& s, const ContractOffer& offer,
                      const std::string& name) {
    // Kind and houses are compared with a fresh conversion of the offer. The remaining fields are
    // compared with literal numbers, which also catches an error that both conversions would
    // share; they hold with and without orders.
    const qz::battle::CampaignLaunchSettings want = contractLaunchSettings(offer);
    EXPECT_EQ(s.kind, want.kind) << name;
    EXPECT_EQ(s.employerHouse, want.employerHouse) << name;
    EXPECT_EQ(s.targetHouse, want.targetHouse) << name;
    EXPECT_EQ(s.planetName, "TESTMARK") << name;
    EXPECT_EQ(s.planetCode, 11) << name;
    EXPECT_EQ(s.terrainType, std::optional<std::int32_t>(1)) << name;
    EXPECT_EQ(s.lightCount, 1) << name;
    EXPECT_EQ(s.pay, 150u) << name;
    EXPECT_EQ(s.salvagePercent, 5u) << name;
    EXPECT_EQ(s.advancePercent, 6u) << name;
}

// A built record as the contract builder leaves it: a commander entry, one lance mate, two enemies.
BattleLaunchConfig builtRecord() {
    BattleLaunchConfig c;
    c.playerChassisId = "mordakel";
    c.playerX = 30000.0;
    c.playerZ = 12000.0;
    c.playerHeading = 0.5;
    // Filled in so that the setup has a commander entry to remove; without it the check for its
    // absence would prove nothing.
    c.commanderEntry = entryAt("mordakel", qz::battle::kTeamPlayer, 30000.0, 12000.0);
    c.commanderEntry->heading = 0.5;
    c.commanderEntry->entityId = "player:0";
    c.commanderEntry->gunnery = 3;
    c.alliedRoster = {entryAt("talvek", qz::battle::kTeamPlayer, 31000.0, 12000.0)};
    c.opposingRoster = {entryAt("skellion", qz::battle::kTeamOpposing, 50000.0, 40000.0),
                        entryAt("tessarin", qz::battle::kTeamOpposing, 51000.0, 41000.0)};
    // Each value from here on differs from the one the defeat setup writes, for example a fire
    // range of 50000 against 700 and a hit damage of 2 against 1. A field the setup forgot would
    // therefore show.
    c.behaviourMode = qz::battle::kBehaviourNone;
    c.auxSwitch2 = 0;
    c.deterministicCombat = 0;
    c.fireRange = 50000.0;
    c.attackRange = 900.0;
    c.fireCooldownTicks = 5;
    c.hitDamage = 2;
    c.simpleCombatValue = 7;
    return c;
}

// Applies the setup to a fresh record for each case and compares the result with a copy taken
// before. The kinds that leave a part of the record alone must leave it equal to that copy.
TEST(TestBattleSetup, EachKindChangesItsFieldsAndThePlayerIsTheTestsWalker) {
    struct Case {
        const char* name;
        const char* chassis;
        std::int32_t kind;
        bool withOrders;
        bool withOpposition;
        Pose player;
    };
    // The pose builtRecord gives the player. Only the orders and the withdrawal move the player
    // away from it.
    const Pose built{30000.0, 0.0, 12000.0, 0.5};
    // The withdrawal puts the player at x = 1, turned by a quarter circle, so that full throttle
    // carries the walker off the field at once. The defeat runs twice, since its setup moves an
    // enemy and must also cope with an empty roster.
    const Case cases[] = {
        {"plain", "ostrevan", kTestBattlePlain, false, true, built},
        {"no terminal result", "kestrin", kTestBattleNoTerminalResult, false, true, built},
        {"orders", "kestrin", kTestBattlePlain, true, true, {60000.0, 0.0, 35000.0, 0.0}},
        {"defeat", "kestrin", kTestBattleDefeat, false, true, built},
        {"defeat without opposition", "kestrin", kTestBattleDefeat, false, false, built},
        {"withdrawal",
         "kestrin",
         kTestBattleWithdrawal,
         false,
         true,
         {1.0, 0.0, 20000.0, -std::numbers::pi / 2}},
    };
    for (const Case& t : cases) {
        BattleLaunchConfig c = builtRecord();
        // Must come before the copy below, so that the expected record has no enemies either.
        if (!t.withOpposition)
            c.opposingRoster.clear();
        // The state before the setup, against which the untouched fields are compared.
        BattleLaunchConfig expected = c;
        applyTestBattleSetup(c, t.chassis, t.kind, t.withOrders);

        EXPECT_EQ(c.playerChassisId, t.chassis) << t.name;
        EXPECT_EQ(playerPose(c), t.player) << t.name;
        // Else the battle would make the player of the commander's own walker.
        EXPECT_FALSE(c.commanderEntry) << t.name;

        // With orders the built lance is replaced, not extended: the single talvek of the built
        // record gives way to three mates.
        if (t.withOrders) {
            ASSERT_EQ(c.alliedRoster.size(), 3u);
            const char* chassis[] = {"ostrevan", "talvek", "kestrin"};
            for (std::size_t j = 0; j < 3; ++j) {
                LaunchRosterEntry mate;
                mate.chassisId = chassis[j];
                mate.team = qz::battle::kTeamPlayer;
                // Numbering starts at 1 because player:0 is the player's own entity id.
                mate.entityId = "player:" + std::to_string(j + 1);
                mate.x = 61500.0;
                // The mates stand in a row beside the player, 1500 apart: z is 33000, 34500 and
                // 36000.
                mate.z = 33000.0 + 1500.0 * static_cast<double>(j);
                mate.heading = std::numbers::pi / 2;
                EXPECT_EQ(c.alliedRoster[j], mate) << j;
            }
            // The enemies are moved, not replaced. With two of them z is 35000 and 36000, both at
            // x = 67500, which is 7500 from the player's 60000.
            for (std::size_t i = 0; i < 2; ++i)
                EXPECT_EQ(poseOf(c.opposingRoster[i]), (Pose{67500.0, 0.0, 35000.0 + 1000.0 * i, 0.0})) << i;
        } else {
            EXPECT_EQ(c.alliedRoster, expected.alliedRoster) << t.name;
        }

        // The defeat is the only kind that rewrites the combat fields, and it does so with or
        // without enemies.
        if (t.kind == kTestBattleDefeat) {
            EXPECT_EQ(c.behaviourMode, qz::battle::kBehaviourSimple);
            EXPECT_EQ(c.auxSwitch2, 1);
            EXPECT_EQ(c.deterministicCombat, 1);
            EXPECT_EQ(c.fireRange, 700.0);
            EXPECT_EQ(c.attackRange, 650.0);
            EXPECT_EQ(c.fireCooldownTicks, 3u);
            EXPECT_EQ(c.hitDamage, 1);
            EXPECT_EQ(c.simpleCombatValue, 3);
            if (t.withOpposition) {
                // The first enemy lands 200 from the player, 30200 against 30000, well within the
                // attack range of 650 and the fire range of 700. The second keeps its built place.
                EXPECT_EQ(poseOf(c.opposingRoster[0]), (Pose{30200.0, 0.0, 12000.0, 0.0}));
                EXPECT_EQ(c.opposingRoster[1], expected.opposingRoster[1]);
            } else {
                // With nobody to move, the setup must not add an enemy of its own.
                EXPECT_TRUE(c.opposingRoster.empty());
            }
        } else {
            EXPECT_EQ(c.behaviourMode, expected.behaviourMode) << t.name;
            EXPECT_EQ(c.fireRange, expected.fireRange) << t.name;
            EXPECT_EQ(c.hitDamage, expected.hitDamage) << t.name;
            // With orders the enemies have moved, which was checked above, so only the other kinds
            // can be compared with the copy.
            if (!t.withOrders) {
                EXPECT_EQ(c.opposingRoster, expected.opposingRoster) << t.name;
            }
        }

        // The rest of the record stays as built.
        EXPECT_EQ(c.playerEntityId, expected.playerEntityId) << t.name;
        EXPECT_EQ(c.activationRange, expected.activationRange) << t.name;
        EXPECT_EQ(c.originalHeat, expected.originalHeat) << t.name;
    }
}

// The console on an App; with the synthetic folder loaded when a test asks for it.
class DebugTestBattles : public AppTest {
  protected:
    // A closed log records nothing, so without this the commands would leave no lines for run to
    // return.
    DebugTestBattles() { openLog(); }

    // The files must be written before loadGameResources reads them, and the story values and the
    // seed set before it too. The fixed seed makes the random draws that follow from it the same
    // on each run.
    void loadSyntheticFolder() {
        testsupport::writeNamedFiles(app->resourceRoot, testsupport::syntheticFolderFiles());
        app->storyValues = testsupport::syntheticStoryValues();
        app->seedCampaignRng(0x00424242);
        app->loadGameResources();
    }

    // The log entries the line wrote, without their times.
    std::vector<WideString> run(WideStringView typed) {
        // A copy of the lines, not a count: once the ring holds 64 entries its size no longer
        // grows, so the new lines can only be found by comparing contents.
        const std::vector<WideString> before = app->debugLog.recentLines();
        // Stands in for typing: the console is open with the line in it, as it would be when the
        // command is entered. Tests can then see that the command closed it.
        app->consoleOpen = true;
        app->consoleLine = WideString(typed);
        app->runDebugCommand();
        return linesAddedToRing(before, app->debugLog.recentLines());
    }

    // The record the battle was started from: the running battle's, or the one left pending.
    const BattleLaunchConfig* launched() const {
        // A running battle wins over a pending launch, and with neither the result is null, which
        // callers must check first. The pointer leads into the App's battle state, so fetch it
        // again after each command.
        if (app->battle.context.runtime)
            return &app->battle.context.runtime->config;
        return app->battle.pendingLaunch ? &*app->battle.pendingLaunch : nullptr;
    }
};

// All cases share one App, so each command also meets the live battle left by the one before and
// has to replace it.
TEST_F(DebugTestBattles, EachContractTestReplacesTheContractAndOpensTheBattleScreen) {
    struct Case {
        WideStringView line;
        const char* chassis;
        bool withOrders;
        BattleTickLimit limit;
    };
    const Case cases[] = {
        {u"battle_test", "kestrin", false, {}},
        {u"battle_test_orders", "kestrin", true, {}},
        {u"battle_test_medium", "ostrevan", false, {}},
        {u"battle_test_heavy", "castovane", false, {}},
        {u"battle_test_defeat", "kestrin", false, {12, true}},
        {u"battle_test_withdraw", "kestrin", false, {4, true}},
        {u"battle_test_unsupported", "kestrin", false, {1, true}},
    };
    loadSyntheticFolder();
    for (const Case& t : cases) {
        const std::string name(t.line.begin(), t.line.end());
        // An accepted contract on its way to a battle.
        ContractOffer accepted = app->campaign.contractOffers.at(0);
        app->campaign.activeContract = accepted;
        app->campaign.contractAccepted = true;
        // These flags start out true so that finding them false afterwards is the command's doing.
        // The valid outcome plays the part of an earlier battle's result, which must not keep the
        // new battle from being live.
        app->battle.pending = true;
        app->battle.finalPending = true;
        app->battle.outcome.valid = true;
        app->setScreen(ScreenId::MainMenu, false);
        // Only an increase is checked below, so the command may stop the speaker more than once.
        const std::uint64_t stops = app->speaker.stopCount();

        const std::vector<WideString> lines = run(t.line);
        // Stops the test here, because front and back of an empty vector are undefined.
        ASSERT_FALSE(lines.empty()) << name;
        EXPECT_EQ(lines.front(), u"> " + WideString(t.line));
        // The message names battle_test whichever variant was typed; only the chassis tells them
        // apart.
        EXPECT_EQ(lines.back(),
                  u"Cheat battle_test launched the Phase 11 live runtime with " +
                      WideString(t.chassis, t.chassis + std::char_traits<char>::length(t.chassis)) + u".");
        EXPECT_EQ(app->campaign.activeContract, testBattleContract(t.withOrders)) << name;
        EXPECT_TRUE(app->campaign.contractAccepted) << name;
        // The settings are checked twice, here in the App and further down in the launch record,
        // since the battle is fought from the record.
        expectSettingsOf(app->battle.launchSettings, testBattleContract(t.withOrders), name);
        EXPECT_FALSE(app->battle.pending) << name;
        EXPECT_FALSE(app->battle.finalPending) << name;
        EXPECT_FALSE(app->consoleOpen) << name;
        EXPECT_EQ(app->screen, ScreenId::MissionBattleStub) << name;
        EXPECT_TRUE(app->battle.debugBattleTest) << name;
        EXPECT_GT(app->speaker.stopCount(), stops) << name;
        // Started live, with the tick its kind ends at, and the withdrawal at full throttle.
        EXPECT_TRUE(app->battleIsLive()) << name;
        EXPECT_EQ(app->battle.context.tickLimit, t.limit) << name;
        EXPECT_EQ(app->battle.context.throttle, t.line == u"battle_test_withdraw" ? 1.0 : 0.0) << name;
        EXPECT_EQ(app->battle.context.presentationMode,
                  t.withOrders ? kPresentationCommandMap : kPresentationMissionStatus)
            << name;

        // The record shows that the setup reached the battle itself and not just the App's
        // contract.
        const BattleLaunchConfig* record = launched();
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->playerChassisId, t.chassis) << name;
        EXPECT_EQ(record->sourceTag, kContractLaunchSourceTag) << name;
        expectSettingsOf(record->campaignSettings, testBattleContract(t.withOrders), name);
        EXPECT_FALSE(record->opposingRoster.empty()) << name;
        // Signs of the orders setup: three mates, the last numbered 3, and the first enemy moved
        // to x = 67500.
        if (t.withOrders) {
            ASSERT_EQ(record->alliedRoster.size(), 3u);
            EXPECT_EQ(record->alliedRoster[2].entityId, "player:3");
            EXPECT_EQ(record->opposingRoster[0].x, 67500.0);
        }
    }
}

// Gives the campaign a lance of two and checks that neither the commander's walker nor the mate
// gets into the battle, once with a plain test and once with orders, which bring their own mates.
TEST_F(DebugTestBattles, TheCampaignsLanceStaysOutOfATestBattle) {
    loadSyntheticFolder();
    for (const WideStringView line : {u"battle_test_heavy", u"battle_test_orders"}) {
        const std::string name(line.begin(), line.end());
        // The commander and a lance mate in walkers of their own.
        app->campaign.pilots[1].engaged = true;
        app->campaign.mechs.push_back(makeMechFromChassis(0, 1));
        app->battle.lance = app->buildLanceRoster();
        // Without a real lance of two the checks below would pass with nothing to keep out.
        ASSERT_EQ(app->battle.lance.size(), 2u);
        run(line);
        const BattleLaunchConfig* record = launched();
        ASSERT_NE(record, nullptr) << name;
        EXPECT_FALSE(record->commanderEntry) << name;
        // The chassis comes from the command, not from the commander's walker.
        EXPECT_EQ(record->playerChassisId, line == u"battle_test_heavy" ? "castovane" : "kestrin") << name;
        EXPECT_EQ(record->playerEntityId, "player:0") << name;
        EXPECT_TRUE(app->battle.lance.empty()) << name;
        EXPECT_TRUE(app->battle.context.missionParticipants.empty()) << name;
        // Takes back the added walker, so that the next pass again adds just one.
        app->campaign.mechs.pop_back();
    }
}

TEST_F(DebugTestBattles, WithoutABattleEveryTestStillClosesTheConsoleAndLogs) {
    // No game data: the runtime cannot start, no tick limit is set, the battle screen shows the
    // failure, and the orders test opens the command map all the same.
    const std::pair<WideStringView, WideStringView> cases[] = {
        {u"battle_test_defeat", u"Cheat battle_test launched the Phase 11 live runtime with kestrin."},
        {u"battle_test_withdraw", u"Cheat battle_test launched the Phase 11 live runtime with kestrin."},
        {u"battle_test_unsupported", u"Cheat battle_test launched the Phase 11 live runtime with kestrin."},
        {u"battle_test_orders", u"Cheat battle_test launched the Phase 11 live runtime with kestrin."},
        {u"battle_test_final", u"Cheat battle_test_final launched the proven Oskel Varn final roster."},
        {u"battle_test_final_result",
         u"Cheat battle_test_final launched the proven Oskel Varn final roster."},
    };
    for (const auto& [line, logged] : cases) {
        const std::string name(line.begin(), line.end());
        // Reset so that a mode left by the previous case cannot pass for the one this command
        // sets.
        app->battle.context.presentationMode = 0;
        const std::vector<WideString> lines = run(line);
        ASSERT_FALSE(lines.empty()) << name;
        EXPECT_EQ(lines.back(), logged) << name;
        // Nothing started, so the limit and the throttle must stay unset too, even for the kinds
        // that ask for them.
        EXPECT_FALSE(app->battle.context.live) << name;
        EXPECT_FALSE(app->battle.context.tickLimit.set) << name;
        EXPECT_EQ(app->battle.context.throttle, 0.0) << name;
        EXPECT_FALSE(app->consoleOpen) << name;
        EXPECT_EQ(app->screen, ScreenId::MissionBattleStub) << name;
        EXPECT_EQ(app->battle.context.presentationMode,
                  line == u"battle_test_orders" ? kPresentationCommandMap : kPresentationMissionStatus)
            << name;
    }
}

// First fills in the traces of an accepted contract, then checks that the command clears them,
// since the final battle belongs to no contract. The result variant follows on the same App.
TEST_F(DebugTestBattles, TheFinalTestClearsTheContractAndTakesTheLance) {
    loadSyntheticFolder();
    app->campaign.activeContract = app->campaign.contractOffers.at(0);
    app->campaign.contractAccepted = true;
    app->campaign.contractBalance = ContractBalance{75000, 175};
    app->campaign.savedContract = SavedContractRecord{};
    app->battle.launchSettings = contractLaunchSettings(app->campaign.activeContract);
    app->battle.pending = true;
    // Emptied so that a filled lance afterwards must have been built by the command.
    app->battle.lance.clear();

    const std::vector<WideString> lines = run(u"battle_test_final");
    EXPECT_EQ(lines.back(), u"Cheat battle_test_final launched the proven Oskel Varn final roster.");
    EXPECT_FALSE(app->campaign.contractAccepted);
    EXPECT_FALSE(app->campaign.contractBalance);
    EXPECT_FALSE(app->campaign.savedContract);
    EXPECT_EQ(app->campaign.activeContract, ContractOffer{});
    EXPECT_EQ(app->battle.launchSettings.kind, qz::battle::kCampaignKindNone);
    EXPECT_TRUE(app->battle.launchSettings.kindTag.empty());
    // Unlike the contract tests, which empty the lance, this one fights with the campaign's own,
    // so the size must match a freshly built roster.
    EXPECT_EQ(app->battle.lance.size(), app->buildLanceRoster().size());
    EXPECT_FALSE(app->battle.lance.empty());
    EXPECT_FALSE(app->battle.pending);
    EXPECT_EQ(app->battle.missionSequence.kind, kSequenceFinalBattle);
    EXPECT_FALSE(app->consoleOpen);
    EXPECT_EQ(app->screen, ScreenId::MissionBattleStub);
    EXPECT_TRUE(app->battleIsLive());
    // The plain final battle has no limit; only the result variant below gets one, of a single
    // tick.
    EXPECT_FALSE(app->battle.context.tickLimit.set);
    const BattleLaunchConfig* record = launched();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->sourceTag, kFinalBattleSourceTag);
    EXPECT_EQ(record->opposingRoster.size(), 4u);

    // Entered while the first final battle is still live, so it also shows that the new battle
    // takes the old one's place.
    run(u"battle_test_final_result");
    EXPECT_TRUE(app->battleIsLive());
    EXPECT_EQ(app->battle.context.tickLimit, (BattleTickLimit{1, true}));
}

class DebugTestBattlesRun : public DebugTestBattles {
  protected:
    // The player leaves the mission status for the cockpit, then the battle screen's timer runs
    // tick after tick until the battle is finalised or `ticks` ticks of time have passed.
    std::vector<WideString> fight(std::uint32_t ticks) {
        const std::vector<WideString> before = app->debugLog.recentLines();
        app->handleBattleKey(platform::key::Return);
        // Time is counted from the battle's own clock, not from a real one, and moves one interval
        // per call. Each call therefore brings one tick due, and 40 calls give a tick count of 40.
        std::uint32_t now = app->battle.context.stepClock;
        const std::uint32_t interval = app->battle.context.stepIntervalMs;
        // Stops as soon as there is an outcome, so a battle with a limit of 1 gets a single call.
        for (std::uint32_t i = 0; i < ticks && !app->battle.outcome.valid; ++i) {
            now += interval;
            app->runBattleTicks(now);
        }
        return linesAddedToRing(before, app->debugLog.recentLines());
    }
};

// Compares only the start of each line, so an expected text may leave out a tail that varies, such
// as the details after a withdrawal. An empty text would match the first line there is.
bool hasLine(const std::vector<WideString>& lines, WideStringView start) {
    for (const WideString& line : lines) {
        if (line.starts_with(start))
            return true;
    }
    return false;
}

TEST_F(DebugTestBattlesRun, KindsOneToThreeAndTheFinalResultEndByTheirTickAndAPlainOneRunsOn) {
    struct Case {
        WideStringView line;
        std::uint64_t limit;  // 0: none
        WideStringView outcomeLine;
    };
    const Case cases[] = {
        // Finalised whatever its state: no walker falls within twelve ticks here, and a fallen
        // player would end the battle only after the ending's delay, long after the twelfth tick.
        {u"battle_test_defeat", 12,
         u"Phase 11 live battle adapter outcome: unsupported, source=accepted_contract, raw=-1, tick=0, "
         u"reason=battle_runtime_no_terminal_result"},
        // Full throttle from the battlefield's edge leaves it on the first tick.
        {u"battle_test_withdraw", 4,
         u"Phase 11 live battle adapter outcome: withdraw, source=accepted_contract"},
        {u"battle_test_unsupported", 1,
         u"Phase 11 live battle adapter outcome: unsupported, source=accepted_contract, raw=-1, tick=0, "
         u"reason=battle_runtime_no_terminal_result"},
        {u"battle_test_final_result", 1,
         u"Phase 11 live battle adapter outcome: unsupported, source=oskel_varn_final, raw=-1, tick=0, "
         u"reason=battle_runtime_no_terminal_result"},
        {u"battle_test", 0, u""},
    };
    loadSyntheticFolder();
    for (const Case& t : cases) {
        const std::string name(t.line.begin(), t.line.end());
        run(t.line);
        ASSERT_TRUE(app->battle.context.live) << name;
        // A limit of 0 in the table means unset, so the flag is derived from the number: 12 gives
        // {12, true} and 0 gives {0, false}.
        EXPECT_EQ(app->battle.context.tickLimit, (BattleTickLimit{t.limit, t.limit != 0})) << name;
        EXPECT_EQ(app->battle.context.throttle, t.line == u"battle_test_withdraw" ? 1.0 : 0.0) << name;

        // 40 is well above the highest limit of 12, so a battle that overran its limit would still
        // finish here and fail the upper bound below.
        const std::vector<WideString> lines = fight(40);
        // The plain test must still be running after all 40 ticks. It leaves the loop here because
        // it has no outcome line to look for.
        if (t.limit == 0) {
            EXPECT_FALSE(app->battle.outcome.valid) << name;
            EXPECT_TRUE(app->battle.context.live) << name;
            EXPECT_EQ(app->battle.context.tickCount, 40u) << name;
            continue;
        }
        ASSERT_TRUE(app->battle.outcome.valid) << name;
        EXPECT_FALSE(app->battle.context.live) << name;
        EXPECT_GE(app->battle.outcome.driverTickCount, 1u) << name;
        // An upper bound only, because the withdrawal may end before its fourth tick.
        EXPECT_LE(app->battle.outcome.driverTickCount, t.limit) << name;
        EXPECT_TRUE(hasLine(lines, t.outcomeLine)) << name;
        EXPECT_TRUE(hasLine(lines, u"Phase 11 consequence plan: ")) << name;
        // Limits 1 and 12 belong to the battles cut short by the limit: they end exactly on that
        // tick, without a terminal result, and stay on the battle screen. The withdrawal, with
        // limit 4, ends by its own result and goes on to the debrief.
        if (t.limit == 1 || t.limit == 12) {
            EXPECT_EQ(app->battle.outcome.driverTickCount, t.limit) << name;
            EXPECT_FALSE(app->battle.outcome.terminal) << name;
            EXPECT_EQ(app->screen, ScreenId::MissionBattleStub) << name;  // the result, until handed over
        } else {
            EXPECT_EQ(app->battle.outcome.result, kCampaignWithdraw) << name;
            EXPECT_EQ(app->screen, ScreenId::MissionDebrief) << name;
            // Leaving the debrief commits it like any battle's: the invented contract ends.
            app->transferBattleStateToCampaign();
            EXPECT_EQ(app->screen, ScreenId::MainMenu) << name;
            EXPECT_FALSE(app->campaign.contractAccepted) << name;
            EXPECT_FALSE(app->battle.debugBattleTest) << name;
            EXPECT_EQ(app->statusLine.find(u"failed"), WideString::npos) << name;
        }
    }
}

// The defeat test asks for the approach-and-attack walker and the combat of hit counts, but the
// contract's record carries the per-weapon combat switches, so the battle start gives the battle to
// the replacement rules; only the test's ranges and counts stay in the record.
TEST_F(DebugTestBattles, TheDefeatTestIsFoughtUnderTheRulesTheBattleStartChooses) {
    loadSyntheticFolder();
    const std::vector<WideString> lines = run(u"battle_test_defeat");
    const BattleLaunchConfig* record = launched();
    ASSERT_NE(record, nullptr);
    // The setup had written the simple behaviour, as the setup test shows, and the battle start
    // has replaced it. The ranges of 650 and 700 and the value 3 come through unchanged.
    EXPECT_EQ(record->behaviourMode, qz::battle::kBehaviourReplacement);
    EXPECT_EQ(record->replacementRetreat, 1);
    EXPECT_EQ(record->individualWeapons, 1);
    EXPECT_EQ(record->attackRange, 650.0);
    EXPECT_EQ(record->fireRange, 700.0);
    EXPECT_EQ(record->simpleCombatValue, 3);
    EXPECT_TRUE(hasLine(lines, u"Phase 14 Wiki scenario combat AI enabled"));
}

// Withdraws from a test battle while the campaign has a lance of two, then leaves the debrief,
// which must return to the main menu without a failure message.
TEST_F(DebugTestBattlesRun, WithTheCampaignsLanceTheBattleIsStillHandedOver) {
    loadSyntheticFolder();
    app->campaign.pilots[1].engaged = true;
    app->campaign.mechs.push_back(makeMechFromChassis(0, 1));
    app->battle.lance = app->buildLanceRoster();
    // A full copy taken before the battle, so that a change to a walker of the campaign would show
    // at the end.
    const std::vector<MechRecord> walkers = app->campaign.mechs;
    run(u"battle_test_withdraw");
    // The withdrawal is over within its limit of four ticks, so 40 leaves ample room.
    fight(40);
    // The hand-over below starts from the debrief, so the test stops here if the battle did not
    // get that far.
    ASSERT_EQ(app->screen, ScreenId::MissionDebrief);
    app->transferBattleStateToCampaign();
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_EQ(app->statusLine.find(u"failed"), WideString::npos);
    EXPECT_TRUE(app->campaign.mechs == walkers);  // no walker of the campaign fought
}

}  // namespace
