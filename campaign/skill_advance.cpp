/*
 * Converts skill words to levels and back, and moves a crew member one battle further. The level
 * doubles as the index into both tables, so it is clamped to 3 before either is read.
 */
#include "campaign/skill_advance.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::uint16_t, 3> kAdvanceThreshold = {3, 10, 15};
constexpr std::array<WideStringView, 4> kSkillWords = {u"POOR", u"AVERAGE", u"GOOD", u"EXCELLENT"};

}  // namespace

SkillLevel skillLevelOfWord(WideStringView word) {
    if (word == u"AVERAGE")
        return 1;
    if (word == u"GOOD")
        return 2;
    if (word == u"EXCELLENT")
        return 3;
    return 0;
}

WideStringView skillWordOfLevel(std::uint32_t level) {
    return kSkillWords[std::min<std::uint32_t>(level, 3)];
}

SkillAdvance advanceSkill(std::uint8_t level, std::uint16_t counter, bool isCommander) {
    SkillAdvance result{std::min<std::uint8_t>(level, 3), counter, false};
    if (isCommander) {
        if (result.counter != 0xFFFF)
            ++result.counter;
        if (result.level == 3)
            return result;
    } else {
        // Returning here for level 3 matters: the threshold table ends at level 2.
        if (result.level == 3) {
            result.counter = 0;
            return result;
        }
        result.counter = static_cast<std::uint16_t>(std::min(result.counter + 1, 255));
    }
    // The counter was raised first, so level 0 with counter 2 reaches 3 and returns level 1 with
    // counter 0.
    if (result.counter >= kAdvanceThreshold[result.level]) {
        ++result.level;
        result.advanced = true;
        result.counter = 0;
    }
    return result;
}
