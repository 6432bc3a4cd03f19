#pragma once
// A crew member's skill words as levels, and how a level rises with counted battles.
#include <cstdint>

#include "platform/wide_string.h"

// 0 POOR, 1 AVERAGE, 2 GOOD, 3 EXCELLENT.
using SkillLevel = std::uint8_t;

struct SkillAdvance {
    std::uint8_t level = 0;
    std::uint16_t counter = 0;
    bool advanced = false;
    bool operator==(const SkillAdvance&) const = default;
};

// "AVERAGE" 1, "GOOD" 2, "EXCELLENT" 3, exact and case-sensitive; anything else 0.
SkillLevel skillLevelOfWord(WideStringView word);
// "POOR", "AVERAGE", "GOOD", "EXCELLENT" for 0..3; a level above 3 reads as 3.
WideStringView skillWordOfLevel(std::uint32_t level);

// One counted battle: the commander's counter saturates at 0xFFFF and keeps counting at EXCELLENT,
// a hired pilot's saturates at 255 and is cleared at EXCELLENT; 3, 10 and 15 battles raise POOR,
// AVERAGE and GOOD by one.
SkillAdvance advanceSkill(std::uint8_t level, std::uint16_t counter, bool isCommander);
