/*
 * Holds the story's action table and the code that carries a row out. storyActionPlan turns an
 * action id into a plain description without touching the campaign; applyStoryActionEffects then
 * pays grants and sets flags, and storyActionPages builds the pages to show. Choices and
 * follow-ups carry the id of another action, so one row leads to the next by a new lookup. The
 * flags set here are also the conditions the story encounters test. The rest covers the offer of
 * the final battle, its saved record and the picture layout of the ending.
 */
#include "campaign/story_actions.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "campaign/contract_outcome.h"
#include "campaign/story_location_names.h"
#include "gamedata/text_block_table.h"

namespace {

// Only the reference to the text block is stored; the text itself is read from the image later, in
// storyActionPages.
StoryPagePlan page(std::string_view key, std::vector<MessageChoice> choices = {}) {
    return StoryPagePlan{mainTextBlock(key), std::move(choices), false};
}

// A message action: the flag it sets and its pages, with the defaults of the table (plain backdrop,
// back to the main menu, no follow-up).
StoryActionPlan message(std::optional<std::size_t> flag, std::initializer_list<StoryPagePlan> pages) {
    StoryActionPlan plan;
    plan.effect = StoryEffect::Message;
    plan.setsFlag = flag;
    plan.pages = pages;
    return plan;
}

StoryActionPlan withFollowUp(StoryActionPlan plan, StoryActionId followUp) {
    plan.followUpAction = followUp;
    return plan;
}

StoryActionPlan inBar(StoryActionPlan plan) {
    plan.backdropKind = 1;
    plan.returnScreen = StoryScreen::BarMenu;
    return plan;
}

// The rows below pass the flag that the same action sets as the guard, which is what makes the
// grant a single payment.
StoryActionPlan withGrant(StoryActionPlan plan, std::size_t guardFlag, std::uint64_t amount) {
    plan.grantGuardFlag = guardFlag;
    plan.grant = amount;
    return plan;
}

StoryActionPlan effect(StoryEffect kind) {
    StoryActionPlan plan;
    plan.effect = kind;
    return plan;
}

// Two choices whose labels are the old game's dialogue: none while either label is unknown.
std::vector<MessageChoice> dialogueChoices(const std::array<WideString, 2>& labels, StoryActionId first,
                                           StoryActionId second) {
    // Both labels are needed: with one missing the page gets no choices at all, rather than a
    // single one that would force the player's decision.
    if (!knownLabels(labels))
        return {};
    return {{labels[0], first}, {labels[1], second}};
}

// A person without a name leaves an empty label instead of a bare "TRUST ", and dialogueChoices
// puts the pair to knownLabels before offering either.
std::vector<MessageChoice> trustChoices(const StoryValues& values) {
    std::array<WideString, 2> labels{};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!values.personNames[i].empty())
            labels[i] = u"TRUST " + values.personNames[i];
    }
    return dialogueChoices(labels, 33, 34);
}

}  // namespace

