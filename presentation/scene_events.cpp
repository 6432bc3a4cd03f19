/*
 * Works out from a battle snapshot which short-lived events show at its tick and how they look.
 * The two builders test one fire event for validity, outcome, age and weapon, return nothing as
 * soon as a test fails, and otherwise fill a complete visual. Both look the weapon up in the
 * snapshot, so they see its state as of the snapshot rather than as of the shot. No state is kept
 * between calls: a visual ends once the snapshot's tick has moved past its window.
 */
#include "presentation/scene_events.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "presentation/render_scene.h"
#include "presentation/scene_geometry.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::FireEvent;
using qz::battle::Point3;

constexpr std::array<std::string_view, 4> kBeamWeapons = {"small_laser", "medium_laser", "large_laser",
                                                          "qor"};

// Beams start at the mount's side of the torso and a little below the eye line.
constexpr double kBeamMountOffset = 70.0;
constexpr double kBeamDrop = 14.0;
constexpr double kMinimumBeamLength = 500.0;

// An impact point at the world origin counts as no end point, so the zero vector is reserved for
// "none stored".
bool hasEndPoint(const FireEvent& event) {
    return squaredLength(event.impactPoint) > kDegenerateLength;
}

}  // namespace

const qz::battle::CombatantWeapon* findShooterWeapon(const BattleSnapshot& snapshot, std::uint32_t shooterId,
                                                     std::uint32_t weaponId) {
    const qz::battle::CombatantSnapshot* shooter =
        findCombatantSnapshot(snapshot, static_cast<std::int32_t>(shooterId));
    if (shooter == nullptr)
        return nullptr;
    for (const qz::battle::CombatantWeapon& weapon : shooter->weapons)
        if (weapon.id == static_cast<std::int32_t>(weaponId))
            return &weapon;
    // The pointer returned above refers to an element of the shooter's own weapon list, so it must
    // not be kept longer than that list.
    return nullptr;
}

bool isDischargeOutcome(std::uint8_t outcome) {
    return (outcome >= 1 && outcome <= 4) || outcome == 6;
}

std::optional<std::int32_t> impactEffectModelRecord(std::uint8_t kind, std::uint64_t age) {
    std::uint64_t lifetime = 12;
    std::int32_t firstRecord = 2;
    if (kind == kImpactMachineGun) {
        lifetime = 4;
        firstRecord = 8;
    } else if (kind == kImpactTerrain) {
        lifetime = 6;
        firstRecord = 5;
    }
    if (age == 0 || age > lifetime)
        return std::nullopt;
    // Two ticks a record: a beam impact aged 1 or 2 gives record 2, one aged 11 or 12 gives (11 -
    // 1) / 2 + 2 = 7. The age 0 test above also keeps the unsigned subtraction from wrapping.
    return static_cast<std::int32_t>((age - 1) / 2) + firstRecord;
}

bool isPlayerRecentlyHit(const BattleSnapshot& snapshot, std::int32_t playerId) {
    return std::any_of(
        snapshot.impactEffects.begin(), snapshot.impactEffects.end(), [&](const qz::battle::ImpactEffect& e) {
            // The strict tick comparison has to come before the subtraction, which is unsigned and
            // would wrap for a later effect. At snapshot tick 100, effects of ticks 97 to 99
            // count.
            return e.valid && e.targetKind == 1 && static_cast<std::int32_t>(e.targetId) == playerId &&
                   (e.delivery == 1 || e.delivery == 3) && e.tick < snapshot.tick &&
                   snapshot.tick - e.tick <= 3;
        });
}

