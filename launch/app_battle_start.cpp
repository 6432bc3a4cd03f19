// Battle start: the launch slot's record turned into a running battle with its three snapshots,
// its step clock and the campaign walkers and crew that take part, or the launch failure recorded.
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "gamedata/byte_strings.h"
#include "launch/battle_start.h"
#include "launch/launch_failure.h"
#include "mechs/battle_model_profile.h"
#include "shell/app.h"

namespace {

constexpr WideStringView kStartFailedLogPrefix = u"Phase 11 live battle runtime failed: ";

}  // namespace

void App::startBattleRuntime() {
    // A failed build of the record is recorded only after the resets below, so that the failure
    // record starts from the same defaults as every other start.
    std::optional<std::string> buildFailure;
    if (!battle.pendingLaunch) {
        buildFailure = runUndoableLaunchStep([this] {
            battle.pendingLaunch =
                battle.finalPending ? buildFinalBattleLaunchConfig() : buildContractLaunchConfig();
        });
    }
    battle.pending = false;
    resetBattleOutcomeArea();
    speaker.stopAll();
    battle.receipt = PostResultReceipt{};
    battle.lastCommittedPlanId = 0;
    const BattleSourceKind source = battleLaunchSource();

    if (buildFailure) {
        recordBattleLaunchFailure(launchExceptionReason(*buildFailure), source);
        log(WideString(kStartFailedLogPrefix) + widenBytes(*buildFailure));
        battle.pendingLaunch.reset();
        return;
    }
    if (!campaign.contractAccepted && !battle.finalPending) {
        recordBattleLaunchFailure("campaign_contract_not_accepted", source);
        battle.pendingLaunch.reset();
        return;
    }
    qz::battle::BattleLaunchConfig& config = *battle.pendingLaunch;
    if (!hasOpposingRoster(config)) {
        recordBattleLaunchFailure("campaign_battle_no_opposing_roster", source);
        log(u"Phase 11 battle runtime unsupported: no opposing roster.");
        battle.pendingLaunch.reset();
        return;
    }

    LaunchParticipants taking = launchParticipants(battle.lance, campaign.mechs.size(), config);
    try {
        const std::filesystem::path root = findTerpckTable(config);
        prepareBattleTerrainCollision(config, root);
        const std::string modeLine = chooseBehaviourMode(config);
        if (!modeLine.empty())
            log(widenBytes(modeLine));
        config.eyeHeight = mech3d::measureCockpitHeight(root, config.playerChassisId, limbFingerprints);

        // Built apart and moved in whole, so that a failure leaves the context as it was reset.
        BattleContext started;
        started.runtime.emplace(config, kBattleRuntimeAbiTag);
        const qz::battle::BattleSnapshot first = started.runtime->exportSnapshot();
        started.live = true;
        started.launchSnapshot = started.runtime->initialSnapshot();
        started.previousSnapshot = first;
        started.currentSnapshot = first;
        started.active = true;
        started.tickLimit = BattleTickLimit{};
        started.tickCount = 0;
        // Taken after all the loading, so that the load time is not caught up as a burst of ticks.
        started.stepClock = systemTickCount();
        started.stepIntervalMs = stepIntervalMs(started.runtime->tickSeconds());
        started.lastRenderTime = 0;
        started.renderFrameCount = 0;
        started.interpolationFactor = 1.0;
        started.renderAssetRoot = root;
        started.limbFingerprints = limbFingerprints;
        started.presentationMode = 0;
        started.statusPageOpen = false;
        started.lanceMechIndices = std::move(taking.lanceMechIndices);
        started.missionParticipants = std::move(taking.participants);
        started.lanceEntryCount = battle.lance.size();
        started.launchFingerprint = campaignFingerprint();
        battle.context = std::move(started);
        log(u"Phase 11 interactive battle runtime started; render assets=" + platform::wideFromPath(root));
    } catch (const std::exception& error) {
        const std::string message = error.what();
        battle.context = BattleContext{};
        speaker.stopAll();
        recordBattleLaunchFailure(launchExceptionReason(message), source);
        log(WideString(kStartFailedLogPrefix) + widenBytes(message));
    }
    battle.pendingLaunch.reset();
}
