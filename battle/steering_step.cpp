/*
 * Moves an old-rule walker by one update in integer arithmetic. The main step picks a bearing,
 * tests what lies in the way, chooses a heading and limits speed and turn; it then makes a trial
 * move, checks contacts at the trial point and repeats the move from the same start with the stop
 * flag known. Sines and cosines are scaled by 16384, and angles wrap at 65536 to the turn. No
 * state is kept between calls: each stage returns a record whose valid flag must be tested before
 * its values are used.
 */
#include "battle/steering_step.h"

#include <algorithm>

#include "battle/fixed_angles.h"
#include "battle/old_rule_integers.h"
#include "battle/travel_probes.h"

namespace qz::battle {

namespace {

constexpr std::int32_t kArrivalRadius = 160;
constexpr std::uint16_t kWalkerLateralLimit = 800;
constexpr std::uint16_t kGoalLateralLimit = 1500;
constexpr std::int16_t kLevelOutStep = 256;
// Four short of a true quarter turn of 16384; kTurnAbout is exactly twice this.
constexpr std::int16_t kQuarterSide = 16380;
constexpr std::int16_t kOtherQuarterSide = -16380;  // 49156
constexpr std::int16_t kTurnAbout = 32760;

// Removes the 16384 scale after a multiplication. The product wraps to 32 bits before the
// division, and rounding goes down, so -40960 gives -3 and not -2.
std::int32_t floorFixed(std::int64_t product) {
    return static_cast<std::int32_t>(floorDiv(wrap32(product), 16384));
}

std::uint8_t highByte(std::int16_t word) {
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(word) >> 8);
}

// Returns a step against the sign of the high byte, not of the whole word: 300 gives -256 and 200
// gives 0, but -1 has high byte -1 and gives 256.
std::int16_t levelOut(std::int16_t word) {
    const std::int8_t high = static_cast<std::int8_t>(highByte(word));
    return static_cast<std::int16_t>(high > 0 ? -kLevelOutStep : (high < 0 ? kLevelOutStep : 0));
}

// Subtracts in 64 bits, because two far-apart 32-bit coordinates can overflow a 32-bit difference.
std::uint32_t absDiff(std::int32_t a, std::int32_t b) {
    const std::int64_t d = static_cast<std::int64_t>(a) - b;
    return static_cast<std::uint32_t>(d < 0 ? -d : d);
}

// Returns 4 inside the field. X is tested first, so a corner reports its x edge, and a point
// exactly on the limit is still inside.
std::uint8_t fieldEdge(std::int32_t x, std::int32_t z) {
    if (magnitude16(x) > static_cast<std::uint32_t>(kOldFieldHalfX))
        return x >= 0 ? 3 : 2;
    if (magnitude16(z) > static_cast<std::uint32_t>(kOldFieldHalfZ))
        return z < 0 ? 1 : 0;
    return 4;
}

}  // namespace

std::int16_t steeringHeatPenalty(std::int32_t heat) {
    if (heat <= 400)
        return 0;
    // Subtracting 1 keeps exact multiples of 400 in the lower step: 401 and 800 both give 6, and
    // 801 gives 12.
    return wrap16(floorDiv(static_cast<std::int64_t>(heat) - 1, 400) * 6);
}