// Chains are followed by id: action 6 offers 8 (DEAL) or 7 (NO DEAL), 8 offers 9 or 10, and 10
// offers 11 or 12. A new row must keep its ids in step with the choices that name it, here and in
// the story encounters.
StoryActionPlan storyActionPlan(StoryActionId id, const StoryValues& values) {
    switch (id) {
        case 1: {
            StoryActionPlan plan =
                message(std::nullopt, {page("qz_main.story.014432", {{u"PLAY AGAIN", 2}, {u"QUIT", 3}})});
            // With no backdrop kind the picture already on screen stays, so this prompt can follow
            // a message with any backdrop.
            plan.backdropKind.reset();
            return plan;
        }
        case 2:
            return effect(StoryEffect::PlayAgain);
        case 3:
            return effect(StoryEffect::Quit);
        case 4:
            return message(14, {page("qz_main.story.013a3d")});
        case 5:
            return message(15, {page("qz_main.story.013a6d")});
        case 6:
            return message(70, {page("qz_main.story.01d9fc", {{u"DEAL", 8}, {u"NO DEAL", 7}})});
        case 7:
            return message(71, {page("qz_main.text.01dbd8")});
        case 8:
            return message(72, {page("qz_main.story.01d3ae"),
                                page("qz_main.story.01d5ec", {{u"FORGET IT", 9}, {u"WAIT", 10}})});
        case 9:
            return message(73, {page("qz_main.story.01d36c")});
        case 10:
            return message(74, {page("qz_main.story.01d240", {{u"STRIKE NOW", 11}, {u"WAIT", 12}})});
        case 11:
            return message(
                75, {page("qz_main.story.01cfc3", dialogueChoices(values.strikeChoiceLabels, 13, 14))});
        case 12:
            return message(76, {page("qz_main.story.01cf3b")});
        case 13:
            // Follow-up 1 ends this branch: after its pages comes the PLAY AGAIN or QUIT choice of
            // action 1.
            return withFollowUp(message(77, {page("qz_main.story.01cd45"), page("qz_main.story.01ced7")}), 1);
        // Flag 78 is both set and guard: the first run pays 200000, and a repeat finds the flag
        // set and pays nothing.
        case 14:
            return withGrant(message(78, {page("qz_main.story.01c9c7"), page("qz_main.story.01cb37")}), 78,
                             200000);
        case 15:
            return message(24, {page("qz_main.story.013f7c", {{u"FIGHT", 17}, {u"RUN", 18}})});
        case 16:
            return message(25, {page("qz_main.story.01418b", {{u"FIGHT", 17}, {u"RUN", 19}})});
        case 17:
            return withFollowUp(message(26, {page("qz_main.story.014302")}), 1);
        case 18:
            return message(27, {page("qz_main.story.014750")});
        case 19:
            return message(28, {page("qz_main.story.014496")});
        case 20:
            return withFollowUp(message(40, {page("qz_main.story.015256")}), 1);
        case 21:
            return message(41, {page("qz_main.story.0153eb")});
        case 22:
            return message(48,
                           {page("qz_main.story.015c1f", {{u"HIDE", 24}, {u"FIGHT", 25}, {u"TALK", 26}})});
        case 23:
            return message(49, {page("qz_main.story.015ed3")});
        case 24:
            return message(50, {page("qz_main.story.015f18", {{u"FIGHT", 27}, {u"RUN", 28}})});
        // Fighting at once (25) and fighting after hiding (27) end in the same page and the same
        // flag.
        case 25:
        case 27:
            return message(51, {page("qz_main.story.016039")});
        case 26:
            return withFollowUp(message(52, {page("qz_main.story.0162c6")}), 1);
        case 28:
            return message(53, {page("qz_main.story.0163e4")});
        case 29:
            return inBar(message(57, {page("qz_main.news.018f57")}));
        case 30:
            return inBar(message(56, {page("qz_main.news.019003"), page("qz_main.news.0192e6"),
                                      page("qz_main.news.019520"), page("qz_main.news.019854")}));
        case 31:
            return message(
                62, {page("qz_main.story.017d85"), page("qz_main.story.01804a", trustChoices(values))});
        case 32:
            return message(63, {page("qz_main.story.01710c")});
        case 33: {
            StoryActionPlan plan = withGrant(
                message(kFinalBattleGrantFlag, {page("qz_main.story.017614"), page("qz_main.story.0178aa"),
                                                page("qz_main.story.017b6c")}),
                kFinalBattleGrantFlag, 5000000);
            // Only the last of the three pages names the place, so this must follow the creation
            // of the pages; back() would be invalid on an empty list.
            plan.pages.back().appendLocation5Name = true;
            plan.attackDelayAtLocation5 = true;
            return plan;
        }
        case 34:
            return withFollowUp(message(68, {page("qz_main.story.0173d2")}), 1);
        case 35:
            return effect(StoryEffect::FinalBattle);
        case 36:
            return effect(StoryEffect::MainMenu);
        // Id 0 lands here too, which is how a choice such as the ending's CONTINUE simply goes
        // back.
        default:
            return effect(StoryEffect::ReturnScreen);
    }
}

void applyStoryActionEffects(Campaign& campaign, const StoryActionPlan& plan) {
    // The grant has to come before the flag is set. Where guard and set flag are the same, as in
    // action 33 with flag 67, the opposite order would find the guard already set and never pay.
    if (plan.grantGuardFlag && campaign.storyFlags[*plan.grantGuardFlag] == 0)
        campaign.wealth = creditWealth(campaign.wealth, plan.grant);
    if (plan.setsFlag)
        campaign.storyFlags[*plan.setsFlag] = 1;
}

