// Walker collisions: the circle-against-footprint test, the ram rule's 16-bit arithmetic, and the
// collision stage of the tick on a runtime with hand-placed footprints and an objective structure.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/walker_collision.h"
#include "gamedata/battle_math.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::CollisionEvent;
using qz::battle::Combatant;
using qz::battle::ConvexFootprint;
using qz::battle::FootprintContact;
using qz::battle::Point3;

// An axis-aligned square footprint, counter-clockwise in (x, z).
ConvexFootprint square(double cx, double cz, double half, std::int32_t ordinal = 1,
                       std::uint16_t recordId = 7) {
    ConvexFootprint f;
    f.ordinal = ordinal;
    f.recordId = recordId;
    f.centerX = cx;
    f.centerZ = cz;
    f.halfExtentX = half;
    f.halfExtentZ = half;
    f.height = 400.0;
    // The corner order makes the edge along the lowest z the first one, which the centre case
    // below relies on for its normal of (0, -1).
    f.hull = {{cx - half, cz - half}, {cx + half, cz - half}, {cx + half, cz + half}, {cx - half, cz + half}};
    return f;
}

TEST(WalkerCollision, ACircleTouchesAFootprintByItsEdgesAndCornersAndFromInside) {
    const ConvexFootprint f = square(1000.0, 1000.0, 100.0);
    const double diagonal = std::sqrt(0.5);
    // The circle's radius is 50 and the box ends at 1100. At x = 1151 the gap is 51, a miss; at
    // 1140 it is 40, so the depth is 50 - 40 = 10. Past a corner by (30, 30) the distance is the
    // root of 1800, about 42.4. For a centre inside the box, the distance to the nearest edge is
    // added instead: 50 + 50 = 100, and 100 + 50 = 150 in the middle, where all edges tie.
    const struct {
        const char* name;
        double x;
        double z;
        bool touches;
        double dx;
        double dz;
        double depth;
    } cases[] = {
        {"far away", 2000.0, 1000.0, false, 0, 0, 0},
        {"beyond the box but near", 1151.0, 1000.0, false, 0, 0, 0},
        {"against the right edge", 1140.0, 1000.0, true, 1.0, 0.0, 10.0},
        {"against a corner", 1130.0, 1130.0, true, diagonal, diagonal, 50.0 - std::sqrt(1800.0)},
        {"inside, nearer the right edge", 1050.0, 1000.0, true, 1.0, 0.0, 100.0},
        {"at the centre: the first edge", 1000.0, 1000.0, true, 0.0, -1.0, 150.0},
    };
    for (const auto& c : cases) {
        FootprintContact contact;
        ASSERT_EQ(qz::battle::circleVsConvexPolygon(f, Point3{c.x, 0.0, c.z}, 50.0, &contact), c.touches)
            << c.name;
        if (!c.touches)
            continue;
        // The contact points at the caller's footprint and holds no copy, so the footprint has to
        // outlive it. The direction is a unit vector leading from the footprint towards the
        // circle.
        EXPECT_EQ(contact.footprint, &f) << c.name;
        EXPECT_NEAR(contact.directionX, c.dx, 1e-12) << c.name;
        EXPECT_NEAR(contact.directionZ, c.dz, 1e-12) << c.name;
        EXPECT_NEAR(contact.depth, c.depth, 1e-9) << c.name;
    }
    ConvexFootprint flat = f;
    flat.hull.resize(2);
    // Two corners enclose no area, so even a circle centred on the footprint does not touch it.
    EXPECT_FALSE(qz::battle::circleVsConvexPolygon(flat, Point3{1000.0, 0.0, 1000.0}, 50.0, nullptr));

    qz::battle::TerrainObjectCollision both;
    both.valid = true;
    both.footprints = {square(1000.0, 1000.0, 100.0, 1), square(1020.0, 1000.0, 100.0, 2)};
    FootprintContact first;
    // The second footprint's edge is at 1120, so its depth would be 50 - 20 = 30 against 10 for
    // the first. List order decides, not depth.
    ASSERT_TRUE(qz::battle::firstFootprintContact(both, Point3{1140.0, 0.0, 1000.0}, 50.0, &first));
    EXPECT_EQ(first.footprint->ordinal, 1);  // the first in order, though the second reaches deeper
    both.valid = false;
    EXPECT_FALSE(qz::battle::firstFootprintContact(both, Point3{1140.0, 0.0, 1000.0}, 50.0, nullptr));
}

