/*
 * Brings the program up step by step: log, check of the original files, game data, preferences,
 * window, sound and timer. A failed file check, class registration or window creation shows an
 * error box and returns false, and the later steps are not run. A restart repeats only the loading
 * of the game data and goes to the splash screen.
 */
#include <fstream>

#include "gamedata/settings_file.h"
#include "platform/automation.h"
#include "platform/file_system.h"
#include "shell/app.h"
#include "shell/verification.h"

namespace {

constexpr WideStringView kFilesBoxTitle = u"Torvanet: Vessaly - original game files";

bool writeReport(const std::filesystem::path& path, const std::string& report) {
    // Opening a named pipe or a device for writing could wait for ever, before any window.
    const platform::FileKind kind = platform::fileStatus(path).kind;
    if (kind != platform::FileKind::Missing && kind != platform::FileKind::Regular)
        return false;
    std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        return false;
    file.write(report.data(), static_cast<std::streamsize>(report.size()));
    // Flushed before the state is read, so an error that appears only when the buffered data is
    // written out still gives false.
    file.flush();
    return file.good();
}

// The running program's file name, as the player sees it beside the report.
WideString programFileName(platform::Host& host) {
    const std::filesystem::path program = host.executablePath();
    if (program.filename().empty())
        return u"the program";
    return platform::wideFromPath(program.filename());
}

}  // namespace

bool App::initialize(int show) {
    showCommand = show;
    debugLog.open(executableDirectory);
    log(buildTimestampLine());
    log(u"Application initialize. Resource root: " + platform::wideFromPath(resourceRoot));

    const ResourceCheckResult check = checkOriginalResources(resourceRoot);
    const std::string report = writeResourceCheckReport(check);
    // Written whether the check passed or not. A failed write does not stop the start; it only
    // adds a sentence to the error box when the check has failed too.
    const bool reportWritten = writeReport(executableDirectory / "resource-check.txt", report);
    log(platform::wideFromStatusText(report));
    if (!check.good()) {
        WideString message = resourceCheckMessage(check, programFileName(host));
        if (!reportWritten)
            message += u"\n\nCould not write the report. Move the game to a writable folder.";
        host.showErrorBox(kFilesBoxTitle, message);
        return false;
    }

    originalFilesAccepted = true;
    // An automation seed, if there is one, takes the place of the clock ticks, so such a run
    // starts from a known seed.
    seedCampaignRng(platform::automationCampaignSeed().value_or(biosTicksSinceMidnight()));
    loadGameResources();

    preferencesPath = settingsFolder(resourceRoot, executableDirectory) / std::string(kPreferencesFileName);
    // Filled in by loadPreferences to tell how the read went; a state with no log text adds no
    // line.
    SettingsFileState preferencesState = SettingsFileState::Read;
    preferences = loadPreferences(preferencesPath, preferencesState);
    if (const WideString line = preferencesFileLogLine(preferencesState); !line.empty())
        log(line);
    mouseLook.enabled = preferences.mouselook;

    if (host.registerMainWindowClass(kWindowClassName, kIconResource) == platform::RegisterResult::Failed) {
        host.showErrorBox(kWindowTitle, u"Unable to register window class.");
        return false;
    }
    window = host.createMainWindow(kWindowClassName, kWindowTitle, 1280, 1000, this);
    if (window == nullptr) {
        host.showErrorBox(kWindowTitle, u"Unable to create window.");
        return false;
    }
    host.setSmallIcon(window, kIconResource);
    // Applied before the window is shown, so it first appears in the preferred mode.
    applyWindowMode();

    // Sound is not a condition for starting: the status texts go to the log and the start
    // continues whatever they say.
    music.start(resourceRoot, executableDirectory);
    speaker.start(resourceRoot);
    log(platform::wideFromStatusText(music.statusText()));
    log(platform::wideFromStatusText(speaker.statusText()));
    if (!music.loadedLibraryPath().empty()) {
        log(u"MT-32 library: " + platform::wideFromPath(music.loadedLibraryPath()));
    }

    host.showWindow(window, showCommand);
    host.updateWindow(window);
    // Started last, when the window, music and speaker are already set up.
    host.startTimer(window, kMainTimerId, kMainTimerPeriodMs);
    return true;
}

// Skips the file check and keeps the window and sound that initialize set up.
void App::reloadAndRestart() {
    loadGameResources();
    setScreen(ScreenId::PelmoraSplash, true);
}
