#pragma once
// The old rules' integer ground: 16-bit magnitudes and range tests, the octagonal distance, the
// mapping between the old game's field units and the runtime's world units, the aim check of the
// stationary AI and the fresh live-object record of a slot. Pure; nothing throws.
#include <cstdint>

#include "battle/original_live_object.h"

namespace qz::battle {

struct Combatant;

inline constexpr std::int32_t kOldFieldHalfX = 44160;
inline constexpr std::int32_t kOldFieldHalfZ = 24000;
inline constexpr std::int32_t kOldCellUnits = 512;
inline constexpr std::int32_t kOldStartY = 300;

// |v| of a 32-bit value, except that 32768 counts as 32767 as in the old program.
std::uint32_t magnitude16(std::int32_t v);
// magnitude16(v) <= limit (or < limit); false when the magnitude exceeds 65535.
bool absAtMost16(std::int32_t v, std::uint16_t limit);
bool absBelow16(std::int32_t v, std::uint16_t limit);

// The old program's divisions by powers of two are shifts: they round toward minus infinity.
constexpr std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t q = value / divisor;
    return (value % divisor != 0 && ((value < 0) != (divisor < 0))) ? q - 1 : q;
}
// Two's-complement reduction to 32 bits.
constexpr std::int32_t wrap32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

struct OctagonalDistance {
    std::uint32_t value = 0;
    bool ok = false;
};

struct OctagonalDistanceRecord {
    std::int32_t dx = 0;
    std::int32_t dz = 0;
    std::uint32_t magnitudeX = 0;
    std::uint32_t magnitudeZ = 0;
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;
    std::uint32_t value = 0;
    bool ok = false;
};

// max(|dx|, |dz|) + floor(3 min / 8); not ok for the most negative 32-bit input.
OctagonalDistance octagonalDistance(std::int32_t dx, std::int32_t dz);
OctagonalDistanceRecord octagonalDistanceRecord(std::int32_t dx, std::int32_t dz);

// World units from old units and back, with s = cellSize / 512; y sits half the walker's old height
// below the old y.
double worldXFromOld(std::int32_t x, double cellSize);
double worldZFromOld(std::int32_t z, double cellSize);
double worldYFromOld(std::int32_t y, std::int32_t height, double cellSize);
double worldHeadingFromOld(std::int16_t angle);
std::int32_t oldXFromWorld(double x, double cellSize);
std::int32_t oldZFromWorld(double z, double cellSize);
std::int16_t oldHeadingFromWorld(double heading);

inline constexpr std::int16_t kAimPitchTolerance = 2912;

struct AimCheck {
    bool valid = false;
    bool fireOk = false;
    bool inArc = false;
    bool pitchOk = false;
    bool exactlyAligned = false;
    std::int32_t distance = 0;
    std::int16_t shooterAngle = 0;
    std::int16_t bearing = 0;
    std::int16_t bearingOffset = 0;
    std::int16_t arcLimit = 0;
    std::int16_t pitchAngle = 0;
    std::int16_t pitchAngleCopy = 0;
    std::int16_t pitchTolerance = kAimPitchTolerance;
    bool operator==(const AimCheck&) const = default;
};

// The stationary AI's aim check straight on world coordinates, which must be integral (and the
// shooter's heading an integral old angle); otherwise the record stays invalid.
AimCheck originalAimCheck(const Combatant& shooter, const Combatant& target);

// Little-endian words of the live-object image.
std::uint16_t imageWord(const LiveObjectImage& image, std::size_t offset);
void setImageWord(LiveObjectImage& image, std::size_t offset, std::uint16_t value);

struct DefaultLiveObjectRecord {
    bool valid = false;
    std::uint8_t slot = 0;
    bool create = false;
    std::uint8_t headerA = 0;
    std::uint8_t headerB = 0;
    std::uint16_t length = 0;
    LiveObjectImage image{};
    // The decoded words for the diagnostic record: image words 14, 22, 28, 44, 58, 60, 70, 81 and
    // 83, the byte at 62, the slot and the side.
    std::uint16_t word14 = 0;
    std::uint16_t word22 = 0;
    std::uint16_t word28 = 0;
    std::uint16_t word44 = 0;
    std::uint16_t word58 = 0;
    std::uint16_t word60 = 0;
    std::uint16_t word70 = 0;
    std::uint16_t word81 = 0;
    std::uint16_t word83 = 0;
    std::uint8_t byte62 = 0;
    std::uint8_t imageSlot = 0;
    std::uint8_t imageSide = 0;
};

// Valid for a slot below 8; with `create` the header bytes 1 and 1, the length 85 and the image
// as the old program starts it.
DefaultLiveObjectRecord defaultLiveObjectRecord(std::uint8_t slot, bool create);

}  // namespace qz::battle
