#pragma once
// The campaign context of a launch: the accepted contract's employer, target, planet, scenario,
// estimated opposition and agreed terms. The battle copies it into every snapshot.
#include <cstdint>
#include <optional>
#include <string>

#include "campaign/opposing_lance.h"

namespace qz::battle {

inline constexpr std::uint8_t kCampaignKindNone = 0;
inline constexpr std::uint8_t kCampaignKindContract = 1;

struct CampaignLaunchSettings {
    std::uint8_t kind = kCampaignKindNone;
    std::string kindTag;
    std::uint8_t employerHouse = 0;
    std::string employerName;
    std::uint8_t targetHouse = 0;
    std::string targetName;
    std::uint8_t targetKnown = 1;
    std::string planetName;
    std::uint8_t planetCode = 0;
    std::optional<std::int32_t> terrainType;
    std::uint8_t offerVariant = 0;  // 1: a black sky
    std::uint64_t scenarioIndex = 2;
    std::string scenarioTag = "phase11_fixed_scenario_2";
    std::int32_t heavyCount = 0;
    std::int32_t mediumCount = 0;
    std::int32_t lightCount = 0;
    std::uint8_t flagA = 1;
    std::uint8_t flagB = 1;
    OpposingLance spawnContext;
    std::uint32_t pay = 0;  // thousands
    std::uint32_t salvagePercent = 0;
    std::uint32_t advancePercent = 0;
};

}  // namespace qz::battle
