#pragma once
// The old game's contract rules as tables of the main image: which target slots each employer
// house opens and how high their categories go, the planets of each slot and house, and the 34
// mission descriptors. Read fresh whenever offers are generated or a save's board is decoded.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "gamedata/main_image.h"

inline constexpr std::size_t kMissionCount = 34;
inline constexpr std::size_t kContractPlanetCount = 146;

inline constexpr std::uint64_t kContractClassTableOffset = 38658;     // 5 x 8 bytes
inline constexpr std::uint64_t kContractRangeStartOffset = 62044;     // 5 x u16
inline constexpr std::uint64_t kContractRangeCountOffset = 62054;     // 5 x u16
inline constexpr std::uint64_t kContractPlanetPointerOffset = 62064;  // 146 x u16 (the planet table)
inline constexpr std::uint64_t kMissionCountOffset = 71446;           // + category: count - 1
inline constexpr std::uint64_t kMissionListPointerOffset = 71451;     // + 2 x category: u16 pointer
inline constexpr std::uint64_t kDirectTargetPointerOffset = 72592;    // 5 x u16 pointer to 64 bytes
// The categories in the order their descriptors follow one another.
inline constexpr std::array<std::uint8_t, 4> kMissionCategoryOrder = {1, 2, 4, 3};

struct MissionDescriptor {
    std::uint16_t dataPointer = 0;  // data-segment pointer of the mission's data
    std::uint8_t missionType = 0;   // first byte of that data; never 0, unique in the table
    std::uint8_t category = 0;      // 1..4
    std::uint8_t extended = 0;      // 1 for mission types 15, 16 and 18
    std::uint8_t spare = 0;
};

struct ContractTables {
    std::array<std::array<std::uint8_t, 8>, 5> classTable{};  // 0 empty slot, else the highest category
    std::array<std::array<std::array<std::uint8_t, 8>, 8>, 5> directTargets{};  // planet ids 1..146
    std::array<std::uint16_t, 5> rangeStart{};  // first planet index of each house's own range
    std::array<std::uint16_t, 5> rangeCount{};  // size of the range less one
    std::array<std::uint8_t, kContractPlanetCount> planetContractLevel{};
    std::vector<MissionDescriptor> missions;                       // categories 1, 2, 4, 3 in this order
    std::array<std::vector<std::uint64_t>, 5> missionsByCategory;  // list 0 stays empty
};

// Throws std::runtime_error "invalid original contract class table", "invalid original contract
// direct target", "empty original contract category table", "invalid original contract planet
// range", "invalid original mission descriptor", "oversize original mission table" or "incomplete
// original mission table"; a read past the end of the image throws std::out_of_range.
ContractTables readContractTables(ByteSpan image);

// Half-days a contract takes: the mission type's base (0 from type 37 on), 28 per day of travel
// (at least one), 4 per step of the current planet's duration byte and 2 per step of the target's.
std::int32_t contractDuration(std::uint16_t travelDays, std::uint8_t currentPlanetByte,
                              std::uint8_t targetPlanetByte, std::uint8_t missionType);

// (class - 1) mod 3; none for class 0.
std::optional<std::int32_t> planetTerrainType(std::uint8_t planetClass);
