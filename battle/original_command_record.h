#pragma once
// The old battle program's initial command of a placed slot: which way the walker faces when the
// battle begins, from its side's placement mode word, the two sides' first slots, the exit edges
// of the battle area and an objective point. Pure integer computation; nothing throws.
#include <cstdint>

namespace qz::battle {

inline constexpr std::uint8_t kCommandKindNone = 0;
inline constexpr std::uint8_t kCommandKindBearing = 1;  // towards the other side's first slot
inline constexpr std::uint8_t kCommandKindEdge = 2;     // away over an exit edge
inline constexpr std::uint8_t kCommandKindPoint = 3;    // towards the explicit point
inline constexpr std::uint8_t kCommandKindSubstitution = 4;

inline constexpr std::int32_t kSubstitutionPointX = 1377850189;
inline constexpr std::int32_t kSubstitutionPointZ = 1412263541;

// Positions are old-game units: x, and z for the old game's second ground axis.
struct CommandRecordInput {
    std::uint8_t slot = 0;  // 0..3 the player side, 4..7 the opposing side
    bool valid = false;
    std::int16_t commandWord = 0;  // the side's placement mode word
    bool placementPresent = false;
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::int32_t playerSlot0X = 0;
    std::int32_t playerSlot0Z = 0;
    std::int32_t opposingSlot0X = 0;
    std::int32_t opposingSlot0Z = 0;
    bool boundaryPresent = false;
    std::uint8_t edgeBits = 0;
    bool explicitPoint = false;
    bool substitution = false;
    std::int32_t explicitX = 0;
    std::int32_t explicitZ = 0;
    std::int32_t substitutionX = kSubstitutionPointX;
    std::int32_t substitutionZ = kSubstitutionPointZ;
};

struct OriginalCommandRecord {
    bool valid = false;
    bool placementPresent = false;
    bool validFlag = false;
    bool wordIsZero = false;
    bool wordInRange = false;  // 0..4
    bool boundaryPresent = false;
    std::uint8_t edgeBits = 0;
    std::uint8_t chosenEdgeBit = 0;
    bool explicitPoint = false;
    bool substitution = false;
    std::uint8_t kind = kCommandKindNone;
    std::uint8_t slot = 0;
    std::int16_t opposing = 0;  // 1 for the opposing side's slots
    std::int16_t word = 0;
    std::int32_t x = 0;
    std::int32_t y = 300;
    std::int32_t z = 0;
    std::uint8_t flag = 1;
    std::int16_t bearing = 0;  // from the player side's first slot to the opposing side's
    std::int16_t heading = 0;  // the old angle the walker starts facing
    bool operator==(const OriginalCommandRecord&) const = default;
};

// Not valid for a slot of 8 or more, an invalid request, a word outside 0..4, no placement, an
// edge command without a boundary, or a point command without a point.
OriginalCommandRecord originalCommandRecord(const CommandRecordInput& in);

}  // namespace qz::battle
