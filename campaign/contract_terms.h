#pragma once
// The pure term rules of contract generation: the force band of the unit, the estimated opposition
// of a force value, the employer's pay cap and pay, and the salvage and advance shares.
#include <array>
#include <cstdint>

#include "campaign/chassis_table.h"

// Heavy, medium and light walker counts.
struct ForceCounts {
    std::uint8_t heavy = 0;
    std::uint8_t medium = 0;
    std::uint8_t light = 0;
    bool operator==(const ForceCounts&) const = default;
};

// (weightSum + 3) x 10 above reputation 35, + 2 from 21, + 1 from 9, else weightSum x 10.
std::int32_t contractForceBand(std::uint16_t reputation, std::uint16_t weightSum);
// 1 for chassis types 0..2, 2 for 3..5, 3 for 6..9, 0 otherwise.
std::uint8_t chassisWeightBand(ChassisType type);

// Heavy per 25, medium per 15 and light per 7 of the rest, trimmed to four walkers from the light
// end, at least one light; four heavies may become 3 + 1 or 2 + 2 by the roll.
ForceCounts splitForceCounts(std::int32_t value, std::uint32_t roll);
// The employer's pay cap for a force value, in thousands: 100..9990.
std::int32_t contractAmountByHouse(std::int32_t value, std::uint8_t house, std::uint32_t roll);
// max(100, (amount / 40) x 10).
std::int32_t contractPayScale(std::int32_t amount);

struct ContractShares {
    std::int32_t salvageCap = 0;
    std::int32_t advanceCap = 0;
    std::int32_t salvage = 0;
    std::int32_t advance = 0;
    bool operator==(const ContractShares&) const = default;
};
ContractShares contractShares(std::uint8_t house, std::int32_t positive, std::int32_t negative);
