/*
 * Runs the employer's office: a menu to request a mission, then a screen to page through the
 * offers, change terms and accept or submit. A request resets the negotiation and settles whether
 * contracts are refused, and drawContractNegotiation picks its page from that state. Touching a
 * term marks the offer as changed, which turns the ACCEPT button into SUBMIT and makes it start a
 * negotiation round instead of taking the contract. Drawing and actions reach the current offer
 * through selectedOffer, which gives null when the cursor lies past the board.
 */
#include <array>
#include <string>

#include "campaign/contract_negotiation.h"
#include "gamedata/byte_strings.h"
#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/house_names.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

namespace {

constexpr std::uint32_t kRequestMission = 0;
constexpr std::uint32_t kLeaveOffice = 1;
// The three button numbers also index kDocumentCaptionRects, so they must keep the order of the
// captions from left to right.
constexpr std::uint32_t kSubmitOrAccept = 0;
constexpr std::uint32_t kNextOffer = 1;
constexpr std::uint32_t kLeaveNegotiation = 2;

// Paired by index with kMenuCaptions and with the item numbers that selectContractMenuItem tests,
// so all three must keep one order.
constexpr std::array<UiRect, 2> kMenuCaptionRects = {{{90, 160, 140, 10}, {90, 171, 140, 10}}};
constexpr std::array<WideStringView, 2> kMenuCaptions = {u"REQUEST MISSION", u"LEAVE"};
constexpr std::array<UiRect, 3> kDocumentCaptionRects = {
    {{39, 181, 78, 16}, {122, 181, 76, 16}, {205, 181, 76, 16}}};

// A standing of 8 or more against the planet's house (its low 16 bits, as the old rule reads it)
// closes the office to the unit.
constexpr std::uint16_t kHostileStanding = 8;
// At 8 pixels a character, 31 of them take 248, so a title line from x 38 ends at 286.
constexpr std::size_t kTitleLineLength = 31;

constexpr std::uint32_t kPhraseColor = 2;
constexpr std::uint32_t kValueColor = 7;
constexpr std::uint32_t kEditedTermColor = 14;
constexpr std::uint32_t kTermColor = 4;

WideString decimal(std::int64_t value) {
    return widenBytes(std::to_string(value));
}

// The planet's house is used as an index unchecked and must be a valid one. Because the result is
// unsigned, a stored -1 would read as 65535 and count as hostile.
std::uint16_t negativeStandingWithPlanetHouse(const App& app) {
    const std::int32_t house = app.currentPlanetHouse();
    return static_cast<std::uint16_t>(app.campaign.houseStanding.negative[static_cast<std::size_t>(house)]);
}

// The pointer leads into the board's vector, so it must not be kept once offers are added or
// removed; callers fetch it anew each time.
ContractOffer* selectedOffer(App& app) {
    std::vector<ContractOffer>& board = app.campaign.contractOffers;
    return app.cursors.selectedOffer < board.size() ? &board[app.cursors.selectedOffer] : nullptr;
}

// The pages of the negotiation screen, all in the compact cells of the 8-pixel font.
class NegotiationPage {
  public:
    explicit NegotiationPage(App& app) : app_(app), font_(eightPixelFont(app.fontFox88, app.font8x8b)) {}

    void text(std::int32_t x, std::int32_t y, WideStringView line, std::uint32_t color = kPhraseColor) {
        drawCompactTextLine(app_.frame, app_.pics1Pictures, font_, x, y, line, color);
    }
    void caption(std::size_t button, WideStringView label, bool highlighted) {
        drawCaption(app_.frame, app_.pics1Pictures, font_, kDocumentCaptionRects[button], label, highlighted,
                    button == kLeaveNegotiation ? -3 : 0);
    }

    void terminated() {
        text(38, 39, u"YOUR OFFER IS UNACCEPTABLE!");
        text(38, 47, u"ALL NEGOTIATIONS ARE HEREBY");
        text(38, 55, u"TERMINATED.");
    }

