// The road of one contract battle on the App: the start from the launch slot, the finaliser of each
// ending and of a stage, and the hand-over to the campaign, with their failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/snapshot_digest.h"
#include "campaign/mission_catalog.h"
#include "gamedata/byte_strings.h"
#include "launch/consequence_commit.h"
#include "launch/launch_failure.h"
#include "platform/keys.h"
#include "presentation/viewport_placement.h"
#include "tests/campaign/app_fixture.h"
#include "tests/shell/log_lines.h"
#include "tests/support/fighting_contract.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/synthetic_story_values.h"

namespace {

using qz::battle::BattleOutcome;

// The campaign seed switch of scripted runs, set for one test.
class ScopedCampaignSeed {
  public:
    explicit ScopedCampaignSeed(const char* value) { set(value); }
    // The environment belongs to the whole process, so a seed left behind would also fix the
    // reseed of tests that run later.
    ~ScopedCampaignSeed() { set(nullptr); }
    // A copy going out of scope would clear the switch while the first object still relied on it.
    ScopedCampaignSeed(const ScopedCampaignSeed&) = delete;
    ScopedCampaignSeed& operator=(const ScopedCampaignSeed&) = delete;

  private:
    static void set(const char* value) {
#ifdef _WIN32
        _putenv_s("QZ_AUTOMATION_CAMPAIGN_SEED", value ? value : "");
#else
        // The final argument 1 makes setenv replace a value that is already there.
        if (value)
            setenv("QZ_AUTOMATION_CAMPAIGN_SEED", value, 1);
        else
            unsetenv("QZ_AUTOMATION_CAMPAIGN_SEED");
#endif
    }
};

// The generator as the campaign seeds it from a tick count.
CampaignRng seededRng(std::uint64_t ticks) {
    // The two 16-bit halves of the count are each mixed with a constant of their own. For 123456,
    // which is 0x1E240, the high half 1 gives 0x0614 and the low half 0xE240 gives 0xFBC8. Bits
    // above the lowest 32 are cut off by the casts.
    return CampaignRng{static_cast<std::uint16_t>((ticks >> 16) ^ 0x0615u),
                       static_cast<std::uint16_t>((ticks & 0xFFFFu) ^ 0x1988u)};
}

// A campaign on the synthetic folder with a deathmatch contract accepted and its mission started:
// the launch slot holds the contract's record and the travel animation runs.
class BattleRoadTest : public CampaignAppTest {
  protected:
    // The order matters: the folder is written before the resources are loaded from it, and the
    // contract is accepted only afterwards, because it is chosen from the loaded titles. The fixed
    // seed makes the draws of each run the same.
    BattleRoadTest() {
        openLog();
        testsupport::writeNamedFiles(app->resourceRoot, testsupport::syntheticFolderFiles());
        app->storyValues = testsupport::syntheticStoryValues();
        app->seedCampaignRng(0x00424242);
        app->loadGameResources();
        app->campaign.reputationRating = 2;
        host.now = 70000;
        acceptDeathmatch();
        app->startContractMission();
    }

    // A deathmatch, or with `sequenced` the first mission of the old rules' three-stage sequences.
    void acceptDeathmatch(bool sequenced = false) {
        // The row is found by what it is and not by its position, so the synthetic tables can be
        // reordered without breaking the fixture.
        const auto row = testsupport::firstTitledRow(app->contractTitles, [&](const MissionCatalogEntry& r) {
            return sequenced ? r.extended != 0 : r.kind == kMissionDeathmatch;
        });
        ContractOffer offer =
            testsupport::fightingOffer(app->campaign.contractOffers.at(0), row, 11);  // always fights
        // Later stages meet fewer walkers of each class: a sequence starts with more.
        if (sequenced)
            offer.heavyCount = offer.mediumCount = 3;
        // The list is cut down to this one offer, so the cursor at 0 is sure to select it.
        app->campaign.contractOffers = {offer};
        app->cursors.selectedOffer = 0;
        app->acceptContract();
        ASSERT_TRUE(app->campaign.contractAccepted);
    }

    // The running battle ended with the outcome, as the driver leaves it before finalising.
    void endBattle(qz::battle::BattleResult result, std::int32_t code, const std::string& reason) {
        // The outcome is committed before the snapshot is exported, so the current snapshot is
        // taken from a runtime that has already ended. The tick 40 is written to the outcome and
        // to the context alike, and it is the tick that the outcome's log line shows.
        BattleContext& context = app->battle.context;
        ASSERT_TRUE(context.runtime);
        BattleOutcome outcome;
        outcome.valid = true;
        outcome.result = result;
        outcome.code = code;
        outcome.reason = reason;
        outcome.tick = 40;
        context.runtime->commitOutcome(outcome);
        context.tickCount = 40;
        context.previousSnapshot = context.currentSnapshot;
        context.currentSnapshot = context.runtime->exportSnapshot();
    }

    // Starting the runtime leaves the screen alone, so the helper moves to the battle screen
    // itself.
    void startBattle() {
        app->startBattleRuntime();
        app->setScreen(ScreenId::MissionBattleStub, true);
        ASSERT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
    }

    // A fresh contract accepted, its mission started and its battle running on the battle screen.
    void nextBattle(bool sequenced = false) {
        // A test that loops over cases may still hold the last contract, as a battle ended by the
        // tick limit is not handed over; the flag is cleared by hand to accept a new one.
        app->campaign.contractAccepted = false;
        acceptDeathmatch(sequenced);
        app->startContractMission();
        startBattle();
    }

    // A console line typed and run, the console closed again.
    void typeCommand(const char16_t* line) {
        app->consoleOpen = true;
        app->consoleLine = line;
        app->runDebugCommand();
        app->consoleOpen = false;
    }

    // The campaign after a hand-over without consequences: as it was, but for the contract that the
    // hand-over ends and the campaign message it clears.
    static Campaign withoutTheContract(Campaign campaign) {
        // The parameter is a copy, so the caller's campaign stays as it was. The tests compare
        // whole campaigns with this result, so a consequence that slipped into a field not reset
        // here makes them fail.
        campaign.contractAccepted = false;
        campaign.contractBalance.reset();
        campaign.readinessRefusals = 0;
        campaign.activeContract = ContractOffer{};
        campaign.messagePages.clear();
        campaign.messagePageIndex = campaign.messageChoiceIndex = 0;
        return campaign;
    }

