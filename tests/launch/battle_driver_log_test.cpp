// The driver's log lines after a tick, each written once for the snapshot entry it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/battle_driver_log.h"

namespace {

using Lines = std::vector<std::string>;

// The player's id is 7, which the events below use to say whether they are the player's. The frame
// count and the factor are set because they reappear in the presentation lines, the factor with
// six decimals: 0.250000.
BattleContext battleWithPlayer() {
    BattleContext c;
    qz::battle::CombatantSnapshot player;
    player.id = 7;
    player.isPlayer = true;
    c.currentSnapshot.combatants = {player};
    c.renderFrameCount = 12;
    c.interpolationFactor = 0.25;
    return c;
}

// Takes the first combatant, so the list must not be empty. The result is a reference into the
// context and is fetched anew for each use, which keeps it valid after the context is replaced.
qz::battle::CombatantSnapshot& player(BattleContext& c) {
    return c.currentSnapshot.combatants.front();
}

TEST(BattleDriverLog, AWarningOncePerSerial) {
    BattleContext c = battleWithPlayer();
    EXPECT_EQ(battleTickLogLines(c), Lines{});
    player(c).worsening = {true, 3, 118, 2, 0, 1};
    EXPECT_EQ(battleTickLogLines(c), Lines{"Major system warning: sim_tick=118 system=2 status=1"});
    EXPECT_EQ(battleTickLogLines(c), Lines{});
    // The tick and the system stay the same; the changed count alone makes this a new warning.
    player(c).worsening.countCopy = 4;
    EXPECT_EQ(battleTickLogLines(c).size(), 1u);
}

// The line is built from two sources: the request comes from the player's own fields, the shot
// details from the last fire event. They are joined when the event belongs to the player and the
// request.
TEST(BattleDriverLog, AFireRequestOncePerTickWithItsEventWhenTheEventIsThePlayers) {
    BattleContext c = battleWithPlayer();
    player(c).lastTriggerTick = 40;
    player(c).lastTriggerWeaponId = 3;
    player(c).lastTriggerFired = true;
    qz::battle::FireEvent& e = c.currentSnapshot.lastFireEvent;
    e.valid = true;
    e.tick = 40;
    e.shooterId = 7;
    e.weaponId = 3;
    e.eventId = 55;
    e.targetId = 9;
    e.hit = true;
    e.damageResult = 2;
    const Lines expected{
        "Phase 12 weapon: sim_tick=40 selected_weapon_id=3 fire_request=accepted shot_sequence=55 "
        "target_entity=9 "
        "hit=yes damage_effect=2",
        "Phase 12 presentation: render_frame=12 alpha=0.250000"};
    EXPECT_EQ(battleTickLogLines(c), expected);
    EXPECT_EQ(battleTickLogLines(c), Lines{});  // the same request persists in later snapshots

    player(c).lastTriggerTick = 41;  // a new request whose event is another walker's
    player(c).lastTriggerFired = false;
    e.tick = 41;
    e.shooterId = 8;
    // The event still holds id 55, target 9 and a hit, but its shooter is 8, not 7, so zeros and
    // no are written in their place.
    const Lines other = battleTickLogLines(c);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[0],
              "Phase 12 weapon: sim_tick=41 selected_weapon_id=3 fire_request=rejected shot_sequence=0 "
              "target_entity=0 hit=no damage_effect=0");
}

TEST(BattleDriverLog, TargetScansWithoutAPlayerAndCollisionsOfThePlayer) {
    BattleContext c = battleWithPlayer();
    qz::battle::TargetScanState& scan = c.currentSnapshot.targetScan;
    scan.changeCount = 2;
    scan.lastChangeTick = 90;
    scan.mode = 1;
    scan.targetId = 11;
    scan.distance = 812.5;
    scan.range = 4000;
    // With no combatants left there is no player to find, yet the scan lines must still appear.
    // The distance is rounded with halves going up: 812.5 is written as 813.
    c.currentSnapshot.combatants.clear();
    const Lines expected{
        "Phase 12 target scan: sim_tick=90 command_sequence=2 selected_kind=combatant "
        "selected_entity=11 distance_m=813 range_m=4000",
        "Phase 12 target presentation: render_frame=12 alpha=0.250000"};
    EXPECT_EQ(battleTickLogLines(c), expected);
    EXPECT_EQ(battleTickLogLines(c), Lines{});

    // A fresh context brings back the player and leaves the scan behind, so the lines that follow
    // can come from the collision alone.
    c = battleWithPlayer();
    qz::battle::CollisionEvent& hit = c.currentSnapshot.lastCollision;
    hit.recorded = true;
    hit.sequence = 5;
    hit.tick = 33;
    hit.kind = 3;
    hit.firstId = 7;
    hit.footprintOrdinal = 4;
    hit.footprintRecordId = 260;
    hit.displacement = 1.5;
    EXPECT_EQ(battleTickLogLines(c), Lines{});  // the player did not collide in this tick
    // The collision record is unchanged since the silent call above. That call must not have
    // marked sequence 5 as written, or the lines would be lost here.
    player(c).collidedThisTick = true;
    const Lines collision{
        "Battle collision: sim_tick=33 sequence=5 kind=3 entity=7 other_entity=0 "
        "terrain_obstacle=4 record=260 displacement=1.500000 damage=deferred:0",
        "Collision presentation: render_frame=12 alpha=0.250000 red_sky_frames=2"};
    EXPECT_EQ(battleTickLogLines(c), collision);
    EXPECT_EQ(battleTickLogLines(c), Lines{});
}

}  // namespace
