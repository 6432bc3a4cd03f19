/*
 * Turns window messages into game actions and drives the game from the timer. A normal tick
 * advances the current screen, renders a frame and invalidates the window; the paint message then
 * puts the finished pixels on the window without rendering again. Mouse capture is released when
 * the application loses focus or a size or move drag begins, and is asked for again at several
 * later points, the timer tick among them. Elapsed times are unsigned 32-bit differences, which
 * stay right when the tick counter wraps.
 */
#include <algorithm>
#include <array>
#include <string>

#include "gamedata/byte_strings.h"
#include "platform/automation.h"
#include "platform/keys.h"
#include "shell/app.h"

using platform::EventResult;
using platform::EventType;

EventResult App::dispatchEvent(const platform::WindowEvent& event) {
    switch (event.type) {
        case EventType::Destroy:
            releaseMouselook();
            if (battle.viewport)
                battle.viewport->destroy();
            host.postQuit(0);
            return EventResult::handled();
        case EventType::Move:
            captureMouseForMouselook();
            return EventResult::handled();
        case EventType::Size:
            resetMouselookInput();
            placeBattleViewport();
            captureMouseForMouselook();
            host.invalidate(window);
            return EventResult::handled();
        case EventType::Paint:
            paint();
            return EventResult::handled();
        case EventType::EraseBackground:
            return EventResult::handled(1);  // painting covers every pixel
        case EventType::ActivateApp:
            if (event.active) {
                captureMouseForMouselook();
            } else {
                releaseMouselook();
            }
            return EventResult::handled();
        case EventType::SetCursor:
            // While the mouse is captured, cursor requests inside the client area are answered
            // here, so default handling cannot bring a cursor back; over the borders the default
            // still applies.
            if (mouseLook.captured && event.hitClient)
                return EventResult::handled(1);
            return EventResult::byDefault();
        case EventType::DisplayChange:
        case EventType::DpiChanged:
            applyWindowMode();
            return EventResult::handled();
        case EventType::RawInput:
            if (mouseLook.captured && event.raw.valid)
                handleRawMouse(event.raw);
            return EventResult::byDefault();
        case EventType::KeyDown:
            handleKeyMessage(event.key, event.repeat);
            return EventResult::handled();
        case EventType::Char:
            handleChar(event.key);
            return EventResult::handled();
        case EventType::SysKeyDown:
            if (event.key == platform::key::Return && event.altDown) {
                // Holding the keys down sends repeats. They are swallowed without toggling, or the
                // window would keep flipping between modes.
                if (!event.repeat)
                    toggleWindowMode();
                return EventResult::handled();
            }
            return EventResult::byDefault();
        case EventType::SysChar:
            if (event.key == 13)
                return EventResult::handled();  // no beep for Alt+Enter
            return EventResult::byDefault();
        case EventType::Timer:
            timerTick();
            return EventResult::handled();
        case EventType::MouseMove:
            if (!mouseLook.captured) {
                // Keeps the low 16 bits as a signed number, so 65535 becomes -1, a point just
                // outside the client area.
                const auto x = static_cast<std::int16_t>(event.x);
                const auto y = static_cast<std::int16_t>(event.y);
                // A move to the point already seen is dropped, so the handler runs only for a new
                // position or after lastMouseValid was cleared.
                if (!(lastMouseValid && x == lastMouseX && y == lastMouseY)) {
                    lastMouseX = x;
                    lastMouseY = y;
                    lastMouseValid = true;
                    handleCommandMapMouse(x, y, 0);
                }
            }
            return EventResult::handled();
        case EventType::LeftButtonDown:
            handleMouseClick(event.x, event.y, false);
            return EventResult::handled();
        case EventType::RightButtonDown:
            handleMouseClick(event.x, event.y, true);
            return EventResult::handled();
        case EventType::EnterSizeMove:
            inSizeMove = true;
            releaseMouselook();
            return EventResult::handled();
        case EventType::ExitSizeMove:
            inSizeMove = false;
            captureMouseForMouselook();
            return EventResult::handled();
        default:
            return EventResult::byDefault();
    }
}

