// The old-rule steering step: speed and turn limits, arrival, avoidance, the grid and travel-line
// probes, the pose step's block and side step, contacts, and the terrain scene under a point.
#include <gtest/gtest.h>

#include "battle/battle_runtime.h"
#include "battle/fixed_angles.h"
#include "battle/runtime_abi.h"
#include "battle/steering_step.h"
#include "battle/travel_probes.h"
#include "tests/battle/old_rule_fixture.h"

namespace {

using namespace qz::battle;

// A walker at the field's centre heading along +z for a target 20000 units ahead.
SteeringInput ahead() {
    SteeringInput in;
    in.slot = 1;
    in.y = 300;
    in.originalSpeed = 80;
    in.height = 200;
    in.targetId = 7;
    in.targetZ = 20000;
    in.others.assign(8, OtherObject{});
    return in;
}

TEST(SteeringStep, SpeedFollowsTheWantedSpeedUpByFiveAndDownAtOnce) {
    const CollisionGrid grid = oldrule::flatGrid();
    const TerrainSceneCatalog catalog = oldrule::groundCatalog(0);
    struct Case {
        std::int16_t originalSpeed, speed, heatPenalty, leftLeg;
        std::int16_t wanted, newSpeed;
    };
    const Case cases[] = {
        {80, 40, 0, 1, 20, 20},    // drops in one step
        {80, 0, 0, 1, 20, 5},      // rises by five
        {80, 15, 0, 1, 20, 20},    // the last five
        {129, 0, 0, 1, 32, 5},     // 129 / 4
        {129, 29, 12, 1, 29, 29},  // heat above 800 takes 12
        {129, 10, 0, 0, 0, 0},     // a leg actuator gone
    };
    for (const Case& c : cases) {
        SteeringInput in = ahead();
        in.originalSpeed = c.originalSpeed;
        in.speed = c.speed;
        in.heatPenalty = c.heatPenalty;
        in.leftLegWorks = c.leftLeg;
        const SteeringResult r = originalSteeringStep(grid, catalog, in);
        ASSERT_TRUE(r.valid) << c.originalSpeed << " " << c.speed;
        EXPECT_EQ(r.wantedSpeed, c.wanted) << c.originalSpeed << " " << c.speed;
        EXPECT_EQ(r.newSpeed, c.newSpeed) << c.originalSpeed << " " << c.speed;
        EXPECT_EQ(r.finalStep.speed, c.newSpeed);
        EXPECT_EQ(r.finalStep.z, c.newSpeed) << "forward at angle 0 is +z";
        EXPECT_EQ(r.finalStep.x, 0);
        EXPECT_EQ(r.finalStep.y, 100) << "half the height over ground 0";
    }
    EXPECT_EQ(steeringHeatPenalty(400), 0);
    EXPECT_EQ(steeringHeatPenalty(801), 12);
    EXPECT_EQ(steeringHeatPenalty(401), 6);
}

TEST(SteeringStep, TurnsAtMost546AndStopsOnArrival) {
    const CollisionGrid grid = oldrule::flatGrid();
    const TerrainSceneCatalog catalog = oldrule::groundCatalog(0);
    SteeringInput in = ahead();
    in.heading = -3000;  // the wanted heading is 3000 away
    SteeringResult r = originalSteeringStep(grid, catalog, in);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.turnAsked, 3000);
    EXPECT_EQ(r.turnApplied, 546);
    EXPECT_EQ(r.finalStep.heading, -3000 + 546);
    in.heading = 200;
    EXPECT_EQ(originalSteeringStep(grid, catalog, in).turnApplied, -200);

    in = ahead();
    in.targetX = 150;
    in.targetZ = -150;
    in.speed = 10;
    in.heading = 1234;
    r = originalSteeringStep(grid, catalog, in);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.mode, 2);
    EXPECT_EQ(r.wantedSpeed, 0);
    EXPECT_EQ(r.newSpeed, 0);
    EXPECT_EQ(r.turnApplied, 0);
    EXPECT_FALSE(r.directionsProbed);
}