std::optional<BeamVisual> buildBeamVisual(const BattleSnapshot& snapshot, const FireEvent& event) {
    if (!event.valid || !isDischargeOutcome(event.outcome))
        return std::nullopt;
    // An event from the snapshot's own tick or later gets age 0 and is dropped below. A shot of
    // tick 100 is drawn at ticks 101 and 102.
    const std::uint64_t age = snapshot.tick > event.tick ? snapshot.tick - event.tick : 0;
    if (age < 1 || age > 2)
        return std::nullopt;
    const qz::battle::CombatantSnapshot* shooter =
        findCombatantSnapshot(snapshot, static_cast<std::int32_t>(event.shooterId));
    const qz::battle::CombatantWeapon* weapon = findShooterWeapon(snapshot, event.shooterId, event.weaponId);
    if (shooter == nullptr || weapon == nullptr || !weapon->functional)
        return std::nullopt;
    if (std::find(kBeamWeapons.begin(), kBeamWeapons.end(), weapon->weaponId) == kBeamWeapons.end())
        return std::nullopt;

    // A miss stores no end point, so only a stored one can stand in for a missing direction.
    Point3 d = event.rayDirection;
    if (squaredLength(d) <= kDegenerateLength && hasEndPoint(event))
        d = {event.impactPoint.x - event.rayOrigin.x, event.impactPoint.y - event.rayOrigin.y,
             event.impactPoint.z - event.rayOrigin.z};
    // Written as negated comparisons so that NaN coordinates fail too. Past this point d has a
    // usable length, which the division further down relies on.
    if (!(squaredLength(event.rayOrigin) > kDegenerateLength) || !(squaredLength(d) > kDegenerateLength))
        return std::nullopt;

    BeamVisual beam;
    beam.eventId = event.eventId;
    beam.eventTick = event.tick;
    beam.shooterId = static_cast<std::int32_t>(event.shooterId);
    beam.weaponId = static_cast<std::int32_t>(event.weaponId);
    beam.weaponKey = weapon->weaponId;
    beam.mountName = weapon->location;
    // The first letter of the mount name picks the side; any other mount fires from the centre
    // line.
    const double side = beam.mountName.starts_with('L') ? -1.0 : beam.mountName.starts_with('R') ? 1.0 : 0.0;
    const double a = shooter->torsoYaw + shooter->heading;
    // Only the start is moved to the mount; the end stays on the ray from the eye, so the beam
    // converges on the aimed line. With a = 0 a left mount starts at x + 70 with z unchanged; with
    // a a quarter turn it starts at z - 70 with x unchanged.
    beam.startX = event.rayOrigin.x - std::cos(a) * side * kBeamMountOffset;
    beam.startY = event.rayOrigin.y - kBeamDrop;
    beam.startZ = event.rayOrigin.z + std::sin(a) * side * kBeamMountOffset;
    if (hasEndPoint(event)) {
        beam.endX = event.impactPoint.x;
        beam.endY = event.impactPoint.y;
        beam.endZ = event.impactPoint.z;
    } else {
        const double length = std::sqrt(squaredLength(d));
        // A weapon range of 300 still draws 500 units, one of 900 draws 900.
        const double reach = std::max(kMinimumBeamLength, event.weaponRange);
        beam.endX = event.rayOrigin.x + d.x / length * reach;
        beam.endY = event.rayOrigin.y + d.y / length * reach;
        beam.endZ = event.rayOrigin.z + d.z / length * reach;
    }
    beam.isQor = beam.weaponKey == "qor";
    return beam;
}

std::optional<MuzzleFlashVisual> buildMuzzleFlashVisual(const BattleSnapshot& snapshot,
                                                        const FireEvent& event,
                                                        CockpitWeightClass weightClass) {
    // Shown for a single tick: a shot of tick 100 flashes at snapshot tick 101 and at no other.
    if (!event.valid || event.tick + 1 != snapshot.tick || !isDischargeOutcome(event.outcome))
        return std::nullopt;
    const qz::battle::CombatantSnapshot* player = snapshot.findPlayerCombatant();
    if (player == nullptr || player->id != static_cast<std::int32_t>(event.shooterId))
        return std::nullopt;
    const qz::battle::CombatantWeapon* weapon = findShooterWeapon(snapshot, event.shooterId, event.weaponId);
    if (weapon == nullptr || weapon->weaponId != "machine_gun" || !weapon->functional)
        return std::nullopt;
    const bool left = weapon->location.starts_with('L');
    const bool right = weapon->location.starts_with('R');
    const auto weight = static_cast<std::int32_t>(weightClass);
    // Centre mounts have no flash, and a weight above 2 would run a left sprite into the
    // right-hand ones.
    if ((!left && !right) || weight > 2)
        return std::nullopt;
    MuzzleFlashVisual flash;
    flash.eventId = event.eventId;
    flash.eventTick = event.tick;
    flash.shooterId = static_cast<std::int32_t>(event.shooterId);
    flash.weaponId = static_cast<std::int32_t>(event.weaponId);
    flash.mountName = weapon->location;
    // Left mounts use sprites 6 to 8 and right mounts 9 to 11, by weight: a right mount with
    // weight 2 gives 11.
    flash.sprite = (right ? 9 : 6) + weight;
    flash.isRight = right;
    return flash;
}