void App::timerTick() {
    captureMouseForMouselook();
#ifdef QZ_TEST_HOOKS
    if (fixedStepClock)
        *fixedStepClock += 16;  // one timer period per message, however late the message came
#endif
    const std::uint32_t now = systemTickCount();
#ifdef QZ_TEST_HOOKS
    if (!automationQuitDone) {
        // The deadline is fixed once, counted from the first tick that finds a delay set; later
        // ticks only compare against it.
        if (!automationQuitAt) {
            const std::optional<std::uint32_t> after = platform::automationQuitAfterMs();
            if (after)
                automationQuitAt = now + *after;
        }
        // The signed difference works across a counter wrap: with a deadline of 0x10 and now at
        // 0xFFFFFFF8 it is -24, so the quit still waits, where a plain comparison would fire at
        // once.
        if (automationQuitAt && static_cast<std::int32_t>(now - *automationQuitAt) >= 0) {
            automationQuitDone = true;
            host.destroyWindow(window);
            return;
        }
    }
    if (runAutomationScript())
        return;
#endif
    updateScreenTimers(now);
    captureMouseForMouselook();
    BattleContext& context = battle.context;
    if (context.live && context.hasEngagedRuntime() && context.active) {
        // Under 16 ms since the last counted frame, the picture is redrawn but the frame count and
        // interpolation factor stay as they were. A lastRenderTime of 0 means no frame has been
        // counted yet.
        if (context.lastRenderTime != 0 && now - context.lastRenderTime < 16) {
            renderFrame();
#ifdef QZ_TEST_HOOKS
            automation.renderedScreen = static_cast<std::int32_t>(screen);
#endif
            host.invalidate(window);
            return;
        }
        ++context.renderFrameCount;
        context.lastRenderTime = now;
        // With the prompt open the factor is pinned to 1.0, the value that a fully elapsed step
        // gives, instead of following the clock.
        if (context.retreatPromptOpen) {
            context.interpolationFactor = 1.0;
        } else {
            const double elapsed = static_cast<double>(now - context.stepClock);
            // The minimum of 1 prevents division by zero. With a step clock of 1000, now at 1025
            // and an interval of 100, the factor is 0.25; a late tick is clamped to 1.0.
            const double interval = static_cast<double>(std::max<std::uint32_t>(1, context.stepIntervalMs));
            context.interpolationFactor = std::clamp(elapsed / interval, 0.0, 1.0);
        }
    }
    renderFrame();
#ifdef QZ_TEST_HOOKS
    automation.renderedScreen = static_cast<std::int32_t>(screen);
#endif
    placeBattleViewport();
    host.invalidate(window);
}

void App::updateScreenTimers(std::uint32_t now) {
    const std::uint32_t elapsed = now - screenEnteredAt;
    switch (screen) {
        case ScreenId::PelmoraSplash:
            if (elapsed > 2200)
                setScreen(ScreenId::IntroText, true);
            break;
        case ScreenId::IntroText:
            if (elapsed > 6500)
                setScreen(ScreenId::Title, true);
            break;
        case ScreenId::ContractAcceptedMessage:
            if (elapsed > 2500)
                setScreen(ScreenId::MainMenu, true);
            break;
        case ScreenId::MechLabMenu:
            mechLabAmbient.update(now);
            break;
        case ScreenId::TravelRoutePreview:
            if (elapsed > 1000)
                setScreen(ScreenId::TravelAnimation, true);
            break;
        case ScreenId::TravelAnimation:
            if (elapsed >= 3680) {
                // Travel ends in one of two ways. A pending battle is started before its screen is
                // set, because that screen's ticks run the battle; otherwise the journey is
                // completed and arrival encounters get their turn.
                if (battle.pending) {
                    startBattleRuntime();
                    cursors.stubCursor = 0;
                    setScreen(ScreenId::MissionBattleStub, true);
                } else {
                    completeTravel();
                    // A true result leaves the screen as the encounters set it; the main menu is
                    // chosen only when they return false.
                    if (!runArrivalEncounters())
                        setScreen(ScreenId::MainMenu, true);
                }
            }
            break;
        case ScreenId::MissionBattleStub:
            runBattleTicks(now);
            break;
        case ScreenId::CampaignEnding:
            // The page follows from the time alone, 275 ms each: 1000 ms gives page 3, and from
            // 12375 ms on it stays at 45.
            endingPage = std::min<std::uint32_t>(elapsed / 275, 45);
            break;
        default:
            break;
    }
}

void App::paint() {
    const platform::ClientSize size = host.clientSize(window);
    const FrameRect layout = frameLayout(size.width, size.height, preferences);
    host.paintFrame(window, letterboxBars(size.width, size.height, layout), layout,
                    platform::FramePixels{frame.pixels.data(), FrameBuffer::width, FrameBuffer::height});
#ifdef QZ_TEST_HOOKS
    // Recorded at paint time, so automation can tell a screen that was only rendered from one that
    // has also reached the window.
    automation.paintedScreen = automation.renderedScreen;
    if (automation.paintedScreen >= 0 && !automation.firstFramePainted) {
        automation.firstFramePainted = true;
        if (platform::automationLogsStartupMs()) {
            log(u"Start-up to first frame: " +
                widenBytes(std::to_string(platform::millisecondsSinceProgramStart())) + u" ms");
        }
    }
#endif
}

FrameRect App::currentFrameLayout() {
    const platform::ClientSize size = host.clientSize(window);
    return frameLayout(size.width, size.height, preferences);
}

bool App::clientToFramePoint(std::int32_t cx, std::int32_t cy, std::int32_t& fx, std::int32_t& fy) {
    return clientPointToFrame(currentFrameLayout(), cx, cy, fx, fy);
}
