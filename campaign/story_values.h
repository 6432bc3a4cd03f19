#pragma once
// The story's values that only the old game's data can give: the six fixed story planets, the
// constants of three story locations' fallback names, the two persons of the story and the labels of
// the choices that are the old game's dialogue. They are held here, in this one record, each empty
// while it is not known. What needs an unknown value stays inactive (its encounter does not fire, a
// choice page shows without its choices, a fallback name stays empty), and a new campaign logs what
// is unknown. The tests' synthetic data holds invented values.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/wide_string.h"

inline constexpr std::size_t kFixedStoryPlanetCount = 6;

struct StoryValues {
    // Fixed story planets 1..6 by catalog id (1..146); 0 unknown. Fixed planet 2 is also the
    // fallback of story location 0.
    std::array<std::uint16_t, kFixedStoryPlanetCount> fixedPlanetIds{};
    // The constants mixed into the fallback index of story locations 1, 3 and 5.
    std::array<std::optional<std::uint32_t>, 3> fallbackConstants{};
    // The two persons whose names follow "TRUST " in the choices of story action 31.
    std::array<WideString, 2> personNames{};
    // Labels of the old game's dialogue: the choices of story action 11 (running 13 and 14), of the
    // bar encounter (29 and 30), of the four-page arrival encounter (31 and 32), and the first choice
    // of the bar's LEAVE prompt (22).
    std::array<WideString, 2> strikeChoiceLabels{};
    std::array<WideString, 2> barStoryChoiceLabels{};
    std::array<WideString, 2> arrivalChoiceLabels{};
    WideString leavePromptChoiceLabel;

    bool operator==(const StoryValues&) const = default;
};

// Whether both labels of a pair are known.
bool knownLabels(const std::array<WideString, 2>& labels);

// What is still unknown, in the order of the record ("fixed story planet 3", "fallback constant of
// story location 5", ...); empty when everything is known.
std::vector<std::string> unknownStoryValues(const StoryValues& values);