    std::filesystem::path worldFileOfTheLaunch() const {
        // The name comes from the pending launch, so this must be called before a start, which
        // empties that slot; value() throws when it is empty.
        const std::string stem = app->battle.pendingLaunch.value().placement.tileStems.at(0);
        return app->resourceRoot / (stem + ".WLD");
    }
};

TEST_F(BattleRoadTest, AStartFromTheLaunchSlot) {
    ASSERT_EQ(app->screen, ScreenId::TravelAnimation);
    ASSERT_TRUE(app->battle.pendingLaunch);
    // Leftovers of an earlier hand-over are planted here, so that the checks below can show the
    // start clearing them.
    app->battle.receipt.valid = 1;
    app->battle.lastCommittedPlanId = 77;
    // Differs from the fixture's 70000, which shows that the step clock is set when the battle
    // starts and not when the mission did.
    host.now = 71234;
    app->startBattleRuntime();

    const BattleContext& context = app->battle.context;
    ASSERT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_FALSE(app->battle.pending);
    EXPECT_FALSE(app->battle.outcome.valid);
    EXPECT_EQ(app->battle.receipt, PostResultReceipt{});
    EXPECT_EQ(app->battle.lastCommittedPlanId, 0u);
    EXPECT_TRUE(context.active);
    // No tick has run, so there is no earlier state to blend from and both snapshots must hold the
    // same one.
    EXPECT_EQ(snapshotDigest(context.previousSnapshot), snapshotDigest(context.currentSnapshot));
    EXPECT_EQ(snapshotDigest(context.launchSnapshot), snapshotDigest(context.runtime->initialSnapshot()));
    EXPECT_EQ(context.interpolationFactor, 1.0);
    EXPECT_EQ(context.presentationMode, 0);
    EXPECT_FALSE(context.statusPageOpen);
    EXPECT_EQ(context.tickCount, 0u);
    EXPECT_FALSE(context.tickLimit.set);
    EXPECT_EQ(context.stepClock, 71234u);
    EXPECT_EQ(context.stepIntervalMs, 50u);  // campaign battles tick 0.05 s
    EXPECT_EQ(context.lanceEntryCount, app->battle.lance.size());
    ASSERT_EQ(context.missionParticipants.size(), 1u);
    EXPECT_EQ(context.missionParticipants[0], (MissionParticipant{"player:0", 0, 0}));
    EXPECT_EQ(context.lanceMechIndices, (std::vector<std::int32_t>{0}));
    // The finaliser later sets this fingerprint beside a new one to tell whether the campaign
    // changed during the battle, so it has to match the campaign at the start.
    EXPECT_EQ(context.launchFingerprint, app->campaignFingerprint());
    EXPECT_EQ(context.renderAssetRoot, app->resourceRoot);
    EXPECT_TRUE(logHas(u"Phase 11 interactive battle runtime started; render assets="));
    EXPECT_EQ(app->screen, ScreenId::TravelAnimation);  // the start never changes the screen
    // The launch record the runtime copied, with the rule set the start chose for it.
    const qz::battle::BattleLaunchConfig& launched = context.runtime->config;
    EXPECT_EQ(launched.collisionReady, 1);
    EXPECT_EQ(launched.behaviourMode, qz::battle::kBehaviourReplacement);
    EXPECT_EQ(launched.replacementRetreat, 1);
    EXPECT_TRUE(logHas(u"Phase 14 Wiki scenario combat AI enabled"));
}

// The App's fingerprints are copied into the context at the start and from there into every view's
// scene; a step of the way that forgot them would pose the walkers without the limb repair.
TEST_F(BattleRoadTest, TheLimbFingerprintsReachTheContextAndEveryViewsScene) {
    // Two different values, so that a swapped or a half-copied pair would show.
    const mech3d::LimbCorrectionFingerprints limbs{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};
    // Has to be set before the battle starts, because that is when the context gets its copy.
    app->limbFingerprints = limbs;
    startBattle();
    BattleContext& context = app->battle.context;
    EXPECT_EQ(context.limbFingerprints, limbs);
    for (BattlePresentationMode mode :
         {kPresentationMissionStatus, kPresentationCommandMap, kPresentationCockpit, kPresentationExternal}) {
        context.presentationMode = mode;
        EXPECT_EQ(battleViewportScene(context).limbFingerprints, limbs) << "mode " << static_cast<int>(mode);
    }
}

TEST_F(BattleRoadTest, RefusedStartsRecordTheirReason) {
    // An opposing side of team 0 only.
    for (qz::battle::LaunchRosterEntry& entry : app->battle.pendingLaunch->opposingRoster)
        entry.team = 0;
    // The roster is there but has no opponent in it, so the start is refused with a recorded
    // reason and without an exception. The launch slot is emptied all the same.
    app->startBattleRuntime();
    EXPECT_FALSE(app->battleIsLive());
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_TRUE(app->battle.outcome.valid);
    EXPECT_EQ(app->battle.outcome.reason, "campaign_battle_no_opposing_roster");
    EXPECT_EQ(app->battle.outcome.source, kBattleSourceContract);
    EXPECT_TRUE(logHas(u"Phase 11 battle runtime unsupported: no opposing roster."));

    // No contract and no final battle, although the slot holds a record.
    app->battle.pendingLaunch = qz::battle::BattleLaunchConfig{};
    // Only the contract is taken away. The slot is full, so the refusal comes from the state of
    // the campaign, and with neither kind of battle to name, the source is unknown.
    app->campaign.contractAccepted = false;
    app->startBattleRuntime();
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_EQ(app->battle.outcome.reason, "campaign_contract_not_accepted");
    EXPECT_EQ(app->battle.outcome.source, kBattleSourceUnknown);
}

TEST_F(BattleRoadTest, AFailedStartKeepsTheResetContextAndTheNextOneBuildsAFreshRecord) {
    // Read while the launch slot is still full; the failing start below empties it.
    const std::filesystem::path world = worldFileOfTheLaunch();
    const std::filesystem::path aside = world.string() + ".aside";
    // The file is moved and not deleted, because the second start needs it back.
    std::filesystem::rename(world, aside);
    const Campaign before = app->campaign;
    app->startBattleRuntime();
    EXPECT_FALSE(app->battleIsLive());
    EXPECT_EQ(app->battle.context.runtime.has_value(), false);
    EXPECT_FALSE(app->battle.context.live);
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_FALSE(app->battle.pending);
    const std::string reason = app->battle.outcome.reason;
    // Searching backwards from position 0 can match only at the very beginning, so a result of 0
    // means that the reason starts with this text. What follows the colon is left open.
    EXPECT_EQ(
        reason.rfind("battle_launch_exception:campaign battle collision WLD resource is unavailable: ", 0),
        0u)
        << reason;
    EXPECT_EQ(app->battle.outcome.result, kCampaignUnsupported);
    EXPECT_EQ(app->campaign, before);
    EXPECT_TRUE(logHas(u"Phase 11 live battle runtime failed: campaign battle collision WLD resource"));

    // The contract is still accepted: the next start builds its record again, and runs.
    std::filesystem::rename(aside, world);
    app->startBattleRuntime();
    EXPECT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
    EXPECT_FALSE(app->battle.outcome.valid);
}

TEST_F(BattleRoadTest, AFailedBuildOfTheRecordIsRecordedAfterTheResets) {
    // More opposing walkers than the scenario has places: the record's build throws.
    app->battle.pendingLaunch.reset();
    // With the slot empty, the start builds the record itself and takes the opposition from this
    // cached lance, which is how the change below reaches the build.
    MissionSequenceState& sequence = app->battle.missionSequence;
    ASSERT_TRUE(sequence.cachedLance);
    OpposingLance lance = *sequence.cachedLance;
    // Fills the lance up to five entries and carries on the numbering: a lance of two gets the
    // slots 2, 3 and 4. The copies differ from the first entry only in slot and ordinal, so it is
    // their number that makes the build fail.
    for (std::uint8_t slot = static_cast<std::uint8_t>(lance.entries.size()); slot < 5; ++slot) {
        OpposingLanceEntry extra = lance.entries[0];
        extra.slot = extra.ordinal = slot;
        lance.entries.push_back(extra);
    }
    sequence.cachedLance = lance;
    app->battle.receipt.valid = 1;
    const Campaign before = app->campaign;
    const CampaignRng rng = app->campaignRng;
    app->startBattleRuntime();
    EXPECT_FALSE(app->battleIsLive());
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_FALSE(app->battle.pending);
    EXPECT_EQ(app->battle.receipt, PostResultReceipt{});
    EXPECT_EQ(app->battle.outcome.reason,
              "battle_launch_exception:contract opposition exceeds available opposing placement slots");
    EXPECT_TRUE(logHas(u"Phase 11 live battle runtime failed: contract opposition exceeds"));
    EXPECT_EQ(app->battle.outcome.source, kBattleSourceContract);
    EXPECT_EQ(app->campaign, before);
    // A failed build must leave the generator where it was as well, or the next try would draw
    // other numbers than this one.
    EXPECT_EQ(app->campaignRng, rng);
}

TEST_F(BattleRoadTest, EachEndingClosesTheBattleIntoItsOutcomeAndDebrief) {
    struct Case {
        const char* name;
        std::optional<qz::battle::BattleResult> result;  // none: the driver's tick limit
        std::int32_t code;
        CampaignBattleResult expected;
        std::optional<DebriefKind> debrief;  // none: the battle screen stays
        const char16_t* logged;
    };
    // The first three rows commit an outcome to the runtime and reach the debrief. The last
    // commits none, which is how a battle stopped by the driver's limit arrives at the finaliser.
    const Case cases[] = {
        {"victory", qz::battle::kResultVictory, 0, kCampaignVictory, DebriefKind::Victory,
         u"Phase 11 live battle adapter outcome: victory, source=accepted_contract, raw=0, tick=40"},
        {"defeat", qz::battle::kResultDefeat, 0, kCampaignDefeat, DebriefKind::DefeatOrWithdraw,
         u"Phase 11 live battle adapter outcome: defeat, source=accepted_contract, raw=0"},
        {"withdraw", qz::battle::kResultWithdraw, 2, kCampaignWithdraw, DebriefKind::DefeatOrWithdraw,
         u"Phase 11 live battle adapter outcome: withdraw, source=accepted_contract, raw=2"},
        {"tick limit", std::nullopt, 0, kCampaignUnsupported, std::nullopt,
         u"Phase 11 live battle adapter outcome: unsupported, source=accepted_contract"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextBattle();
        if (c.result)
            endBattle(*c.result, c.code, "scripted");
        // No row expects this value, so it tells a finaliser that wrote the kind from one that
        // left it alone.
        app->battle.debriefKind = DebriefKind::CommanderDied;
        const std::uint64_t wealth = app->campaign.wealth;
        app->finalizeCampaignBattleRuntimeOutcome();

        const BattleSession& b = app->battle;
        EXPECT_TRUE(b.outcome.valid);
        EXPECT_EQ(b.outcome.result, c.expected);
        EXPECT_FALSE(b.context.runtime);
        EXPECT_FALSE(app->battleIsLive());
        EXPECT_TRUE(b.plan.valid);
        EXPECT_EQ(b.binding.participantCount, 1u);
        EXPECT_EQ(b.stateGuard.launchFingerprint.valid, true);
        EXPECT_FALSE(b.finalPending);
        EXPECT_EQ(app->campaign.wealth, wealth);  // nothing is committed yet
        EXPECT_TRUE(logHas(c.logged));
        EXPECT_TRUE(logHas(u"Phase 11 consequence plan: payment="));
        if (c.debrief) {
            EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
            EXPECT_EQ(b.debriefKind, *c.debrief);
            EXPECT_TRUE(b.mechStateReturn.ready) << b.mechStateReturn.status;
            // The plan is valid after a defeat and a withdrawal too, yet the debrief shows its
            // sums only after a victory and zeros otherwise.
            EXPECT_EQ(b.debriefPayment, c.expected == kCampaignVictory ? b.plan.payment : 0u);
            EXPECT_EQ(b.debriefSalvage, c.expected == kCampaignVictory ? b.plan.salvage : 0u);
            // Closing into the debrief reseeds the generator and rolls the employer's percentage,
            // even after a defeat; the tick limit below expects no reseed.
            EXPECT_TRUE(b.missionSequence.rngReseeded);
            EXPECT_TRUE(b.missionSequence.payoutPercent);
        } else {
            EXPECT_EQ(app->screen, ScreenId::MissionBattleStub);
            EXPECT_EQ(b.debriefKind, DebriefKind::CommanderDied);  // untouched
            EXPECT_FALSE(b.missionSequence.rngReseeded);
        }
    }
}

TEST_F(BattleRoadTest, AWonBattleIsHandedOverFromTheDebrief) {
    startBattle();
    endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
    app->finalizeCampaignBattleRuntimeOutcome();
    ASSERT_EQ(app->screen, ScreenId::MissionDebrief);
    // Read after the finaliser, which pays nothing itself; the money arrives only with the
    // hand-over.
    const std::uint64_t wealth = app->campaign.wealth;
    // A copy, so that the sums expected below do not depend on what the hand-over leaves in the
    // session.
    const CampaignConsequencePlan plan = app->battle.plan;
    ASSERT_TRUE(plan.commitEligible) << plan.status;

    // Emptied first, so that an empty line afterwards means the hand-over had nothing to report.
    app->statusLine.clear();
    app->handleScreenKey(platform::key::Return);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_EQ(app->campaign.wealth, wealth + plan.payment + plan.salvage);
    EXPECT_FALSE(app->campaign.contractAccepted);
    EXPECT_FALSE(app->battle.outcome.valid);
    EXPECT_TRUE(app->battle.lance.empty());
    // The receipt outlasts the outcome and the lance, which are cleared: it is the record of how
    // the battle was handed over, and the next start resets it.
    EXPECT_EQ(app->battle.receipt.valid, 1);
    EXPECT_EQ(app->battle.receipt.settlement, 1);
    EXPECT_EQ(app->cursors.mainMenuCursor, 0u);
    EXPECT_TRUE(app->statusLine.empty());
    EXPECT_TRUE(
        logHas(u"Phase 11 post-result receipt: source=accepted_contract, destination=campaign_main_menu, "
               u"settlement=yes, extended_ending=not_requested"));
    EXPECT_FALSE(logHas(u"Phase 11 campaign consequence commit/state guard failed."));
}

TEST_F(BattleRoadTest, AFailedHandOverChangesNothingAndATryAgainCommits) {
    startBattle();
    endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
    app->finalizeCampaignBattleRuntimeOutcome();
    ASSERT_EQ(app->screen, ScreenId::MissionDebrief);
    // The campaign, the outcome and the plan are copied whole before the fault, so that the checks
    // afterwards cover each of their fields and not just the money.
    const Campaign before = app->campaign;
    const CampaignBattleOutcome outcome = app->battle.outcome;
    const CampaignConsequencePlan plan = app->battle.plan;
    // The probe lets other steps pass and throws at step 12, so the commit breaks off part way.
    // The text of the exception ends up in the status line behind the commit's own word.
    app->consequenceCommitProbe = [](int step) {
        if (step == 12)
            throw std::runtime_error("scripted fault");
    };
    app->leaveMissionDebrief();
    EXPECT_EQ(app->statusLine, u"Battle state transfer failed: campaign_mech_commit_failed: scripted fault");
    EXPECT_TRUE(logHas(app->statusLine));
    EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
    // A change made before the fault and not rolled back would show up here.
    EXPECT_EQ(app->campaign, before);
    EXPECT_EQ(app->battle.outcome, outcome);
    EXPECT_EQ(app->battle.plan, plan);
    EXPECT_FALSE(app->battle.lance.empty());

    // With the probe gone, the same outcome and plan go through, so the failed try has used up
    // neither of them.
    app->consequenceCommitProbe = nullptr;
    app->leaveMissionDebrief();
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    // Counted from the wealth before the first try, so a payment made by both tries would fail
    // here.
    EXPECT_EQ(app->campaign.wealth, before.wealth + plan.payment + plan.salvage);
    EXPECT_FALSE(app->battle.outcome.valid);
}

// A cheat that changes the campaign while the battle runs makes the plan's precondition unreachable:
// the hand-over drops the consequences and reaches the main menu; after the final battle the victory
// is dropped with them, so the battle is offered again.
TEST_F(BattleRoadTest, ACampaignChangedDuringTheBattleIsHandedOverWithoutItsConsequences) {
    struct Case {
        const char* name;
        bool finalBattle;  // handed over by the finaliser itself, with no debrief
        std::uint32_t key;
        const char16_t* receiptLine;
    };
    // Both keys of the debrief take the same road and leave the same receipt. The final battle has
    // no key, since its hand-over happens inside the finaliser, and its receipt tells of a
    // deferred ending.
    const Case cases[] = {
        {"cheat in battle, Enter", false, platform::key::Return,
         u"Phase 11 post-result receipt: source=accepted_contract, destination=campaign_main_menu, "
         u"settlement=no, extended_ending=not_requested"},
        {"cheat in battle, Escape", false, platform::key::Escape,
         u"Phase 11 post-result receipt: source=accepted_contract, destination=campaign_main_menu, "
         u"settlement=no, extended_ending=not_requested"},
        {"cheat in the final battle", true, 0,
         u"Phase 11 post-result receipt: source=oskel_varn_final, destination=campaign_main_menu, "
         u"settlement=no, extended_ending=deferred"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->campaign.wealth = 500000;  // the cheat's sum is a change
        std::vector<WideString> before;
        if (c.finalBattle) {
            app->campaign.contractAccepted = false;
            app->battle.pendingLaunch.reset();
            app->launchFinalStoryBattle();
            ASSERT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
            // The first stage won relaunches the second in place.
            endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
            // The first stage of two has a next one, so this call relaunches and hands nothing
            // over. The cheat is typed only after it, during the second stage.
            app->finalizeCampaignBattleRuntimeOutcome();
            ASSERT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
            typeCommand(u"money");
            // The log is copied here and not on a debrief, because the finaliser below hands the
            // final battle over at once and its lines must count as new.
            before = app->debugLog.recentLines();
            endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
        } else {
            nextBattle();
            typeCommand(u"money");
            endBattle(qz::battle::kResultWithdraw, 2, "player_retreat");
        }
        // For a contract this copy is taken again once the debrief is open, so that the comparison
        // at the end covers the hand-over alone.
        Campaign cheated = app->campaign;
        app->finalizeCampaignBattleRuntimeOutcome();
        if (!c.finalBattle) {
            ASSERT_EQ(app->screen, ScreenId::MissionDebrief);
            // The fingerprint at the end of the battle differs from the one at its start. That
            // difference is what the commit refuses, and no later try could undo it.
            ASSERT_FALSE(app->battle.stateGuard.unchanged);
            cheated = app->campaign;
            before = app->debugLog.recentLines();
            app->handleKeyMessage(c.key, false);
        }
        // The cheat took effect: 500000 became 10000000. Without this check the case could pass
        // with a campaign that had not changed.
        ASSERT_EQ(cheated.wealth, 10000000u);
        const std::vector<WideString> lines = linesAddedToRing(before, app->debugLog.recentLines());
        // Looks for a whole line among those added in this pass only; the cases share one log, and
        // a line of an earlier case would match just as well.
        auto logged = [&](const char16_t* text) {
            return std::find(lines.begin(), lines.end(), text) != lines.end();
        };

        EXPECT_EQ(app->screen, ScreenId::MainMenu);
        EXPECT_EQ(app->statusLine, u"Hand-over failed: consequences dropped");
        // The cheat's money stays. Only the contract and the messages go, and nothing of the
        // battle is added.
        EXPECT_EQ(app->campaign, withoutTheContract(cheated));
        EXPECT_EQ(app->campaign.finalBattleWon, 0);
        const BattleSession& b = app->battle;
        EXPECT_FALSE(b.outcome.valid);
        // The plan, the binding and the guard are back at their defaults, so nothing is left that
        // a later hand-over could apply.
        EXPECT_EQ(b.plan, CampaignConsequencePlan{});
        EXPECT_EQ(b.binding, PersistenceBinding{});
        EXPECT_FALSE(b.mechStateReturn.ready);
        EXPECT_EQ(b.stateGuard, PersistentStateGuard{});
        EXPECT_FALSE(b.context.runtime);
        EXPECT_FALSE(b.pendingLaunch);
        EXPECT_TRUE(b.lance.empty());
        // A valid receipt with settlement 0 says that the hand-over took place but the
        // consequences did not, and the status keeps the reason for it.
        EXPECT_EQ(b.receipt.valid, 1);
        EXPECT_EQ(b.receipt.settlement, 0);
        EXPECT_EQ(b.receipt.status, "campaign_consequence_precondition_mismatch");
        EXPECT_TRUE(logged(u"Phase 11 campaign consequence commit/state guard failed."));
        EXPECT_TRUE(logged(u"Phase 11 battle consequences dropped: the campaign changed during the battle."));
        EXPECT_TRUE(logged(c.receiptLine));
        EXPECT_FALSE(logHas(u"Battle state transfer failed"));
    }
}

// The plan is fixed when the battle closes and applying it reads the campaign as it stands: a console
// command typed on the debrief is kept, and the battle's consequences are applied on top of it. A
// month whose unpaid crew leaves takes a fallen pilot's walker from him, which no try of the commit
// can apply: that battle is handed over without its consequences.
TEST_F(BattleRoadTest, ACampaignChangedOnTheDebriefIsHandedOverAsItStands) {
    struct Case {
        const char* name;
        qz::battle::BattleResult result;
        std::int32_t code;
        void (*arrange)(App&);  // on the debrief, before the command
        const char16_t* command;
        bool committed;
    };
    // The first three commands change the money, the reputation or the number of walkers, none of
    // which stops the commit. The last one breaks the tie between a walker and its pilot, on which
    // the recorded casualty rests.
    const Case cases[] = {
        {"money after a retreat", qz::battle::kResultWithdraw, 2, nullptr, u"money", true},
        {"rep4 after a victory", qz::battle::kResultVictory, 0, nullptr, u"rep4", true},
        {"mech_all after a victory", qz::battle::kResultVictory, 0, nullptr, u"mech_all", true},
        {"month, the crew leaves and a pilot fell", qz::battle::kResultVictory, 0,
         [](App& a) {
             // A hired lance mate in a walker of his own, lost in the battle as the return says.
             PilotRecord& mate = a.campaign.pilots[1];
             mate.engaged = true;
             mate.name = u"TORREN ASK";
             mate.wage = 600;
             a.campaign.mechs.push_back(a.campaign.mechs.at(0));
             a.campaign.mechs.back().pilotSlot = 1;
             ExactMechStateReturn& returned = a.battle.mechStateReturn;
             // The first entry serves as a pattern, so the new one stays complete; only the
             // walker, the crew slot and the casualty are changed.
             ExactMechStateReturnEntry fallen = returned.entries.at(0);
             // The walker was added at the end of the list just above, so its index is the size
             // less one; this line has to come after that.
             fallen.mechIndex = static_cast<std::int32_t>(a.campaign.mechs.size() - 1);
             fallen.crewSlot = 1;
             fallen.casualty = true;
             returned.entries.push_back(fallen);
             // The casualty is noted both in the walker's entry and in the marks by crew slot, and
             // the two have to agree.
             returned.crewCasualty[1] = true;
             // A month already unpaid and nothing to pay this one with.
             a.campaign.wealth = 0;
             a.campaign.crewSaveMirror.unpaidWages = 600;
         },
         u"month", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextBattle();
        endBattle(c.result, c.code, "scripted");
        app->finalizeCampaignBattleRuntimeOutcome();
        ASSERT_EQ(app->screen, ScreenId::MissionDebrief);
        // Unlike in the test before, the campaign has not changed up to this point: the guard was
        // settled by the finaliser, and the command comes after it.
        ASSERT_TRUE(app->battle.stateGuard.unchanged);
        const CampaignConsequencePlan plan = app->battle.plan;
        ASSERT_TRUE(plan.commitEligible) << plan.status;
        // The plan has to move the calendar, or the check of the date at the end would prove
        // nothing.
        ASSERT_NE(plan.dateTicks, 0u);
        if (c.arrange)
            c.arrange(*app);
        typeCommand(c.command);
        const Campaign cheated = app->campaign;
        // Makes sure the command did alter the campaign since the finaliser ran; otherwise the
        // case would only repeat the ordinary commit.
        ASSERT_NE(app->campaignFingerprint().hash, app->battle.stateGuard.finalisationFingerprint.hash);
        app->statusLine.clear();
        // Copied after the command, so that the command's own log lines are not counted among
        // those of the hand-over.
        const std::vector<WideString> before = app->debugLog.recentLines();
        app->handleKeyMessage(platform::key::Return, false);
        const std::vector<WideString> lines = linesAddedToRing(before, app->debugLog.recentLines());
        auto logged = [&](const char16_t* text) {
            return std::find(lines.begin(), lines.end(), text) != lines.end();
        };

        EXPECT_EQ(app->screen, ScreenId::MainMenu);
        EXPECT_FALSE(app->battle.outcome.valid);
        EXPECT_FALSE(app->campaign.contractAccepted);
        EXPECT_FALSE(logHas(u"Battle state transfer failed"));
        const Campaign& now = app->campaign;
        if (!c.committed) {
            // What the month did to the campaign is kept, the crew's leaving included, and the
            // battle adds nothing to it.
            EXPECT_EQ(now, withoutTheContract(cheated));
            EXPECT_EQ(app->statusLine, u"Hand-over failed: consequences dropped");
            EXPECT_EQ(app->battle.receipt.settlement, 0);
            EXPECT_EQ(app->battle.receipt.status,
                      "campaign_mech_commit_failed: pilot casualty binding changed");
            EXPECT_TRUE(logged(u"Phase 11 campaign consequence commit/state guard failed."));
            EXPECT_TRUE(
                logged(u"Phase 11 battle consequences dropped: no try of the commit can succeed "
                       u"(campaign_mech_commit_failed: pilot casualty binding changed)."));
            EXPECT_TRUE(
                logged(u"Phase 11 post-result receipt: source=accepted_contract, "
                       u"destination=campaign_main_menu, settlement=no, extended_ending=not_requested"));
            // The checks after this point hold only for consequences that were applied.
            continue;
        }
        // The command's change kept (the money, the reputation, the walkers added), the battle's
        // consequences on top of it.
        EXPECT_EQ(now.wealth, commitWealth(cheated.wealth, plan.payment, plan.salvage));
        EXPECT_EQ(now.reputationCounter, commitReputation(cheated.reputationCounter, plan.reputationGain));
        ASSERT_EQ(now.mechs.size(), cheated.mechs.size());
        // Only the chassis types are compared, because the battle's consequences may change the
        // rest of a walker's record. Equal types at equal positions show that no walker was lost,
        // added or moved.
        for (std::size_t i = 0; i < now.mechs.size(); ++i)
            EXPECT_EQ(now.mechs[i].chassisType, cheated.mechs[i].chassisType) << i;
        EXPECT_NE(now.date, cheated.date);
        EXPECT_TRUE(app->statusLine.empty());
        EXPECT_EQ(app->battle.receipt.settlement, 1);
        EXPECT_TRUE(
            logged(u"Phase 11 campaign changed on the debrief: the battle's consequences were applied "
                   u"to it as it stands."));
        EXPECT_TRUE(
            logged(u"Phase 11 post-result receipt: source=accepted_contract, "
                   u"destination=campaign_main_menu, settlement=yes, extended_ending=not_requested"));
        EXPECT_FALSE(logged(u"Phase 11 campaign consequence commit/state guard failed."));
    }
}

// A refusal that no try can mend hands the battle over without its consequences, each with the
// commit's word in its line; a rolled-back commit stays for a retry (the failed hand-over above).
TEST_F(BattleRoadTest, ARefusalNoRetryCanMendIsHandedOverWithoutTheConsequences) {
    struct Case {
        const char* name;
        void (*arrange)(App&);
        const char* status;
    };
    // Each row spoils one thing the commit asks for, and the word it answers with appears both in
    // the receipt and in the log line.
    const Case cases[] = {
        {"the walkers' return never became ready",
         [](App& a) {
             a.battle.mechStateReturn.ready = false;
             a.battle.mechStateReturn.status = "damage_return_roster_incomplete";
         },
         "damage_return_roster_incomplete"},
        {"no valid fingerprint at the battle's start", [](App& a) { a.battle.stateGuard.bothValid = false; },
         "campaign_consequence_precondition_mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextBattle();
        endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
        app->finalizeCampaignBattleRuntimeOutcome();
        ASSERT_EQ(app->screen, ScreenId::MissionDebrief);
        // The finaliser has already done its work with good values, so the refusal below can come
        // only from this one change.
        c.arrange(*app);
        const Campaign before = app->campaign;
        const std::vector<WideString> ring = app->debugLog.recentLines();
        app->leaveMissionDebrief();
        const std::vector<WideString> lines = linesAddedToRing(ring, app->debugLog.recentLines());
        EXPECT_EQ(app->screen, ScreenId::MainMenu);
        EXPECT_EQ(app->statusLine, u"Hand-over failed: consequences dropped");
        EXPECT_EQ(app->campaign, withoutTheContract(before));
        EXPECT_EQ(app->battle.receipt.settlement, 0);
        EXPECT_EQ(app->battle.receipt.status, c.status);
        // Built from the row's status, widened because the log keeps its lines as wide strings.
        const WideString dropped =
            u"Phase 11 battle consequences dropped: no try of the commit can succeed (" +
            widenBytes(c.status) + u").";
        // Counted and not just searched for, so that a line logged twice fails as well.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), dropped), 1);
    }
}

// A test battle typed on the debrief resets the battle that waited for its hand-over, and says so;
// one typed with nothing waiting says nothing of the kind.
TEST_F(BattleRoadTest, ATestBattleOnTheDebriefSaysThePendingBattleWasDropped) {
    const WideString dropped =
        u"Cheat battle_test: the pending battle was not handed over; its consequences were dropped.";
    // Returns only the lines that the command itself added, so the second command is not credited
    // with the line of the first.
    auto linesOf = [&](const char16_t* command) {
        const std::vector<WideString> before = app->debugLog.recentLines();
        typeCommand(command);
        return linesAddedToRing(before, app->debugLog.recentLines());
    };
    startBattle();
    endBattle(qz::battle::kResultWithdraw, 2, "player_retreat");
    app->finalizeCampaignBattleRuntimeOutcome();
    ASSERT_EQ(app->screen, ScreenId::MissionDebrief);
    // The withdrawn battle is never handed over in this test, so the wealth read here must still
    // stand after the test battle has replaced it.
    const std::uint64_t wealth = app->campaign.wealth;
    std::vector<WideString> lines = linesOf(u"battle_test");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), dropped), 1);
    EXPECT_EQ(app->screen, ScreenId::MissionBattleStub);
    EXPECT_FALSE(app->battle.outcome.valid);
    EXPECT_EQ(app->campaign.wealth, wealth);

    // The first test battle is still running and has no outcome waiting, so nothing is dropped
    // this time.
    lines = linesOf(u"battle_test");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), dropped), 0);
}

