// The one action boundary of the campaign screens. An error of a screen's key, click or drawing
// must not lose the player's unsaved progress: it becomes a status line and the program goes on.
// Only a broken invariant (bad_alloc, an exception outside the standard family) or a failure on
// the main menu itself, where there is no screen to return to, reaches the entry's fatal box.
#include <exception>
#include <new>
#include <optional>
#include <string_view>

#include "gamedata/byte_strings.h"
#include "shell/app.h"

using platform::EventResult;
using platform::EventType;

namespace {

// Keys, typed characters and clicks are actions the player can take again: a failed one is undone.
// The timer's screen timers and drawing, and pointer motion, run too often to copy the state for;
// they restore nothing.
enum class ActionKind : std::uint8_t { None, Undoable, Kept };

ActionKind actionKindOf(EventType type) {
    switch (type) {
        case EventType::KeyDown:
        case EventType::Char:
        case EventType::LeftButtonDown:
        case EventType::RightButtonDown:
            return ActionKind::Undoable;
        case EventType::Timer:
        case EventType::MouseMove:
            return ActionKind::Kept;
        default:
            return ActionKind::None;
    }
}

// What a key or click action may change, as it was before the action, and where it began.
struct ActionUndo {
    Campaign campaign;
    ScreenCursors cursors;
    BattleSessionRecords battle;
    ScreenId screen = ScreenId::MainMenu;
};

// The battle screen, the debrief and the ending keep their screen: leaving the debrief for the main
// menu would skip the battle's commit.
bool keepsItsScreen(ScreenId id) {
    return id == ScreenId::MissionBattleStub || id == ScreenId::MissionDebrief ||
           id == ScreenId::CampaignEnding;
}

}  // namespace

EventResult App::windowProc(const platform::WindowEvent& event) {
    const ActionKind kind = actionKindOf(event.type);
    if (kind == ActionKind::None)
        return dispatchEvent(event);
    std::optional<ActionUndo> undo;
    if (kind == ActionKind::Undoable)
        undo.emplace(ActionUndo{campaign, cursors, battle, screen});
    try {
        return dispatchEvent(event);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // An action belongs to the screen it began on; a drawing to the screen it drew.
        const ScreenId failedOn = undo ? undo->screen : screen;
        if (failedOn == ScreenId::MainMenu)
            throw;
        const WideString message = widenBytes(std::string_view(error.what()));
        statusLine = u"Screen action failed: " + message;
        const WideString logLine =
            u"Screen action failed on " + WideString(screenName(failedOn)) + u": " + message;
        if (logLine != lastLoggedActionFailure) {
            log(logLine);
            lastLoggedActionFailure = logLine;
        }
        if (undo) {
            campaign = std::move(undo->campaign);
            cursors = std::move(undo->cursors);
            static_cast<BattleSessionRecords&>(battle) = std::move(undo->battle);
        }
        if (keepsItsScreen(failedOn)) {
            if (screen != failedOn)
                setScreen(failedOn, false);
        } else {
            // Not returnToMainMenu: a story prompt or the unpaid-crew page could fail again.
            setScreen(ScreenId::MainMenu, true);
        }
        if (!undo && !pics1Pictures.pictures.empty()) {
            // The frame that failed to draw shows the failure until the next one.
            drawStatusAndConsole();
            host.invalidate(window);
        }
        return EventResult::handled();
    }
}
