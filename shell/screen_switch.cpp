/*
 * Makes another screen current and brings everything that depends on it into line: sound effects,
 * music, log, entry time and cursors. Music is chosen from state that must already be set, such as
 * the debrief kind or the message pages, so callers fill that in first and call setScreen last.
 * Cursors outlive their screens, so one kept from an earlier visit is limited again in case its
 * list has become shorter. The campaign message methods keep the pages, the page index and the
 * follow-up action that both the music choice and the key handling read.
 */
#include <algorithm>
#include <array>

#include "screens/debrief_texts.h"
#include "shell/app.h"

using qz::audio::MusicTrack;

namespace {

// Cursors are unsigned: "at most n" replaces a larger value by n.
void atMost(std::uint32_t& cursor, std::uint32_t limit) {
    cursor = std::min(cursor, limit);
}

// An empty list gives 0 because 0 - 1 would wrap to a huge limit. Index 0 then names no entry, so
// users of the cursor still have to check the count.
std::uint32_t lastIndexOr0(std::size_t count) {
    return count == 0 ? 0 : static_cast<std::uint32_t>(count - 1);
}

}  // namespace

void App::setScreen(ScreenId id, bool fanfare) {
    // Only entering the battle lets sounds play on; any other call cuts them off, even one for the
    // screen already shown.
    if (id != ScreenId::MissionBattleStub)
        speaker.stopAll();
    screenNotice.clear();
    if (id != screen)
        log(u"Screen: " + WideString(screenName(screen)) + u" -> " + WideString(screenName(id)));

    auto request = [this](MusicTrack track) { music.play(track); };
    // Skips the request when the track is already the wanted one, so going from IntroText to Title
    // does not ask for the same music twice.
    auto requestUnlessPlaying = [this](MusicTrack track) {
        if (music.requestedTrack() != track)
            music.play(track);
    };
    if (!campaign.soundEnabled) {
        request(MusicTrack::Silence);
    } else {
        switch (id) {
            case ScreenId::IntroText:
            case ScreenId::Title:
                requestUnlessPlaying(MusicTrack::Mech);
                break;
            case ScreenId::CampaignEnding:
                request(MusicTrack::Victory);
                break;
            case ScreenId::MissionDebrief:
                // Death comes before the fanfare test. Launch needs all three: the caller's
                // fanfare flag, a victory, and a campaign that is not finally won by it; every
                // other debrief is silent.
                if (battle.debriefKind == DebriefKind::CommanderDied) {
                    request(MusicTrack::Death);
                } else if (fanfare && battle.debriefKind == DebriefKind::Victory &&
                           !battle.outcome.isFinalVictory()) {
                    request(MusicTrack::Launch);
                } else {
                    request(MusicTrack::Silence);
                }
                break;
            case ScreenId::BarMenu:
                requestUnlessPlaying(MusicTrack::MechBar);
                break;
            case ScreenId::CampaignMessage:
                // A pending message with backdrop 1 wins over follow-up action 1. A message with
                // neither leaves the music as it was.
                if (hasPendingCampaignMessage() && backdropKind == 1) {
                    requestUnlessPlaying(MusicTrack::MechBar);
                } else if (hasPendingCampaignMessage() && followUpAction == 1) {
                    request(MusicTrack::Death);
                }
                break;
            case ScreenId::PelmoraSplash:
            case ScreenId::Authorization:
            case ScreenId::MainMenu:
            case ScreenId::TravelAnimation:
            case ScreenId::MissionBattleStub:
                request(MusicTrack::Silence);
                break;
            // Screens not named above keep the current track, so moving between menus does not
            // interrupt it.
            default:
                break;
        }
    }

    // Assigned only now because the log line above needs the screen being left.
    screen = id;
    const std::uint32_t now = systemTickCount();
    screenEnteredAt = now;

    ScreenCursors& c = cursors;
    switch (id) {
        case ScreenId::MainMenu: {
            clearRepairAvailability();
            if (!mainMenuButtonAvailable(c.mainMenuCursor))
                c.mainMenuCursor = 0;
            break;
        }
        case ScreenId::ContractMenu:
            atMost(c.contractMenuCursor, 1);
            break;
        case ScreenId::ContractNegotiation:
            atMost(c.negotiationButton, 2);
            atMost(c.selectedOffer, lastIndexOr0(contractOfferCount()));
            break;
        case ScreenId::MechLabMenu:
            mechLabAmbient.arm(now);
            break;
        case ScreenId::MechExtraAmmo:
            atMost(c.ammoCursor, 6);
            break;
        case ScreenId::MechReviewList:
            // The review list allows one position past the last mech: with a count of 3 the limit
            // is 3 here. MechStatus, which needs a real mech, limits the same cursor to 2.
            atMost(c.mechCursor, static_cast<std::uint32_t>(mechCount()));
            break;
        case ScreenId::MechStatus:
            atMost(c.mechCursor, lastIndexOr0(mechCount()));
            atMost(c.statusCursor, 4);
            break;
        case ScreenId::MechReloadPrompt:
            atMost(c.mechCursor, lastIndexOr0(mechCount()));
            atMost(c.reloadCursor, 1);
            break;
        case ScreenId::MechSellOffer:
            atMost(c.mechCursor, lastIndexOr0(mechCount()));
            atMost(c.sellCursor, 1);
            break;
        case ScreenId::MechBuyList:
            // Comes before the calls that count or clamp the listings, here and in the other
            // market cases.
            requireMarket();
            clampMarketListView();
            break;
        case ScreenId::MechBuyStatus:
        case ScreenId::MechBuyCannotAfford:
        case ScreenId::MechBuyTooMany:
            requireMarket();
            atMost(c.marketCursor, lastIndexOr0(marketListingCount()));
            atMost(c.marketMenuCursor, 2);
            break;
        case ScreenId::MechBuyDamageStatus:
            requireMarket();
            atMost(c.marketCursor, lastIndexOr0(marketListingCount()));
            break;
        case ScreenId::BarMenu:
            c.recruitBoardPosition = 0;
            break;
        case ScreenId::MissionDebrief:
            battle.debriefCommanderName = commanderNameOfSave(gamBaseImage());
            break;
        case ScreenId::CrewMenu:
            // The crew menu and the starmap start over at each entry, so a half-finished choice
            // from the last visit is dropped.
            c.crewMode = 0;
            c.crewSlotCursor = 4;
            c.crewMechChoice = 0;
            break;
        case ScreenId::Starmap:
            c.starmapButtonCursor = -1;
            c.starmapMode = 0;
            c.travelOptionCursor = 0;
            c.destinationCursor = 0;
            c.searchActive = false;
            c.searchText.clear();
            // With no planets, count - 1 would not be a valid upper bound for the clamp, so the
            // cursor is left alone.
            if (planetCount() > 0) {
                c.starmapPlanetCursor = std::clamp<std::int32_t>(
                    c.starmapPlanetCursor, 0, static_cast<std::int32_t>(planetCount() - 1));
            }
            break;
        default:
            break;
    }
}