TEST_F(BattleRoadTest, AHandOverWithoutAnEligiblePlanStillEndsTheContract) {
    // A refused start leaves its failure on the battle screen; Enter hands it over.
    for (qz::battle::LaunchRosterEntry& entry : app->battle.pendingLaunch->opposingRoster)
        entry.team = 0;
    app->startBattleRuntime();
    app->setScreen(ScreenId::MissionBattleStub, true);
    // The state under test: there is an outcome to hand over, but its plan may not be committed.
    ASSERT_TRUE(app->battle.outcome.valid);
    ASSERT_FALSE(app->battle.plan.commitEligible);
    const std::uint64_t wealth = app->campaign.wealth;
    const CampaignDate date = app->campaign.date;
    const std::vector<MechRecord> mechs = app->campaign.mechs;
    app->handleScreenKey(platform::key::Return);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_FALSE(app->campaign.contractAccepted);
    EXPECT_EQ(app->campaign.activeContract, ContractOffer{});
    // The money, the date and the walkers stay as they were, because a battle that never started
    // has nothing to settle; only the contract ends.
    EXPECT_EQ(app->campaign.wealth, wealth);
    EXPECT_EQ(app->campaign.date, date);
    EXPECT_EQ(app->campaign.mechs, mechs);
    EXPECT_FALSE(app->battle.outcome.valid);
    EXPECT_TRUE(app->battle.lance.empty());
    EXPECT_EQ(app->battle.receipt.status, "accepted_contract_safe_return_settlement_deferred");
    EXPECT_TRUE(
        logHas(u"Phase 11 post-result receipt: source=accepted_contract, destination=campaign_main_menu, "
               u"settlement=no, extended_ending=not_requested"));

    // The commander's death debrief hands nothing over.
    app->battle.outcome.valid = true;
    // The outcome is set valid again by hand and the return made ready, so the casualty of crew
    // slot 0, the commander, is the one thing left that can stop the hand-over.
    app->battle.mechStateReturn.ready = true;
    app->battle.mechStateReturn.crewCasualty[0] = true;
    app->setScreen(ScreenId::MissionDebrief, true);
    const PostResultReceipt receipt = app->battle.receipt;
    // Called directly and not through a key, which shows that the refusal lies in the hand-over
    // itself and not in the handling of the screen.
    app->transferBattleStateToCampaign();
    EXPECT_TRUE(app->battle.outcome.valid);
    EXPECT_EQ(app->battle.receipt, receipt);
    EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
}

