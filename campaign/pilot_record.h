#pragma once
// The four crew slots of the unit; slot 0 is the commander.
#include <array>
#include <cstdint>

#include "platform/wide_string.h"

inline constexpr std::size_t kCrewSlotCount = 4;

// The commander's built-in name, eight characters (the project's own).
inline constexpr WideStringView kCommanderName = u"RHEN ASK";

struct PilotRecord {
    bool engaged = false;
    WideString name;
    WideString gunneryWord;  // "POOR", "AVERAGE", "GOOD" or "EXCELLENT"
    WideString pilotingWord;
    std::int32_t wage = 0;  // S-QUELT a month; 0 for the commander
    std::int32_t portrait = -1;
    std::int32_t recruitIndex = -1;  // index into the pilot candidates, -1 none
    std::uint16_t experience = 0;
    bool operator==(const PilotRecord&) const = default;
};

// Slot 0 engaged under the commander's name with both skills "POOR" and portrait 22; slots 1..3
// empty.
std::array<PilotRecord, kCrewSlotCount> defaultPilotSlots(WideStringView commanderName);
