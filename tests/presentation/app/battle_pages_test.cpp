// The battle screen's pages through the App on the synthetic folder: which page the screen shows,
// the player's mech status with the battle's damage written in, and golden 320x200 frames of every
// page. The goldens in tests/presentation/app/golden/ were recorded from this code's own output
// (QZ_UPDATE_GOLDEN=1) after each frame was checked by eye against the page rules (the positions,
// colours and texts of the pages); they guard against regressions.
#include <gtest/gtest.h>

#include "battle/runtime_abi.h"
#include "gamedata/byte_strings.h"
#include "launch/launch_failure.h"
#include "presentation/battle_pages.h"
#include "tests/presentation/lance_snapshots.h"
#include "tests/screens/frames/loaded_app.h"
#include "tests/support/png_golden.h"

namespace {

using lancetest::byId;
using qz::battle::BattleSnapshot;

std::filesystem::path golden(const std::string& name) {
    return std::filesystem::path(QZ_SOURCE_DIR) / "tests" / "presentation" / "app" / "golden" /
           (name + ".png");
}

void numberRecords(DetailedMechState& state) {
    for (std::size_t i = 0; i < state.armor.size(); ++i)
        state.armor[i].id = static_cast<std::uint8_t>(i);
    for (std::size_t i = 0; i < state.internal.size(); ++i)
        state.internal[i].id = static_cast<std::uint8_t>(i);
    for (std::size_t i = 0; i < state.criticals.size(); ++i)
        state.criticals[i].id = static_cast<std::uint8_t>(i);
    for (std::size_t i = 0; i < state.weapons.size(); ++i)
        state.weapons[i].slot = static_cast<std::uint8_t>(i);
}

class BattlePages : public LoadedApp {
  protected:
    BattlePages() {
        app->statusLine.clear();
        app->setScreen(ScreenId::MissionBattleStub, true);
    }
    BattleContext& context() { return app->battle.context; }

    // A running battle of the lance snapshot: the player in slot 0, the mates in slots 1 and 2.
    void startBattle(BattlePresentationMode mode) {
        BattleContext& c = context();
        c.runtime.emplace(qz::battle::BattleLaunchConfig{}, qz::battle::battleRuntimeAbiTag());
        c.currentSnapshot = lancetest::orderSnapshot();
        BattleSnapshot& s = c.currentSnapshot;
        s.missionLaunch.title = "RAID ON THE SALT FLATS";
        // What the modes need to be ready, as in the cockpit frames.
        s.terrain.tileNames = {"TILE0", "TILE1", "TILE2", "TILE3"};
        s.terrain.terrainTheme = 1;
        s.boundary.boundsProven = 1;
        s.boundary.maskSemanticsProven = 1;
        s.placement.valid = 1;
        s.placement.playerMode = 1;
        s.eye.valid = true;
        s.eye.entityId = lancetest::kPlayer;
        c.previousSnapshot = c.currentSnapshot;
        c.launchSnapshot = c.currentSnapshot;
        c.live = true;
        c.active = true;
        c.presentationMode = mode;
        c.lanceMechIndices = {0};
        c.missionParticipants = {{"player:0", 0, 0}, {"player:1", 1, 1}, {"player:2", 2, 2}};
        c.renderAssetRoot = root;
        auto& pilots = app->campaign.pilots;
        pilots[1].engaged = true;
        pilots[1].name = u"ODA";
        pilots[1].recruitIndex = 3;
        pilots[2].engaged = true;
        pilots[2].name = u"BRISK";
        pilots[2].recruitIndex = 26;  // past the name table: left out of the mission status
    }