TEST_F(BattleRoadTest, TheEmployersPaymentIsRolledOnceAMission) {
    // Rolled already in this mission: no reseed, no roll, and the cut shows on the debrief.
    startBattle();
    app->battle.missionSequence.rngReseeded = true;
    app->battle.missionSequence.payoutPercent = 85;
    endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
    // Copied after the battle has started, so an equal generator afterwards means the finaliser
    // neither reseeded nor drew.
    const CampaignRng rng = app->campaignRng;
    app->finalizeCampaignBattleRuntimeOutcome();
    EXPECT_EQ(app->campaignRng, rng);
    EXPECT_EQ(app->battle.missionSequence.payoutPercent, std::optional<std::uint16_t>(85));
    ASSERT_EQ(app->debriefLines.size(), 2u);
    EXPECT_EQ(app->debriefLines[1].substr(app->debriefLines[1].size() - 4), u"85%.");

    // At 100 there is no message; a scripted run's seed switch fixes the reseed, and the roll is the
    // reseeded generator's first draw.
    const ScopedCampaignSeed seed("123456");
    nextBattle();
    // Cleared once the new battle runs, so the finaliser has to reseed and roll again.
    app->battle.missionSequence.payoutPercent.reset();
    app->battle.missionSequence.rngReseeded = false;
    endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
    app->finalizeCampaignBattleRuntimeOutcome();
    // Repeats the steps by hand: seed from 123456, then one draw below 100. The draw moves this
    // generator on, so comparing it with the campaign's also catches a second draw.
    CampaignRng expected = seededRng(123456);
    const std::uint16_t roll = expected.next(100);
    EXPECT_EQ(app->campaignRng, expected);
    EXPECT_EQ(app->battle.missionSequence.payoutPercent,
              std::optional<std::uint16_t>(rollEmployerPayment(app->salvageTables, 1, roll, false)));
    EXPECT_TRUE(app->battle.missionSequence.rngReseeded);
    // The percentage depends on the tables and the draw, so the absence of a message is checked
    // only when it comes out at 100.
    if (app->battle.missionSequence.payoutPercent == 100) {
        EXPECT_TRUE(app->debriefLines.empty());
    }
}

