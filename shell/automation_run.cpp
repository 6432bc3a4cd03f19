/*
 * Plays a list of scripted steps into the running App, in test-hook builds. Each call to
 * runAutomationScript continues at run.next and works through the steps until one has to wait or
 * ends the call; the position, the countdown and the held keys live in the automation member
 * between calls. Scripted keys and clicks go through windowProc, so they take the same path as
 * window events. A capture waits until paintedScreen matches the current screen, which is why
 * input steps reset that record.
 */
#include "shell/app.h"

#ifdef QZ_TEST_HOOKS

#include <algorithm>
#include <cstdio>
#include <vector>

#include "battle/snapshot_digest.h"
#include "platform/automation.h"
#include "platform/keys.h"
#include "presentation/viewport_capture.h"

namespace {

void report(const std::string& line) {
    std::fprintf(stderr, "[automation] %s\n", line.c_str());
    std::fflush(stderr);
}

// A capture after an input that left the screen as it was must still show the input's effect: the
// frames rendered and painted before it no longer count.
void awaitFrameAfterInput(AutomationRun& run) {
    // Capture compares paintedScreen with the current screen, so -1 keeps it waiting until a later
    // paint has been recorded.
    run.renderedScreen = -1;
    run.paintedScreen = -1;
}

}  // namespace

