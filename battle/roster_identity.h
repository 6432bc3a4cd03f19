#pragma once
// Who a walker fights for and where its entry state came from: the identity every combatant is
// created with and every snapshot carries.
#include <cstdint>
#include <string>

namespace qz::battle {

inline constexpr std::uint8_t kTeamPlayer = 0;
inline constexpr std::uint8_t kTeamOpposing = 1;
inline constexpr std::uint8_t kTeamNeutral = 2;

struct RosterIdentity {
    std::uint8_t team = kTeamNeutral;
    std::uint8_t houseIndex = 0;
    bool houseKnown = false;
    std::string houseName;
    std::string sourceTag;
    std::string entityId;           // "player:0", "player:1", "opposing:0", ...
    std::uint8_t originalSlot = 0;  // the old battle program's live-object slot 0..7
    bool originalSlotKnown = false;
    std::uint8_t gunnery = 1;
    std::uint8_t piloting = 1;
    bool operator==(const RosterIdentity&) const = default;
};

}  // namespace qz::battle
