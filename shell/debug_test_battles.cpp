// The console's test battles: an invented contract or the final story battle, started at once from
// whatever screen and campaign state is current, without the readiness check, the garrison roll,
// the reseed or the travel.
#include <string>

#include "gamedata/byte_strings.h"
#include "shell/app.h"
#include "shell/debug_test_launch.h"

namespace {

// A test battle resets the outcome records of a battle that waits for its hand-over; the player
// learns from the log that its consequences are gone. The death debrief hands nothing over.
void noteDroppedHandOver(App& app) {
    if (!app.battle.outcome.valid || app.battle.mechStateReturn.commanderFell())
        return;
    app.log(u"Cheat battle_test: the pending battle was not handed over; its consequences were dropped.");
}

}  // namespace

void App::launchBattleTest(std::string_view chassisId, std::int32_t kind, bool withOrders) {
    noteDroppedHandOver(*this);
    battle.debugBattleTest = true;
    campaign.activeContract = testBattleContract(withOrders);
    battle.launchSettings = buildCampaignLaunchSettings(campaign.activeContract);
    campaign.contractAccepted = true;
    // A record that cannot be built leaves its failure on the battle screen, as a mission start's.
    const bool built = runLaunchRoadStep(
        [&] {
            qz::battle::BattleLaunchConfig config = buildContractLaunchConfig();
            applyTestBattleSetup(config, chassisId, kind, withOrders);
            battle.pendingLaunch = std::move(config);
            // The battle is fought by the test's own walkers, so none of the campaign's is bound to
            // it: a lance member would be held to a walker of another chassis, or the commander's
            // walker would be missing from the binding, and the hand-over would be refused.
            battle.lance.clear();
        },
        u"Cheat battle_test launch failed: ", false, kBattleSourceContract);
    // No travel follows.
    battle.pending = false;
    battle.finalPending = false;
    if (built) {
        resetBattleOutcomeArea();
        speaker.stopAll();
        startBattleRuntime();
        if (battle.context.live) {
            battle.context.tickLimit = testBattleTickLimit(kind);
            if (kind == kTestBattleWithdrawal)
                battle.context.throttle = 1.0;  // full forward, off the battlefield
        }
    }
    consoleOpen = false;
    setScreen(ScreenId::MissionBattleStub, true);
    log(u"Cheat battle_test launched the Phase 11 live runtime with " + widenBytes(chassisId) + u".");
}

void App::launchFinalBattleTest() {
    noteDroppedHandOver(*this);
    battle.debugBattleTest = true;
    campaign.contractAccepted = false;
    campaign.contractBalance.reset();
    campaign.savedContract.reset();
    campaign.activeContract = ContractOffer{};
    battle.launchSettings = qz::battle::CampaignLaunchSettings{};
    battle.lance = buildLanceRoster();
    battle.finalPending = true;
    const bool built = runLaunchRoadStep(
        [this] {
            seedFinalBattleMission();
            battle.pendingLaunch = buildFinalBattleLaunchConfig();
        },
        u"Cheat battle_test_final launch failed: ", false, kBattleSourceFinal);
    if (built) {
        battle.pending = false;
        resetBattleOutcomeArea();
        speaker.stopAll();
        startBattleRuntime();
    }
    consoleOpen = false;
    setScreen(ScreenId::MissionBattleStub, true);
    log(u"Cheat battle_test_final launched the proven Oskel Varn final roster.");
}