TEST_F(BattleRoadTest, AWonStageRelaunchesTheNextInPlace) {
    nextBattle(true);
    // The reference stays good through the relaunches, since they update the session's sequence in
    // place; the checks below read the new stage through it.
    MissionSequenceState& sequence = app->battle.missionSequence;
    ASSERT_EQ(sequence.kind, kSequenceContract);
    ASSERT_EQ(sequence.stageCount, 3u);
    // Two wins take the index from 0 to 1 and from 1 to 2; the win of the third stage follows
    // after the loop.
    for (std::uint64_t stage = 0; stage < 2; ++stage) {
        SCOPED_TRACE(stage);
        endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
        app->finalizeCampaignBattleRuntimeOutcome();
        EXPECT_EQ(sequence.stageIndex, stage + 1);
        EXPECT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
        // The relaunch has cleared the result of the won stage, so the new battle starts with
        // neither an outcome nor a plan.
        EXPECT_FALSE(app->battle.outcome.valid);
        EXPECT_FALSE(app->battle.plan.valid);
        EXPECT_EQ(app->screen, ScreenId::MissionBattleStub);
        EXPECT_TRUE(sequence.ammunitionSnapshot);
        // The employer's roll waits for the end of the mission, and a stage won on the way leaves
        // no trace of it.
        EXPECT_FALSE(sequence.rngReseeded);
        EXPECT_FALSE(sequence.payoutPercent);
    }
    EXPECT_TRUE(logHas(u"Original mission sequence advancing to stage 2/3"));
    EXPECT_TRUE(logHas(u"Original mission sequence advancing to stage 3/3"));
    // The third stage closes the mission.
    endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
    app->finalizeCampaignBattleRuntimeOutcome();
    // The index stays at 2, the last of the three stages, because no fourth one follows.
    EXPECT_EQ(sequence.stageIndex, 2u);
    EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
    EXPECT_TRUE(app->battle.outcome.valid);
}

