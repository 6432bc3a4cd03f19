// The contract office and the negotiation of a campaign on the synthetic folder (three offers of
// house 4 on the board), through keys and clicks. The golden frames were recorded from this code's
// own output (QZ_UPDATE_GOLDEN=1) after being checked by eye against the drawing rules; the other
// assertions check the rules.
#include <gtest/gtest.h>

#include "tests/screens/frames/campaign_screens_app.h"

namespace {

namespace key = platform::key;

// Where the document draws its three terms (the text cells of the 8-pixel font).
constexpr UiRect kPayText = {176, 129, 24, 8};
constexpr UiRect kSalvageText = {84, 137, 8, 8};
constexpr UiRect kAdvanceText = {174, 145, 8, 8};

class ContractScreens : public CampaignScreensApp {
  protected:
    ContractScreens() {
        app->campaign.currentPlanet = kOfficePlanet;
        enter(ScreenId::MainMenu);
        click(30, 160);
    }
    void requestMission() {
        enter(ScreenId::ContractMenu);
        app->cursors.contractMenuCursor = 0;
        press(key::Return);
    }
    ContractOffer& offer(std::size_t i = 0) { return app->campaign.contractOffers[i]; }
    bool termShows(const FrameBuffer& frame, const UiRect& r, std::uint32_t index) const {
        return shows(frame, r.x, r.y, r.width, r.height, index);
    }
    // The term colours as drawn: which term shows as the one under edit (0 none).
    std::int32_t drawnEditedTerm() {
        const FrameBuffer frame = render();
        const UiRect terms[] = {kPayText, kSalvageText, kAdvanceText};
        std::int32_t edited = 0;
        for (std::int32_t t = 0; t < 3; ++t) {
            const bool highlighted = termShows(frame, terms[t], 14);
            EXPECT_NE(highlighted, termShows(frame, terms[t], 4)) << "term " << t + 1;
            if (highlighted)
                edited = edited == 0 ? t + 1 : -1;
        }
        return edited;
    }
};

TEST_F(ContractScreens, TheOfficeMenuByKeysAndClicks) {
    ASSERT_EQ(app->screen, ScreenId::ContractMenu);
    EXPECT_EQ(app->cursors.contractMenuCursor, 0u);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("contract_menu")));
    for (std::uint32_t k : {key::Tab, key::Left, key::Up, key::Right, key::Down}) {
        const std::uint32_t before = app->cursors.contractMenuCursor;
        press(k);
        EXPECT_EQ(app->cursors.contractMenuCursor, 1 - before) << k;
    }
    // Enter on LEAVE, Esc, the right button and a click on LEAVE all go back to the hub.
    ASSERT_EQ(app->cursors.contractMenuCursor, 1u);
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    enter(ScreenId::ContractMenu);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    enter(ScreenId::ContractMenu);
    rightClick(10, 10);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    enter(ScreenId::ContractMenu);
    click(100, 175);
    EXPECT_EQ(app->cursors.contractMenuCursor, 1u);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);

    // REQUEST MISSION starts afresh at the first offer with NEXT highlighted.
    enter(ScreenId::ContractMenu);
    app->cursors.selectedOffer = 2;
    app->campaign.editedTerm = 3;
    app->cursors.negotiationButton = 0;
    app->campaign.negotiationsTerminated = true;
    click(100, 165);
    EXPECT_EQ(app->screen, ScreenId::ContractNegotiation);
    EXPECT_EQ(app->cursors.selectedOffer, 0u);
    EXPECT_EQ(app->campaign.editedTerm, 0);
    EXPECT_EQ(app->cursors.negotiationButton, 1u);
    EXPECT_FALSE(app->campaign.negotiationsTerminated);
    EXPECT_FALSE(app->campaign.contractsRefused);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("negotiation_offer")));
}