// Adds the turn before moving, so the step already follows the new heading. Heading 0 runs along
// positive z, and a positive sine moves toward negative x. Drift is added after the rotation, so
// it acts along the field axes whatever the heading.
PoseAdvance advanceOriginalPose(std::int32_t x, std::int32_t y, std::int32_t z, std::int16_t pitchBase,
                                std::int16_t rollBase, std::int16_t heading, std::int16_t pitchAdd,
                                std::int16_t rollAdd, std::int16_t turn, std::int16_t speed,
                                std::int16_t driftX, std::int16_t driftZ, std::int16_t driftY) {
    PoseAdvance a;
    a.oldX = x, a.oldY = y, a.oldZ = z;
    a.pitch = wrap16(static_cast<std::int32_t>(pitchBase) + pitchAdd);
    a.roll = wrap16(static_cast<std::int32_t>(rollBase) + rollAdd);
    a.heading = wrap16(static_cast<std::int32_t>(heading) + turn);
    a.sinHeading = fixedSin(static_cast<std::uint16_t>(a.heading));
    a.cosHeading = fixedCos(static_cast<std::uint16_t>(a.heading));
    a.sinPitch = fixedSin(static_cast<std::uint16_t>(a.pitch));
    a.cosPitch = fixedCos(static_cast<std::uint16_t>(a.pitch));
    if (a.pitch == 0 && a.roll == 0) {
        a.dx = floorFixed(-static_cast<std::int64_t>(a.sinHeading) * speed);
        a.dz = floorFixed(static_cast<std::int64_t>(a.cosHeading) * speed);
        a.dy = 0;
    } else {
        // The x and z parts scale the speed by the cosine of the pitch separately, with opposite
        // signs, and each rounds down. At speed 5 and cosine 16000, q is -5 but r is 4, so merging
        // the two would change results. Roll selects this branch but does not enter the sums.
        const std::int32_t q = floorFixed(-static_cast<std::int64_t>(a.cosPitch) * speed);
        a.dx = floorFixed(static_cast<std::int64_t>(q) * a.sinHeading);
        const std::int32_t r = floorFixed(static_cast<std::int64_t>(a.cosPitch) * speed);
        a.dz = floorFixed(static_cast<std::int64_t>(r) * a.cosHeading);
        a.dy = floorFixed(static_cast<std::int64_t>(a.sinPitch) * speed);
    }
    a.x = wrap32(static_cast<std::int64_t>(x) + a.dx + driftX);
    a.z = wrap32(static_cast<std::int64_t>(z) + a.dz + driftZ);
    a.y = wrap32(static_cast<std::int64_t>(y) + a.dy + driftY);
    return a;
}

