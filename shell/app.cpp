#include "shell/app.h"

#include "platform/automation.h"

App::App(platform::Host& hostRef, std::filesystem::path root)
    : host(hostRef),
      debugLog(hostRef),
      resourceRoot(std::move(root)),
      executableDirectory(hostRef.executableDirectory()),
      // The splash timer counts from the App's construction, as the old program's did.
      screenEnteredAt(hostRef.tickCount()) {
    battle.viewport = makeBattleGlViewport();
#ifdef QZ_TEST_HOOKS
    fixedStepClock = platform::automationFixedStepClock();
    if (fixedStepClock)
        screenEnteredAt = *fixedStepClock;
#endif
}

App::~App() {
    // No window message may reach an App that is going away.
    host.detach(this);
    releaseMouselook();
    if (battle.viewport)
        battle.viewport->destroy();
    log(u"Audio exit music: " + platform::wideFromStatusText(music.statusText()));
    log(u"Audio exit speaker: " + platform::wideFromStatusText(speaker.statusText()));
    debugLog.close();
    destroyBattleGlViewport(battle.viewport);
}

std::uint32_t App::systemTickCount() {
#ifdef QZ_TEST_HOOKS
    if (fixedStepClock)
        return *fixedStepClock;
#endif
    return host.tickCount();
}

std::uint64_t App::biosTicksSinceMidnight() {
    if (!originalFilesAccepted)
        return 0;
    return biosTicksFromLocalTime(true, host.localTime());
}
