#include "platform/keys.h"
#include "shell/app.h"

namespace key = platform::key;

// The console takes every key while it is open; the screens see none of them.
static void handleConsoleKey(App& app, std::uint32_t virtualKey) {
    if (virtualKey == key::Return) {
        app.runDebugCommand();
    } else if (virtualKey == key::Back) {
        if (!app.consoleLine.empty())
            app.consoleLine.pop_back();
    } else if (virtualKey == key::Escape) {
        app.consoleOpen = false;
        app.log(u"Debug console closed.");
    }
}

void App::handleKeyMessage(std::uint32_t virtualKey, bool repeat) {
    if (virtualKey == key::Oem3) {
        if (!repeat) {
            consoleOpen = !consoleOpen;
            // The same key press also arrives as a typed character; it must not land in the line.
            swallowConsoleChar = true;
            log(consoleOpen ? u"Debug console opened." : u"Debug console closed.");
        }
    } else if (consoleOpen) {
        handleConsoleKey(*this, virtualKey);
    } else {
        keyIsRepeat = repeat;
        handleKeyDown(virtualKey);
        keyIsRepeat = false;
    }
    captureMouseForMouselook();
}

void App::handleKeyDown(std::uint32_t virtualKey) {
    if (screen == ScreenId::Authorization) {
        // Holding a key down must not run through the whole opening at once.
        if (!keyIsRepeat)
            advanceTitleSequence();
        return;
    }
    if (inputTakenByEndingOrNotice())
        return;
    if (virtualKey == key::Escape) {
        handleEscapeKey();
        return;
    }
    if (handleScreenKey(virtualKey))
        return;
    if (virtualKey == key::Space) {
        advanceTitleSequence();
        return;
    }
    if (virtualKey == 'R') {
        const bool restarts = screen == ScreenId::PelmoraSplash || screen == ScreenId::IntroText ||
                              screen == ScreenId::Title || screen == ScreenId::ContractAcceptedMessage ||
                              screen == ScreenId::TravelRoutePreview || screen == ScreenId::TravelAnimation ||
                              (screen == ScreenId::CampaignMessage && !hasPendingCampaignMessage());
        if (restarts)
            reloadAndRestart();
    }
}

// Keys and clicks alike: the ending page offers its choice, and a repair notice is dismissed
// before anything else happens.
bool App::inputTakenByEndingOrNotice() {
    if (screen == ScreenId::CampaignEnding) {
        offerEndingChoice();
        return true;
    }
    if ((screen == ScreenId::MechStatus || screen == ScreenId::MechRepairStatus) && !screenNotice.empty()) {
        screenNotice.clear();
        return true;
    }
    return false;
}

void App::closeProgram() {
    host.destroyWindow(window);
}

void App::cycleMessageChoice(std::int32_t step) {
    if (!hasPendingCampaignMessage())
        return;
    const auto n =
        static_cast<std::uint32_t>(campaign.messagePages[campaign.messagePageIndex].choices.size());
    if (n == 0)
        return;
    campaign.messageChoiceIndex =
        step > 0 ? (campaign.messageChoiceIndex + 1) % n : (campaign.messageChoiceIndex + n - 1) % n;
}
