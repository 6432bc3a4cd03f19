#pragma once
// One contract on the board, and the accepted contract: who offers it, against whom and where, the
// estimated opposition, and the three terms with their first values and caps.
#include <cstdint>
#include <optional>

#include "platform/wide_string.h"

struct ContractOffer {
    std::uint64_t offerIndex = ~std::uint64_t{0};  // position of the generated offer; all ones none
    std::uint8_t employerHouse = 0;
    std::uint8_t targetHouse = 0;
    bool targetIsHouse = true;  // the target slot named a house (0..4) rather than the planet's owner
    std::int32_t targetPlanetIndex = -1;  // position in the App's planet list
    WideString targetPlanetName;
    std::uint8_t targetPlanetClass = 0;
    std::optional<std::int32_t> terrainType;
    bool modThreeFlag = false;    // isMultipleOfThree(targetPlanetId x 31 + missionType)
    std::uint8_t targetSlot = 0;  // slot 0..7 of the employer's row of the class table
    std::uint8_t category = 1;    // mission category 1..4
    std::uint8_t missionType = 0;
    std::uint16_t targetPlanetId = 0;  // 1-based
    std::int32_t targetPlanetOrder = 2;
    WideString title;
    std::int32_t heavyCount = 0;
    std::int32_t mediumCount = 0;
    std::int32_t lightCount = 1;
    std::int32_t pay = 100;  // thousands of S-QUELT
    std::int32_t payCap = 100;
    std::int32_t salvage = 0;  // percent
    std::int32_t advance = 0;  // percent of the pay
    std::int32_t salvageCap = 0;
    std::int32_t advanceCap = 0;
    std::int32_t payBase = 100;
    std::int32_t salvageBase = 0;
    std::int32_t advanceBase = 0;
    std::int32_t round = 0;  // negotiation rounds used
    bool termsChanged = false;

    bool operator==(const ContractOffer&) const = default;
};
