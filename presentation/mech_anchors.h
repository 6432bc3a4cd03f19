#pragma once
// Where beams and projectiles start on the posed walkers: the arm, leg, cockpit or torso of a
// two-letter mount code, turned with the walker (and, for a projectile, with its torso at launch).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "presentation/mech_render_record.h"
#include "presentation/render_scene.h"

struct AnchorPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool valid = false;
};

// Where a walker stands for an anchor: position and body heading (radians).
struct AnchorPose {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double heading = 0.0;
};

// The torso's angle at launch; the anchor turns by its difference to the walker's torso yaw.
struct AnchorTwist {
    double angle = 0.0;
    bool enabled = false;
};

struct ProjectileDrawPose {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    float dz = 0.0f;
    bool anchored = false;  // an origin was found
    bool adjusted = false;  // the position was moved to it
};

// "LA", "RA", "HD", "LL", "RL": that part when it is there; "LT", "CT", "RT": a sixth of the
// walker's width in from its left or right edge, or its middle, at the torso; anything else the
// torso, else the whole walker. Invalid without valid assembly bounds or without a code. Without a
// pose the record's visual places it.
AnchorPoint partAnchor(const MechRenderRecord& record, std::string_view mountCode,
                       const std::optional<AnchorPose>& pose, const std::optional<AnchorTwist>& twist);

// The beam starting at its shooter's mount; the player's own beams in the cockpit start at least
// 30 units in front of the eye, raised by the head bob.
BeamVisual projectileDrawRecord(const BattleRenderScene& scene, const std::vector<MechRenderRecord>& mechs,
                                const BeamVisual& beam);

// A traced projectile drawn from its shooter's mount at launch: anchored ones along the line from
// there to the trace end, as far as they have flown; others at their offset from the trace start.
ProjectileDrawPose muzzleAnchor(const std::vector<MechRenderRecord>& anchorMechs,
                                const ProjectileVisual& projectile);
