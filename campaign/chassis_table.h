#pragma once
// The ten chassis of the campaign, in type order: what a new walker of each type is made of, the
// pictures it is shown with, and the small conversions every per-chassis lookup goes through.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gamedata/main_image.h"
#include "platform/wide_string.h"

// Row 0..9 of the chassis table: 0 kestrin, 1 brenlet, 2 talvek, 3 ostrevan, 4 dravelin,
// 5 grathmoor, 6 tessarin, 7 mordakel, 8 skellion, 9 castovane. Rows 1 and 5 are sold on the
// market only and have no model.
using ChassisType = std::uint64_t;
inline constexpr std::size_t kChassisTypeCount = 10;

// A picture of "QZ_PICS.BIN" by its decoded offset; phase 0 or 1 of the bare-pixel read.
struct PictureDescriptor {
    std::int32_t index = 0;
    std::int32_t decodedOffset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t phase = 0;
};

struct ChassisWeaponEntry {
    WideStringView name;      // short name; empty = no weapon
    WideStringView location;  // "CT", "RA", "LA", "RT", "LT" or "HD"
};

struct ChassisRow {
    ChassisType type = 0;
    WideStringView displayName;
    PictureDescriptor icon;
    PictureDescriptor picture;
    std::int32_t weightTons = 0;
    std::int32_t speedKph = 0;
    std::int32_t jumpCapacity = 0;
    std::int32_t heatSinks = 0;
    std::int32_t jumpJets = 0;
    std::array<ChassisWeaponEntry, 10> weapons{};
};

const std::array<ChassisRow, kChassisTypeCount>& chassisTable();

// 0, 1 and 3..9 unchanged; every other value (2 included) gives 2.
ChassisType normaliseChassisType(ChassisType type);
// Exactly 0..9 is accepted, as that type.
std::optional<ChassisType> isValidChassisType(std::uint16_t word);
// The modelled chassis' identifier; none for the market-only types 1 and 5 and for any type above 9.
std::optional<std::string> chassisIdFromIndex(ChassisType type);
// The type of an identifier, compared exactly (length and bytes, letter case included).
std::optional<ChassisType> chassisIndexFromId(std::string_view id);

// Three rows of ten bytes, one per chassis type: image bytes 47075..47084, 47085..47094 and
// 47128..47137. Throws std::out_of_range when the image ends before byte 47137.
inline constexpr std::uint64_t kChassisOriginalBytesFirst = 47075;
inline constexpr std::uint64_t kChassisOriginalBytesThird = 47128;
std::array<std::uint8_t, 30> chassisOriginalBytes(ByteSpan image);