TEST_F(BattleRoadTest, AFailingFinaliserPutsBackWhatItWroteAndRecordsTheFailure) {
    struct Case {
        const char* name;
        void (*arrange)(App&);
        const char* message;
        bool sequenced;
    };
    // The two rows fail at different places: the first while the payment is rolled for the
    // debrief, the second while the record of the next stage is built.
    const Case cases[] = {
        // The payment roll refuses an employer outside the five houses.
        {"closing", [](App& a) { a.campaign.activeContract.employerHouse = 9; }, "employer house", false},
        // The next stage's record cannot place five opponents.
        {"stage relaunch",
         [](App& a) {
             MissionSequenceState& sequence = a.battle.missionSequence;
             OpposingLance lance = *sequence.cachedLance;
             for (std::uint8_t slot = static_cast<std::uint8_t>(lance.entries.size()); slot < 5; ++slot) {
                 OpposingLanceEntry extra = lance.entries[0];
                 extra.slot = extra.ordinal = slot;
                 lance.entries.push_back(extra);
             }
             sequence.cachedLance = lance;
             // Marks the lance as that of stage 1, the one built next, so that the overfull lance
             // is used for it.
             sequence.cacheStage = 1;
         },
         "contract opposition exceeds available opposing placement slots", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextBattle(c.sequenced);
        // The second row reads the cached lance through its pointer-like access, so its presence
        // is checked first.
        ASSERT_TRUE(app->battle.missionSequence.cachedLance);
        c.arrange(*app);
        endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
        app->debriefLines = {u"EARLIER LINE"};
        // These copies are taken after the row's change and after the battle ended, so they hold
        // exactly what the finaliser finds and has to put back.
        const Campaign campaign = app->campaign;
        const CampaignRng rng = app->campaignRng;
        const DroskRng drosk = app->campaignDrosk;
        const std::vector<LanceEntry> lance = app->battle.lance;
        app->finalizeCampaignBattleRuntimeOutcome();

        EXPECT_EQ(app->campaign, campaign);
        EXPECT_EQ(app->campaignRng, rng);
        EXPECT_EQ(app->campaignDrosk, drosk);
        EXPECT_EQ(app->battle.lance, lance);
        // A mission must not stand at a stage that never began, so the index is 0 again even when
        // the relaunch was what failed.
        EXPECT_EQ(app->battle.missionSequence.stageIndex, 0u);
        EXPECT_FALSE(app->battle.missionSequence.rngReseeded);
        // The line planted before the call is back, so the debrief's text is restored too and not
        // merely emptied.
        EXPECT_EQ(app->debriefLines, std::vector<WideString>{u"EARLIER LINE"});
        // The battle itself is not brought back: the runtime and the launch slot are gone, and an
        // unsupported outcome carrying the exception's text takes their place on the battle
        // screen.
        EXPECT_FALSE(app->battle.context.runtime);
        EXPECT_FALSE(app->battle.pendingLaunch);
        EXPECT_TRUE(app->battle.outcome.valid);
        EXPECT_EQ(app->battle.outcome.result, kCampaignUnsupported);
        EXPECT_EQ(app->battle.outcome.source, kBattleSourceContract);
        EXPECT_EQ(app->battle.outcome.reason, std::string("battle_launch_exception:") + c.message)
            << app->battle.outcome.reason;
        EXPECT_EQ(app->screen, ScreenId::MissionBattleStub);
        EXPECT_TRUE(logHas(u"Battle finalisation failed: "));
    }
}

}  // namespace

