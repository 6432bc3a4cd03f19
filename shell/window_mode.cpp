/*
 * Applies the fullscreen and resolution preferences to the window, and changes and saves them.
 * Toggling and cycling edit the preferences first, then resize the window from them, then save.
 */
#include <algorithm>

#include "shell/app.h"

void App::applyWindowMode() {
    // The size, move and DPI messages that the steps below cause would otherwise re-enter it.
    if (window == nullptr || applyingWindowMode)
        return;
    applyingWindowMode = true;
    const platform::MonitorArea monitor = host.nearestMonitor(window);
    if (host.windowMaximized(window))
        host.restoreWindow(window);
    const bool fullscreen = preferences.fullscreen;
    platform::PixelRect outer = monitor.monitor;
    if (!fullscreen) {
        const ResolutionPreset& preset = resolutionPreset(preferences.resolutionIndex);
        const std::int32_t clientWidth = preset.width == 0 ? 1280 : preset.width;
        const std::int32_t clientHeight = preset.height == 0 ? 1000 : preset.height;
        const platform::ClientSize size = host.outerSizeForClient(window, false, clientWidth, clientHeight);
        // A window larger than the work area is cut to it, so the centring offsets below never go
        // negative: a width of 1296 on a 1920-wide area starts 312 pixels in.
        outer.width = std::min(size.width, monitor.work.width);
        outer.height = std::min(size.height, monitor.work.height);
        outer.x = monitor.work.x + (monitor.work.width - outer.width) / 2;
        outer.y = monitor.work.y + (monitor.work.height - outer.height) / 2;
    }
    host.setWindowFrame(window, fullscreen, outer);
    applyingWindowMode = false;
    // The frame may now lie elsewhere under a still pointer, so the next mouse move counts as new
    // even at the same coordinates.
    lastMouseValid = false;
    placeBattleViewport();
    host.invalidate(window);
}

// Mouse look may have been switched off at run time: the file keeps what is in force now.
void App::savePreferencesNow() {
    preferences.mouselook = mouseLook.enabled;
    if (preferencesPath.empty()) {
        preferencesSaveFailed = false;
        return;
    }
    preferencesSaveFailed = !savePreferences(preferencesPath, preferences, host.processId());
}

void App::toggleWindowMode() {
    preferences.fullscreen = !preferences.fullscreen;
    applyWindowMode();
    savePreferencesNow();
}

void App::cycleResolution(std::int32_t step) {
    // Adding 8 before the second remainder keeps a negative step in range: 0 with step -1 gives 7,
    // and 7 with step 1 gives 0.
    preferences.resolutionIndex = ((preferences.resolutionIndex + step) % 8 + 8) % 8;
    applyWindowMode();
    savePreferencesNow();
}
