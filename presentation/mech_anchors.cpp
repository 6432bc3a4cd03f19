/*
 * Places the start of shots on a walker's mesh. partAnchor finds a mount in the mesh's own axes
 * relative to the assembly's centre and lowest point, turns it by torso and heading, and moves it
 * to the world. Beams use it with the walker's present pose, projectiles with the pose stored at
 * launch. When no origin can be found, both callers keep the position the shot came with.
 */
#include "presentation/mech_anchors.h"

#include <algorithm>
#include <cmath>

namespace {

using mech3d::MeshBounds;
using mech3d::PosedComponent;

// The player's beams start at least this far in front of the eye, so they never fill the view.
constexpr double kMinimumBeamAhead = 30.0;
// Lengths up to this count as zero, which guards the divisions by r and u in muzzleAnchor.
constexpr double kShortestTrace = 0.0001;

double length(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

AnchorPoint partAnchor(const MechRenderRecord& record, std::string_view mountCode,
                       const std::optional<AnchorPose>& pose, const std::optional<AnchorTwist>& twist) {
    const MeshBounds& a = record.mesh.bounds;
    if (!a.valid || mountCode.empty())
        return {};
    const PosedComponent* leftArm = record.findPart("left_arm");
    const PosedComponent* rightArm = record.findPart("right_arm");
    const PosedComponent* torso = record.findPart("torso");
    const PosedComponent* cockpit = record.findPart("cockpit");
    const PosedComponent* leftLeg = record.findPart("left_leg");
    const PosedComponent* rightLeg = record.findPart("right_leg");

    const PosedComponent* part = nullptr;
    if (mountCode == "LA")
        part = leftArm;
    else if (mountCode == "RA")
        part = rightArm;
    else if (mountCode == "HD")
        part = cockpit;
    else if (mountCode == "LL")
        part = leftLeg;
    else if (mountCode == "RL")
        part = rightLeg;
    // Catches the torso codes, unknown codes and a named part the walker lacks. If the torso is
    // missing too, the bounds of the whole assembly serve.
    if (part == nullptr)
        part = torso;
    const MeshBounds& b = part != nullptr ? part->worldBounds : a;

    double lateral = b.centre.x;
    if (mountCode == "LT" || mountCode == "CT" || mountCode == "RT") {
        // With x from -6 to 6 the width is 12 and w is 2, so the side mounts sit at -4 and 4.
        const double w = (static_cast<double>(a.max.x) - a.min.x) / 6.0;
        // The arms tell which end of x is left. Unless both are present, left is taken as the high
        // end.
        const bool leftLow = leftArm != nullptr && rightArm != nullptr &&
                             rightArm->worldBounds.centre.x > leftArm->worldBounds.centre.x;
        if (mountCode == "LT")
            lateral = leftLow ? a.min.x + w : a.max.x - w;
        else if (mountCode == "RT")
            lateral = leftLow ? a.max.x - w : a.min.x + w;
        else
            lateral = a.centre.x;
    }
    // Height counts from the assembly's lowest point, so the pose's y is the level the walker
    // stands on. Forward reaches the part's front face, not its middle.
    const double height = static_cast<double>(b.centre.y) - a.min.y;
    double forward = static_cast<double>(b.max.z) - a.centre.z;
    // Must follow the side-mount choice, which works in mesh coordinates; the turns below need an
    // offset from the centre.
    lateral -= a.centre.x;
    if (twist && twist->enabled) {
        // Only the difference to the record's yaw is turned, so an equal angle changes nothing. A
        // quarter turn carries forward onto lateral.
        const double theta = twist->angle - record.visual.torsoYaw;
        // Held in f because the next line still needs the old forward.
        const double f = std::cos(theta) * forward - std::sin(theta) * lateral;
        lateral = std::sin(theta) * forward + std::cos(theta) * lateral;
        forward = f;
    }
    const AnchorPose p =
        pose ? *pose : AnchorPose{record.visual.x, record.visual.y, record.visual.z, record.visual.heading};
    const double c = std::cos(p.heading), s = std::sin(p.heading);
    // Heading 0 points forward along +z; at a quarter turn forward becomes +x and lateral becomes
    // -z.
    return AnchorPoint{static_cast<float>(c * lateral + p.x + s * forward), static_cast<float>(height + p.y),
                       static_cast<float>(p.z - s * lateral + c * forward), true};
}

BeamVisual projectileDrawRecord(const BattleRenderScene& scene, const std::vector<MechRenderRecord>& mechs,
                                const BeamVisual& beam) {
    // Works on a copy and moves only its start, so the beam still ends where it did.
    BeamVisual drawn = beam;
    const MechRenderRecord* shooter = findMechRenderRecord(mechs, beam.shooterId);
    if (shooter == nullptr)
        return drawn;
    const AnchorPoint anchor = partAnchor(*shooter, beam.mountName, std::nullopt, std::nullopt);
    if (anchor.valid) {
        drawn.startX = anchor.x;
        drawn.startY = anchor.y;
        drawn.startZ = anchor.z;
    }
    if (scene.mode == kPresentationCockpit && shooter->visual.isPlayer) {
        drawn.startY += scene.headBob;
        if (scene.eyePose.valid) {
            const double s = std::sin(scene.eyePose.heading), c = std::cos(scene.eyePose.heading);
            // The distance along the eye's horizontal heading; side offset and height do not
            // count.
            const double ahead = (drawn.startZ - scene.eyePose.z) * c + (drawn.startX - scene.eyePose.x) * s;
            if (ahead < kMinimumBeamAhead) {
                // Pushes along that heading by just the shortfall: at 12 ahead the start moves 18,
                // leaving its sideways offset alone.
                drawn.startX += (kMinimumBeamAhead - ahead) * s;
                drawn.startZ += (kMinimumBeamAhead - ahead) * c;
            }
        }
    }
    return drawn;
}

ProjectileDrawPose muzzleAnchor(const std::vector<MechRenderRecord>& anchorMechs,
                                const ProjectileVisual& projectile) {
    ProjectileDrawPose pose{static_cast<float>(projectile.x),    static_cast<float>(projectile.y),
                            static_cast<float>(projectile.z),    static_cast<float>(projectile.dirX),
                            static_cast<float>(projectile.dirY), static_cast<float>(projectile.dirZ)};
    if (!projectile.hasTrace)
        return pose;
    double ox = 0.0, oy = 0.0, oz = 0.0;
    // A given anchor point wins, and then the shooter need not be among the records.
    if (projectile.hasAnchorPoint) {
        ox = projectile.anchorX, oy = projectile.anchorY, oz = projectile.anchorZ;
    } else {
        const MechRenderRecord* shooter = findMechRenderRecord(anchorMechs, projectile.shooterId);
        if (shooter == nullptr)
            return pose;
        // Uses the launch position, heading and torso angle, so the origin stays put while the
        // shooter walks on.
        const AnchorPoint origin = partAnchor(
            *shooter, projectile.mountName,
            AnchorPose{projectile.muzzleX, projectile.muzzleY, projectile.muzzleZ, projectile.launchValueA},
            AnchorTwist{projectile.launchValueB, true});
        if (!origin.valid)
            return pose;
        ox = origin.x, oy = origin.y, oz = origin.z;
    }
    // Set before the trace checks: a return from here on until the end leaves anchored true,
    // adjusted false and the incoming position.
    pose.anchored = true;
    if (projectile.anchored) {
        if (!projectile.traceEndValid)
            return pose;
        const double r = length(projectile.traceEndX - projectile.traceStartX,
                                projectile.traceEndY - projectile.traceStartY,
                                projectile.traceEndZ - projectile.traceStartZ);
        if (r <= kShortestTrace)
            return pose;
        const double dx = projectile.traceEndX - ox, dy = projectile.traceEndY - oy,
                     dz = projectile.traceEndZ - oz;
        const double u = length(dx, dy, dz);
        if (u <= kShortestTrace)
            return pose;
        const double left = length(projectile.traceEndX - projectile.x, projectile.traceEndY - projectile.y,
                                   projectile.traceEndZ - projectile.z);
        // The share already flown, from the distance still left: r = 100 and left = 25 give 0.75.
        // The clamp holds the shot at the origin when it is farther from the end than the trace
        // start.
        const double t = std::clamp(1.0 - left / r, 0.0, 1.0);
        // The same share of the line from the mount, so the drawn path meets the real one at the
        // trace end.
        pose.x = static_cast<float>(ox + dx * t);
        pose.y = static_cast<float>(oy + dy * t);
        pose.z = static_cast<float>(oz + dz * t);
        pose.dx = static_cast<float>(dx / u);
        pose.dy = static_cast<float>(dy / u);
        pose.dz = static_cast<float>(dz / u);
    } else {
        // Shifts the whole path in parallel, so the incoming direction still fits and is kept.
        pose.x = static_cast<float>(ox + (projectile.x - projectile.traceStartX));
        pose.y = static_cast<float>(oy + (projectile.y - projectile.traceStartY));
        pose.z = static_cast<float>(oz + (projectile.z - projectile.traceStartZ));
    }
    pose.adjusted = true;
    return pose;
}
