/*
 * Runs the story checks against the campaign and shows the message a check returns, if there is
 * one. The entry points differ only in the rule they call; each goes through one helper, whose
 * result tells the caller whether a message was shown.
 */
#include <optional>
#include <utility>

#include "campaign/story_encounters.h"
#include "campaign/story_values.h"
#include "gamedata/byte_strings.h"
#include "shell/app.h"

namespace {

bool shown(App& app, std::optional<StoryMessage> message) {
    // Comes before the test for a message, so unknown values are logged even when no story fires.
    app.reportUnknownStoryValues();
    if (!message)
        return false;
    app.showStoryMessage(std::move(*message));
    return true;
}

}  // namespace

bool App::tryBarStory() {
    return shown(*this, barStory(campaign, gameData()));
}

bool App::tryArrivalStoryMessage() {
    return shown(*this, arrivalStoryMessage(campaign, gameData()));
}

bool App::tryMainMenuStoryPrompt() {
    return shown(*this, mainMenuStoryPrompt(campaign, gameData()));
}

bool App::tryMechLabStory() {
    return shown(*this, mechLabStory(campaign, gameData()));
}

bool App::tryPlanetStory() {
    return shown(*this, planetStory(campaign, gameData()));
}

bool App::runArrivalEncounters() {
    return shown(*this, arrivalEncounters(campaign, gameData()));
}

void App::reportUnknownStoryValues() {
    if (storyValuesReported)
        return;
    // Set before the check, so later calls skip it even when nothing was unknown.
    storyValuesReported = true;
    const std::vector<std::string> unknown = unknownStoryValues(storyValues);
    if (unknown.empty())
        return;
    std::string line = "Story values not known, what needs them stays inactive:";
    for (std::size_t i = 0; i < unknown.size(); ++i)
        line += (i == 0 ? " " : ", ") + unknown[i];
    log(widenBytes(line + "."));
}