    static CampaignBattleOutcome outcome(BattleSourceKind source, CampaignBattleResult result,
                                         std::string reason) {
        CampaignBattleOutcome o;
        o.valid = true;
        o.source = source;
        o.result = result;
        o.reason = std::move(reason);
        o.rawCode = 0;
        o.outcomeTick = 412;
        o.driverTickCount = 415;
        o.finalCombatantCount = 6;
        return o;
    }
};

TEST_F(BattlePages, TheStubPageBeforeAnyBattle) {
    app->cursors.stubCursor = 1;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_stub")));
    app->battle.finalPending = true;
    app->cursors.stubCursor = 0;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_stub_final")));
}

TEST_F(BattlePages, AContractVictoryWithItsConsequencePlan) {
    app->battle.outcome = outcome(kBattleSourceContract, kCampaignVictory, "campaign_battle_player_victory");
    CampaignConsequencePlan& plan = app->battle.plan;
    plan.commitEligible = true;
    plan.payment = 1234567;  // shown as 1,234,567
    plan.reputationGain = 3;
    plan.salvage = 45000;
    plan.dateTicks = 14;
    app->battle.mechStateReturn.ready = true;
    app->battle.stateGuard.finalisationFingerprint.valid = true;
    app->battle.stateGuard.unchanged = true;
    app->battle.binding.boundCount = 3;
    app->battle.binding.participantCount = 3;
    app->battle.binding.unlaunchedCount = 1;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_result_victory")));
    // A changed campaign turns the state line red; the cursor elsewhere leaves CONTINUE plain.
    app->battle.stateGuard.unchanged = false;
    app->cursors.stubCursor = 1;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_result_victory_changed")));
}

TEST_F(BattlePages, ALaunchFailureShowsItsMessageWithoutThePrefix) {
    app->battle.outcome = outcome(kBattleSourceContract, kCampaignUnsupported,
                                  launchExceptionReason("scenario file SCEN02.WLD is missing"));
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_result_launch_failure")));
}

TEST_F(BattlePages, TheFinalBattleWithoutACommit) {
    app->battle.outcome = outcome(kBattleSourceFinal, kCampaignWithdraw, "campaign_battle_player_withdrew");
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_result_final_withdraw")));
    app->battle.mechStateReturn.ready = true;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_result_final_retained")));
}

TEST_F(BattlePages, TheTacticalMapAndTheOutsideView) {
    startBattle(kPresentationTacticalMap);
    context().interpolationFactor = 0.5;  // A50
    context().throttle = -0.25;           // SPD-25
    context().renderFrameCount = 77;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_tactical_map")));
    context().presentationMode = kPresentationExternal;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_external_view")));
}

TEST_F(BattlePages, TheMissionStatusAndTheCommandMap) {
    startBattle(kPresentationMissionStatus);
    // Records in order, as a battle keeps them; the mate in slot 1 has lost its engine.
    for (qz::battle::CombatantSnapshot& c : context().currentSnapshot.combatants)
        numberRecords(c.damageState);
    byId(context().currentSnapshot, lancetest::kMateB).damageState.criticals[kCriticalEngine].hits = 3;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_mission_status")));
    context().presentationMode = kPresentationCommandMap;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_command_map")));
}

TEST_F(BattlePages, AMissingCockpitBackdropBlocksTheMapPages) {
    startBattle(kPresentationMissionStatus);
    context().renderAssetRoot = root / "nowhere";
    const FrameBuffer frame = render();
    EXPECT_EQ(countInRows(frame, 0, 200, color(0)) + countInRows(frame, 94, 99, color(12)),
              static_cast<std::size_t>(FrameBuffer::pixelCount));
    EXPECT_GT(countInRows(frame, 94, 99, color(12)), 0u);
}

TEST_F(BattlePages, TheMechStatusPage) {
    startBattle(kPresentationCockpit);
    context().statusPageOpen = true;
    MechRecord& mech = app->campaign.mechs.front();
    mech.weapons[1].name = u"";  // no gap: the rows below move up
    DetailedMechState& state = byId(context().currentSnapshot, lancetest::kPlayer).damageState;
    state.armor[0].current = 12;  // light damage on the first location
    state.criticals[1].level = 2;
    state.criticals[4].current = 7;
    state.criticals[4].maximum = 10;
    state.criticals[9].current = 2;
    state.criticals[9].maximum = 2;
    state.weapons[2].level = 1;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_mech_status")));

    context().lanceMechIndices = {7};  // not a walker of the campaign
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("battle_mech_status_unavailable")));
}

TEST(PlayerMechStatus, TheBattleDamageIsWrittenIntoTheCampaignWalker) {
    BattleContext context;
    std::vector<MechRecord> mechs = {makeMechFromChassis(2, 0), makeMechFromChassis(5, 1)};
    EXPECT_FALSE(playerMechStatus(context, mechs).mech);  // no lance walker
    context.lanceMechIndices = {-1};
    EXPECT_FALSE(playerMechStatus(context, mechs).mech);
    context.lanceMechIndices = {2};
    EXPECT_FALSE(playerMechStatus(context, mechs).mech);

    // Without a detailed state in the battle the campaign's own walker shows.
    context.lanceMechIndices = {1, 0};
    context.currentSnapshot = lancetest::orderSnapshot();
    byId(context.currentSnapshot, lancetest::kPlayer).damageState.valid = false;
    mechs[1].systemLevels[0] = 2;
    EXPECT_EQ(playerMechStatus(context, mechs).mech, mechs[1]);

    DetailedMechState& state = byId(context.currentSnapshot, lancetest::kPlayer).damageState;
    state = lancetest::damageState(20, 20);
    state.armor[4].current = 0;  // the head's armour gone, its structure whole
    state.internal[4].current = 0;
    for (std::size_t i = 0; i < state.criticals.size(); ++i)
        state.criticals[i].level = static_cast<std::uint8_t>(i % 3);
    state.criticals[4].current = 5;
    state.criticals[4].maximum = 9;
    state.criticals[9].current = 0;
    state.criticals[9].maximum = 4;
    state.weapons[0].level = 1;
    state.weapons[3].functional = false;
    const MechStatusSummary status = playerMechStatus(context, mechs);
    ASSERT_TRUE(status.mech);
    const MechRecord& mech = *status.mech;
    EXPECT_EQ(mech.armorLevels[4], 3);
    EXPECT_EQ(mech.armorLevels[0], 0);
    // Components 0..3 and 5..8 in that order: the heat sinks and jump jets are counts.
    const std::array<ConditionLevel, 8> systems = {0, 1, 2, 0, 2, 0, 1, 2};
    EXPECT_EQ(mech.systemLevels, systems);
    EXPECT_EQ(mech.heatSinks, 5);
    EXPECT_EQ(mech.heatSinksMax, 9);
    EXPECT_EQ(mech.jumpJets, 0);
    EXPECT_EQ(mech.jumpJetsMax, 4);
    EXPECT_EQ(mech.weapons[0].state, 1);
    EXPECT_EQ(mech.weapons[3].state, 3);
    EXPECT_LT(mech.conditionPercent, 100);
    EXPECT_EQ(mech.chassisType, mechs[1].chassisType);
}

TEST(MissionPilotNames, TheCommanderFirstThenThePlayersCatalogByRecruitIndex) {
    std::vector<PilotCandidate> catalog(30);
    for (std::size_t i = 0; i < catalog.size(); ++i)
        catalog[i].name = u"P" + widenBytes(std::to_string(i));
    const auto names = missionPilotNames(u"VESS", catalog);
    EXPECT_EQ(names[0], u"VESS");
    EXPECT_EQ(names[1], u"P0");
    EXPECT_EQ(names[26], u"P25");
    // A short catalog leaves the rest of the table empty.
    catalog.resize(2);
    EXPECT_EQ(missionPilotNames(u"VESS", catalog)[3], u"");
}

}  // namespace
