// The battle loop end to end on the App: a contract accepted, the travel, a battle driven by the
// window's timer with the clock, the local time and the held keys scripted, an order in the command
// map and a retreat, the debrief, the hand-over and a save. The battle's final digest and the save's
// bytes are goldens recorded from this run (the same on the Linux and the Windows build).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "campaign/mission_catalog.h"
#include "campaign/save_transaction.h"
#include "gamedata/byte_strings.h"
#include "platform/keys.h"
#include "tests/campaign/app_fixture.h"
#include "tests/support/fighting_contract.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/synthetic_story_values.h"

namespace {

namespace key = platform::key;

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BattleLoopTest : public CampaignAppTest {
  protected:
    BattleLoopTest() {
        openLog();
        host.now = 70000;
        host.time = {9, 15, 30, 250};
        testsupport::writeNamedFiles(app->resourceRoot, testsupport::syntheticFolderFiles());
        app->storyValues = testsupport::syntheticStoryValues();
        app->seedCampaignRng(0x00424242);
        app->loadGameResources();
        app->campaign.reputationRating = 2;
    }

    // One timer message, 16 ms after the last.
    void timer() {
        host.now += 16;
        app->timerTick();
    }
    void timersUntil(ScreenId screen, int limit) {
        for (int i = 0; i < limit && app->screen != screen; ++i)
            timer();
        ASSERT_EQ(app->screen, screen);
    }
    void press(std::uint32_t virtualKey) { app->handleKeyMessage(virtualKey, false); }

    void acceptDeathmatch() {
        const auto row = testsupport::firstTitledRow(
            app->contractTitles, [](const MissionCatalogEntry& r) { return r.kind == kMissionDeathmatch; });
        const ContractOffer offer =
            testsupport::fightingOffer(app->campaign.contractOffers.at(0), row, 11);  // always fights
        app->campaign.contractOffers = {offer};
        app->cursors.selectedOffer = 0;
        app->acceptContract();
        ASSERT_TRUE(app->campaign.contractAccepted);
    }
};

TEST_F(BattleLoopTest, AcceptTravelOrderRetreatDebriefCommitAndSave) {
    // A lance mate to take the order: the bar's first candidate hired, on a second walker.
    app->setScreen(ScreenId::BarMenu, true);
    app->openRecruitDialog();
    app->answerRecruitOffer();
    ASSERT_TRUE(app->campaign.pilots[1].engaged);
    MechRecord second = app->campaign.mechs.at(0);
    second.pilotSlot = 1;
    app->campaign.mechs.push_back(second);
    acceptDeathmatch();
    app->startContractMission();
    ASSERT_EQ(app->screen, ScreenId::TravelAnimation);
    timersUntil(ScreenId::MissionBattleStub, 400);
    ASSERT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
    BattleContext& c = app->battle.context;

    // Mission status holds the battle still until the cockpit opens.
    for (int i = 0; i < 10; ++i)
        timer();
    EXPECT_EQ(c.tickCount, 0u);
    press('C');
    ASSERT_EQ(c.presentationMode, 3);

    // Forward and turning left for a second, the arrow held on the host.
    press(key::Up);
    press(key::Up);
    host.heldKeys = {key::Left};
    for (int i = 0; i < 64; ++i)
        timer();
    host.heldKeys.clear();
    EXPECT_GE(c.tickCount, 19u);

    // An order in the command map: its one tick runs while the map holds the battle still.
    press('C');
    ASSERT_EQ(c.presentationMode, 1);
    const std::uint64_t beforeOrder = c.tickCount;
    press(key::Return);
    press(key::Return);
    ASSERT_TRUE(c.oneShotStepPending);
    ASSERT_EQ(c.runtime->inputQueue.size(), 1u);
    const qz::battle::InputCommand order = c.runtime->inputQueue.front();
    EXPECT_TRUE(c.currentSnapshot.isValidCommandOrder(order));
    EXPECT_NE(order.order.orderSubjectId, order.combatantId);  // to the lance mate
    for (int i = 0; i < 8; ++i)
        timer();
    EXPECT_EQ(c.tickCount, beforeOrder + 1);

    // The retreat: back to the cockpit, Esc, Y.
    press('C');
    ASSERT_EQ(c.presentationMode, 3);
    press(key::Escape);
    ASSERT_TRUE(c.retreatPromptOpen);
    press('Y');
    timersUntil(ScreenId::MissionDebrief, 50);
    EXPECT_EQ(app->battle.outcome.reason, "player_confirmed_retreat");
    EXPECT_EQ(app->battle.debriefKind, DebriefKind::DefeatOrWithdraw);
    EXPECT_FALSE(app->battle.context.runtime.has_value());
    const std::uint64_t battleDigest = app->battle.outcome.finalDigest;

    press(key::Return);
    ASSERT_EQ(app->screen, ScreenId::MainMenu) << toAsciiString(app->statusLine);
    EXPECT_FALSE(app->campaign.contractAccepted);
    EXPECT_TRUE(
        logHas(u"Phase 11 post-result receipt: source=accepted_contract, destination=campaign_main_menu"));

    const std::filesystem::path save = app->resourceRoot / "LOOP.GAM";
    ASSERT_TRUE(app->saveCampaign(save)) << toAsciiString(app->statusLine);
    const std::vector<std::uint8_t> bytes = fileBytes(save);
    const std::vector<std::uint8_t> companion = fileBytes(saveTransactionPaths(save).companion);
    ASSERT_FALSE(bytes.empty());
    ASSERT_FALSE(companion.empty());

    // Recorded from this run once its steps were checked above; the same on both builds.
    EXPECT_EQ(battleDigest, 15531820382736844903u);
    EXPECT_EQ(fnv1a(bytes), 5088870687246185440u);
    EXPECT_EQ(fnv1a(companion), 10778135084265052871u);
}

TEST_F(BattleLoopTest, AWalkerWithoutRearCentreArmourEntersWithOnePointOfStructure) {
    // Fit by the campaign's count (FUNCTIONAL), its rear centre torso at the worst level.
    MechRecord& walker = app->campaign.mechs.at(0);
    walker.armorLevels.fill(0);
    walker.armorLevels[6] = 3;
    walker.detailedState.reset();
    acceptDeathmatch();
    app->startContractMission();
    timersUntil(ScreenId::MissionBattleStub, 400);
    ASSERT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
    BattleContext& c = app->battle.context;
    const auto player = [&c]() -> const qz::battle::Combatant& {
        for (const qz::battle::Combatant& combatant : c.runtime->combatants)
            if (combatant.isPlayer)
                return combatant;
        throw std::logic_error("no player");
    };
    EXPECT_EQ(player().damageState.armor[6].current, 0);
    EXPECT_EQ(player().damageState.internal[5].current, 1);

    press('C');
    ASSERT_EQ(c.presentationMode, 3);
    for (int i = 0; i < 32; ++i)
        timer();
    ASSERT_GE(c.tickCount, 5u);
    ASSERT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
    EXPECT_NE(player().status, qz::battle::kStatusDestroyed);
    EXPECT_EQ(player().damageState.internal[5].current, 1);
}

}  // namespace
