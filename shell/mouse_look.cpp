#include <algorithm>

#include "shell/app.h"

namespace {
constexpr double kRadiansPerCount = 0.0015;
}

void App::resetMouselookInput() {
    mouselookYaw = 0.0;
    mouselookPitch = 0.0;
    mouseFireHeld = false;
    mouseSalvoHeld = false;
    mouseAimKeyPulse = false;
    mouseFirePressed = false;
    absoluteMouseSeen = false;
}

bool App::mouselookAllowed() const {
    if (!mouselookEnabled || inSizeMove)
        return false;
    if (screen != ScreenId::MissionBattleStub)
        return false;
    const BattleContext& battle = battleContext;
    if (!battle.live || !battle.hasEngagedRuntime() || battleOutcome.valid)
        return false;
    if (battle.retreatPromptOpen || battle.statusPageOpen || battle.presentationMode != 3)
        return false;
    if (consoleOpen)
        return false;
    return snapshotAllowsMouselook();
}

void App::captureMouseForMouselook() {
    if (window != nullptr && mouselookAllowed() && host.windowVisible(window) &&
        !host.windowMinimized(window) && host.isForegroundRoot(window)) {
        if (!mouselookCaptured) {
            resetMouselookInput();
            if (!host.registerRawMouse(window)) {
                mouselookEnabled = false;
                log(u"MOUSELOOK unavailable: mouse input registration failed.");
                return;
            }
            mouselookCaptured = true;
        }
        if (host.confineCursorToClient(window)) {
            host.setCursorVisible(false);
            return;
        }
    }
    releaseMouselook();
}

void App::releaseMouselook() {
    resetMouselookInput();
    if (!mouselookCaptured)
        return;
    mouselookCaptured = false;
    host.freeCursor();
    host.unregisterRawMouse();
    host.setCursorVisible(true);
}

void App::handleRawMouse(const platform::RawMouse& raw) {
    if (!mouselookCaptured || !mouselookAllowed()) {
        resetMouselookInput();
        return;
    }
    foldRawMouse(raw);
}

void App::foldRawMouse(const platform::RawMouse& raw) {
    double dx = 0.0;
    double dy = 0.0;
    if (!raw.absolute) {
        dx = raw.x;
        dy = raw.y;
        absoluteMouseSeen = false;
    } else if (absoluteMouseSeen) {
        const platform::ClientSize screenSize = host.desktopSize(raw.virtualDesktop);
        dx =
            static_cast<double>(screenSize.width) * static_cast<double>(raw.x - lastAbsoluteMouseX) / 65535.0;
        dy = static_cast<double>(screenSize.height) * static_cast<double>(raw.y - lastAbsoluteMouseY) /
             65535.0;
        lastAbsoluteMouseX = raw.x;
        lastAbsoluteMouseY = raw.y;
    } else {
        lastAbsoluteMouseX = raw.x;
        lastAbsoluteMouseY = raw.y;
        absoluteMouseSeen = true;
    }
    const double k = kRadiansPerCount / std::max<double>(1.0, battleContext.cockpitZoom);
    mouselookYaw -= k * dx;
    mouselookPitch -= k * dy;
    if (raw.leftDown) {
        if (!mouseFireHeld)
            mouseFirePressed = true;
        mouseFireHeld = true;
    }
    if (raw.leftUp)
        mouseFireHeld = false;
    if (raw.rightDown)
        mouseSalvoHeld = true;
    if (raw.rightUp)
        mouseSalvoHeld = false;
}

void App::toggleMouselook() {
    mouselookEnabled = !mouselookEnabled;
    resetMouselookInput();
    log(mouselookEnabled ? u"MOUSELOOK ON: mouse aim; LMB single fire; RMB salvo."
                         : u"MOUSELOOK OFF: classic controls.");
    captureMouseForMouselook();
    savePreferencesNow();
}