TEST(SteeringStep, AvoidanceHeadings) {
    struct Case {
        std::array<bool, 4> blocked;
        std::int16_t avoidMode, avoidSide;
        std::int16_t offset, newMode, newSide;
    };
    const Case cases[] = {
        {{false, false, false, false}, 0, 0, 0, 0, 0},
        {{false, false, false, false}, 2, 1, 32760, 2, 0},  // mode 2 turns about even with ahead free
        {{true, false, false, false}, 0, 0, 16380, 0, 1},
        {{true, false, false, false}, 0, 2, -16380, 0, 2},  // no longer tries the +16380 side
        {{true, true, false, false}, 0, 0, -16380, 0, 2},
        {{true, true, true, false}, 0, 1, 32760, 1, 1},
        {{false, false, false, false}, 1, 0, 16380, 0, 1},  // after turning about the sides come first
        {{true, true, true, true}, 0, 1, -16380, 0, 2},
        {{true, true, true, true}, 0, 0, 16380, 0, 1},
    };
    for (const Case& c : cases) {
        const AvoidanceChoice a = chooseAvoidanceHeading(1000, true, c.avoidMode, c.avoidSide, c.blocked);
        ASSERT_TRUE(a.valid);
        EXPECT_EQ(a.heading, wrap16(1000 + c.offset)) << c.avoidMode << " " << c.avoidSide;
        EXPECT_EQ(a.newAvoidMode, c.newMode) << c.avoidMode << " " << c.avoidSide;
        EXPECT_EQ(a.newAvoidSide, c.newSide) << c.avoidMode << " " << c.avoidSide;
    }
    EXPECT_FALSE(chooseAvoidanceHeading(0, true, 0, 3, {}).valid);
}

TEST(SteeringStep, GridProbesAndTheirEdges) {
    CollisionGrid grid = oldrule::flatGrid();
    // Ahead from the centre: the cells of the points 512 .. 2048 along +z.
    GrdProbe p = grdProbe(grid, 0, 0, 0, 0);
    ASSERT_TRUE(p.valid);
    EXPECT_FALSE(p.hit);
    EXPECT_EQ(p.stepX, 0);
    EXPECT_EQ(p.stepZ, 512);
    EXPECT_EQ(p.cellsScanned, 100u);
    oldrule::raiseCell(grid, 86, 43, 9);  // column (0 + 44160) / 512, row (24000 - 1536) / 512
    p = grdProbe(grid, 0, 0, 0, 0);
    ASSERT_TRUE(p.valid && p.hit);
    EXPECT_EQ(p.hitColumn, 86);
    EXPECT_EQ(p.hitRow, 43);
    EXPECT_EQ(p.hitByte, 9);
    EXPECT_EQ(p.hitSubstep, 1);  // the 5 x 5 scan of the first point already reaches it

    // Directions 1..3 turn the step by a quarter each way and about.
    EXPECT_EQ(grdProbe(grid, 0, 0, 0, 1).stepX, -512);
    EXPECT_EQ(grdProbe(grid, 0, 0, 0, 2).stepX, 512);
    EXPECT_EQ(grdProbe(grid, 0, 0, 0, 3).stepZ, -512);

    // A first point in the outer two cells aborts, which makes the whole step not valid.
    const GrdProbe edge = grdProbe(oldrule::flatGrid(), 0, 22600, 0, 0);
    EXPECT_FALSE(edge.valid);
    EXPECT_TRUE(edge.edgeAbort);
    SteeringInput in = ahead();
    in.z = 22600;
    in.targetZ = 23900;
    EXPECT_FALSE(originalSteeringStep(oldrule::flatGrid(), oldrule::groundCatalog(0), in).valid);

    // Ahead blocked by a grid byte, the +16380 side free.
    SteeringInput blocked = ahead();
    const SteeringResult r = originalSteeringStep(grid, oldrule::groundCatalog(0), blocked);
    ASSERT_TRUE(r.valid);
    EXPECT_TRUE(r.blocked[0]);
    EXPECT_EQ(r.avoidance.heading, 16380);
    EXPECT_EQ(r.turnApplied, 546);

    EXPECT_FALSE(grdProbe(CollisionGrid{}, 0, 0, 0, 0).valid);
    EXPECT_FALSE(grdProbe(oldrule::flatGrid(), 0, 0, 0, 4).valid);
}

TEST(SteeringStep, WalkersAndTheGoalInTheWay) {
    const CollisionGrid grid = oldrule::flatGrid();
    SteeringInput in = ahead();
    in.others[5] = OtherObject{55, true, 1, 300, 300, 1500};  // 1500 ahead, 300 aside
    SteeringResult r = originalSteeringStep(grid, oldrule::groundCatalog(0), in);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.blockingId, 55);
    EXPECT_EQ(r.blocked, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(r.avoidance.heading, 16380);
    in.others[5].x = 900;  // beyond 800 aside: not in the way
    r = originalSteeringStep(grid, oldrule::groundCatalog(0), in);
    EXPECT_EQ(r.blockingId, 0);
    EXPECT_FALSE(r.blocked[0]);

    const ObstacleTest t = obstacleAhead(300, 1500, 0, 800);
    EXPECT_TRUE(t.valid && t.near && t.ahead && t.within && t.blocking);
    EXPECT_FALSE(obstacleAhead(0, -1500, 0, 800).blocking);  // behind
    EXPECT_FALSE(obstacleAhead(0, 2100, 0, 800).blocking);   // 2048 or more away
    EXPECT_FALSE(obstacleAhead(0, 100, 0, 32768).valid);
}