TEST_F(ContractScreens, RefusalPages) {
    // An empty board with the office open: the two-line refusal, which any key or click leaves.
    const std::vector<ContractOffer> board = app->campaign.contractOffers;
    app->campaign.contractOffers.clear();
    requestMission();
    EXPECT_TRUE(app->campaign.contractsRefused);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("contract_none")));
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::ContractMenu);

    // Eight strikes against the planet's house close the office although the board has offers.
    app->campaign.contractOffers = board;
    app->campaign.houseStanding.negative[4] = 0x10008;  // only the low 16 bits count
    requestMission();
    EXPECT_TRUE(app->campaign.contractsRefused);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("contract_hostile")));
    click(150, 100);
    EXPECT_EQ(app->screen, ScreenId::ContractMenu);
    app->campaign.houseStanding.negative[4] = 7;
    requestMission();
    EXPECT_FALSE(app->campaign.contractsRefused);
    app->campaign.houseStanding.negative[4] = 0;

    // A planet whose office is closed refuses, even reached some other way.
    app->planets[kOfficePlanet].serviceFlag = 0;
    requestMission();
    EXPECT_TRUE(app->campaign.contractsRefused);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::ContractMenu);
}

TEST_F(ContractScreens, TermsAreClickedIntoEditSteppedAndSubmitted) {
    requestMission();
    EXPECT_EQ(drawnEditedTerm(), 0);

    struct Step {
        const char* what;
        std::int32_t clickX, clickY;  // 0: the key below
        std::uint32_t key;
        std::int32_t editedTerm;
        std::int32_t pay, salvage, advance;
    };
    const ContractOffer start = offer();
    const Step steps[] = {
        {"click the pay", 180, 130, 0, 1, start.pay, start.salvage, start.advance},
        {"up", 0, 0, key::Up, 1, start.pay + 10, start.salvage, start.advance},
        {"right", 0, 0, key::Right, 1, start.pay + 20, start.salvage, start.advance},
        {"down", 0, 0, key::Down, 1, start.pay + 10, start.salvage, start.advance},
        {"tab to the salvage", 0, 0, key::Tab, 2, start.pay + 10, start.salvage, start.advance},
        {"left", 0, 0, key::Left, 2, start.pay + 10, start.salvage - 1, start.advance},
        {"tab to the advance", 0, 0, key::Tab, 3, start.pay + 10, start.salvage - 1, start.advance},
        {"up", 0, 0, key::Up, 3, start.pay + 10, start.salvage - 1, start.advance + 1},
        {"tab wraps to the pay", 0, 0, key::Tab, 1, start.pay + 10, start.salvage - 1, start.advance + 1},
        {"click the salvage", 90, 138, 0, 2, start.pay + 10, start.salvage - 1, start.advance + 1},
        {"click the advance", 180, 146, 0, 3, start.pay + 10, start.salvage - 1, start.advance + 1},
        {"a click elsewhere ends the edit", 10, 10, 0, 0, start.pay + 10, start.salvage - 1,
         start.advance + 1},
        {"click the advance again", 175, 143, 0, 3, start.pay + 10, start.salvage - 1, start.advance + 1},
        {"enter ends the edit", 0, 0, key::Return, 0, start.pay + 10, start.salvage - 1, start.advance + 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.clickX != 0) {
            click(s.clickX, s.clickY);
        } else {
            press(s.key);
        }
        EXPECT_EQ(app->campaign.editedTerm, s.editedTerm);
        EXPECT_EQ(drawnEditedTerm(), s.editedTerm);
        EXPECT_EQ(offer().pay, s.pay);
        EXPECT_EQ(offer().salvage, s.salvage);
        EXPECT_EQ(offer().advance, s.advance);
        EXPECT_TRUE(offer().termsChanged);
        EXPECT_EQ(app->cursors.negotiationButton, 0u);
        EXPECT_EQ(app->screen, ScreenId::ContractNegotiation);
    }
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("negotiation_submit")));

    // SUBMIT runs a round: the house answers with its own terms and the caption reads ACCEPT again.
    openLog();
    press(key::Return);
    EXPECT_TRUE(logHas(u"Contract submit selected."));
    EXPECT_EQ(offer().round, 1);
    EXPECT_FALSE(offer().termsChanged);
    EXPECT_EQ(app->screen, ScreenId::ContractNegotiation);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("negotiation_counter")));

    // ACCEPT takes the contract.
    press(key::Return);
    EXPECT_TRUE(logHas(u"Contract accept selected."));
    EXPECT_TRUE(app->campaign.contractAccepted);
    EXPECT_EQ(app->screen, ScreenId::ContractAcceptedMessage);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("contract_accepted")));
    tickAt(2501);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