std::vector<CampaignMessagePage> storyActionPages(Campaign& campaign, const CampaignGameData& data,
                                                  const StoryActionPlan& plan) {
    std::vector<CampaignMessagePage> pages;
    for (const StoryPagePlan& planned : plan.pages) {
        CampaignMessagePage built = messagePageOf(data.mainImage, planned.text, planned.choices);
        // The name is wrapped into the lines of the finished page, so it has to be added before
        // the page is moved into the result.
        if (planned.appendLocation5Name)
            appendWrappedWord(built.lines, storyLocationName(campaign, data, 5) + u".");
        pages.push_back(std::move(built));
    }
    // The player may already be at the place this message reveals; the prompt is then added at
    // once instead of waiting for a later visit to the main menu.
    if (plan.attackDelayAtLocation5 && isAtPlace(campaign, data, storyLocationName(campaign, data, 5)))
        pages.push_back(attackDelayPrompt(data.mainImage));
    return pages;
}

CampaignMessagePage attackDelayPrompt(ByteSpan image) {
    return messagePageOf(image, mainTextBlock("qz_main.endgame.020ae5"), {{u"ATTACK", 35}, {u"DELAY", 36}});
}

// Flag 67 comes from action 33. DELAY runs action 36, which sets no flag, so the offer stays open
// and can be made again while the campaign remains at the location.
bool finalBattleOffered(Campaign& campaign, const CampaignGameData& data) {
    return campaign.finalBattleWon == 0 && campaign.storyFlags[kFinalBattleWonFlag] == 0 &&
           campaign.storyFlags[kFinalBattleGrantFlag] != 0 &&
           isAtPlace(campaign, data, storyLocationName(campaign, data, 5));
}

// Overwrites five bytes of the record and keeps the others. Adding 2 equals subtracting 1 modulo 3
// without going negative: class 1 gives 0, class 5 gives 7 mod 3 = 1.
SavedContractRecord finalBattleContractRecord(const std::optional<SavedContractRecord>& saved,
                                              std::uint8_t planetClass, std::uint16_t planetId,
                                              std::int32_t gamByte1805) {
    SavedContractRecord record = saved.value_or(SavedContractRecord{});
    record.gamBytes[0] = 3;
    // A non-negative remainder: class 0 gives 2.
    record.gamBytes[1] = static_cast<std::uint8_t>((std::int32_t{planetClass} + 2) % 3);
    // An id above 255 loses its high part: 300 is stored as 44.
    record.gamBytes[5] = static_cast<std::uint8_t>(planetId & 0xFF);
    record.gamBytes[6] = 99;
    record.gamBytes[7] = static_cast<std::uint8_t>(gamByte1805);
    return record;
}

CampaignMessagePage endingChoicePage(ByteSpan image) {
    return messagePageOf(image, kEndingChoiceText, {{u"CONTINUE", 0}, {u"QUIT", 3}});
}

// Pages 0 to 4 each have their own picture, and from page 5 to 44 two layouts alternate. Even
// pages add the kGround placement to the ones they share or own. The count tells how many of the
// three placements are in use; the others stay zero and must not be read as pictures.
EndingPageLayout endingPageLayout(std::uint32_t page) {
    constexpr EndingPlacement kGround{9, 0, 59};
    switch (page) {
        case 0:
            return {{kGround, EndingPlacement{1, 124, 45}}, 2};
        case 1:
            return {{EndingPlacement{2, 109, 38}}, 1};
        case 2:
            return {{kGround, EndingPlacement{3, 94, 31}}, 2};
        case 3:
            return {{EndingPlacement{4, 81, 25}}, 1};
        case 4:
            return {{kGround, EndingPlacement{5, 58, 14}}, 2};
        default:
            break;
    }
    // This test must precede the parity test, or page 45, being odd, would still get two pictures.
    if (page >= kEndingFinishedPage)
        return {};
    // Page 5 gives pictures 6 and 7; page 6 gives kGround, 6 and 8. Picture 6 keeps its position,
    // and 7 and 8 take turns at 145, 8.
    if (page % 2 == 1)
        return {{EndingPlacement{6, 39, 62}, EndingPlacement{7, 145, 8}}, 2};
    return {{kGround, EndingPlacement{6, 39, 62}, EndingPlacement{8, 145, 8}}, 3};
}