TEST(SteeringStep, ContactsTouchAndRam) {
    struct Case {
        std::int32_t dx, dz, dy;
        std::int16_t otherSide, speed;
        bool touched, ram;
    };
    const Case cases[] = {{300, 300, 700, 1, 6, true, true},
                          {340, 0, 0, 1, 6, false, false},
                          {-339, 339, -799, 0, 6, true, false},  // same side: no ram
                          {0, 0, 0, 1, 5, true, false},          // too slow to ram
                          {0, 0, 800, 1, 6, false, false}};
    for (const Case& c : cases) {
        ContactInput in;
        in.slot = 1;
        in.speed = c.speed;
        in.x = 1000, in.y = 300, in.z = 1000;
        in.targetZ = 5000;
        in.others.assign(8, OtherObject{});
        in.others[4] = OtherObject{44, true, c.otherSide, 1000 + c.dx, 300 + c.dy, 1000 + c.dz};
        const ContactCheck k = checkMoveContacts(in);
        ASSERT_TRUE(k.valid);
        EXPECT_EQ(k.touched, c.touched) << c.dx << " " << c.dz << " " << c.dy;
        EXPECT_EQ(k.stop, c.touched);
        EXPECT_EQ(k.ram, c.ram) << c.dx << " " << c.dz << " " << c.dy;
    }
    ContactInput goal;
    goal.slot = 2;
    goal.x = 0, goal.y = 300, goal.z = 0;
    goal.goalTestOff = 0;
    goal.goalStopWord = 3;
    goal.goalX = 3199;
    goal.goalZ = 1399;
    EXPECT_TRUE(checkMoveContacts(goal).stop);
    goal.goalZ = 1400;  // 3200 only for slot 0
    EXPECT_FALSE(checkMoveContacts(goal).near);
    goal.slot = 0;
    EXPECT_TRUE(checkMoveContacts(goal).stop);
    ContactInput outside;
    outside.slot = 1;
    outside.x = 44161;
    EXPECT_TRUE(checkMoveContacts(outside).stop);
    EXPECT_EQ(checkMoveContacts(outside).edge, 3);
}

TEST(SteeringStep, ABlockedSlowWalkerSideStepsInPlace) {
    const TerrainSceneCatalog catalog = oldrule::groundCatalog(0);
    struct Case {
        std::int32_t x;
        std::int16_t speed, sideStep;
    };
    const Case cases[] = {{1001, 5, 728}, {1000, 5, -728}, {1001, 6, 0}};
    for (const Case& c : cases) {
        const PoseStep s = originalPoseStep(catalog, c.x, 300, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, c.speed, 200,
                                            0, 1, 0, 0, SceneHint{}, 0);
        ASSERT_TRUE(s.valid);
        EXPECT_TRUE(s.blocked);
        EXPECT_FALSE(s.free);
        EXPECT_EQ(s.sideStep, c.sideStep);
        EXPECT_EQ(s.heading, 100 + c.sideStep);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.speed, 0);
    }
    // With the stop latch already set the walker goes on.
    const PoseStep latched =
        originalPoseStep(catalog, 0, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 200, 1, 1, 0, 0, SceneHint{}, 0);
    EXPECT_TRUE(latched.free);
    EXPECT_EQ(latched.z, 20);
}

TEST(SteeringStep, PoseAdvanceWithPitch) {
    // Level: forward at angle 16384 is -x.
    PoseAdvance a = advanceOriginalPose(0, 0, 0, 0, 0, 16384, 0, 0, 0, 100, 0, 0, 0);
    EXPECT_EQ(a.dx, -100);
    EXPECT_EQ(a.dz, 0);
    // Pitched up by an eighth of a turn: the speed splits between height and ground, each floored.
    a = advanceOriginalPose(0, 0, 0, 0, 0, 0, 8192, 0, 0, 100, 1, 2, 3);
    EXPECT_EQ(a.dy, 70);
    EXPECT_EQ(a.dz, 70);
    EXPECT_EQ(a.dx, 0);  // floor(floor(-11585 x 100 / 16384) x 0 / 16384)
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.z, 72);
    EXPECT_EQ(a.y, 73);
}