// Advances the pose, queries the terrain under the new point and either accepts the move or holds
// the walker. A held move is still a valid result; only a failed terrain query leaves valid false.
PoseStep originalPoseStep(const TerrainSceneCatalog& catalog, std::int32_t x, std::int32_t y, std::int32_t z,
                          std::int16_t pitch, std::int16_t roll, std::int16_t heading, std::int16_t pitchStep,
                          std::int16_t rollStep, std::int16_t turn, std::int16_t driftX, std::int16_t driftZ,
                          std::int16_t driftY, std::int16_t speed, std::int16_t height,
                          std::int16_t stopLatch, std::int16_t stopFlag, std::int16_t poseWordA,
                          std::int16_t poseWordB, const SceneHint& sceneHint, std::uint16_t checkWord) {
    PoseStep s;
    // Base angles of zero make the new pitch and roll equal to the steps alone. The pitch and roll
    // passed in are used only when the move is held.
    s.advance =
        advanceOriginalPose(x, y, z, 0, 0, heading, pitchStep, rollStep, turn, speed, driftX, driftZ, driftY);
    s.terrain =
        queryTerrainScene(catalog, s.advance.x, s.advance.z, highByte(s.advance.pitch),
                          highByte(s.advance.roll), highByte(s.advance.heading), sceneHint, checkWord);
    if (!s.terrain.valid)
        return s;
    s.valid = true;
    // No record counts as layer 0. On any other layer the next pitch and roll steps are zero, so
    // no levelling takes place there.
    const bool groundLayer = !s.terrain.found || s.terrain.layer == 0;
    const std::int16_t nextPitchStep = groundLayer ? levelOut(s.advance.pitch) : static_cast<std::int16_t>(0);
    const std::int16_t nextRollStep = groundLayer ? levelOut(s.advance.roll) : static_cast<std::int16_t>(0);
    const std::uint8_t surface = s.terrain.found ? s.terrain.surfaceClass : 0;
    s.moving = speed != 0;
    // Speed 0 is free whatever the flag or surface. A moving walker is held by surface class 2, or
    // by a stop flag while its latch is clear; a latch already set lets it move in spite of the
    // flag.
    s.free = !s.moving || !((stopFlag != 0 && stopLatch == 0) || surface == 2);
    s.surfaceOne = s.moving && s.free && surface == 1;
    s.blocked = s.moving && !s.free;
    // A slow held walker turns on the spot instead, to a side picked by the lowest bit of x: at x
    // = 7 and heading 1000 the new heading is 1728. Because x does not change while held, the side
    // stays the same from update to update.
    if (s.blocked && speed <= 5)
        s.sideStep = (x & 1) != 0 ? kSideStep : static_cast<std::int16_t>(-kSideStep);
    if (s.free) {
        const std::int32_t ground = s.terrain.found && s.terrain.layer == 0 ? s.terrain.scaledGround : 0;
        s.x = s.advance.x;
        s.z = s.advance.z;
        // Height comes from the ground and not from advance.y, so vertical drift and climb do not
        // reach the accepted position. Height 700 over scaled ground 40 gives 390.
        s.y = wrap32(floorDiv(height, 2) + ground);
        s.pitch = s.advance.pitch;
        s.roll = s.advance.roll;
        s.heading = s.advance.heading;
        s.pitchStep = nextPitchStep;
        s.rollStep = nextRollStep;
        s.turnStep = turn;
        s.driftX = driftX, s.driftZ = driftZ, s.driftY = driftY;
        s.speed = speed;
        s.poseWordA = poseWordA;
        s.poseWordB = poseWordB;
        // A moving step overwrites the latch, so one without a stop flag clears it; standing still
        // keeps it.
        s.stopLatch = s.moving ? stopFlag : stopLatch;
    } else {
        // Speed, drift, angle steps and pose words are left at their zero defaults, so a held
        // result also brings the walker to rest. The requested turn is dropped in favour of
        // sideStep.
        s.x = x, s.y = y, s.z = z;
        s.pitch = pitch;
        s.roll = roll;
        s.heading = wrap16(static_cast<std::int32_t>(heading) + s.sideStep);
        s.stopLatch = stopLatch;
    }
    if (s.terrain.found) {
        s.onSceneRecord = true;
        s.sceneRecord = s.terrain.recordIndex;
        s.sceneFace = s.terrain.faceIndex;
    }
    return s;
}

// An object blocks when it is nearer than 2048, less than 16380 off the heading and its sideways
// distance is under the limit. At distance 1800 a sine of 8192 gives a lateral of 900, which is
// outside 800 but inside 1500.
ObstacleTest obstacleAhead(std::int32_t dx, std::int32_t dz, std::int16_t heading,
                           std::uint16_t lateralLimit) {
    ObstacleTest t;
    t.dx = dx, t.dz = dz, t.heading = heading, t.limit = lateralLimit;
    const OctagonalDistance d = octagonalDistance(dx, dz);
    if (!d.ok || lateralLimit >= 32768)
        return t;
    t.valid = true;
    t.distance = d.value;
    t.near = t.distance < 2048;
    t.bearing = fixedAtan2(dx, dz);
    t.offset = wrap16(static_cast<std::int32_t>(t.bearing) - heading);
    t.offsetMagnitude = magnitude16(t.offset);
    t.ahead = t.offsetMagnitude < 16380;
    t.sinOffset = fixedSin(static_cast<std::uint16_t>(t.offset));
    t.lateral = wrap32(floorDiv(static_cast<std::int64_t>(t.distance) * t.sinOffset, 16384));
    t.lateralMagnitude = magnitude16(t.lateral);
    t.within = t.lateralMagnitude < lateralLimit;
    t.blocking = t.near && t.ahead && t.within;
    return t;
}