namespace {

TEST_F(BattleRoadTest, TheFinalBattleWonInBothStagesLeadsToTheEnding) {
    // The fixture has accepted a contract and filled the launch slot; both are removed, so that
    // the battle launched next is the final one.
    app->campaign.contractAccepted = false;
    app->battle.pendingLaunch.reset();
    app->launchFinalStoryBattle();
    ASSERT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
    ASSERT_EQ(app->battle.missionSequence.stageCount, 2u);
    endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
    app->finalizeCampaignBattleRuntimeOutcome();
    EXPECT_TRUE(logHas(u"Original mission sequence advancing to stage 2/2"));
    ASSERT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
    // Still set between the two stages, and cleared only when the second victory closes the
    // battle.
    EXPECT_TRUE(app->battle.finalPending);

    endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
    app->finalizeCampaignBattleRuntimeOutcome();
    // The final battle skips the debrief: the finaliser hands it over itself and opens the ending,
    // so no key is sent here.
    EXPECT_EQ(app->screen, ScreenId::CampaignEnding);
    EXPECT_EQ(app->campaign.finalBattleWon, 1);
    EXPECT_FALSE(app->battle.finalPending);
    EXPECT_FALSE(app->battle.outcome.valid);
    EXPECT_EQ(app->battle.receipt.status, "oskel_varn_victory_ending_started");
    EXPECT_EQ(app->battle.receipt.extendedEndingDeferred, 0);
    EXPECT_EQ(app->endingPage, 0u);
    EXPECT_TRUE(
        logHas(u"Phase 11 post-result receipt: source=oskel_varn_final, destination=campaign_main_menu"));
}

}  // namespace

