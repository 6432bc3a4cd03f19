/*
 * Lets the mouse aim and fire during a battle. captureMouseForMouselook takes or releases the
 * mouse according to mouselookAllowed and the window's state, so it can be called after any change
 * that may affect either. While the capture lasts, handleRawMouse passes reports to foldRawMouse,
 * which adds them up in mouseLook for the battle input poll.
 */
#include <algorithm>

#include "shell/app.h"

namespace {
constexpr double kRadiansPerCount = 0.0015;
}

// The last absolute position may stay, because absoluteSeen being false makes the next absolute
// report a new starting point.
void App::resetMouselookInput() {
    mouseLook.yaw = 0.0;
    mouseLook.pitch = 0.0;
    mouseLook.fireHeld = false;
    mouseLook.salvoHeld = false;
    mouseLook.aimKeyPulse = false;
    mouseLook.firePressed = false;
    mouseLook.absoluteSeen = false;
}

bool App::mouselookAllowed() const {
    if (!mouseLook.enabled || inSizeMove)
        return false;
    if (screen != ScreenId::MissionBattleStub)
        return false;
    const BattleContext& context = battle.context;
    if (!context.live || !context.hasEngagedRuntime() || battle.outcome.valid)
        return false;
    if (context.retreatPromptOpen || context.statusPageOpen || context.presentationMode != 3)
        return false;
    if (consoleOpen)
        return false;
    return snapshotAllowsMouselook();
}

void App::captureMouseForMouselook() {
    if (window != nullptr && mouselookAllowed() && host.windowVisible(window) &&
        !host.windowMinimized(window) && host.isForegroundRoot(window)) {
        // Only a fresh capture resets and registers; repeated calls keep the motion gathered so
        // far and merely confine the cursor again.
        if (!mouseLook.captured) {
            resetMouselookInput();
            if (!host.registerRawMouse(window)) {
                // Switching the feature off keeps later calls from retrying and logging the
                // failure each time.
                mouseLook.enabled = false;
                log(u"MOUSELOOK unavailable: mouse input registration failed.");
                return;
            }
            mouseLook.captured = true;
        }
        if (host.confineCursorToClient(window)) {
            host.setCursorVisible(false);
            return;
        }
    }
    // Also reached when confining the cursor fails, so the registration just made is undone.
    releaseMouselook();
}

void App::releaseMouselook() {
    resetMouselookInput();
    // The host calls run only after a real capture, which makes repeated releases harmless.
    if (!mouseLook.captured)
        return;
    mouseLook.captured = false;
    host.freeCursor();
    host.unregisterRawMouse();
    host.setCursorVisible(true);
}

void App::handleRawMouse(const platform::RawMouse& raw) {
    if (!mouseLook.captured || !mouselookAllowed()) {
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
        mouseLook.absoluteSeen = false;
    } else if (mouseLook.absoluteSeen) {
        const platform::ClientSize screenSize = host.desktopSize(raw.virtualDesktop);
        // Absolute positions span 0..65535 across the screen. On a width of 1920, a move of 13107
        // is a fifth of it, 384 pixels, and those count like relative units.
        dx = static_cast<double>(screenSize.width) * static_cast<double>(raw.x - mouseLook.lastAbsoluteX) /
             65535.0;
        dy = static_cast<double>(screenSize.height) * static_cast<double>(raw.y - mouseLook.lastAbsoluteY) /
             65535.0;
        mouseLook.lastAbsoluteX = raw.x;
        mouseLook.lastAbsoluteY = raw.y;
    } else {
        mouseLook.lastAbsoluteX = raw.x;
        mouseLook.lastAbsoluteY = raw.y;
        mouseLook.absoluteSeen = true;
    }
    // Zoom slows the aim: 100 counts turn 0.15 radians at zoom 1 and 0.075 at zoom 2. Levels below
    // 1 count as 1, which also rules out a division by zero.
    const double k = kRadiansPerCount / std::max<double>(1.0, battle.context.zoomLevel);
    mouseLook.yaw -= k * dx;
    mouseLook.pitch -= k * dy;
    if (raw.leftDown) {
        // Only the change from up to down sets the edge. It outlives the release, so a click that
        // begins and ends between two polls is still seen.
        if (!mouseLook.fireHeld)
            mouseLook.firePressed = true;
        mouseLook.fireHeld = true;
    }
    if (raw.leftUp)
        mouseLook.fireHeld = false;
    if (raw.rightDown)
        mouseLook.salvoHeld = true;
    if (raw.rightUp)
        mouseLook.salvoHeld = false;
}

void App::toggleMouselook() {
    mouseLook.enabled = !mouseLook.enabled;
    resetMouselookInput();
    log(mouseLook.enabled ? u"MOUSELOOK ON: mouse aim; LMB single fire; RMB salvo."
                          : u"MOUSELOOK OFF: classic controls.");
    // With the switch now off this call releases the mouse; with it on, a failed registration may
    // clear enabled again before the preferences are saved.
    captureMouseForMouselook();
    savePreferencesNow();
}
