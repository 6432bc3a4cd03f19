// The fixed-step driver's side of the App: the rules decide (launch/battle_driver.h,
// battle_input.h, battle_driver_log.h); the App reads its clock, held keys and mouse look, plays
// the tick's sound cues, writes the log lines and hands the finished battle to the finaliser.
#include <algorithm>
#include <cstdint>

#include "gamedata/byte_strings.h"
#include "launch/battle_driver.h"
#include "launch/battle_driver_log.h"
#include "launch/battle_input.h"
#include "platform/keys.h"
#include "presentation/presentation_mode.h"
#include "presentation/sound_cues.h"
#include "shell/app.h"

namespace {

class AppTickHooks final : public BattleTickHooks {
  public:
    explicit AppTickHooks(App& app) : app_(app) {}
    void sampleInput(qz::battle::BattleRuntime& runtime) override { app_.pollBattleInput(runtime); }
    void tickRan(BattleContext& context) override {
        if (app_.campaign.soundEnabled) {
            for (const qz::audio::SoundCue& cue :
                 deriveSoundCues(context.previousSnapshot, context.currentSnapshot))
                app_.speaker.play(cue);
        } else {
            app_.speaker.stopAll();
        }
        for (const std::string& line : battleTickLogLines(context))
            app_.log(widenBytes(line));
    }

  private:
    App& app_;
};

}  // namespace

void App::runBattleTicks(std::uint32_t now) {
    BattleContext& context = battle.context;
    const bool mapPresentation = isMapPresentationMode(context.presentationMode);
    if (!battleMayStep(context, battle.outcome.valid, mapPresentation, now))
        return;
    // A failing tick or finaliser leaves the campaign as it was and the failure on the battle screen.
    runLaunchRoadStep(
        [&] {
            AppTickHooks hooks(*this);
            runBattleCatchUp(context, battle.outcome.valid, mapPresentation, now, hooks);
            if (battleReachedItsEnd(context)) {
#ifdef QZ_TEST_HOOKS
                reportBattleEndToAutomation();
#endif
                finalizeCampaignBattleRuntimeOutcome();
            }
        },
        u"Phase 11 live battle driver failed: ", true);
}

void App::pollBattleInput(qz::battle::BattleRuntime& runtime) {
    namespace key = platform::key;
    const auto held = [this](std::uint32_t virtualKey) {
#ifdef QZ_TEST_HOOKS
        // A scripted run holds keys through its own steps: a message cannot hold a key down.
        if (std::find(automation.heldKeys.begin(), automation.heldKeys.end(), virtualKey) !=
            automation.heldKeys.end())
            return true;
#endif
        return host.keyHeld(window, virtualKey);
    };
    const HeldBattleKeys keys{held(key::Left), held(key::Right), held(key::Up), held(key::Down)};
    const MouseLookInput mouse{mouseLook.enabled,     mouseLook.captured && mouselookAllowed(),
                               mouseLook.salvoHeld,   mouseLook.firePressed,
                               mouseLook.aimKeyPulse, mouseLook.yaw,
                               mouseLook.pitch};
    for (const qz::battle::InputCommand& command :
         sampleBattleInput(battle.context, runtime.tickCount(), runtime.playerCombatantId(), keys, mouse))
        qz::battle::queueInputCommand(runtime, command);
    mouseLook.yaw = 0.0;
    mouseLook.pitch = 0.0;
    mouseLook.aimKeyPulse = false;
    mouseLook.firePressed = false;
}

void App::submitCommandMapOrder(const CommandMapRequest& request) {
    applyCommandMapRequest(battle.context, request, systemTickCount());
}

bool App::battleIsLive() const {
    return battle.context.live && battle.context.hasEngagedRuntime();
}