    void refused() {
        // This test only picks the words. The refusal itself was settled by
        // selectContractMenuItem, and it can also come from the planet flag or an empty board,
        // which give the second text.
        if (negativeStandingWithPlanetHouse(app_) >= kHostileStanding) {
            text(38, 39, u"KORVANDI HAS RAIDED OUR LAND");
            text(38, 47, u"AND HAS FIRED ON OUR TROOPS. NO");
            text(38, 55, u"CONTRACT OF OURS WILL BE YOURS.");
        } else {
            text(38, 39, u"NO CONTRACTS ARE AVAILABLE");
            text(38, 47, u"AT THIS TIME.");
        }
    }

    // LEAVE is the only button on this page, so it is lit wherever the button cursor stands.
    void noOffer() {
        text(56, 94, u"NO CONTRACTS ARE AVAILABLE");
        caption(kLeaveNegotiation, u"LEAVE", true);
    }

    void document(const ContractOffer& o) {
        const std::int32_t edited = app_.campaign.editedTerm;
        // Terms are numbered 1 for pay, 2 for salvage and 3 for the advance; an editedTerm of 0
        // matches none of them and leaves all three in the plain colour.
        auto termColor = [edited](std::int32_t term) {
            return edited == term ? kEditedTermColor : kTermColor;
        };
        text(88, 31, u"MERCENARY CONTRACT");
        text(45, 47, u"TERMS ARE SET BETWEEN:");
        text(38, 55, u"HOUSE");
        text(86, 55, houseName(o.employerHouse), kValueColor);
        text(149, 55, u"AND KORVANDI");
        text(38, 63, u"FOR THE FOLLOWING SERVICE");
        // The rows down to the target planet move with the length of the title: one title line
        // puts VERSUS at 79 and the planet at 87, and each further line moves both down by 8. The
        // rows from 97 on are fixed.
        std::int32_t t = 71;
        for (const WideString& line : wordWrap(o.title, kTitleLineLength)) {
            text(38, t, line, kValueColor);
            t += 8;
        }
        text(38, t, u"VERSUS");
        text(94, t, houseName(o.targetHouse), kValueColor);
        text(157, t, u"FORCES ON");
        text(38, t + 8, o.targetPlanetName, kValueColor);
        text(38, 97, u"ENEMY STRENGTH, ESTIMATED");
        text(38, 105, u"AT");
        text(62, 105, decimal(o.heavyCount), kValueColor);
        text(86, 105, u"HEAVY,");
        text(142, 105, decimal(o.mediumCount), kValueColor);
        text(166, 105, u"MEDIUM AND");
        text(38, 113, decimal(o.lightCount), kValueColor);
        text(62, 113, u"LIGHT MECHS.");
        text(38, 129, houseName(o.employerHouse), kValueColor);
        text(102, 129, u"WILL PAY");
        text(176, 129, decimal(o.pay), termColor(1));
        text(214, 129, u"K S-QUELT");
        const WideString salvage = decimal(o.salvage);
        text(38, 137, u"AND");
        text(84, 137, salvage, termColor(2));
        // Keeps one cell free after the number, which starts at 84, but never starts before 102.
        // One digit gives 100 and so 102, two digits give 108, three give 116.
        text(std::max(102, 92 + 8 * static_cast<std::int32_t>(salvage.size())), 137, u"% OF SALVAGE RIGHTS,");
        const WideString advance = decimal(o.advance);
        text(38, 145, u"PAID UP FRONT:");
        text(174, 145, advance, termColor(3));
        // The same rule for a number starting at 174: up to three digits the text stays at 206,
        // and a fourth would move it to 214.
        text(std::max(206, 182 + 8 * static_cast<std::int32_t>(advance.size())), 145, u"% OF PAY.");
        text(38, 153, u"SIGNED BELOW");
        text(38, 169, u"DATE:");
        text(86, 169, app_.dateText(), kValueColor);

        const std::uint32_t button = app_.cursors.negotiationButton;
        caption(kSubmitOrAccept, o.termsChanged ? u"SUBMIT" : u"ACCEPT", button == kSubmitOrAccept);
        caption(kNextOffer, u"NEXT", button == kNextOffer);
        caption(kLeaveNegotiation, u"LEAVE", button == kLeaveNegotiation);
    }

  private:
    App& app_;
    const FntFont& font_;
};

}  // namespace

