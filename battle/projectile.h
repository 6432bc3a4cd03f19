#pragma once
// A live projectile of the battle's pool: where it was launched, what it is bound to, where it
// flies and what its launch event was.
#include <cstdint>
#include <string>

#include "battle/battle_geometry.h"
#include "battle/fire_event.h"

namespace qz::battle {

inline constexpr std::size_t kProjectilePoolSize = 32;

struct Projectile {
    bool active = false;
    std::uint32_t id = 0;
    std::uint64_t launchTick = 0;
    std::uint32_t shooterId = 0;
    std::uint32_t weaponId = 0;
    std::string weaponName;
    Pose4 shooterPose;  // x, y, z and heading at launch
    double torsoYaw = 0.0;
    Point3 mountPoint;
    bool mountValid = false;
    std::uint8_t mountFlagB = 0;
    std::uint8_t targetKind = 0;
    std::uint32_t targetId = 0;
    bool bound = false;  // steers toward its target
    Point3 segmentStart;
    Point3 position;
    Point3 direction;
    Point3 boundOffset;  // the aim point in the target's frame
    std::uint8_t projectileKind = 255;
    std::uint16_t speed = 0;     // world units per sub-step
    std::uint16_t lifetime = 0;  // tenths of a second
    std::uint16_t lifeLeft = 0;
    std::uint16_t damageCode = 0;
    std::uint16_t profileRecord = 0;
    double launchOffset = 0.0;
    std::uint8_t launchOffsetFlag = 0;
    double substepCarry = 0.0;
    double lifeCarry = 0.0;
    bool boundCopy = false;
    std::uint8_t boundCopyFlag = 0;
    std::uint64_t profileDigest = 0;
    std::uint8_t profileFlag = 0;
    bool interceptable = false;
    FireEvent launchEvent;
    std::string provenance;
    bool operator==(const Projectile&) const = default;
};

}  // namespace qz::battle