// Headings count 65536 to a turn and only their difference modulo a turn matters. Momentum is tons
// x speed x 20 held in signed 16 bits: 20 x 25 x 20 = 10000 fits, but 75 x 30 x 20 = 45000 wraps
// to -20536 and knocks nobody down. Divided by the target's 20 x 20 = 400, the result must exceed
// 20 for a standing target; a disabled one falls at 6 already. Into 85 t, 10000 / 1700 is below 6,
// so nobody falls.
TEST(WalkerCollision, TheRamRuleKnocksDownByMomentumInSixteenBits) {
    constexpr std::int64_t kHeadOn = 32768;  // opposite headings
    const struct {
        const char* name;
        std::int32_t rammerTons;
        std::int32_t targetTons;
        std::int32_t rammerSpeed;
        std::int32_t targetSpeed;
        std::int64_t rammerHeading;
        std::int32_t targetDisabled;
        std::uint16_t falls;
    } cases[] = {
        {"20 t at 25 into a standing 20 t: 10000 / 400 = 25", 20, 20, 25, 0, kHeadOn, 0,
         qz::battle::kTargetFalls},
        {"20 t at 20: 20 is not above 20", 20, 20, 20, 0, kHeadOn, 0, 0},
        {"equal headings", 20, 20, 25, 0, 0, 0, 0},
        {"a disabled target at 6", 20, 20, 6, 0, kHeadOn, -1, qz::battle::kTargetFalls},
        {"a standing target at 6", 20, 20, 6, 0, kHeadOn, 0, 0},
        {"75 t at 30 wraps to a negative momentum", 75, 20, 30, 0, kHeadOn, 0, 0},
        {"into a faster walker: the rammer falls", 20, 20, 6, 80, kHeadOn, 0, qz::battle::kRammerFalls},
        {"into an 85 t walker", 20, 85, 25, 0, kHeadOn, 0, 0},
        {"24571 apart is head-on", 20, 20, 25, 0, 24571, 0, qz::battle::kTargetFalls},
        {"24570 apart is not", 20, 20, 25, 0, 24570, 0, 0},
        {"unwrapped headings a turn apart", 20, 20, 25, 0, kHeadOn + 65536 * 3, 0, qz::battle::kTargetFalls},
        {"no tonnage", 0, 20, 25, 0, kHeadOn, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qz::battle::ramKnockdown(c.rammerTons, c.targetTons, c.rammerSpeed, c.targetSpeed,
                                           c.rammerHeading, 0, c.targetDisabled),
                  c.falls)
            << c.name;
}

// The player's kestrin (radius 100) with collision resolution on, nothing else.
BattleLaunchConfig field() {
    BattleLaunchConfig c;
    c.collisionReady = 1;
    c.playerX = 40000.0;
    c.playerZ = 20000.0;
    return c;
}

BattleRuntime build(const BattleLaunchConfig& c) {
    return BattleRuntime(c, qz::battle::battleRuntimeAbiTag());
}

// Looked up by id, and a reference into the runtime, so changes made through it take effect in the
// next step.
Combatant& player(BattleRuntime& r) {
    return *r.findCombatant(r.playerId);
}

// The player walks 25 east in the tick, from 110 west of the footprint's lower-left corner's x,
// 50 below its z, and ends 98.6 from the corner.
struct CornerApproach {
    BattleRuntime runtime;
    // Where the movement alone would put the walker, before any collision is resolved; the contact
    // is measured from here.
    double afterMoveX;
    double afterMoveZ;
};

// Heading 0 points along +z and a quarter turn along +x, hence sine for x and cosine for z.
// Throttle 1.0 matches the speed of 250, so the walker keeps its pace through the tick.
CornerApproach approachCorner(BattleLaunchConfig c) {
    BattleRuntime r = build(c);
    Combatant& p = player(r);
    p.position = {40790.0, 0.0, 20850.0};
    p.heading = std::numbers::pi / 2.0;
    p.speed = 250.0;
    p.throttle = 1.0;
    const double step = 250.0 * 0.1;
    return {std::move(r), 40790.0 + qz::battlemath::sin(p.heading) * step,
            20850.0 + qz::battlemath::cos(p.heading) * step};
}

BattleLaunchConfig withFootprints(std::vector<ConvexFootprint> footprints) {
    BattleLaunchConfig c = field();
    // An invalid set is ignored even when it holds footprints.
    c.objectCollision.valid = true;
    c.objectCollision.footprints = std::move(footprints);
    return c;
}

// The step back starts from the position before the move, not after it. The move ends at (40815,
// 20850), 98.6 from the corner, so a radius of 100 overlaps by about 1.4. The normal is (-85, -50)
// / 98.6, and 80 along it from (40790, 20850) gives about (40721.0, 20809.4).
TEST(WalkerCollision, AWalkerThatWalksIntoAFootprintCornerStepsBackAlongItsNormal) {
    CornerApproach a = approachCorner(withFootprints({square(41000.0, 21000.0, 100.0, 12, 31)}));
    BattleRuntime& r = a.runtime;
    r.step();
    const double dx = a.afterMoveX - 40900.0;
    const double dz = a.afterMoveZ - 20900.0;
    const double d = std::sqrt(dx * dx + dz * dz);
    const Combatant& p = player(r);
    EXPECT_NEAR(p.position.x, 40790.0 + dx / d * 80.0, 1e-9);
    EXPECT_NEAR(p.position.z, 20850.0 + dz / d * 80.0, 1e-9);
    EXPECT_EQ(p.speed, 0.0);
    EXPECT_EQ(p.targetSpeed, 0.0);
    EXPECT_TRUE(p.collidedThisTick);
    EXPECT_EQ(p.collisionCount, 1u);
    EXPECT_EQ(p.collisionEventCooldown, 10u);  // 1.0 s at 0.1 s a tick

    const CollisionEvent& e = r.lastCollisionEvent;
    EXPECT_TRUE(e.recorded);
    EXPECT_EQ(e.sequence, 1u);
    EXPECT_EQ(e.tick, 0u);
    EXPECT_EQ(e.kind, qz::battle::kCollisionFootprint);
    EXPECT_EQ(e.firstId, p.id);
    EXPECT_EQ(e.secondId, 0);
    EXPECT_EQ(e.firstIndex, -1);
    EXPECT_EQ(e.footprintOrdinal, 12);
    EXPECT_EQ(e.footprintRecordId, 31);
    EXPECT_NEAR(e.normalX, dx / d, 1e-12);
    EXPECT_NEAR(e.normalZ, dz / d, 1e-12);
    EXPECT_NEAR(e.penetration, 100.0 - d, 1e-9);
    // Displacement is measured from the moved position to the final one, so it includes the undone
    // step and comes to about 102.3 here, not 80.
    EXPECT_NEAR(e.displacement, std::hypot(p.position.x - a.afterMoveX, p.position.z - a.afterMoveZ), 1e-9);
    EXPECT_EQ(e.speedBefore, 250.0);
    EXPECT_EQ(e.speedAfter, 0.0);
    EXPECT_EQ(e.flagA, 1);
    EXPECT_EQ(e.tag, qz::battle::kFootprintCollisionTag);

    // Still in contact from the start of the tick: pushed 1 beyond the edge; the cooldown still
    // runs, so the walker is stopped but records nothing.
    player(r).position = {a.afterMoveX, 0.0, a.afterMoveZ};
    player(r).throttle = 0.0;
    r.step();
    EXPECT_NEAR(std::hypot(player(r).position.x - 40900.0, player(r).position.z - 20900.0), 101.0, 1e-9);
    // collisionCount goes up with each resolved contact, whereas the event's sequence goes up only
    // when one is recorded.
    EXPECT_EQ(player(r).collisionCount, 2u);
    EXPECT_EQ(r.lastCollisionEvent.sequence, 1u);
    EXPECT_EQ(r.lastCollisionEvent.tick, 0u);
}

// Stepping back would end near (40721.0, 20809.4), about 92.6 from the second footprint's corner
// at (40650, 20750) and so inside the radius of 100. The starting point is about 172 from that
// corner and clear, so the walker is put back there without the extra 80. The event still names
// the footprint that was hit first.
TEST(WalkerCollision, AWalkerWhoseWayBackIsBlockedToReturnsToWhereItWas) {
    CornerApproach a = approachCorner(
        withFootprints({square(41000.0, 21000.0, 100.0, 1), square(40600.0, 20700.0, 50.0, 2)}));
    a.runtime.step();
    EXPECT_EQ(player(a.runtime).position.x, 40790.0);
    EXPECT_EQ(player(a.runtime).position.z, 20850.0);
    EXPECT_EQ(a.runtime.lastCollisionEvent.footprintOrdinal, 1);
}

// The ring is 550 wide. A walker that was outside it before the move simply returns: 560 - 25 =
// 535 is 15 too deep, and undoing the step is a displacement of 25. One that already starts inside
// has no clear place to return to, so it is pushed outward by 50 + 80 = 130, from 500 to 630.
TEST(WalkerCollision, TheObjectiveStructureKeepsWalkersOutOfItsRing) {
    BattleRuntime r = build(field());
    qz::battle::MissionObjective& o = r.objective;
    o.active = true;
    o.bound = true;
    o.transformProven = true;
    o.activeObjectProven = true;
    o.semanticKind = qz::battle::kObjectiveIntentProtect;
    o.position = {45000.0, 0.0, 20000.0, 0.0};
    // 560 from the structure, walking 25 toward it: back to where it was (ring 100 + 450).
    Combatant& p = player(r);
    p.position = {44440.0, 0.0, 20000.0};
    p.heading = std::numbers::pi / 2.0;
    p.speed = 250.0;
    p.throttle = 1.0;
    r.step();
    EXPECT_EQ(player(r).position.x, 44440.0);
    EXPECT_EQ(player(r).speed, 0.0);
    const CollisionEvent& e = r.lastCollisionEvent;
    EXPECT_EQ(e.kind, qz::battle::kCollisionStructure);
    EXPECT_EQ(e.firstId, p.id);
    EXPECT_NEAR(e.normalX, -1.0, 1e-12);
    EXPECT_NEAR(e.penetration, 15.0, 1e-9);
    EXPECT_NEAR(e.displacement, 25.0, 1e-9);
    EXPECT_EQ(e.speedBefore, 250.0);
    EXPECT_EQ(e.tag, qz::battle::kStructureCollisionTag);

    // Already 50 inside: pushed out by the depth and the 80 of separation.
    player(r).position = {44500.0, 0.0, 20000.0};
    player(r).throttle = 0.0;
    r.step();
    EXPECT_NEAR(player(r).position.x, 45000.0 - 630.0, 1e-9);

    // A structure that is to be retrieved blocks nobody.
    o.semanticKind = qz::battle::kObjectiveIntentRetrieve;
    player(r).position = {44500.0, 0.0, 20000.0};
    r.step();
    EXPECT_EQ(player(r).position.x, 44500.0);
}

// Two radii of 100 against a distance of 150 give a depth of 50, and 80 of separation makes 130.
// Whatever the depth, the pair ends 200 + 80 = 280 apart, which is also what the second run
// expects. The normal leads from the second walker to the first.
TEST(WalkerCollision, OverlappingWalkersArePushedApartAndTheOneThatDroveInStops) {
    BattleLaunchConfig c = field();
    c.opposingRoster.push_back(testsupport::rosterEntry("kestrin", 1, 40150.0, 20000.0));
    BattleRuntime r = build(c);
    r.step();
    EXPECT_NEAR(player(r).position.x, 40000.0 - 65.0, 1e-9);  // 130 in all, half each
    EXPECT_NEAR(r.combatants[1].position.x, 40150.0 + 65.0, 1e-9);
    const CollisionEvent& e = r.lastCollisionEvent;
    EXPECT_EQ(e.kind, qz::battle::kCollisionWalkers);
    EXPECT_EQ(e.firstId, player(r).id);
    EXPECT_EQ(e.secondId, r.combatants[1].id);
    EXPECT_NEAR(e.normalX, -1.0, 1e-12);
    EXPECT_NEAR(e.penetration, 50.0, 1e-9);
    EXPECT_NEAR(e.displacement, 130.0, 1e-9);
    EXPECT_EQ(e.tag, qz::battle::kWalkerCollisionTag);
    EXPECT_EQ(r.combatants[1].collisionCount, 1u);

    // Walking east into the other at 100 from 150 apart: 140 after the step, 140 of push, and only
    // the walker that drove in stops. Across the other's heading, nobody falls.
    BattleRuntime s = build(c);
    player(s).heading = std::numbers::pi / 2.0;
    player(s).speed = 100.0;
    player(s).throttle = 0.4;
    s.combatants[1].speed = 50.0;
    s.combatants[1].throttle = 0.2;  // walking north, across
    s.step();
    EXPECT_EQ(player(s).speed, 0.0);
    EXPECT_EQ(s.combatants[1].speed, 50.0);
    EXPECT_NEAR(std::hypot(s.combatants[1].position.x - player(s).position.x,
                           s.combatants[1].position.z - player(s).position.z),
                280.0, 1e-9);
    EXPECT_EQ(s.lastCollisionEvent.speedBefore, 100.0);
    EXPECT_EQ(s.lastCollisionEvent.speedAfter, 0.0);
    // The headings are a quarter turn apart, 16384 units, well short of the 24571 that count as
    // head-on.
    EXPECT_EQ(s.combatants[1].posture.fallCount, 0u);
}

// The player walks north at old-unit speed 25 head-on into a standing opponent.
BattleRuntime ram(const std::string& targetChassis) {
    // The target stands 150 ahead and faces back along the rammer's path, which makes the headings
    // half a turn apart. Both radii together are 200 for two kestrins, so contact is certain
    // within the single step.
    BattleLaunchConfig c = field();
    c.opposingRoster.push_back(
        testsupport::rosterEntry(targetChassis, 1, 40000.0, 20150.0, std::numbers::pi));
    BattleRuntime r = build(c);
    // The ram rule works in old units, so the speed is scaled up: 25 x 250 / 72 is about 86.8, and
    // the throttle is set to match it.
    player(r).speed = 25.0 * 250.0 / 72.0;  // the kestrin's speed rating is 72 of its 250
    player(r).throttle = player(r).speed / 250.0;
    r.step();
    return r;
}

// Between two of the same chassis the tonnage cancels and the quotient is the speed itself, 25,
// which is above 20. The heavier target brings it below the limit. Its collidedThisTick flag
// proves that contact took place, so the missing fall is not just a missed collision.
TEST(WalkerCollision, ARamKnocksDownALightTargetButNotAHeavyOne) {
    const BattleRuntime light = ram("kestrin");
    EXPECT_EQ(light.combatants[1].posture.fallCount, 1u);
    EXPECT_EQ(light.combatants[1].posture.animation, qz::battle::kPostureAnimationFall);
    EXPECT_EQ(light.combatants[0].posture.fallCount, 0u);
    EXPECT_EQ(light.combatants[0].speed, 0.0);

    const BattleRuntime heavy = ram("castovane");
    EXPECT_EQ(heavy.combatants[1].posture.fallCount, 0u);
    EXPECT_EQ(heavy.combatants[0].posture.fallCount, 0u);
    EXPECT_TRUE(heavy.combatants[1].collidedThisTick);
}

// At 50 apart the two overlap deeply, so an unchanged position and a counter of 0 show that the
// whole stage was skipped.
TEST(WalkerCollision, NothingIsResolvedWithoutTheCollisionSwitchAndThePoseCountMustMatch) {
    BattleLaunchConfig c = field();
    c.collisionReady = 0;
    c.opposingRoster.push_back(testsupport::rosterEntry("kestrin", 1, 40050.0, 20000.0));
    BattleRuntime off = build(c);
    off.step();
    EXPECT_EQ(off.combatants[1].position.x, 40050.0);
    EXPECT_EQ(off.collisionEventCounter, 0u);

    BattleRuntime on = build(field());
    // resolveCollisions needs one earlier transform for each combatant; an empty list against the
    // one player is refused. The inner catch checks the text and rethrows, so the outer macro can
    // check the type as well.
    EXPECT_THROW(
        {
            try {
                on.resolveCollisions({});
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "battle collision previous-transform count changed");
                throw;
            }
        },
        std::runtime_error);
}

}  // namespace
