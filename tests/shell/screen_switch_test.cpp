/*
 * Puts an App through screen changes and checks what comes with them: timers, log lines, sound,
 * cursor repairs and campaign messages. The work centres on setScreen, which restarts the entry
 * time and prepares the new screen from the state it finds in the cursors, campaign and battle
 * fields. A test therefore puts that state in place before it switches. The clock is host.now,
 * moved by hand, and updateScreenTimers compares a given reading with the entry time. Campaign
 * messages and the return to the main menu end in the same kind of switch, so they are checked by
 * screen and music too.
 */
#include <gtest/gtest.h>

#include "tests/support/app_fixture.h"

namespace {

using qz::audio::MusicTrack;

// The clock stands at 50000 when the App is built, and construction counts as entering the splash,
// so screenEnteredAt is set although the test has not called setScreen.
TEST_F(AppTest, FreshAppIsAtTheSplashWithABlackFrameAndNoWindow) {
    EXPECT_EQ(app->screen, ScreenId::PelmoraSplash);
    EXPECT_EQ(app->screenEnteredAt, 50000u);
    // ASSERT ends the test at the first wrong pixel instead of reporting up to 64000 failures.
    for (std::uint32_t pixel : app->frame.pixels)
        ASSERT_EQ(pixel, 0xFF000000u);
    // 64000 is 320 times 200. The size needs its own check because the loop above also passes on
    // an empty frame.
    EXPECT_EQ(app->frame.pixels.size(), 64000u);
    EXPECT_TRUE(app->campaign.soundEnabled);
    EXPECT_FALSE(app->mouseLook.enabled);
    EXPECT_EQ(app->window, nullptr);
    EXPECT_EQ(app->cursors.mainMenuCursor, 4u);
    // Index 0 would be a real planet, so having none selected has to be -1.
    EXPECT_EQ(app->cursors.starmapSelectedPlanet, -1);
}

TEST_F(AppTest, DestroyingAnUninitialisedAppWritesNothing) {
    // Runs the destructor while the host and the folder still exist, so both can be inspected for
    // traces afterwards.
    app.reset();
    EXPECT_FALSE(std::filesystem::exists(folder / "qzlog.txt"));
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST(ScreenNames, AllThirtyFiveAndUnknown) {
    EXPECT_EQ(screenName(ScreenId::PelmoraSplash), u"PelmoraSplash");
    EXPECT_EQ(screenName(ScreenId::ContractAcceptedMessage), u"ContractAcceptedMessage");
    EXPECT_EQ(screenName(ScreenId::MechBuyTooMany), u"MechBuyTooMany");
    EXPECT_EQ(screenName(ScreenId::CampaignEnding), u"CampaignEnding");
    // With thirty-five ids counted from 0, 35 is the first value past the end and -1 lies before
    // the start. A cast can produce either, so the lookup has to handle both ends.
    EXPECT_EQ(screenName(static_cast<ScreenId>(35)), u"Unknown");
    EXPECT_EQ(screenName(static_cast<ScreenId>(-1)), u"Unknown");
}

// One automatic switch, probed at two moments a millisecond apart so that the bound is pinned
// exactly.
struct TimedSwitch {
    ScreenId from;
    std::uint32_t stays;     // elapsed ms at which the screen is still shown
    std::uint32_t switches;  // elapsed ms at which it has changed
    ScreenId to;
};

TEST_F(AppTest, ScreenTimersSwitchStrictlyAfterTheirBoundsExceptTravel) {
    // The first four bounds are exclusive: the splash still stands at 2200 ms and goes at 2201.
    // Travel's bound is inclusive: its length is 3680 ms and the switch comes at 3680 itself.
    const TimedSwitch cases[] = {
        {ScreenId::PelmoraSplash, 2200, 2201, ScreenId::IntroText},
        {ScreenId::IntroText, 6500, 6501, ScreenId::Title},
        {ScreenId::ContractAcceptedMessage, 2500, 2501, ScreenId::MainMenu},
        {ScreenId::TravelRoutePreview, 1000, 1001, ScreenId::TravelAnimation},
        {ScreenId::TravelAnimation, 3679, 3680, ScreenId::MainMenu},
    };
    for (const TimedSwitch& c : cases) {
        // Entering the screen anew restarts its timer, so a case does not depend on where the
        // previous one ended.
        app->setScreen(c.from, true);
        tickAt(c.stays);
        EXPECT_EQ(app->screen, c.from) << static_cast<int>(c.from);
        tickAt(c.switches);
        EXPECT_EQ(app->screen, c.to) << static_cast<int>(c.from);
    }
}

TEST_F(AppTest, SplashTimerCountsFromConstruction) {
    // Takes an absolute clock reading, not an elapsed time: 52201 less the 50000 of construction
    // is 2201, one past the splash's bound.
    app->updateScreenTimers(50000 + 2201);
    EXPECT_EQ(app->screen, ScreenId::IntroText);
}

TEST_F(AppTest, EndingPageCounterStopsAt45) {
    app->setScreen(ScreenId::CampaignEnding, true);
    // A page lasts 275 ms and the counter is the elapsed time divided by that, rounded down: 274
    // gives 0, 12374 gives 44, and 12375, which is 45 times 275, gives 45.
    tickAt(274);
    EXPECT_EQ(app->endingPage, 0u);
    tickAt(12374);
    EXPECT_EQ(app->endingPage, 44u);
    tickAt(12375);
    EXPECT_EQ(app->endingPage, 45u);
    // Long after the last step the counter holds at 45; plain division would give 3272.
    tickAt(900000);
    EXPECT_EQ(app->endingPage, 45u);
}

// One counter walks through both tables. A pause is looked up before the counter advances and a
// length after it, so the first pause uses entry 0 and the phase that follows uses length entry 1.
TEST_F(AppTest, MechLabAmbientPhasesFollowTheirTables) {
    host.now = 1000;
    app->setScreen(ScreenId::MechLabMenu, true);
    // Entered at 1000 with a first pause of 2200, so the phase is due at 3200.
    EXPECT_EQ(app->mechLabAmbient.nextStart, 3200u);  // pause[0]
    EXPECT_EQ(app->mechLabAmbient.counter, 1u);
    app->updateScreenTimers(3199);
    EXPECT_FALSE(app->mechLabAmbient.active);
    // The start is inclusive: the phase begins on the very millisecond it is due.
    app->updateScreenTimers(3200);
    EXPECT_TRUE(app->mechLabAmbient.active);
    EXPECT_EQ(app->mechLabAmbient.phaseLength, 1500u);  // length[1]
    app->updateScreenTimers(4699);
    EXPECT_TRUE(app->mechLabAmbient.active);
    // Begun at 3200 with a length of 1500, the phase is over at 4700, and the next pause is
    // counted from that end: 4700 + 3100 = 7800.
    app->updateScreenTimers(4700);
    EXPECT_FALSE(app->mechLabAmbient.active);
    EXPECT_EQ(app->mechLabAmbient.nextStart, 4700u + 3100u);  // pause[1]
    EXPECT_EQ(app->mechLabAmbient.counter, 2u);
    // Re-entering re-arms the timer but keeps counting phases.
    host.now = 9000;
    // The start due at 7800 is replaced by 9000 + 3900 = 12900, and the counter moves on from 2 to
    // 3 instead of starting over.
    app->setScreen(ScreenId::MechLabMenu, true);
    EXPECT_EQ(app->mechLabAmbient.nextStart, 9000u + 3900u);  // pause[2]
    EXPECT_EQ(app->mechLabAmbient.counter, 3u);
}

TEST_F(AppTest, SwitchLogsOnlyRealChangesAndAlwaysRestartsTheTimer) {
    openLog();
    app->setScreen(ScreenId::MainMenu, true);
    EXPECT_TRUE(logHas(u"Screen: PelmoraSplash -> MainMenu"));
    const std::size_t lines = app->debugLog.recentLines().size();
    // Moves the clock so that a restarted timer can be told from one left at the first entry.
    host.now += 777;
    app->screenNotice = u"notice";
    // Switching to the screen already shown adds no log line, yet it still counts as an entry: the
    // time is taken again and the notice is dropped.
    app->setScreen(ScreenId::MainMenu, true);
    EXPECT_EQ(app->debugLog.recentLines().size(), lines);
    EXPECT_EQ(app->screenEnteredAt, host.now);
    EXPECT_TRUE(app->screenNotice.empty());
}

TEST_F(AppTest, SpeakerIsSilencedOnEverySwitchButTheBattle) {
    // The count is compared with a starting value because only the difference made by a switch
    // matters.
    const std::uint64_t before = app->speaker.stopCount();
    app->setScreen(ScreenId::MissionBattleStub, true);
    EXPECT_EQ(app->speaker.stopCount(), before);
    app->setScreen(ScreenId::Starmap, true);
    EXPECT_EQ(app->speaker.stopCount(), before + 1);
}

TEST_F(AppTest, MusicRules) {
    // requestedTrack tells what was last asked for, and requestNumber tells whether anything was
    // asked at all. The second is needed to tell music that goes on from the same track requested
    // again, which the track alone cannot show.
    auto& music = app->music;
    app->setScreen(ScreenId::IntroText, true);
    EXPECT_EQ(music.requestedTrack(), MusicTrack::Mech);
    std::uint64_t requests = music.requestNumber();
    app->setScreen(ScreenId::Title, true);  // the intro's music goes on
    EXPECT_EQ(music.requestNumber(), requests);

    app->setScreen(ScreenId::BarMenu, true);
    EXPECT_EQ(music.requestedTrack(), MusicTrack::MechBar);
    requests = music.requestNumber();
    // Entering the bar again while its track is already the requested one makes no new request.
    app->setScreen(ScreenId::BarMenu, true);
    EXPECT_EQ(music.requestNumber(), requests);

    app->setScreen(ScreenId::StatusMenu, true);  // no change: the bar music goes on
    EXPECT_EQ(music.requestNumber(), requests);
    EXPECT_EQ(music.requestedTrack(), MusicTrack::MechBar);

    app->setScreen(ScreenId::MainMenu, true);
    EXPECT_EQ(music.requestedTrack(), MusicTrack::Silence);
    requests = music.requestNumber();
    app->setScreen(ScreenId::MainMenu, true);  // the main menu always requests silence
    EXPECT_EQ(music.requestNumber(), requests + 1);

    app->setScreen(ScreenId::CampaignEnding, true);
    EXPECT_EQ(music.requestedTrack(), MusicTrack::Victory);
}

TEST_F(AppTest, DebriefMusicByKindAndFanfare) {
    auto& music = app->music;
    // The debrief kind is read on entry, so it is set before the switch. The second argument of
    // setScreen decides between Launch and Silence for a victory; a dead commander gives Death
    // even with false, and a defeat stays silent even with true.
    app->battle.debriefKind = DebriefKind::Victory;
    app->setScreen(ScreenId::MissionDebrief, true);
    EXPECT_EQ(music.requestedTrack(), MusicTrack::Launch);
    app->setScreen(ScreenId::MissionDebrief, false);
    EXPECT_EQ(music.requestedTrack(), MusicTrack::Silence);
    app->battle.debriefKind = DebriefKind::CommanderDied;
    app->setScreen(ScreenId::MissionDebrief, false);
    EXPECT_EQ(music.requestedTrack(), MusicTrack::Death);
    app->battle.debriefKind = DebriefKind::DefeatOrWithdraw;
    app->setScreen(ScreenId::MissionDebrief, true);
    EXPECT_EQ(music.requestedTrack(), MusicTrack::Silence);
}

TEST_F(AppTest, MessageScreenMusic) {
    auto& music = app->music;
    app->setScreen(ScreenId::Title, true);
    std::uint64_t requests = music.requestNumber();
    // Entered directly with no page stored, the message screen leaves the music as it was.
    app->setScreen(ScreenId::CampaignMessage, true);  // no page: no change
    EXPECT_EQ(music.requestNumber(), requests);
    // The two calls differ in backdrop, return screen and last argument together, so each expected
    // track belongs to the whole combination.
    app->showCampaignMessage({CampaignMessagePage{{u"A"}, {}}}, 1, ScreenId::BarMenu, 0);
    EXPECT_EQ(music.requestedTrack(), MusicTrack::MechBar);
    app->showCampaignMessage({CampaignMessagePage{{u"B"}, {}}}, 0, ScreenId::MainMenu, 1);
    EXPECT_EQ(music.requestedTrack(), MusicTrack::Death);
}

TEST_F(AppTest, SoundOffRequestsSilenceEverywhere) {
    // Set before the switches because the track is chosen on entry. With sound on, the first three
    // screens ask for Mech, MechBar and Victory.
    app->campaign.soundEnabled = false;
    for (ScreenId id :
         {ScreenId::IntroText, ScreenId::BarMenu, ScreenId::CampaignEnding, ScreenId::StatusMenu}) {
        app->setScreen(id, true);
        EXPECT_EQ(app->music.requestedTrack(), MusicTrack::Silence) << static_cast<int>(id);
    }
}

TEST_F(AppTest, EntryResetsAndClamps) {
    ScreenCursors& c = app->cursors;
    // The list has a row for each walker and one exit row after them, so the highest cursor equals
    // the number of walkers: 9 becomes 1 with one walker and 0 with none.
    c.mechCursor = 9;
    app->setScreen(ScreenId::MechReviewList, true);  // the row after the one starting walker
    EXPECT_EQ(c.mechCursor, 1u);
    // The list stays empty for the rest of the test, which is why MechStatus further down brings
    // mechCursor from 3 to 0.
    app->campaign.mechs.clear();
    app->setScreen(ScreenId::MechReviewList, true);  // no walkers: the exit row
    EXPECT_EQ(c.mechCursor, 0u);
    // Too high a cursor is brought down to the last allowed position: 11 to 6 here, then 5 to 1
    // for the contract menu and 7 to 2 for the negotiation buttons.
    c.ammoCursor = 11;
    app->setScreen(ScreenId::MechExtraAmmo, true);
    EXPECT_EQ(c.ammoCursor, 6u);
    c.contractMenuCursor = 5;
    app->setScreen(ScreenId::ContractMenu, true);
    EXPECT_EQ(c.contractMenuCursor, 1u);
    c.negotiationButton = 7, c.selectedOffer = 3;
    app->setScreen(ScreenId::ContractNegotiation, true);
    EXPECT_EQ(c.negotiationButton, 2u);
    EXPECT_EQ(c.selectedOffer, 0u);
    c.statusCursor = 8;
    c.mechCursor = 3;
    app->setScreen(ScreenId::MechStatus, true);
    EXPECT_EQ(c.mechCursor, 0u);
    EXPECT_EQ(c.statusCursor, 4u);
    // These are resets, not clamps: crewSlotCursor goes up from 1 to 4.
    c.crewMode = 2, c.crewSlotCursor = 1, c.crewMechChoice = 3;
    app->setScreen(ScreenId::CrewMenu, true);
    EXPECT_EQ(c.crewMode, 0u);
    EXPECT_EQ(c.crewSlotCursor, 4u);
    EXPECT_EQ(c.crewMechChoice, 0u);
    // A search left open must not survive into the next visit, so both its flag and its text are
    // cleared.
    c.starmapButtonCursor = 2, c.starmapMode = 1, c.searchActive = true, c.searchText = u"RED";
    app->setScreen(ScreenId::Starmap, true);
    EXPECT_EQ(c.starmapButtonCursor, -1);
    EXPECT_EQ(c.starmapMode, 0u);
    EXPECT_FALSE(c.searchActive);
    EXPECT_TRUE(c.searchText.empty());
    c.recruitBoardPosition = 5;
    app->setScreen(ScreenId::BarMenu, true);
    EXPECT_EQ(c.recruitBoardPosition, 0u);
}

TEST_F(AppTest, MainMenuCursorKeptWhenValid) {
    ScreenCursors& c = app->cursors;
    app->setScreen(ScreenId::MainMenu, true);
    EXPECT_EQ(c.mainMenuCursor, 4u);
    // Position 2 depends on the current planet's service flag. The same cursor is kept while the
    // planet list is empty and falls back to 0 once a planet with a clear flag is current.
    c.mainMenuCursor = 2;  // with no planets the current planet's flag counts as set
    app->setScreen(ScreenId::MainMenu, true);
    EXPECT_EQ(c.mainMenuCursor, 2u);
    app->planets.resize(1);  // a planet whose flag is clear
    app->planets[0].serviceFlag = 0;
    app->campaign.currentPlanet = 0;
    app->setScreen(ScreenId::MainMenu, true);
    EXPECT_EQ(c.mainMenuCursor, 0u);
    // An unusable position goes to 0, not to the nearest usable one.
    c.mainMenuCursor = 6;
    app->setScreen(ScreenId::MainMenu, true);
    EXPECT_EQ(c.mainMenuCursor, 0u);
}

TEST_F(AppTest, UnpaidCrewNoticesBecomeMessages) {
    // A pending notice diverts the return to the main menu into a message whose return screen is
    // the main menu. The notice is cleared on the way; otherwise the next return would show the
    // message again.
    app->unpaidCrewNotice = 1;
    app->returnToMainMenu(true);
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
    EXPECT_EQ(app->unpaidCrewNotice, 0);
    ASSERT_EQ(app->campaign.messagePages.size(), 1u);
    EXPECT_EQ(app->campaign.messagePages[0].lines,
              (std::vector<WideString>{u"YOU DON'T HAVE ENOUGH MONEY", u"TO PAY YOUR CREW THIS MONTH,",
                                       u"BUT THEY AGREE TO HANG ON", u"FOR ANOTHER MONTH."}));
    EXPECT_EQ(app->returnScreen, ScreenId::MainMenu);
    EXPECT_EQ(app->backdropKind, 0);
    app->unpaidCrewNotice = 2;
    app->returnToMainMenu(false);
    // Page 0 now holds the second text, so a new message replaces the pages of the previous one.
    EXPECT_EQ(app->campaign.messagePages[0].lines,
              (std::vector<WideString>{u"FOR THE SECOND MONTH IN", u"A ROW YOU COULD NOT PAY",
                                       u"YOUR CREW SO THEY LEFT."}));
    // With no notice left, the same call reaches the main menu.
    app->returnToMainMenu(true);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

TEST_F(AppTest, MessagesShowAndClear) {
    std::vector<CampaignMessagePage> pages(2);
    pages[1].choices.push_back(MessageChoice{u"YES", 7});
    // Positions left from an earlier message. Page 5 would lie outside the two new pages, so
    // showing a message has to start both indices at 0.
    app->campaign.messagePageIndex = 5, app->campaign.messageChoiceIndex = 3;
    app->showCampaignMessage(std::move(pages), 3, ScreenId::MechLabMenu, 12);
    EXPECT_EQ(app->campaign.messagePages.size(), 2u);
    EXPECT_EQ(app->campaign.messagePageIndex, 0u);
    EXPECT_EQ(app->campaign.messageChoiceIndex, 0u);
    EXPECT_TRUE(app->hasPendingCampaignMessage());
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
    // Clearing drops the pages and the follow-up action but keeps the backdrop, the return screen
    // and the current screen. The caller still has to switch away, and can use returnScreen to do
    // so.
    app->clearCampaignMessage();
    EXPECT_FALSE(app->hasPendingCampaignMessage());
    EXPECT_EQ(app->followUpAction, 0);
    EXPECT_EQ(app->backdropKind, 3);
    EXPECT_EQ(app->returnScreen, ScreenId::MechLabMenu);
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
}

TEST_F(AppTest, LeavingADebriefWithoutOutcomeGoesToTheMainMenu) {
    // The lines are filled first so that leaving can be seen to empty them.
    app->debriefLines = {u"LINE"};
    app->setScreen(ScreenId::MissionDebrief, true);
    app->leaveMissionDebrief();
    EXPECT_TRUE(app->debriefLines.empty());
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

}  // namespace