TEST_F(ContractScreens, AClickOnATermAloneTurnsAcceptIntoSubmit) {
    requestMission();
    const FrameBuffer accept = render();
    click(200, 127);
    click(20, 20);  // out of the edit again, nothing changed
    EXPECT_TRUE(offer().termsChanged);
    const auto [first, last] = differingRows(accept, render());
    EXPECT_GE(first, 181);  // only the caption row differs
    EXPECT_LE(last, 196);
    press(key::Return);
    EXPECT_EQ(offer().round, 1);
    EXPECT_FALSE(app->campaign.contractAccepted);
}

TEST_F(ContractScreens, TheButtonsCycleAndNextRunsOutToTheMenu) {
    requestMission();
    struct Step {
        std::uint32_t key;
        std::uint32_t button;
    };
    const Step steps[] = {{key::Tab, 2}, {key::Right, 0}, {key::Down, 1}, {key::Left, 0}, {key::Up, 2}};
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(app->cursors.negotiationButton, s.button) << s.key;
    }
    press(key::Right);
    press(key::Right);
    ASSERT_EQ(app->cursors.negotiationButton, 1u);
    press(key::Return);
    EXPECT_EQ(app->cursors.selectedOffer, 1u);
    click(150, 185);  // NEXT by a click
    EXPECT_EQ(app->cursors.selectedOffer, 2u);
    EXPECT_EQ(app->cursors.negotiationButton, 1u);
    click(150, 185);  // after the last offer: the menu, not the first offer again
    EXPECT_EQ(app->screen, ScreenId::ContractMenu);

    requestMission();
    click(240, 190);  // LEAVE
    EXPECT_EQ(app->cursors.negotiationButton, 2u);
    EXPECT_EQ(app->screen, ScreenId::ContractMenu);
    requestMission();
    rightClick(100, 100);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

TEST_F(ContractScreens, TheHousesPatienceRunsOut) {
    // House 4 answers four rounds; the fifth submission ends the negotiations.
    requestMission();
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_FALSE(app->campaign.negotiationsTerminated);
        click(180, 130);
        press(key::Up);
        press(key::Return);  // the edit ends
        press(key::Return);  // SUBMIT
    }
    EXPECT_TRUE(app->campaign.negotiationsTerminated);
    EXPECT_TRUE(app->campaign.contractOffers.empty());
    EXPECT_EQ(app->cursors.negotiationButton, 2u);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("negotiation_terminated")));
    click(100, 100);
    EXPECT_EQ(app->screen, ScreenId::ContractMenu);
}

TEST_F(ContractScreens, TheDocumentMovesWithTheTitleAndTheFigures) {
    requestMission();
    offer().title = u"ESCORT THE GRAIN BARGES DOWN THE RIVER PAST THE OLD DAM AND BACK AGAIN";
    offer().salvage = 100;
    offer().advance = 1000;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("negotiation_long_title")));
    // Three digits push the salvage phrase from x 102 to 116, four the advance phrase to 214.
    auto firstPhraseColumn = [&](std::int32_t y, std::int32_t from) {
        for (std::int32_t x = from; x < FrameBuffer::width; ++x) {
            for (std::int32_t row = y; row < y + 8; ++row) {
                if (app->frame.at(x, row) == color(2))
                    return x;
            }
        }
        return -1;
    };
    EXPECT_GE(firstPhraseColumn(137, 84), 116);
    EXPECT_LT(firstPhraseColumn(137, 84), 124);
    EXPECT_GE(firstPhraseColumn(145, 174), 214);
    EXPECT_LT(firstPhraseColumn(145, 174), 222);
    offer().salvage = 5;
    render();
    EXPECT_GE(firstPhraseColumn(137, 84), 102);
    EXPECT_LT(firstPhraseColumn(137, 84), 110);
}

TEST_F(ContractScreens, WithoutAnOfferOnlyLeaveShows) {
    requestMission();
    app->cursors.selectedOffer = 5;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("negotiation_no_offer")));
    const std::vector<ContractOffer> board = app->campaign.contractOffers;
    click(180, 130);  // no term to edit
    EXPECT_EQ(app->campaign.editedTerm, 0);
    app->cursors.negotiationButton = 0;
    press(key::Return);  // ACCEPT with nothing selected does nothing
    EXPECT_EQ(app->campaign.contractOffers, board);
    EXPECT_FALSE(app->campaign.contractAccepted);
    EXPECT_EQ(app->screen, ScreenId::ContractNegotiation);
}

}  // namespace
