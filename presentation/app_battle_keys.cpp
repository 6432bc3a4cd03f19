// The battle screen's keys and the command map's pointer: the rules decide, the App logs, passes
// the mouselook re-centre on and hands command-map requests to the driver.
#include "gamedata/byte_strings.h"
#include "presentation/battle_keys.h"
#include "presentation/command_map.h"
#include "shell/app.h"

bool App::handleBattleKey(std::uint32_t virtualKey) {
    const BattleKeyInput input{virtualKey, keyIsRepeat, systemTickCount(), mouseLook.enabled};
    const BattleKeyOutcome outcome = applyBattleKey(battle.context, input);
    for (const std::string& line : outcome.logLines)
        log(widenBytes(line));
    if (outcome.recentreMouselook)
        mouseLook.aimKeyPulse = true;
    if (outcome.request)
        submitCommandMapOrder(*outcome.request);
    return outcome.taken;
}

bool App::handleCommandMapMouse(std::int32_t x, std::int32_t y, int button) {
    BattleContext& context = battle.context;
    if (screen != ScreenId::MissionBattleStub || !context.live || !context.runtime ||
        context.statusPageOpen || context.presentationMode != kPresentationCommandMap)
        return false;
    if (consoleOpen || context.oneShotStepPending || !context.active)
        return true;
    std::int32_t fx = 0;
    std::int32_t fy = 0;
    if (!clientToFramePoint(x, y, fx, fy))
        return true;
    const CommandMapRequest request = commandMapPointerAction(context.currentSnapshot, context.commandMap,
                                                              static_cast<std::uint8_t>(button), fx, fy);
    if (button == 1 || button == 2)
        submitCommandMapOrder(request);
    else
        context.lastRenderTime = 0;  // the map follows the pointer
    return true;
}