// Tries straight on, one side, the other side and then reverse, and takes the first that is open
// and that the remembered mode and side allow. The new mode and side must be passed in again next
// update, or the walker would swing back and forth at an obstacle.
AvoidanceChoice chooseAvoidanceHeading(std::int16_t bearing, bool forward, std::int16_t avoidMode,
                                       std::int16_t avoidSide, const std::array<bool, 4>& blocked) {
    AvoidanceChoice c;
    c.bearing = bearing;
    c.forward = forward;
    // The unsigned cast rejects negative sides together with those above 2.
    if (static_cast<std::uint16_t>(avoidSide) > 2)
        return c;
    c.valid = true;
    const std::int32_t base = forward ? 0 : kTurnAbout;
    // Mode 1 is left by a reverse and rules out going straight, so the walker takes a side before
    // it heads for the goal again. Going straight clears the remembered side.
    if (!blocked[0] && avoidMode != 1) {
        c.offset = avoidMode == 0 ? static_cast<std::int16_t>(0) : kTurnAbout;
        c.newAvoidMode = avoidMode;
        // Side 2 skips the first side even when it is open, so a walker already going round the
        // other way keeps to it.
        c.newAvoidSide = 0;
    } else if (!blocked[1] && avoidSide != 2) {
        c.offset = kQuarterSide;
        c.newAvoidMode = 0;
        c.newAvoidSide = 1;
    } else if (!blocked[2]) {
        c.offset = kOtherQuarterSide;
        c.newAvoidMode = 0;
        c.newAvoidSide = 2;
    } else if (!blocked[3]) {
        // Reversing keeps the side, so the next update still knows which way was being tried.
        c.offset = kTurnAbout;
        c.reverse = true;
        c.newAvoidMode = 1;
        c.newAvoidSide = avoidSide;
    } else {
        // With all four blocked the sides alternate: side 1 changes to 2, and 0 or 2 changes to 1.
        c.offset = avoidSide == 1 ? kOtherQuarterSide : kQuarterSide;
        c.newAvoidMode = 0;
        c.newAvoidSide = avoidSide == 1 ? 2 : 1;
    }
    // A bearing of 1000 with the first side chosen gives 17380. When not forward, 2 * base is
    // 65520, which wraps to -16.
    c.heading = wrap16(static_cast<std::int32_t>(bearing) + 2 * base + c.offset);
    c.mode = forward ? 0 : 1;
    return c;
}

// Tests the field edge, then other walkers, then the goal. An edge or a touch returns at once, so
// the later tests keep their defaults.
ContactCheck checkMoveContacts(const ContactInput& in) {
    ContactCheck c;
    if (in.slot >= 8 || in.others.size() > 8)
        return c;
    c.valid = true;
    // A target on or beyond the limit switches the edge test off, so a walker sent out of the
    // field is not stopped at its edge.
    const bool targetOutside = magnitude16(in.targetX) >= static_cast<std::uint32_t>(kOldFieldHalfX) ||
                               magnitude16(in.targetZ) >= static_cast<std::uint32_t>(kOldFieldHalfZ);
    if (!(in.slot == 0 || in.statusWord == 8 || in.actionWord == 3 || in.targetY < 0 || targetOutside)) {
        c.edgeTested = true;
        c.edge = fieldEdge(in.x, in.z);
        if (c.edge < 4) {
            c.stop = true;
            return c;
        }
    }
    for (std::size_t i = 0; i < in.others.size(); ++i) {
        const OtherObject& o = in.others[i];
        if (!o.present || i == in.slot)
            continue;
        // A box test on each axis; the lowest touching slot wins. A touch always stops, but it is
        // a ram only above speed 5 and against the other side.
        if (absDiff(o.x, in.x) < 340 && absDiff(o.z, in.z) < 340 && absDiff(o.y, in.y) < 800) {
            c.touched = true;
            c.stop = true;
            c.touchedIndex = static_cast<std::uint8_t>(i);
            c.touchedId = o.id;
            c.ram = in.speed > 5 && o.side != in.side;
            return c;
        }
    }
    // Slot 0 gets a deeper z range than the others. Being near sets the flag; it stops the walker
    // only when goalStopWord is 3 or more.
    const std::uint32_t limit = in.slot == 0 ? 3200u : 1400u;
    c.near = in.goalTestOff == 0 && absDiff(in.goalX, in.x) < 3200 && in.y < 3000 &&
             absDiff(in.goalZ, in.z) < limit;
    c.stop = c.near && in.goalStopWord >= 3;
    return c;
}