void App::returnToMainMenu(bool allowStoryPrompt) {
    // An unpaid crew notice goes before both the story prompt and the menu. When the prompt
    // reports true, this method makes no switch of its own.
    if (unpaidCrewNotice == 0) {
        if (!(allowStoryPrompt && tryMainMenuStoryPrompt()))
            setScreen(ScreenId::MainMenu, true);
        return;
    }
    CampaignMessagePage page;
    // Notice 1 is the first unpaid month; any other nonzero value shows the text about the crew
    // leaving.
    if (unpaidCrewNotice == 1) {
        page.lines = {u"YOU DON'T HAVE ENOUGH MONEY", u"TO PAY YOUR CREW THIS MONTH,",
                      u"BUT THEY AGREE TO HANG ON", u"FOR ANOTHER MONTH."};
    } else {
        page.lines = {u"FOR THE SECOND MONTH IN", u"A ROW YOU COULD NOT PAY", u"YOUR CREW SO THEY LEFT."};
    }
    // Cleared before the message is shown, so the next return does not show it again.
    unpaidCrewNotice = 0;
    std::vector<CampaignMessagePage> pages;
    pages.push_back(std::move(page));
    showCampaignMessage(std::move(pages), 0, ScreenId::MainMenu, 0);
}

void App::leaveMissionDebrief() {
    // A valid outcome still has to be carried into the campaign, and that call then takes over;
    // the lines are not cleared here on that path.
    if (battle.outcome.valid) {
        transferBattleStateToCampaign();
        return;
    }
    debriefLines.clear();
    setScreen(ScreenId::MainMenu, true);
}

void App::showCampaignMessage(std::vector<CampaignMessagePage> pages, std::int32_t kind, ScreenId back,
                              StoryActionId followUp) {
    // Everything is stored before the switch at the end, since setScreen reads the pages, the
    // backdrop and the follow-up to choose the music.
    campaign.messagePages = std::move(pages);
    campaign.messagePageIndex = 0;
    campaign.messageChoiceIndex = 0;
    backdropKind = kind;
    returnScreen = back;
    followUpAction = followUp;
    setScreen(ScreenId::CampaignMessage, true);
}

// Drops the pages and the follow-up action but leaves the return screen and backdrop as they were.
void App::clearCampaignMessage() {
    campaign.messagePages.clear();
    campaign.messagePageIndex = 0;
    campaign.messageChoiceIndex = 0;
    followUpAction = 0;
}

bool App::hasPendingCampaignMessage() const {
    // False for an empty list, as 0 < 0 fails, and also once the index has moved past the last
    // page, for example index 2 with two pages.
    return campaign.messagePageIndex < campaign.messagePages.size();
}
