#include "shell/app.h"

App::App(platform::Host& hostRef, std::filesystem::path root)
    : host(hostRef),
      debugLog(hostRef),
      resourceRoot(std::move(root)),
      executableDirectory(hostRef.executableDirectory()),
      // The splash timer counts from the App's construction, as the old program's did.
      screenEnteredAt(hostRef.tickCount()) {
    battle.viewport = makeBattleGlViewport();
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

std::uint64_t App::biosTicksSinceMidnight() {
    if (!originalFilesAccepted)
        return 0;
    return biosTicksFromLocalTime(true, host.localTime());
}
