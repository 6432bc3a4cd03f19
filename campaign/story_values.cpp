/*
 * Tells which story values are still unknown. Each kind has its own mark for that: 0 for a planet
 * id, no value for a constant, and an empty text for a name or label.
 */
#include "campaign/story_values.h"

#include <algorithm>

bool knownLabels(const std::array<WideString, 2>& labels) {
    return std::none_of(labels.begin(), labels.end(), [](const WideString& label) { return label.empty(); });
}

std::vector<std::string> unknownStoryValues(const StoryValues& values) {
    std::vector<std::string> unknown;
    for (std::size_t i = 0; i < values.fixedPlanetIds.size(); ++i) {
        if (values.fixedPlanetIds[i] == 0)
            unknown.push_back("fixed story planet " + std::to_string(i + 1));
    }
    // The constants' slots 0, 1 and 2 belong to these locations, so the line names the location
    // and not the slot.
    constexpr int kConstantLocations[] = {1, 3, 5};
    for (std::size_t i = 0; i < values.fallbackConstants.size(); ++i) {
        if (!values.fallbackConstants[i])
            unknown.push_back("fallback constant of story location " + std::to_string(kConstantLocations[i]));
    }
    for (std::size_t i = 0; i < values.personNames.size(); ++i) {
        if (values.personNames[i].empty())
            unknown.push_back("story person " + std::to_string(i + 1));
    }
    // A pair gives one line whether one or both of its labels are missing, since it is known only
    // as a whole.
    if (!knownLabels(values.strikeChoiceLabels))
        unknown.push_back("choices of story action 11");
    if (!knownLabels(values.barStoryChoiceLabels))
        unknown.push_back("choices of the bar encounter");
    if (!knownLabels(values.arrivalChoiceLabels))
        unknown.push_back("choices of the four-page arrival encounter");
    if (values.leavePromptChoiceLabel.empty())
        unknown.push_back("first choice of the bar's leave prompt");
    return unknown;
}
