// The arc a shot comes from, as the old rules' hit-location table reads it.
#include <cmath>
#include <numbers>

#include "battle/combatant.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

// The old rules' arc limits in 16-bit angles: 10920 and 27301 of the 65536 to a turn.
constexpr double kFrontLimit = 10920.0 * 2.0 * std::numbers::pi / 65536.0;
constexpr double kSideLimit = 27301.0 * 2.0 * std::numbers::pi / 65536.0;

constexpr std::uint8_t kArcFront = 0;
constexpr std::uint8_t kArcRear = 1;
constexpr std::uint8_t kArcPositiveSide = 2;
constexpr std::uint8_t kArcNegativeSide = 3;

}  // namespace

std::uint8_t Combatant::hitArc(const Combatant& target) const {
    const double bearing =
        qz::battlemath::atan2(position.x - target.position.x, position.z - target.position.z);
    const double r = std::remainder(bearing - target.heading, 2.0 * std::numbers::pi);
    if (std::fabs(r) < kFrontLimit)
        return kArcFront;
    if (std::fabs(r) < kSideLimit)
        return r >= 0.0 ? kArcPositiveSide : kArcNegativeSide;
    return kArcRear;
}

}  // namespace qz::battle
