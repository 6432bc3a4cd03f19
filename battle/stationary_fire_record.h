#pragma once
// The last decision of the old-rule stationary AI of a walker: why it did or did not fire, and the
// aim values and dice of a shot.
#include <cstdint>
#include <string>

namespace qz::battle {

inline constexpr std::int16_t kStationaryPitchTolerance = 2912;

struct StationaryFireRecord {
    bool valid = false;
    std::uint64_t decisionNumber = 0;
    std::uint64_t updateNumber = 0;
    std::uint64_t tick = 0;
    std::uint64_t fireTick = 0;
    std::int32_t combatantId = 0;
    bool singleTarget = false;
    std::int32_t targetId = 0;
    std::int32_t weaponId = 0;
    std::uint8_t code = 0;
    double targetDistance = 0.0;
    std::uint8_t readyWeapons = 0;
    std::uint16_t longestRange = 0;
    double reach = 0.0;
    // Lane flags.
    bool targetNearest = false;
    bool allAligned = false;
    bool laneFlagC = false;
    bool laneFlagD = false;
    bool distanceKnown = false;
    // The target's aim values.
    std::int16_t shooterAngle = 0;
    std::int16_t bearing = 0;
    std::int16_t bearingOffset = 0;
    std::int16_t arcLimit = 0;
    std::int16_t pitchAngle = 0;
    std::int16_t pitchAngleCopy = 0;
    std::int16_t pitchTolerance = kStationaryPitchTolerance;
    bool pitchOk = false;
    // The nearest friendly in the line of fire.
    std::int32_t friendlyId = 0;
    double friendlyDistance = 0.0;
    std::uint8_t friendlyFlagA = 0;
    bool friendlyFlagB = false;
    // The chosen weapon's band.
    double minRange = 0.0;
    double maxRange = 0.0;
    bool rangeFlag = false;
    std::uint16_t bestDamage = 0;
    std::uint8_t band = 0;
    // The dice.
    std::int16_t toHitNumber = 0;
    std::uint8_t roll = 0;
    bool hit = false;
    std::uint8_t arc = 0;
    std::uint8_t locationRoll = 0;
    std::uint8_t section = 5;
    bool fireFlagA = false;
    bool fireFlagB = false;
    std::string tag;
    bool operator==(const StationaryFireRecord&) const = default;
};

}  // namespace qz::battle