// Returns early with valid false when a stage cannot finish, and the stage flags then show how far
// it came. Only a valid final step makes the whole result valid.
SteeringResult originalSteeringStep(const CollisionGrid& grid, const TerrainSceneCatalog& catalog,
                                    const SteeringInput& in) {
    SteeringResult r;
    // A walker target needs a nonzero id and every other kind needs id 0; a mismatch refuses to
    // start.
    if (in.blockingWord != 0 || in.slot >= 8 || in.others.size() > 8 ||
        (in.targetId != 0) != (in.targetKind == kTargetKindWalker))
        return r;
    r.started = true;
    const std::int32_t dx = wrap32(static_cast<std::int64_t>(in.targetX) - in.x);
    const std::int32_t dz = wrap32(static_cast<std::int64_t>(in.targetZ) - in.z);
    std::int16_t wantedHeading = in.heading;
    // Arrival needs both axes within 160 and skips all obstacle work. Heading stays as it is and
    // the wanted speed becomes 0.
    if (magnitude16(dx) < static_cast<std::uint32_t>(kArrivalRadius) &&
        magnitude16(dz) < static_cast<std::uint32_t>(kArrivalRadius)) {
        r.mode = 2;
        r.bearing = in.heading;
    } else {
        r.mode = 0;
        r.bearing = fixedAtan2(dx, dz);
        bool walkerInWay = false;
        for (std::size_t i = 0; i < in.others.size(); ++i) {
            const OtherObject& o = in.others[i];
            if (!o.present || i == in.slot)
                continue;
            const ObstacleTest t =
                obstacleAhead(wrap32(static_cast<std::int64_t>(o.x) - in.x),
                              wrap32(static_cast<std::int64_t>(o.z) - in.z), in.heading, kWalkerLateralLimit);
            if (!t.valid)
                return r;
            // The first blocker is the one reported, but the loop goes on, since an invalid test
            // of a later walker must still end the step.
            if (t.blocking && !walkerInWay) {
                walkerInWay = true;
                r.blockingId = o.id;
            }
        }
        r.obstaclesTested = true;
        if (in.goalPresent) {
            const ObstacleTest t = obstacleAhead(wrap32(static_cast<std::int64_t>(in.goalX) - in.x),
                                                 wrap32(static_cast<std::int64_t>(in.goalZ) - in.z),
                                                 in.heading, kGoalLateralLimit);
            if (!t.valid)
                return r;
            r.goalInWay = t.blocking;
            r.goalTested = true;
        }
        for (std::uint8_t d = 0; d < 4; ++d) {
            // Something in the way closes all four directions without probing the grid, so
            // chooseAvoidanceHeading takes its last case and turns to a side.
            if (walkerInWay || r.goalInWay) {
                r.blocked[d] = true;
                continue;
            }
            const GrdProbe probe = grdProbe(grid, in.x, in.z, r.bearing, d);
            if (!probe.valid)
                return r;
            if (probe.hit) {
                r.blocked[d] = true;
                continue;
            }
            if (probe.substeps < 4)
                return r;
            // The fourth probe point must lie within the field, which is why fewer than four
            // substeps end the step above.
            const GrdProbePoint& last = probe.points[3];
            if (magnitude16(last.x) > static_cast<std::uint32_t>(kOldFieldHalfX) ||
                magnitude16(last.z) > static_cast<std::uint32_t>(kOldFieldHalfZ)) {
                r.leftField = true;
                return r;
            }
            r.blocked[d] = false;
        }
        r.directionsProbed = true;
        r.avoidance = chooseAvoidanceHeading(r.bearing, true, in.avoidMode, in.avoidSide, r.blocked);
        if (!r.avoidance.valid)
            return r;
        wantedHeading = r.avoidance.heading;
    }
    // The weaker leg scales the speed, so one leg at 0 stops the walker. Speed 100 with penalty 12
    // and both legs at 1 gives 88, and a quarter of that, 22, is wanted.
    const std::int16_t legs = std::min(in.leftLegWorks, in.rightLegWorks);
    const std::int16_t capacity =
        wrap16(static_cast<std::int32_t>(legs) * (in.originalSpeed - in.heatPenalty));
    r.wantedSpeed = r.mode == 2 ? static_cast<std::int16_t>(0) : static_cast<std::int16_t>(capacity / 4);
    r.speedChange = wrap16(static_cast<std::int32_t>(r.wantedSpeed) - in.speed);
    // Only speeding up is limited: from 10 toward 22 the new speed is 15, while a drop from 30 to
    // 0 happens in one update.
    r.speedChange = std::min(r.speedChange, kSteeringAccelerationLimit);
    r.newSpeed = wrap16(static_cast<std::int32_t>(in.speed) + r.speedChange);
    // Wrapping picks the shorter way round: from -32000 to 32000 is -1536, not 64000, and the
    // clamp makes it -546.
    r.turnAsked = wrap16(static_cast<std::int32_t>(wantedHeading) - in.heading);
    r.turnApplied = std::clamp<std::int16_t>(r.turnAsked, -kSteeringTurnLimit, kSteeringTurnLimit);
    // A trial with the stop flag at 0, made to find the point at which contacts are tested.
    // Surface class 2 can still hold it, and the contacts are then tested at the old position.
    r.firstStep =
        originalPoseStep(catalog, in.x, in.y, in.z, in.pitch, in.roll, in.heading, in.pitchStep, in.rollStep,
                         r.turnApplied, in.driftX, in.driftZ, in.driftY, r.newSpeed, in.height, in.stopLatch,
                         0, in.poseWordA, in.poseWordB, in.sceneHint, in.checkWord);
    if (!r.firstStep.valid || !r.firstStep.terrain.valid)
        return r;
    std::int16_t stopFlag = in.stopLatch;
    if (r.newSpeed != 0) {
        ContactInput c;
        c.slot = in.slot;
        c.actionWord = in.actionWord;
        c.statusWord = in.statusWord;
        c.side = in.side;
        c.speed = r.newSpeed;
        c.x = r.firstStep.x, c.y = r.firstStep.y, c.z = r.firstStep.z;
        c.targetX = in.targetX, c.targetY = in.targetY, c.targetZ = in.targetZ;
        c.others = in.others;
        c.goalTestOff = in.goalTestOff;
        c.goalStopWord = in.goalStopWord;
        c.goalX = in.goalX, c.goalZ = in.goalZ;
        r.contacts = checkMoveContacts(c);
        if (!r.contacts.valid)
            return r;
        stopFlag = r.contacts.stop ? 1 : 0;
    }
    // Starts again from the input pose and not from firstStep, so the walker does not move twice.
    r.finalStep =
        originalPoseStep(catalog, in.x, in.y, in.z, in.pitch, in.roll, in.heading, in.pitchStep, in.rollStep,
                         r.turnApplied, in.driftX, in.driftZ, in.driftY, r.newSpeed, in.height, in.stopLatch,
                         stopFlag, in.poseWordA, in.poseWordB, in.sceneHint, in.checkWord);
    r.valid = r.finalStep.valid;
    return r;
}

}  // namespace qz::battle
