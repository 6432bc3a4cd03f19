/*
 * Defines the values that go into and come out of one steering update, and the stages that can be
 * called on their own. Nothing is remembered between calls: whatever must last, such as the
 * avoidance mode and side, the stop latch and the angle steps, enters through SteeringInput and
 * comes back in the result. The result nests the record of each stage, so it also shows why a
 * walker turned, stopped or failed to step. Defaults stand for a stage that did not run, so test
 * valid before reading the rest.
 */
#pragma once
// One update of an old-rule walker with a goal: the bearing to the goal, walkers and the goal in
// the way, the grid probes in four directions, the avoidance heading, the limits on acceleration
// and turn, the integer pose advance, the ground under the new point, contacts and arrival. Old
// units, 16-bit angles and words throughout; nothing throws.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/steering_records.h"
#include "battle/terrain_collision_data.h"
#include "battle/terrain_scene_query.h"

namespace qz::battle {

// In 65536ths of a turn, so about 3 degrees for each update, either way.
inline constexpr std::int16_t kSteeringTurnLimit = 546;
// Bounds gains in speed only; slowing down has no limit.
inline constexpr std::int16_t kSteeringAccelerationLimit = 5;
inline constexpr std::int16_t kSideStep = 728;

// The position in the others list is the slot number: a walker skips itself by index and not by
// id, so absent slots must stay in the list with present false.
struct OtherObject {
    std::int32_t id = 0;
    bool present = false;
    std::int16_t side = 0;  // 1 for slots 4..7
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
};

// Kind 0 goes with a nonzero target id, and any other kind with id 0.
inline constexpr std::uint8_t kTargetKindWalker = 0;
inline constexpr std::uint8_t kTargetKindFixedPoint = 1;
inline constexpr std::uint8_t kTargetKindObjective = 2;

struct SteeringInput {
    std::uint8_t slot = 0;
    std::int16_t side = 0;
    std::int16_t actionWord = 0;
    std::int16_t statusWord = 0;
    // Any nonzero value keeps the step from starting.
    std::int16_t blockingWord = 0;
    std::int32_t x = 0, y = 0, z = 0;
    std::int16_t pitch = 0, roll = 0, heading = 0, pitchStep = 0, rollStep = 0;
    std::int16_t driftX = 0, driftZ = 0, driftY = 0;
    std::int16_t speed = 0;
    std::int16_t originalSpeed = 0;
    std::int16_t height = 0;
    std::int16_t heatPenalty = 0;
    // The smaller of the two multiplies the speed, so 0 in either one stops the walker.
    std::int16_t leftLegWorks = 1;
    std::int16_t rightLegWorks = 1;
    // Feed back newAvoidMode and newAvoidSide from the last choice; a side outside 0 to 2 makes
    // the choice invalid.
    std::int16_t avoidMode = 0;
    std::int16_t avoidSide = 0;
    std::int16_t stopLatch = 0;
    std::int16_t poseWordA = 0;
    std::int16_t poseWordB = 0;
    std::int32_t targetId = 0;
    std::uint8_t targetKind = kTargetKindWalker;
    std::int32_t targetX = 0, targetY = 0, targetZ = 0;
    std::vector<OtherObject> others;
    // Decides whether the goal is steered around; goalTestOff separately decides whether nearness
    // to it is checked after the move, and is off by default.
    bool goalPresent = false;
    std::uint8_t goalTestOff = 1;
    std::int16_t goalStopWord = 0;
    std::int32_t goalX = 0, goalZ = 0;
    SceneHint sceneHint;
    std::uint16_t checkWord = 0;
};

// 0 when heat is at most 400, else floor((heat - 1) / 400) x 6.
std::int16_t steeringHeatPenalty(std::int32_t heat);

// The sines and cosines belong to the new angles, and dx, dy and dz leave out the drift.
struct PoseAdvance {
    std::int32_t oldX = 0, oldY = 0, oldZ = 0;
    std::int32_t x = 0, y = 0, z = 0;
    std::int16_t pitch = 0, roll = 0, heading = 0;
    std::int16_t sinHeading = 0, cosHeading = 0, sinPitch = 0, cosPitch = 0;
    std::int32_t dx = 0, dy = 0, dz = 0;
};

PoseAdvance advanceOriginalPose(std::int32_t x, std::int32_t y, std::int32_t z, std::int16_t pitchBase,
                                std::int16_t rollBase, std::int16_t heading, std::int16_t pitchAdd,
                                std::int16_t rollAdd, std::int16_t turn, std::int16_t speed,
                                std::int16_t driftX, std::int16_t driftZ, std::int16_t driftY);

// The pose to carry on with, whether the move was accepted or held. When held, position, pitch and
// roll are the old ones and speed is 0.
struct PoseStep {
    bool valid = false;
    PoseAdvance advance;
    TerrainQuery terrain;
    bool moving = false;
    bool free = false;
    bool blocked = false;
    bool surfaceOne = false;
    std::int16_t sideStep = 0;
    std::int32_t x = 0, y = 0, z = 0;
    std::int16_t pitch = 0, roll = 0, heading = 0, pitchStep = 0, rollStep = 0, turnStep = 0;
    std::int16_t driftX = 0, driftZ = 0, driftY = 0, speed = 0;
    std::int16_t poseWordA = 0, poseWordB = 0;
    std::int16_t stopLatch = 0;
    // Filled whenever the query finds a record, even for a held move, so it describes the
    // attempted point and not the one the walker stays on.
    bool onSceneRecord = false;
    std::uint64_t sceneRecord = ~std::uint64_t{0};
    std::uint8_t sceneFace = 255;
};

PoseStep originalPoseStep(const TerrainSceneCatalog& catalog, std::int32_t x, std::int32_t y, std::int32_t z,
                          std::int16_t pitch, std::int16_t roll, std::int16_t heading, std::int16_t pitchStep,
                          std::int16_t rollStep, std::int16_t turn, std::int16_t driftX, std::int16_t driftZ,
                          std::int16_t driftY, std::int16_t speed, std::int16_t height,
                          std::int16_t stopLatch, std::int16_t stopFlag, std::int16_t poseWordA,
                          std::int16_t poseWordB, const SceneHint& sceneHint, std::uint16_t checkWord);

// Holds each intermediate value of the test; blocking is true only when near, ahead and within all
// are.
struct ObstacleTest {
    bool valid = false;
    std::int32_t dx = 0, dz = 0;
    std::int16_t heading = 0;
    std::uint16_t limit = 0;
    std::uint32_t distance = 0;
    bool near = false;
    std::int16_t bearing = 0;
    std::int16_t offset = 0;
    std::uint32_t offsetMagnitude = 0;
    bool ahead = false;
    std::int16_t sinOffset = 0;
    std::int32_t lateral = 0;
    std::uint32_t lateralMagnitude = 0;
    bool within = false;
    bool blocking = false;
};

ObstacleTest obstacleAhead(std::int32_t dx, std::int32_t dz, std::int16_t heading,
                           std::uint16_t lateralLimit);

struct AvoidanceChoice {
    bool valid = false;
    std::int16_t bearing = 0;
    bool forward = true;
    std::int16_t offset = 0;
    // Set only when the walker turns about because the fourth direction is the one left open.
    bool reverse = false;
    std::int16_t heading = 0;
    std::uint8_t mode = 0;  // forward XOR 1
    std::int16_t newAvoidMode = 0;
    std::int16_t newAvoidSide = 0;
};

AvoidanceChoice chooseAvoidanceHeading(std::int16_t bearing, bool forward, std::int16_t avoidMode,
                                       std::int16_t avoidSide, const std::array<bool, 4>& blocked);

struct ContactInput {
    std::uint8_t slot = 0;
    std::int16_t actionWord = 0;
    std::int16_t statusWord = 0;
    std::int16_t side = 0;
    std::int16_t speed = 0;
    std::int32_t x = 0, y = 0, z = 0;
    std::int32_t targetX = 0, targetY = 0, targetZ = 0;
    std::vector<OtherObject> others;
    std::uint8_t goalTestOff = 1;
    std::int16_t goalStopWord = 0;
    std::int32_t goalX = 0, goalZ = 0;
};

// At most one of an edge stop and a touch is reported, and near is worked out only when neither
// occurred.
struct ContactCheck {
    bool valid = false;
    bool edgeTested = false;
    // 0 and 1 are the positive and negative z edges, 2 and 3 the negative and positive x edges,
    // and 4 is none.
    std::uint8_t edge = 4;
    bool stop = false;
    bool touched = false;
    std::uint8_t touchedIndex = 255;
    std::int32_t touchedId = 0;
    bool ram = false;
    bool near = false;
};

ContactCheck checkMoveContacts(const ContactInput& in);

// A valid result can hold stages that did not run: after arrival avoidance stays invalid, and at
// new speed 0 contacts do. Take the new pose from finalStep, because firstStep ignores contacts.
struct SteeringResult {
    bool valid = false;
    bool started = false;
    bool obstaclesTested = false;
    bool goalTested = false;
    bool directionsProbed = false;
    bool leftField = false;
    std::int16_t mode = 0;  // 0 heading for the goal, 2 arrived
    std::int16_t bearing = 0;
    std::int32_t blockingId = 0;
    bool goalInWay = false;
    std::array<bool, 4> blocked{};
    AvoidanceChoice avoidance;
    std::int16_t wantedSpeed = 0;
    std::int16_t speedChange = 0;
    std::int16_t newSpeed = 0;
    std::int16_t turnAsked = 0;
    std::int16_t turnApplied = 0;
    std::int16_t turnLimit = kSteeringTurnLimit;
    PoseStep firstStep;
    ContactCheck contacts;
    PoseStep finalStep;
};

SteeringResult originalSteeringStep(const CollisionGrid& grid, const TerrainSceneCatalog& catalog,
                                    const SteeringInput& in);

}  // namespace qz::battle
