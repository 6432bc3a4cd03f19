/*
 * Carries out story actions for the App: rule functions decide a plan or build pages, and these
 * methods apply the result to the campaign, the battle session and the screens. A story action
 * first becomes a plan. Its effect either acts at once, by changing screen, reloading resources,
 * quitting or launching the final battle, or ends in a message whose pages, return screen and
 * follow-up action go to showCampaignMessage. The ending choice enters through the same message
 * display.
 */
#include <utility>

#include "campaign/planets.h"
#include "campaign/story_actions.h"
#include "campaign/story_location_names.h"
#include "shell/app.h"

namespace {

// A value outside the enumeration also ends at the main menu, because the return after the switch
// catches whatever no case returned.
ScreenId screenOf(StoryScreen screen) {
    switch (screen) {
        case StoryScreen::BarMenu:
            return ScreenId::BarMenu;
        case StoryScreen::ContractMenu:
            return ScreenId::ContractMenu;
        case StoryScreen::MechLabMenu:
            return ScreenId::MechLabMenu;
        case StoryScreen::MainMenu:
            break;
    }
    return ScreenId::MainMenu;
}

}  // namespace

CampaignMessagePage App::buildCampaignMessage(const TextBlockRef& text,
                                              std::vector<MessageChoice> choices) const {
    return messagePageOf(mainImage, text, std::move(choices));
}

CampaignMessagePage App::buildAttackDelayPrompt() const {
    return attackDelayPrompt(mainImage);
}

EndingPageLayout App::endingPageParameters(std::uint32_t page) const {
    return endingPageLayout(page);
}

bool App::isCurrentPlanet(WideStringView name) const {
    return currentPlanetName() == name;
}

void App::showStoryMessage(StoryMessage message) {
    // Only the pages are moved out, so the other fields of the message are still good to read in
    // the same call.
    showCampaignMessage(std::move(message.pages), message.backdropKind, screenOf(message.returnScreen),
                        message.followUpAction);
}

void App::runStoryAction(StoryActionId id) {
    const StoryActionPlan plan = storyActionPlan(id, storyValues);
    switch (plan.effect) {
        case StoryEffect::ReturnScreen:
            setScreen(returnScreen, true);
            return;
        case StoryEffect::PlayAgain:
            loadGameResources();
            setScreen(ScreenId::CampaignMessage, true);
            return;
        case StoryEffect::Quit:
            closeProgram();
            return;
        case StoryEffect::FinalBattle:
            launchFinalStoryBattle();
            return;
        case StoryEffect::MainMenu:
            setScreen(ScreenId::MainMenu, true);
            return;
        case StoryEffect::Message:
            break;
    }
    // The effects go into the campaign before storyActionPages is given that campaign, so the
    // pages can show the state after the action. A plan without a backdrop of its own keeps the
    // current one.
    applyStoryActionEffects(campaign, plan);
    std::vector<CampaignMessagePage> pages = storyActionPages(campaign, gameData(), plan);
    showCampaignMessage(std::move(pages), plan.backdropKind.value_or(backdropKind),
                        screenOf(plan.returnScreen), plan.followUpAction);
}

void App::launchFinalStoryBattle() {
    // A refusal shows its own warning and changes nothing.
    if (!checkBattleReadiness(true))
        return;
    // clear() keeps the pending byte and sets the lance slots to 0, not to kNoLanceSlot.
    campaign.contractProgress.clear();
    // An out-of-range current planet is clamped into the catalog; with an empty catalog the record
    // gets class 0 and id 0.
    const PlanetRecord* planet =
        planets.empty() ? nullptr : &planets[clampedPlanetIndex(planets.size(), campaign.currentPlanet)];
    campaign.savedContract =
        finalBattleContractRecord(campaign.savedContract, planet ? planet->planetClass : 0,
                                  planet ? planet->id : 0, campaign.gamByte1805);
    battle.finalPending = true;
    cursors.stubCursor = 0;
    battle.lance = buildLanceRoster();
    // A failure of the seeding or the build leaves the battle screen with its launch failure record.
    const bool built = runLaunchRoadStep(
        [this] {
            seedFinalBattleMission();
            battle.pendingLaunch = buildFinalBattleLaunchConfig();
        },
        u"Final battle launch failed: ", true);
    // Everything below waits for a built launch configuration: after a failure neither the outcome
    // area is reset nor the speaker stopped, and no battle runtime starts.
    if (!built)
        return;
    battle.pending = false;
    resetBattleOutcomeArea();
    speaker.stopAll();
    startBattleRuntime();
    setScreen(ScreenId::MissionBattleStub, true);
}

void App::offerEndingChoice() {
    // Before the finished page the call does nothing, so it can be made while the ending is still
    // turning its pages.
    if (endingPage < kEndingFinishedPage)
        return;
    campaign.storyFlags[kEndingChoiceFlag] = 1;
    battle.receipt.extendedEndingExecuted = 1;
    battle.receipt.status = kVictoryEndingPresented;
    std::vector<CampaignMessagePage> pages;
    pages.push_back(endingChoicePage(mainImage));
    // Backdrop kind 4 is the ending choice, and follow-up 0 means that no action runs by itself
    // after the page.
    showCampaignMessage(std::move(pages), 4, ScreenId::MainMenu, 0);
}
