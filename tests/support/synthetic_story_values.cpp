/*
 * Makes one fixed set of invented story values and turns such a set into ini text. An unknown
 * value (planet id 0, an absent constant, an empty label) loses its whole line instead of leaving
 * a blank entry. The shorter writer calls the longer one with empty fingerprints.
 */
#include "tests/support/synthetic_story_values.h"

namespace testsupport {
namespace {

// Digits are found lowest first and put in at the front, without leading zeros: 0x1F gives "F",
// then "1F". The loop body runs once even for 0, so that gives "0x0".
std::string hex(std::uint64_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return "0x" + digits;
}

// The synthetic labels are ASCII: each character one byte.
std::string narrow(const WideString& text) {
    return std::string(text.begin(), text.end());
}

void textLine(std::string& file, const std::string& key, const WideString& value) {
    if (!value.empty())
        file += key + "=" + narrow(value) + "\n";
}

}  // namespace

StoryValues syntheticStoryValues() {
    StoryValues values;
    values.fixedPlanetIds = {3, 17, 29, 47, 88, 133};
    values.fallbackConstants = {0x71C3A9E5u, 0x4B8D2F17u, 0x9E05C6B3u};
    values.personNames = {u"VESSA ORLAN", u"DUMAK TREVE"};
    values.strikeChoiceLabels = {u"TAKE THE DEAL", u"TAKE THE MONEY"};
    values.barStoryChoiceLabels = {u"LISTEN", u"BUY A ROUND"};
    values.arrivalChoiceLabels = {u"FOLLOW HER", u"WALK AWAY"};
    values.leavePromptChoiceLabel = u"LOOK AROUND";
    return values;
}

std::string storyValuesFileText(const StoryValues& values, const mech3d::LimbCorrectionFingerprints& limbs) {
    std::string file = "; invented values of the synthetic data\n[story]\n";
    // The key number is the place in the list, not a running count: if the second id is 0,
    // fixed_planet_1 is followed by fixed_planet_3.
    for (std::size_t i = 0; i < values.fixedPlanetIds.size(); ++i) {
        if (values.fixedPlanetIds[i] != 0)
            file += "fixed_planet_" + std::to_string(i + 1) + "=PLANET " +
                    std::to_string(values.fixedPlanetIds[i]) + "\n";
    }
    // Indexes 0, 1 and 2 become the keys 1, 3 and 5. The test is for presence, so a known constant
    // of 0 is still written.
    for (std::size_t i = 0; i < values.fallbackConstants.size(); ++i) {
        if (values.fallbackConstants[i])
            file += "fallback_constant_" + std::to_string(2 * i + 1) + "=" +
                    hex(*values.fallbackConstants[i]) + "\n";
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        textLine(file, "person_" + n, values.personNames[i]);
        textLine(file, "strike_choice_" + n, values.strikeChoiceLabels[i]);
        textLine(file, "bar_story_choice_" + n, values.barStoryChoiceLabels[i]);
        textLine(file, "arrival_choice_" + n, values.arrivalChoiceLabels[i]);
    }
    textLine(file, "leave_prompt_choice", values.leavePromptChoiceLabel);
    // The heading needs at least one known fingerprint.
    if (limbs.record2 || limbs.record3)
        file += "[models]\n";
    if (limbs.record2)
        file += "defective_limb_fingerprint_1=" + hex(*limbs.record2) + "\n";
    if (limbs.record3)
        file += "defective_limb_fingerprint_2=" + hex(*limbs.record3) + "\n";
    return file;
}

std::string storyValuesFileText(const StoryValues& values) {
    return storyValuesFileText(values, mech3d::LimbCorrectionFingerprints{});
}

}  // namespace testsupport
