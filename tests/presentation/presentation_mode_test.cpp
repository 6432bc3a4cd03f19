/*
 * Checks how presentationReadiness turns a battle snapshot and a mode number into a verdict with a
 * reason, counts by side and the player's values. The readiness tests start from
 * scenetest::baseSnapshot, change it and compare the whole report. The rounding and angle helpers
 * are called directly in the last test, where NaN, infinities and out-of-range input can be fed
 * in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "battle/snapshot_digest.h"
#include "presentation/presentation_mode.h"
#include "tests/presentation/scene_snapshots.h"

namespace {

using qz::battle::BattleSnapshot;

constexpr double kDegree = std::numbers::pi / 180.0;

TEST(PresentationMode, NamesAndMapModes) {
    // Numbers without a name of their own fall back to tactical_map, so 5 and 255 read like 2. The
    // name does not make them valid: mode 7 is refused by presentationReadiness below.
    const std::pair<BattlePresentationMode, const char*> names[] = {
        {0, "mission_status"}, {1, "cockpit_command_map"}, {2, "tactical_map"},   {3, "cockpit"},
        {4, "external"},       {5, "tactical_map"},        {255, "tactical_map"},
    };
    for (const auto& [mode, name] : names)
        EXPECT_STREQ(presentationModeName(mode), name) << int(mode);
    EXPECT_TRUE(isMapPresentationMode(0));
    EXPECT_TRUE(isMapPresentationMode(1));
    EXPECT_FALSE(isMapPresentationMode(2));
    EXPECT_FALSE(isMapPresentationMode(4));
    EXPECT_FALSE(isMapPresentationMode(7));
}

TEST(PresentationMode, ReadinessByModeAndSnapshot) {
    struct Row {
        const char* name;
        void (*change)(BattleSnapshot&);
        BattlePresentationMode mode;
        bool ready;
        const char* reason;
    };
    // What must be present depends on the mode: a missing eye stops mode 3 but not 2, and a
    // missing opponent stops mode 4 but not 3. The pop_back rows rely on the base snapshot keeping
    // the opponent last.
    const Row rows[] = {
        {"tactical map", [](BattleSnapshot&) {}, 2, true, ""},
        {"mission status", [](BattleSnapshot&) {}, 0, true, ""},
        {"command map", [](BattleSnapshot&) {}, 1, true, ""},
        {"cockpit", [](BattleSnapshot&) {}, 3, true, ""},
        {"external", [](BattleSnapshot&) {}, 4, true, ""},
        {"mode 7", [](BattleSnapshot&) {}, 7, false, "campaign_presentation_not_ready:tactical_map"},
        {"no player, mission status", [](BattleSnapshot& s) { s.combatants.clear(); }, 0, false,
         "campaign_presentation_not_ready:mission_status"},
        {"no player, cockpit", [](BattleSnapshot& s) { s.combatants.clear(); }, 3, false,
         "campaign_presentation_not_ready:cockpit"},
        // The player is the flagged walker; a team-0 walker without the flag is not the player.
        {"team 0 without the flag", [](BattleSnapshot& s) { scenetest::player(s).isPlayer = false; }, 2,
         false, "campaign_presentation_not_ready:tactical_map"},
        {"no eye, cockpit", [](BattleSnapshot& s) { s.eye.valid = false; }, 3, false,
         "campaign_presentation_not_ready:cockpit"},
        {"no eye, tactical map", [](BattleSnapshot& s) { s.eye.valid = false; }, 2, true, ""},
        {"no opponent, external", [](BattleSnapshot& s) { s.combatants.pop_back(); }, 4, false,
         "campaign_presentation_not_ready:external"},
        {"no opponent, cockpit", [](BattleSnapshot& s) { s.combatants.pop_back(); }, 3, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh snapshot for each row keeps one row's change out of the next.
        BattleSnapshot s = scenetest::baseSnapshot();
        row.change(s);
        const PresentationReadiness r = presentationReadiness(s, row.mode);
        EXPECT_EQ(r.ready, row.ready);
        EXPECT_EQ(r.reason, row.reason);
        EXPECT_EQ(r.mode, row.mode);
        EXPECT_EQ(r.digest, qz::battle::snapshotDigest(s));
    }
}

TEST(PresentationMode, CountsAndThePlayersValues) {
    BattleSnapshot s = scenetest::baseSnapshot();
    s.combatants.push_back(scenetest::combatant(3, "talvek", 0, "player:1"));
    s.combatants.push_back(scenetest::combatant(4, "talvek", 2, "neutral:0"));
    qz::battle::CombatantSnapshot flaggedNeutral = scenetest::combatant(5, "talvek", 2, "x");
    flaggedNeutral.isPlayer = true;  // counts with the player's side, but is not the player
    s.combatants.push_back(flaggedNeutral);
    s.objective.active = true;
    s.boundary.active = 1;
    scenetest::player(s).heading = -0.01;
    scenetest::player(s).torsoYaw = -0.5 * kDegree;
    scenetest::player(s).aimPitchSteps = 4;
    scenetest::player(s).speed = -2.5;
    scenetest::player(s).hasJumpJets = true;
    s.eye.heading = 1.0;

    const PresentationReadiness r = presentationReadiness(s, 2);
    // Two walkers come with the base snapshot and three are added. Ids 3 and 5 join the player's
    // side, one by team and one by flag, and id 4 is neither side: 3 + 1 + 1 = 5.
    EXPECT_EQ(r.combatantCount, 5u);
    EXPECT_EQ(r.playerSideCount, 3u);
    EXPECT_EQ(r.opposingCount, 1u);
    EXPECT_EQ(r.otherCount, 1u);
    EXPECT_TRUE(r.objectivePresent);
    EXPECT_TRUE(r.boundaryPresent);
    EXPECT_TRUE(r.terrainPresent);
    EXPECT_TRUE(r.eyePosePresent);
    EXPECT_TRUE(r.playerPresent);
    EXPECT_EQ(r.playerId, scenetest::kPlayerId);
    EXPECT_EQ(r.playerX, 43500.0);
    EXPECT_EQ(r.playerZ, 23500.0);
    // Headings wrap to 0..359 while the torso yaw keeps its sign: -0.01 radians is about -0.57
    // degrees and gives 359, but a yaw of -0.5 degrees gives -1.
    EXPECT_EQ(r.bodyHeadingDegrees, 359);
    EXPECT_EQ(r.cameraHeading, 1.0);
    EXPECT_EQ(r.cameraHeadingDegrees, 57);
    EXPECT_EQ(r.torsoYawDegrees, -1);
    EXPECT_EQ(r.pitchStep, 4);
    EXPECT_EQ(r.speed, -3);
    EXPECT_TRUE(r.jumpCapable);
    EXPECT_FALSE(r.jumpReady);
    EXPECT_TRUE(r.tacticalReady && r.cockpitReady && r.externalReady && r.usable);

    scenetest::player(s).mouseAim = true;
    s.eye.valid = false;
    const PresentationReadiness freeAim = presentationReadiness(s, 2);
    // With mouseAim set the step is 0 although aimPitchSteps is still 4, and without a valid eye
    // the camera heading comes from the player's own heading.
    EXPECT_EQ(freeAim.pitchStep, 0);
    EXPECT_EQ(freeAim.cameraHeading, -0.01);
}

TEST(PresentationMode, WholeDegrees) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Rounding has to come before wrapping: -0.5 rounds to -1 and wraps to 359, whereas wrapping
    // first would give 359.5, then 360. In the same way 359.6 becomes 360 and then 0.
    const std::pair<double, std::int32_t> compass[] = {
        {-0.01, 359},
        {-std::numbers::pi, 180},
        {2.0 * std::numbers::pi, 0},
        {359.6 * kDegree, 0},
        {-0.5 * kDegree, 359},
        {720.4 * kDegree, 0},
        {-721.0 * kDegree, 359},
        {nan, 0},
        {inf, 0},
        {-inf, 0},
    };
    for (const auto& [radians, degrees] : compass)
        EXPECT_EQ(radiansToCompassDegrees(radians), degrees) << radians;
    // Neighbouring doubles of this size lie more than a full turn apart, so just the range is
    // checked. Converting to an integer before reducing the angle would overflow.
    for (const double huge : {1e300, -1e300, 1e18}) {
        EXPECT_GE(radiansToCompassDegrees(huge), 0) << huge;
        EXPECT_LE(radiansToCompassDegrees(huge), 359) << huge;
    }
    // No wrapping here: -720 stays -720, and values too large for 32 bits stop at the nearest
    // limit.
    const std::pair<double, std::int32_t> signedDegrees[] = {
        {-0.5 * kDegree, -1},
        {0.49 * kDegree, 0},
        {-720.0 * kDegree, -720},
        {nan, 0},
        {1e300, std::numeric_limits<std::int32_t>::max()},
        {-1e300, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& [radians, degrees] : signedDegrees)
        EXPECT_EQ(radiansToDegrees(radians), degrees) << radians;
    // Halves go away from zero, unlike round-half-to-even, which would give 2 and -2.
    EXPECT_EQ(roundToInt32(2.5), 3);
    EXPECT_EQ(roundToInt32(-2.5), -3);
    EXPECT_EQ(roundToInt32(nan), 0);
    EXPECT_EQ(roundToInt32(1e12), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