void App::drawContractMenu() {
    drawEmployerPortrait();
    fillRectColorIndex(frame, pics1Pictures, 96, 154, 128, 30, 8);
    drawFramePanel(frame, picsGPictures, 90, 150, 140, 38);
    const FntFont& font = eightPixelFont(fontFox88, font8x8b);
    for (std::size_t item = 0; item < kMenuCaptions.size(); ++item) {
        drawCaption(frame, pics1Pictures, font, kMenuCaptionRects[item], kMenuCaptions[item],
                    item == cursors.contractMenuCursor, 0);
    }
}

void App::selectContractMenuItem(std::uint32_t item) {
    if (item == kLeaveOffice) {
        returnToMainMenu(true);
        return;
    }
    // The story is tried only for REQUEST MISSION, as the first test cuts the rest off for other
    // items; if it opens a message, the request is dropped and the negotiation state stays
    // untouched.
    if (item != kRequestMission || tryArrivalStoryMessage())
        return;
    // Every request starts the negotiation afresh at the first offer.
    campaign.negotiationsTerminated = false;
    // With NEXT under the cursor, confirming at once pages on instead of accepting the first
    // offer.
    cursors.negotiationButton = kNextOffer;
    cursors.selectedOffer = 0;
    campaign.editedTerm = 0;
    // An open office needs all three: the planet flag, a standing below 8 and at least one offer.
    // A standing of 7 still passes, 8 does not.
    campaign.contractsRefused =
        !(currentPlanetFlag() && negativeStandingWithPlanetHouse(*this) < kHostileStanding &&
          !campaign.contractOffers.empty());
    setScreen(ScreenId::ContractNegotiation, true);
}

void App::drawContractNegotiation() {
    drawScreenChrome(frame, pics1Pictures, picsGPictures);
    NegotiationPage page(*this);
    // The order decides: ended talks hide everything else, and a refusal hides the offers even
    // when one is selected.
    if (campaign.negotiationsTerminated) {
        page.terminated();
    } else if (campaign.contractsRefused) {
        page.refused();
    } else if (const ContractOffer* offer = selectedOffer(*this)) {
        page.document(*offer);
    } else {
        page.noOffer();
    }
}

void App::selectNegotiationButton(std::uint32_t button) {
    if (button == kNextOffer) {
        // Written with + 1 so that an empty board cannot wrap below zero. With three offers, NEXT
        // on index 2 fails the test and returns to the menu.
        if (cursors.selectedOffer + 1 < campaign.contractOffers.size()) {
            ++cursors.selectedOffer;
            // Only the edit mark is cleared; the offer left behind keeps its termsChanged.
            campaign.editedTerm = 0;
        } else {
            setScreen(ScreenId::ContractMenu, true);
        }
    } else if (button == kLeaveNegotiation) {
        setScreen(ScreenId::ContractMenu, true);
    } else if (button == kSubmitOrAccept) {
        const ContractOffer* offer = selectedOffer(*this);
        const bool changed = offer != nullptr && offer->termsChanged;
        log(changed ? u"Contract submit selected." : u"Contract accept selected.");
        // Without an offer the press is logged as an accept and has no further effect.
        if (offer == nullptr)
            return;
        if (changed) {
            negotiationRound();
        } else {
            acceptContract();
        }
    }
}

void App::selectNegotiationTerm(std::int32_t term) {
    ContractOffer* offer = selectedOffer(*this);
    if (offer == nullptr)
        return;
    // Putting a term under edit alone already makes the offer one to submit.
    campaign.editedTerm = term;
    offer->termsChanged = true;
    // Moves the button cursor to SUBMIT, so the next confirmation sends the changed terms.
    cursors.negotiationButton = kSubmitOrAccept;
}

void App::adjustNegotiationTerm(std::int32_t step) {
    ContractOffer* offer = selectedOffer(*this);
    if (offer == nullptr)
        return;
    // Works on the offer in the board itself, so the new figure shows at the next drawing. The
    // term must have been chosen through selectNegotiationTerm before, which also sets
    // termsChanged; this method does not.
    stepNegotiationTerm(*offer, campaign.editedTerm, step);
    cursors.negotiationButton = kSubmitOrAccept;
}
