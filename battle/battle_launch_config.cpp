/*
 * Fills the launch record's movement values and derives the player's identity and the radar range
 * from plain inputs. The tuning values are stored unchecked; a tick length that is not positive is
 * only refused when the runtime converts it to milliseconds.
 */
#include "battle/battle_launch_config.h"

#include <array>

namespace qz::battle {

void BattleLaunchConfig::setMovementTuning(double tick, double forwardFactor, double reverseFactor,
                                           double accelerationRate, double decelerationRate, double turn) {
    tickSeconds = tick;
    forwardSpeedFactor = forwardFactor;
    reverseSpeedFactor = reverseFactor;
    acceleration = accelerationRate;
    deceleration = decelerationRate;
    turnRate = turn;
}

RosterIdentity BattleLaunchConfig::playerIdentity() const {
    RosterIdentity identity;
    identity.team = playerTeam;
    identity.houseKnown = playerHouse.has_value();
    // An absent house also yields index 0, so readers must test the known flag first; the slot
    // below works alike.
    identity.houseIndex = playerHouse.value_or(0);
    identity.houseName = playerTeamName;
    identity.sourceTag = sourceTag;
    identity.entityId = playerEntityId;
    identity.originalSlotKnown = playerOriginalSlot.has_value();
    identity.originalSlot = playerOriginalSlot.value_or(0);
    identity.gunnery = playerGunnery;
    identity.piloting = playerPiloting;
    return identity;
}

std::uint16_t radarRangeMeters(std::uint32_t step) {
    static constexpr std::array<std::uint16_t, 4> kRanges = {4000, 2000, 1000, 500};
    // The mask keeps any step inside the table: step 5 becomes 1 and gives 2000.
    return kRanges[step & 3u];
}

}  // namespace qz::battle
