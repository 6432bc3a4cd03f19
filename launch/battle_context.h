#pragma once
// The App's battle member: the running battle, its launch, previous and current snapshots, the
// step clock, and the presentation and input state of the battle screen.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/battle_snapshot.h"
#include "battle/input_command.h"
#include "launch/campaign_battle_outcome.h"
#include "launch/campaign_fingerprint.h"
#include "launch/command_map_state.h"
#include "launch/mission_records.h"
#include "mechs/limb_correction_fingerprints.h"

struct BattleContext {
    CommandMapState commandMap;
    bool oneShotStepPending = false;  // one tick asked for by a command-map order
    bool live = false;                // a runtime was started and exported its first snapshot
    std::optional<qz::battle::BattleRuntime> runtime;
    qz::battle::BattleSnapshot launchSnapshot;  // the runtime's initial snapshot
    qz::battle::BattleSnapshot previousSnapshot;
    qz::battle::BattleSnapshot currentSnapshot;
    bool active = false;
    BattleTickLimit tickLimit;
    std::uint64_t tickCount = 0;
    std::uint32_t stepClock = 0;  // system tick count (ms) of the last step
    std::uint32_t stepIntervalMs = 50;
    std::uint32_t lastRenderTime = 0;  // 0: no battle frame drawn yet
    std::uint64_t renderFrameCount = 0;
    double interpolationFactor = 1.0;
    std::filesystem::path renderAssetRoot;
    mech3d::LimbCorrectionFingerprints limbFingerprints;  // the view poses its walkers with these
    std::uint8_t presentationMode = 0;                    // mission status first
    std::uint64_t hudColourIndex = 3;
    std::int32_t zoomLevel = 1;  // 1..3
    double throttle = 0.0;
    std::int32_t torsoYawRequest = 0;
    std::int32_t pitchRequest = 0;
    bool jumpRequest = false;
    bool standUpRequest = false;
    bool endRequest = false;
    bool retreatPromptOpen = false;
    bool retreatConfirmed = false;
    std::vector<qz::battle::InputCommand> uiQueue;
    bool radarToggleRequest = false;
    bool radarRangeRequest = false;
    bool targetScanRequest = false;
    bool weaponLineLogged = false;
    // De-duplication of the driver's log lines.
    std::uint64_t lastLoggedFireTick = 0;
    std::uint64_t lastLoggedCollisionSequence = 0;
    std::uint64_t lastLoggedTargetScanSequence = 0;
    std::uint64_t lastLoggedWarningSerial = 0;
    bool statusPageOpen = false;  // the mech status page pauses the driver
    std::vector<std::int32_t> lanceMechIndices;
    std::vector<MissionParticipant> missionParticipants;
    std::uint64_t lanceEntryCount = 0;
    CampaignFingerprint launchFingerprint;

    bool hasEngagedRuntime() const { return runtime.has_value(); }
};

// 0 victory, 1 defeat or withdraw, 2 the commander died.
enum class DebriefKind : std::uint8_t { Victory = 0, DefeatOrWithdraw = 1, CommanderDied = 2 };
