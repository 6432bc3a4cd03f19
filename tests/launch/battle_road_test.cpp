// The road of one contract battle on the App: the start from the launch slot, the finaliser of each
// ending and of a stage, and the hand-over to the campaign, with their failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/snapshot_digest.h"
#include "campaign/mission_catalog.h"
#include "gamedata/byte_strings.h"
#include "launch/launch_failure.h"
#include "tests/campaign/app_fixture.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/synthetic_story_values.h"

namespace {

using qz::battle::BattleOutcome;

// A campaign on the synthetic folder with a deathmatch contract accepted and its mission started:
// the launch slot holds the contract's record and the travel animation runs.
class BattleRoadTest : public CampaignAppTest {
  protected:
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

    void acceptDeathmatch() {
        ContractOffer offer = app->campaign.contractOffers.at(0);
        for (std::uint64_t id = 0; id < 34; ++id) {
            const std::optional<MissionCatalogEntry> row = missionCatalogEntry(id, app->contractTitles);
            if (row && row->kind == kMissionDeathmatch && !row->title.empty()) {
                offer.title = widenBytes(row->title);
                break;
            }
        }
        offer.missionType = 11;  // always fights
        offer.employerHouse = 1;
        offer.targetHouse = 3;
        offer.targetIsHouse = true;
        offer.heavyCount = 1;
        offer.mediumCount = 1;
        offer.lightCount = 0;
        offer.pay = 250;
        offer.advance = 30;
        app->campaign.contractOffers = {offer};
        app->cursors.selectedOffer = 0;
        app->acceptContract();
        ASSERT_TRUE(app->campaign.contractAccepted);
    }

    // The running battle ended with the outcome, as the driver leaves it before finalising.
    void endBattle(qz::battle::BattleResult result, std::int32_t code, const std::string& reason) {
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

    void startBattle() {
        app->startBattleRuntime();
        app->setScreen(ScreenId::MissionBattleStub, true);
        ASSERT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
    }

    std::filesystem::path worldFileOfTheLaunch() const {
        const std::string stem = app->battle.pendingLaunch.value().placement.tileStems.at(0);
        return app->resourceRoot / (stem + ".WLD");
    }
};

TEST_F(BattleRoadTest, AStartFromTheLaunchSlot) {
    ASSERT_EQ(app->screen, ScreenId::TravelAnimation);
    ASSERT_TRUE(app->battle.pendingLaunch);
    app->battle.receipt.valid = 1;
    app->battle.lastCommittedPlanId = 77;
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
    EXPECT_EQ(context.launchFingerprint, app->campaignFingerprint());
    EXPECT_EQ(context.renderAssetRoot, app->resourceRoot);
    EXPECT_TRUE(logHas(u"Phase 11 interactive battle runtime started; render assets="));
    EXPECT_EQ(app->screen, ScreenId::TravelAnimation);  // the start never changes the screen
}

TEST_F(BattleRoadTest, RefusedStartsRecordTheirReason) {
    // An opposing side of team 0 only.
    for (qz::battle::LaunchRosterEntry& entry : app->battle.pendingLaunch->opposingRoster)
        entry.team = 0;
    app->startBattleRuntime();
    EXPECT_FALSE(app->battleIsLive());
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_TRUE(app->battle.outcome.valid);
    EXPECT_EQ(app->battle.outcome.reason, "campaign_battle_no_opposing_roster");
    EXPECT_EQ(app->battle.outcome.source, kBattleSourceContract);
    EXPECT_TRUE(logHas(u"Phase 11 battle runtime unsupported: no opposing roster."));

    // No contract and no final battle, although the slot holds a record.
    app->battle.pendingLaunch = qz::battle::BattleLaunchConfig{};
    app->campaign.contractAccepted = false;
    app->startBattleRuntime();
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_EQ(app->battle.outcome.reason, "campaign_contract_not_accepted");
    EXPECT_EQ(app->battle.outcome.source, kBattleSourceUnknown);
}

TEST_F(BattleRoadTest, AFailedStartKeepsTheResetContextAndTheNextOneBuildsAFreshRecord) {
    const std::filesystem::path world = worldFileOfTheLaunch();
    const std::filesystem::path aside = world.string() + ".aside";
    std::filesystem::rename(world, aside);
    const Campaign before = app->campaign;
    app->startBattleRuntime();
    EXPECT_FALSE(app->battleIsLive());
    EXPECT_EQ(app->battle.context.runtime.has_value(), false);
    EXPECT_FALSE(app->battle.context.live);
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_FALSE(app->battle.pending);
    const std::string reason = app->battle.outcome.reason;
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
    MissionSequenceState& sequence = app->battle.missionSequence;
    ASSERT_TRUE(sequence.cachedLance);
    OpposingLance lance = *sequence.cachedLance;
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
    EXPECT_EQ(app->campaignRng, rng);
}

}  // namespace
