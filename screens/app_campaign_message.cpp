/*
 * Draws a campaign message over its backdrop and leads the player through its pages. The page
 * index and the choice index in campaign are shared: drawing reads them, advanceCampaignMessage
 * moves them on. Once a choice is taken or the last page is left, the message is cleared and a
 * story action or the return screen takes over.
 */
#include <algorithm>

#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/message_box.h"
#include "campaign/campaign_message.h"
#include "screens/picture_drawing.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

void App::drawMessageBackdrop() {
    switch (backdropKind) {
        case 1:
            if (messageBackdrop.pictures.empty()) {
                drawBarScreen();
            } else {
                drawCenteredPicture(frame, messageBackdrop, 4);
            }
            break;
        case kEmployerBackdrop:
            drawEmployerPortrait();
            break;
        case 3:
            drawMechLabBackdrop();
            break;
        case kEndingChoiceBackdrop:
            drawCampaignEnding();
            break;
        default:
            drawCampaignBackdrop();
            break;
    }
}

void App::drawCampaignMessageBox() {
    drawMessageBackdrop();
    // Indexes without a check, so a message must be pending when this is called.
    const CampaignMessagePage& page = campaign.messagePages[campaign.messagePageIndex];
    const UiRect box = messageBoxRect(backdropKind, page.lines.size());
    fillRectColorIndex(frame, pics1Pictures, box.x + 6, box.y + 4, box.width - 12, box.height - 8, 8);
    drawFramePanel(frame, picsGPictures, box.x, box.y, box.width, box.height);

    const std::int32_t x = box.x + (backdropKind == kEndingChoiceBackdrop ? 12 : 9);
    const std::int32_t pitch = messageLinePitch(backdropKind, page.lines.size());
    const std::int32_t bottom = box.y + box.height - 8;
    std::int32_t y = box.y + 10;
    for (const WideString& line : page.lines) {
        // Lines that would not fit are dropped. In a box at y 50 and 60 high, bottom is 102, so
        // the last line may start at 97.
        if (y + 5 > bottom)
            break;
        const std::int32_t choice = choiceOfLine(page, line);
        const bool highlighted =
            choice >= 0 && static_cast<std::uint32_t>(choice) == campaign.messageChoiceIndex;
        drawSmallTextClipped(frame, pics1Pictures, font6x6, x, y, line, highlighted ? 14 : 7, box.width - 18);
        y += pitch;
    }
}

void App::drawCampaignMessageFallback() {
    drawCampaignBackdrop();
    drawMainMenuPictures();
    fillRectColorIndex(frame, pics1Pictures, 28, 68, 264, 68, 8);
    drawFramePanel(frame, picsGPictures, 22, 64, 276, 76);
    // Nothing limits the count here: the eighth line starts at 130, and the filled area ends at
    // 136.
    for (std::size_t i = 0; i < endgameLines.size(); ++i) {
        drawFontText(frame, pics1Pictures, font6x6, 31, 74 + 8 * static_cast<std::int32_t>(i),
                     endgameLines[i], 7);
    }
}

void App::advanceCampaignMessage() {
    if (!hasPendingCampaignMessage())
        return;
    const CampaignMessagePage& page = campaign.messagePages[campaign.messagePageIndex];
    if (!page.choices.empty()) {
        // Holds the index to the last choice, so 5 with two choices takes choice 1; the test for
        // an empty list keeps size() - 1 from wrapping round.
        const std::size_t taken = std::min<std::size_t>(campaign.messageChoiceIndex, page.choices.size() - 1);
        // Must be read before the clearing, because page refers into campaign.messagePages.
        const StoryActionId action = page.choices[taken].action;
        clearCampaignMessage();
        runStoryAction(action);
        return;
    }
    if (campaign.messagePageIndex + 1 < campaign.messagePages.size()) {
        ++campaign.messagePageIndex;
        campaign.messageChoiceIndex = 0;
        return;
    }
    // Both are copied first, so the clearing cannot change where the message leads; action 0 means
    // just going to the return screen.
    const StoryActionId action = followUpAction;
    const ScreenId back = returnScreen;
    clearCampaignMessage();
    if (action == 0) {
        setScreen(back, true);
    } else {
        runStoryAction(action);
    }
}