TEST(TravelLine, ClearBlockedAndLeavingTheField) {
    CollisionGrid grid = oldrule::flatGrid();
    LineProbe p = probeTravelLine(grid, 0, 0, 300, 400, -300, 300);
    EXPECT_TRUE(p.valid && p.sameCell);
    EXPECT_EQ(p.clear, 1);

    p = probeTravelLine(grid, 5000, 0, 300, 0, 10000, 300);  // swapped so that x runs upward
    ASSERT_TRUE(p.valid);
    EXPECT_TRUE(p.swapped);
    EXPECT_FALSE(p.xMajor);
    EXPECT_EQ(p.stepX, 256);
    EXPECT_EQ(p.stepZ, -512);
    EXPECT_EQ(p.clear, 1);
    EXPECT_EQ(p.stepCount, 20);

    oldrule::raiseCell(grid, (2500 + 44160) / 512, (24000 - 5000) / 512, 19);  // 304 is above 300
    p = probeTravelLine(grid, 0, 10000, 300, 5000, 0, 300);
    ASSERT_TRUE(p.valid);
    EXPECT_TRUE(p.blocked);
    EXPECT_EQ(p.clear, 0);
    EXPECT_EQ(p.blockedAt, 9);
    p = probeTravelLine(grid, 0, 10000, 320, 5000, 0, 320);  // passes over it
    EXPECT_EQ(p.clear, 1);

    EXPECT_FALSE(probeTravelLine(grid, 0, 0, 300, 44160, 0, 300).valid);
    EXPECT_TRUE(probeTravelLine(grid, 0, 0, 300, 44160, 0, 300).leftField);
    EXPECT_FALSE(probeTravelLine(CollisionGrid{}, 0, 0, 300, 5000, 0, 300).valid);

    // Across the whole field along x: a step a column. From corner to corner the last step lands
    // beyond the field's edge, which is not a valid probe.
    const LineProbe longest = probeTravelLine(oldrule::flatGrid(), -44000, -23000, 300, 44000, 23000, 300);
    ASSERT_TRUE(longest.valid);
    EXPECT_TRUE(longest.xMajor);
    EXPECT_EQ(longest.stepZ, 267);
    EXPECT_EQ(longest.stepCount, 172);
    const LineProbe corners = probeTravelLine(oldrule::flatGrid(), -44159, -23999, 300, 44159, 23999, 300);
    EXPECT_FALSE(corners.valid);
    EXPECT_TRUE(corners.leftField && corners.reachedEnd);
}

TEST(TerrainScene, GroundUnderAPointAndTheHint) {
    TerrainSceneCatalog catalog = oldrule::groundCatalog(200, 64, 0);
    TerrainQuery q = queryTerrainScene(catalog, 1000, -2000, 0, 0, 0, SceneHint{}, 0);
    ASSERT_TRUE(q.valid && q.found);
    EXPECT_EQ(q.recordIndex, 0u);
    EXPECT_EQ(q.objectIndex, 0);
    EXPECT_EQ(q.layer, 0);
    EXPECT_EQ(q.faceIndex, 0);
    EXPECT_EQ(q.localX, 500);  // shifted by the record's scale
    EXPECT_EQ(q.groundHeight, 200);
    EXPECT_EQ(q.scaledGround, 400);  // 200 x 2^1
    EXPECT_EQ(q.slopeWord, 256);     // the slope rises along the heading
    EXPECT_EQ(q.queriesMade, 1u);

    q = queryTerrainScene(catalog, 1000, -2000, 0, 0, 0, SceneHint{0, true}, 0x100);
    EXPECT_TRUE(q.hintTried && q.hintHit && q.found);
    // The check word's high byte must match the hint's flag; the hinted record must exist.
    EXPECT_FALSE(queryTerrainScene(catalog, 0, 0, 0, 0, 0, SceneHint{0, true}, 0).valid);
    EXPECT_FALSE(queryTerrainScene(catalog, 0, 0, 0, 0, 0, SceneHint{}, 0x100).valid);
    EXPECT_FALSE(queryTerrainScene(catalog, 0, 0, 0, 0, 0, SceneHint{3, true}, 0x100).valid);
    // Outside the object: valid, nothing found.
    q = queryTerrainScene(catalog, 0, 24000 + 64001, 0, 0, 0, SceneHint{}, 0);
    EXPECT_TRUE(q.valid);
    EXPECT_FALSE(q.found);
    EXPECT_FALSE(queryTerrainScene(TerrainSceneCatalog{}, 0, 0, 0, 0, 0, SceneHint{}, 0).valid);
}

TEST(TerrainScene, ThePlayerFollowsAGroundFace) {
    BattleLaunchConfig config = oldrule::oldRuleBattle(0, {0, 0}, {}, {{0, 10000}});
    config.sceneCatalog = oldrule::groundCatalog(200);
    BattleRuntime runtime(config, battleRuntimeAbiTag());
    runtime.step();
    const Combatant& player = runtime.combatants[0];
    EXPECT_DOUBLE_EQ(player.groundHeight, 400.0 * 500.0 / 512.0);
    EXPECT_DOUBLE_EQ(player.position.y, player.groundHeight);
    ASSERT_TRUE(player.terrainContact.has_value());
    EXPECT_EQ(*player.terrainContact, 0u);
}

}  // namespace
