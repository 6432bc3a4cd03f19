/*
 * Reduces a battle snapshot to a flat readiness record and holds the angle and number rounding
 * that goes with it. The record is filled in stages: presence flags and side counts, then the
 * player's pose, then the readiness of each kind of view, from which the requested mode picks its
 * own. Angles are rounded to whole degrees as doubles and narrowed to integers last, so large
 * values are wrapped or clamped before the cast.
 */
#include "presentation/presentation_mode.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "battle/snapshot_digest.h"

namespace {

// Whole degrees before any wrap, as a double: the value is integral and may be far outside the
// 32-bit range. Angles that are not finite count as 0.
double roundedDegrees(double radians) {
    const double degrees = radians * 180.0 / std::numbers::pi;
    // Tests the product, because a finite but huge angle can overflow to infinity in the
    // multiplication.
    if (!std::isfinite(degrees))
        return 0.0;
    // Half is added away from zero before the fraction is dropped: 2.5 gives 3 and -2.5 gives -3.
    return degrees >= 0.0 ? std::trunc(degrees + 0.5) : std::trunc(degrees - 0.5);
}

std::int32_t clampToInt32(double value) {
    // Written as a negated comparison so that NaN lands here too. Both limits are dealt with
    // before the cast, which is undefined for a double outside the range.
    if (!(value > static_cast<double>(std::numeric_limits<std::int32_t>::min())))
        return std::isnan(value) ? 0 : std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

}  // namespace

const char* presentationModeName(BattlePresentationMode mode) {
    switch (mode) {
        case kPresentationMissionStatus:
            return "mission_status";
        case kPresentationCommandMap:
            return "cockpit_command_map";
        case kPresentationCockpit:
            return "cockpit";
        case kPresentationExternal:
            return "external";
        default:
            return "tactical_map";
    }
}

bool isMapPresentationMode(BattlePresentationMode mode) {
    // Relies on the two map modes having the lowest values, 0 and 1.
    return mode < kPresentationTacticalMap;
}

std::int32_t radiansToCompassDegrees(double radians) {
    // Rounding comes before the wrap, so 359.6 degrees becomes 360 and then 0, not 360. fmod keeps
    // the sign of its argument: -90 stays -90 and is lifted to 270.
    double r = std::fmod(roundedDegrees(radians), 360.0);
    if (r < 0.0)
        r += 360.0;
    return static_cast<std::int32_t>(r);
}

std::int32_t radiansToDegrees(double radians) {
    return clampToInt32(roundedDegrees(radians));
}

std::int32_t roundToInt32(double value) {
    if (!std::isfinite(value))
        return 0;
    return clampToInt32(std::round(value));
}

PresentationReadiness presentationReadiness(const qz::battle::BattleSnapshot& snapshot,
                                            BattlePresentationMode mode) {
    return presentationReadiness(snapshot, mode, qz::battle::snapshotDigest(snapshot));
}

PresentationReadiness presentationReadiness(const qz::battle::BattleSnapshot& snapshot,
                                            BattlePresentationMode mode, std::uint64_t digest) {
    PresentationReadiness r;
    r.mode = mode;
    r.digest = digest;
    r.combatantCount = snapshot.combatants.size();
    r.objectivePresent = snapshot.objective.active;
    r.boundaryPresent = snapshot.boundary.active != 0;
    r.terrainPresent = snapshot.terrain.active;
    r.eyePosePresent = snapshot.eye.valid;

    for (const qz::battle::CombatantSnapshot& c : snapshot.combatants) {
        // Each combatant is counted once. The player flag is tested first, so a flagged player
        // belongs to the player's side whatever its team.
        if (c.isPlayer || c.identity.team == qz::battle::kTeamPlayer)
            ++r.playerSideCount;
        else if (c.identity.team == qz::battle::kTeamOpposing)
            ++r.opposingCount;
        else
            ++r.otherCount;
    }

    if (const qz::battle::CombatantSnapshot* player = snapshot.findPlayerCombatant()) {
        r.playerPresent = true;
        r.playerId = player->id;
        r.playerX = player->position.x;
        r.playerZ = player->position.z;
        r.bodyHeading = player->heading;
        r.torsoYaw = player->torsoYaw;
        // Without a valid eye pose the view looks along the body.
        r.cameraHeading = r.eyePosePresent ? snapshot.eye.heading : r.bodyHeading;
        r.bodyHeadingDegrees = radiansToCompassDegrees(r.bodyHeading);
        r.cameraHeadingDegrees = radiansToCompassDegrees(r.cameraHeading);
        r.torsoYawDegrees = radiansToDegrees(r.torsoYaw);
        r.pitchStep = player->mouseAim ? 0 : player->aimPitchSteps;
        r.speed = roundToInt32(player->speed);
        r.jumpCapable = player->hasJumpJets;
        r.jumpReady = player->jumpReady;
    }

    r.tacticalReady = r.playerPresent && (r.boundaryPresent || r.terrainPresent || r.combatantCount > 0);
    r.cockpitReady = r.playerPresent && r.eyePosePresent;
    r.externalReady = r.cockpitReady && r.opposingCount > 0;
    // Describes the snapshot independently of the mode; a digest of 0 counts as no digest.
    r.usable = r.digest != 0 && r.playerPresent && r.combatantCount == snapshot.combatants.size();

    switch (mode) {
        case kPresentationMissionStatus:
        case kPresentationCommandMap:
        case kPresentationTacticalMap:
            r.ready = r.tacticalReady;
            break;
        case kPresentationCockpit:
            r.ready = r.cockpitReady;
            break;
        case kPresentationExternal:
            r.ready = r.externalReady;
            break;
        // A value such as 7 is never ready, and its reason ends in "tactical_map", the name
        // presentationModeName() gives to unknown modes.
        default:
            r.ready = false;
            break;
    }
    if (!r.ready)
        r.reason = std::string(kPresentationNotReadyPrefix) + presentationModeName(mode);
    return r;
}