// True means that an input step ended this call or that the window was destroyed; false means that
// a step is still waiting or that no steps are left.
bool App::runAutomationScript() {
    AutomationRun& run = automation;
    // The script is read and parsed on the first call only. If it is absent or rejected, no steps
    // are stored and later calls do nothing.
    if (!run.started) {
        run.started = true;
        if (const std::optional<std::string> text = platform::automationScriptText()) {
            std::string error;
            std::optional<std::vector<AutomationStep>> steps = parseAutomationScript(*text, error);
            if (steps) {
                run.steps = std::move(*steps);
                // A capture must see the battle view, which a copy of the window may not show.
                if (battle.viewport)
                    battle.viewport->keepPresentedPixels = true;
            } else {
                report("QZ_AUTOMATION_SCRIPT not run: " + error);
            }
        }
    }
    // A step that ends in break moves on through the increment at the bottom and the next step
    // runs in the same call. A step that returns true must advance run.next itself, or it would
    // run again.
    while (run.next < run.steps.size()) {
        const AutomationStep& step = run.steps[run.next];
        switch (step.kind) {
            case AutomationStepKind::WaitScreen:
                if (static_cast<std::int32_t>(screen) != step.screen)
                    return false;
                break;
            case AutomationStepKind::Capture: {
                // Only what was painted counts: the frame of this screen must have reached the window.
                if (run.paintedScreen != static_cast<std::int32_t>(screen))
                    return false;
                platform::ClientSize size;
                std::vector<std::uint32_t> client = host.readBackClient(window, size);
                if (battle.viewport)
                    composeViewportPixels(*battle.viewport, client, size);
                // The layout is computed from the size that came with the pixels, so both describe
                // the same client area.
                const std::vector<std::uint32_t> shown =
                    sampleFrameFromClient(client, size, frameLayout(size.width, size.height, preferences));
                const std::filesystem::path path = executableDirectory / (step.name + ".rgba");
                if (shown.empty() || !writeFrameDump(path, shown)) {
                    // A failed capture ends the run by closing the window, whereas a failed dump
                    // of the battle view further down is only reported.
                    report("capture " + step.name + " failed (client " + std::to_string(size.width) + "x" +
                           std::to_string(size.height) + ", " + std::to_string(client.size()) +
                           " pixels read)");
                    ++run.next;
                    host.destroyWindow(window);
                    return true;
                }
                // The view's own pixels at the client's resolution, for a comparison with a tolerance.
                if (battle.viewport && battle.viewport->shown) {
                    const ViewportWindowRect& r = battle.viewport->placedRect;
                    if (!writeClientRegionDump(executableDirectory / (step.name + ".view.rgba"), client,
                                               size.width, r.left, r.top, r.right, r.bottom))
                        report("capture " + step.name + ": the battle view's region was not written");
                }
                report("captured " + step.name + " on screen " +
                       std::to_string(static_cast<std::int32_t>(screen)) + " (client " +
                       std::to_string(size.width) + "x" + std::to_string(size.height) + ")");
                break;
            }
            case AutomationStepKind::Key:
            case AutomationStepKind::Hold: {
                platform::WindowEvent event;
                event.window = window;
                event.type = platform::EventType::KeyDown;
                event.key = step.key;
                windowProc(event);
                if (step.kind == AutomationStepKind::Hold) {
                    // A held key is listed once however often it is held, and stays listed until a
                    // Release step.
                    if (std::find(run.heldKeys.begin(), run.heldKeys.end(), step.key) == run.heldKeys.end())
                        run.heldKeys.push_back(step.key);
                } else if (const std::uint32_t character = characterOfKey(step.key);
                           character != 0 && window != nullptr) {
                    event.type = platform::EventType::Char;
                    event.key = character;
                    windowProc(event);
                }
                // A real key press is a message of its own between two ticks: this tick ends here, so
                // that the next one's screen timers start from the time after the key's action.
                ++run.next;
                awaitFrameAfterInput(run);
                return true;
            }
            case AutomationStepKind::Release:
                // Release only takes the key off the held list; no event is sent, so the call goes
                // on to the next step.
                std::erase(run.heldKeys, step.key);
                break;
            case AutomationStepKind::Click: {
                const platform::ClientSize size = host.clientSize(window);
                const FrameRect layout = frameLayout(size.width, size.height, preferences);
                const platform::PixelRect block = frameRectToClient(layout, {step.x, step.y, 1, 1});
                platform::WindowEvent event;
                event.window = window;
                event.type = platform::EventType::LeftButtonDown;
                // The click lands in the middle of the client block that the frame pixel covers: a
                // block at x 30 with width 3 gives 30 + 3 / 2 = 31.
                event.x = block.x + block.width / 2;
                event.y = block.y + block.height / 2;
                windowProc(event);
                ++run.next;  // a click ends the tick as a key does
                awaitFrameAfterInput(run);
                return true;
            }
            case AutomationStepKind::Console: {
                platform::WindowEvent event;
                event.window = window;
                auto press = [&](std::uint32_t virtualKey, std::uint32_t character) {
                    event.type = platform::EventType::KeyDown;
                    event.key = virtualKey;
                    windowProc(event);
                    event.type = platform::EventType::Char;
                    event.key = character;
                    windowProc(event);
                };
                // A console that was already open stays open after the step. One opened here is
                // closed again only if the command has not closed it, since another press would
                // reopen it.
                const bool opened = !consoleOpen;
                if (opened)
                    press(platform::key::Oem3, '`');
                for (const char c : step.name) {
                    event.type = platform::EventType::Char;
                    // Without the cast, a byte above 127 could be sign-extended where char is
                    // signed: 0xE9 would arrive as 0xFFFFFFE9.
                    event.key = static_cast<unsigned char>(c);
                    windowProc(event);
                }
                press(platform::key::Return, 0x0D);
                if (opened && consoleOpen)
                    press(platform::key::Oem3, '`');
                ++run.next;
                awaitFrameAfterInput(run);
                return true;
            }
            case AutomationStepKind::Ticks:
                // A negative ticksLeft means that the countdown has not begun. With 3 ticks, three
                // calls return false, leaving 2, 1 and 0, and the fourth goes on to the next step.
                if (run.ticksLeft < 0)
                    run.ticksLeft = step.ticks;
                if (run.ticksLeft > 0) {
                    --run.ticksLeft;
                    return false;
                }
                // Left at 0, the next Ticks step would take its countdown as finished and not wait
                // at all.
                run.ticksLeft = -1;
                awaitFrameAfterInput(run);
                break;
            case AutomationStepKind::Quit:
                ++run.next;
                host.destroyWindow(window);
                return true;
        }
        ++run.next;
    }
    return false;
}

void App::reportBattleEndToAutomation() const {
    if (!automation.started)
        return;
    // Sixteen hexadecimal digits and the terminator; zero padding keeps each digest the same
    // width, so 0x2a prints as 000000000000002a.
    char digest[17];
    std::snprintf(
        digest, sizeof digest, "%016llx",
        static_cast<unsigned long long>(qz::battle::snapshotDigest(battle.context.currentSnapshot)));
    report("battle ended: tick=" + std::to_string(battle.context.tickCount) + " digest=" + digest);
}

#endif