namespace {

TEST_F(BattleRoadTest, AVictoryWhoseCommanderFellNeitherAdvancesNorCutsThePay) {
    nextBattle(true);
    // A percentage of 85 would normally put the message of the reduced payment on the debrief;
    // planted here, it makes the missing message a real check.
    app->battle.missionSequence.rngReseeded = true;
    app->battle.missionSequence.payoutPercent = 85;
    endBattle(qz::battle::kResultVictory, 0, "all_opposing_units_destroyed");
    // The hit is written into the exported snapshot after the battle was ended, because ending it
    // exports a fresh snapshot and would overwrite an earlier change. The finaliser reads the
    // walkers' state from here.
    qz::battle::BattleSnapshot& final = app->battle.context.currentSnapshot;
    for (qz::battle::CombatantSnapshot& combatant : final.combatants) {
        if (combatant.isPlayer)
            combatant.damageState.cockpitHit = true;
    }
    app->finalizeCampaignBattleRuntimeOutcome();
    // With the commander alive, this win of stage 1 of 3 would have moved the index to 1.
    EXPECT_EQ(app->battle.missionSequence.stageIndex, 0u);
    EXPECT_FALSE(logHas(u"Original mission sequence advancing"));
    EXPECT_TRUE(app->debriefLines.empty());
    ASSERT_TRUE(app->battle.mechStateReturn.ready) << app->battle.mechStateReturn.status;
    // Crew slot 0 is the commander. The return has to be ready for this mark to turn the victory
    // into the debrief of his death.
    EXPECT_TRUE(app->battle.mechStateReturn.crewCasualty[0]);
    EXPECT_EQ(app->battle.debriefKind, DebriefKind::CommanderDied);
    EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
    ASSERT_FALSE(app->battle.lance.empty());
    EXPECT_TRUE(app->battle.lance[0].destroyed);
}

}  // namespace
