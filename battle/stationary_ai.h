#pragma once
// The old rules' to-hit number of the stationary AI, kept apart so that it can be read for a moving
// enemy too, which the AI itself never shoots at.
#include <cstdint>

namespace qz::battle {

inline constexpr const char* kStationaryFireTag =
    "DROSK.EXE:FUN_1000_71e1/7d2e/a3ee/b961/a660/c74e/1AA6_0953_table/a79f/a86d/aae0:stationary_integer_zero_"
    "pitch_3d_target_and_friendly_lane:0.1s_cadence_bridge:original_CB7F_shared_rng:replacement_update_"
    "schedule";

// Decision codes of the stationary AI.
inline constexpr std::uint8_t kStationaryMoving = 1;
inline constexpr std::uint8_t kStationaryNotOneEnemy = 2;
inline constexpr std::uint8_t kStationaryEnemyMoving = 3;
inline constexpr std::uint8_t kStationaryNoReadyWeapon = 4;
inline constexpr std::uint8_t kStationaryBeyondReach = 5;
inline constexpr std::uint8_t kStationaryPitch = 6;
inline constexpr std::uint8_t kStationaryArc = 7;
inline constexpr std::uint8_t kStationaryLaneUnsettled = 8;
inline constexpr std::uint8_t kStationaryAimNotCentred = 9;
inline constexpr std::uint8_t kStationaryFriendlyInLane = 10;
inline constexpr std::uint8_t kStationaryCannotAct = 11;
inline constexpr std::uint8_t kStationaryWeaponBroken = 12;
inline constexpr std::uint8_t kStationaryWeaponRecycling = 13;
inline constexpr std::uint8_t kStationaryWeaponNoAmmunition = 14;
inline constexpr std::uint8_t kStationaryWeaponOutOfBand = 15;
inline constexpr std::uint8_t kStationaryWeaponHot = 16;
inline constexpr std::uint8_t kStationaryNoWeaponExamined = 17;
inline constexpr std::uint8_t kStationaryFire = 18;

// trunc(|enemy speed|) / 30 plus the band's base 6, 2, 4, 6 or 12, less 4 for an enemy standing
// exactly still. Band 0..4: minimum, short, medium, long, beyond.
std::int16_t stationaryToHitNumber(double enemySpeed, std::uint8_t band);

}  // namespace qz::battle
