/*
 * Checks how a walker's visual state becomes a posed mesh and where its shots appear to start. The
 * fixture writes one synthetic model table per listed chassis into a temporary folder for the
 * whole suite, and visual() describes a standing walker that points to such a file.
 * buildMechRenderRecord turns that description into a record, loading the table through the test's
 * own cache. Later tests pass these records to the anchor functions, which look up the shooter by
 * id. As the synthetic body has known measurements, the expected coordinates can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "mechs/mech_presets.h"
#include "presentation/mech_anchors.h"
#include "presentation/mech_render_record.h"
#include "presentation/render_scene.h"
#include "tests/support/chassis_model_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

const mech3d::LimbCorrectionFingerprints kNoLimbFingerprints{};  // the limb repair stays off

// Component ids of every chassis: 1 and 5 the arms (disabled when destroyed), 4 and 0 the legs,
// 2 the torso, 3 the cockpit (these kill).
constexpr std::uint32_t kArm = 1;
constexpr std::uint32_t kLeg = 4;
constexpr std::uint32_t kOtherLeg = 0;
constexpr std::uint32_t kCockpit = 3;

// Clocks of walk frames (180 ms each, eight frames).
constexpr std::uint64_t kFrame2Clock = 400;
// 400 / 180 gives frame 2 and 950 / 180 gives frame 5. The pair is chosen so that each is the
// other's mirror among eight frames, 7 - 2 = 5.
constexpr std::uint64_t kFrame5Clock = 950;

// GoogleTest creates a new fixture object for each test, so the table cache starts empty every
// time, while the static folder and its files are shared by the suite.
class RenderRecords : public ::testing::Test {
  protected:
    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite. visual()
    // dereferences it, so it can be called only between the two.
    static inline testsupport::TempFolder* folder = nullptr;

    static void SetUpTestSuite() {
        folder = new testsupport::TempFolder();
        // Each file takes its name from the preset's own table path, so that chassisModelPath
        // finds it in the temporary folder. A newly listed chassis is covered without a change
        // here.
        for (const mech3d::MechPresetListing& preset : mech3d::listMechPresets())
            testsupport::writeChassisModelTable(folder->path(), preset.modelTablePath.filename().string());
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    ModelTableCache tables;

    // The id and the place (1000, 0, 2000) matter to later tests: projectiles name shooter 3, and
    // the expected anchors are the body's own coordinates plus this place.
    static CombatantVisual visual(const std::string& chassis) {
        CombatantVisual v;
        v.id = 3;
        v.chassisId = chassis;
        v.modelPath = chassisModelPath(folder->path(), chassis);
        v.x = 1000.0;
        v.z = 2000.0;
        v.animationName = "idle";
        return v;
    }
    // All slots hold the same byte except slot 4, so a difference between two tables can come from
    // that slot alone.
    static SceneColourTable table(std::uint8_t slotFour) {
        SceneColourTable t{};
        t.fill(0x22);
        t[4] = slotFour;
        return t;
    }
};

TEST_F(RenderRecords, KeysAndPosesByChassisAndDamageState) {
    struct State {
        const char* name;
        const char* animation;
        double speed;
        std::uint64_t clock;
        std::vector<std::uint32_t> destroyed, hidden, removed;
        const char* key;  // after "<chassis>:"
        bool killed;
    };
    // The key is built from chassis, animation, frame and direction, then d, h and x entries for
    // destroyed, hidden and removed parts. Going backwards mirrors the frame, so clock 400 gives 5
    // instead of 2. At a speed of -0.00005 the key already says reverse but the frame is not yet
    // mirrored. A destroyed cockpit switches to the death animation and keeps the clock's frame.
    const State states[] = {
        {"standing", "idle", 0.0, 0, {}, {}, {}, "idle:0:forward", false},
        {"no animation", "", 0.0, 0, {}, {}, {}, "idle:0:forward", false},
        {"walking", "walk", 40.0, kFrame2Clock, {}, {}, {}, "walk:2:forward", false},
        {"backing", "walk", -0.5, kFrame2Clock, {}, {}, {}, "walk:5:reverse", false},
        {"creeping back", "walk", -0.00005, kFrame2Clock, {}, {}, {}, "walk:2:reverse", false},
        {"arm shot away", "idle", 0.0, 0, {kArm}, {}, {}, "idle:0:forward:d1", false},
        {"cockpit destroyed", "walk", 40.0, kFrame2Clock, {kCockpit}, {}, {}, "death:2:forward:d3", true},
        {"parts hidden and removed", "idle", 0.0, 0, {}, {kLeg}, {kOtherLeg}, "idle:0:forward:h4:x0", false},
    };
    for (const mech3d::MechPresetListing& preset : mech3d::listMechPresets()) {
        for (const State& s : states) {
            SCOPED_TRACE(preset.id + " " + s.name);
            CombatantVisual v = visual(preset.id);
            v.animationName = s.animation;
            v.speed = s.speed;
            v.animationClock = s.clock;
            v.destroyedComponents = s.destroyed;
            v.hiddenComponents = s.hidden;
            v.removedComponents = s.removed;
            const std::string key = preset.id + ":" + s.key;
            EXPECT_EQ(mechPoseKey(v), key);
            const MechRenderRecord record =
                buildMechRenderRecord(v, tables, table(0x44), kNoLimbFingerprints);
            EXPECT_EQ(record.poseKey, key);
            // The input is kept as it was given: for the destroyed cockpit the visual still says
            // "walk", and the change to "death" appears in the damage part of the record.
            EXPECT_EQ(record.visual, v);
            EXPECT_EQ(record.damage.killed, s.killed);
            EXPECT_EQ(record.damage.animationName,
                      s.killed ? "death" : (*s.animation ? s.animation : "idle"));
            EXPECT_TRUE(record.colourTableApplied);
            EXPECT_EQ(record.colourTable, table(0x44));
            EXPECT_TRUE(record.mesh.bounds.valid);
            // Hidden, removed and destroyed parts stay in the component list, so the count is six
            // in every state. Whether a part is drawn is asked through isPartVisible.
            EXPECT_EQ(record.mesh.components.size(), 6u);
            // Losing the cockpit kills the walker but leaves the arm visible, so the check looks
            // for the arm's own id and not for an empty list.
            const bool armShown =
                std::find(s.destroyed.begin(), s.destroyed.end(), kArm) == s.destroyed.end();
            EXPECT_EQ(record.mesh.isPartVisible(record.damage, kArm), armShown);
            EXPECT_EQ(record.mesh.isPartVisible(record.damage, kLeg), s.hidden.empty());
            EXPECT_EQ(record.mesh.isPartVisible(record.damage, kOtherLeg), s.removed.empty());
        }
    }
}

TEST_F(RenderRecords, WalkingBackwardsIsPosedWithTheMirroredFrame) {
    CombatantVisual back = visual("kestrin");
    back.animationName = "walk";
    back.speed = -0.5;
    back.animationClock = kFrame2Clock;
    CombatantVisual forward = back;
    forward.speed = 40.0;
    forward.animationClock = kFrame5Clock;
    CombatantVisual frame2 = forward;
    frame2.animationClock = kFrame2Clock;
    const MechRenderRecord a = buildMechRenderRecord(back, tables, std::nullopt, kNoLimbFingerprints);
    const MechRenderRecord b = buildMechRenderRecord(forward, tables, std::nullopt, kNoLimbFingerprints);
    const MechRenderRecord c = buildMechRenderRecord(frame2, tables, std::nullopt, kNoLimbFingerprints);
    EXPECT_EQ(a.mesh.mesh.vertices, b.mesh.mesh.vertices);
    // Without this check the test would also pass if every frame of the synthetic walk looked the
    // same.
    EXPECT_NE(a.mesh.mesh.vertices, c.mesh.mesh.vertices);
    EXPECT_FALSE(a.colourTableApplied);
    // When no table is given the record holds a default one, so the flag above is what tells
    // whether its contents count.
    EXPECT_EQ(a.colourTable, SceneColourTable{});
}

TEST_F(RenderRecords, TheDitherOverlayIsKeptOnlyWhenItDiffers) {
    const CombatantVisual v = visual("ostrevan");
    // The two hex digits of slot 4 decide: 0x77 has equal halves and leaves nothing to overlay,
    // whereas 0x5A below has different ones and keeps a second mesh. Without a table there is no
    // overlay either.
    EXPECT_TRUE(buildMechRenderRecord(v, tables, table(0x77), kNoLimbFingerprints)
                    .damageOverlayMesh.vertices.empty());
    EXPECT_FALSE(buildMechRenderRecord(v, tables, table(0x5A), kNoLimbFingerprints)
                     .damageOverlayMesh.vertices.empty());
    EXPECT_TRUE(buildMechRenderRecord(v, tables, std::nullopt, kNoLimbFingerprints)
                    .damageOverlayMesh.vertices.empty());
}

TEST_F(RenderRecords, TheTorsoTwistTurnsTheTorsoButNotADeadWalker) {
    CombatantVisual v = visual("castovane");
    const MechRenderRecord straight = buildMechRenderRecord(v, tables, std::nullopt, kNoLimbFingerprints);
    v.torsoYaw = 0.5;
    MechRenderRecord twisted = buildMechRenderRecord(v, tables, std::nullopt, kNoLimbFingerprints);
    const auto torso = [](const MechRenderRecord& r) { return r.findPart("torso")->worldBounds; };
    // The torso box is wider than it is deep, so turning it makes it reach further along z. That
    // is why max.z serves as the measure of the twist.
    EXPECT_NE(torso(twisted).max.z, torso(straight).max.z);
    // Refreshing with the yaw back at 0 turns it back.
    twisted.visual.torsoYaw = 0.0;
    // The twist has to be worked out from the untwisted pose each time. If it were added to the
    // last result, a refresh with yaw 0 would leave the torso at 0.5.
    twisted.applyTorsoTwist();
    EXPECT_FLOAT_EQ(torso(twisted).max.z, torso(straight).max.z);

    // The yaw is still 0.5 from above, so this walker is both dead and twisted. Its vertices must
    // equal those of the dead walker built below with yaw 0.
    v.destroyedComponents = {kCockpit};
    v.animationName = "idle";
    const MechRenderRecord dead = buildMechRenderRecord(v, tables, std::nullopt, kNoLimbFingerprints);
    v.torsoYaw = 0.0;
    const MechRenderRecord deadStraight = buildMechRenderRecord(v, tables, std::nullopt, kNoLimbFingerprints);
    EXPECT_EQ(dead.mesh.mesh.vertices, deadStraight.mesh.mesh.vertices);
}

TEST_F(RenderRecords, FindPartSkipsHiddenPartsAndMatchesInsideTheName) {
    CombatantVisual v = visual("kestrin");
    MechRenderRecord record = buildMechRenderRecord(v, tables, std::nullopt, kNoLimbFingerprints);
    // A fatal assertion is needed here, as the next line dereferences the result.
    ASSERT_NE(record.findPart("left_arm"), nullptr);
    EXPECT_EQ(record.findPart("left_arm")->componentId, 5);
    // Every name contains the empty string, so the first visible part is returned. A text longer
    // than the part's name, as on the next line, matches nothing.
    EXPECT_EQ(record.findPart("")->componentId, record.mesh.components.front().componentId);
    EXPECT_EQ(record.findPart("kestrin_left_arm_bind_record_1_and_more"), nullptr);
    v.destroyedComponents = {kArm};  // kestrin's right arm
    // Visibility is settled when the record is built, so changing the visual alone would not hide
    // the arm.
    record = buildMechRenderRecord(v, tables, std::nullopt, kNoLimbFingerprints);
    EXPECT_EQ(record.findPart("right_arm"), nullptr);
    EXPECT_NE(record.findPart("left_arm"), nullptr);
}

TEST_F(RenderRecords, AnUnknownAnimationOrChassisFailsWithTheCatalogsText) {
    CombatantVisual v = visual("kestrin");
    v.animationName = "somersault";
    // Making the key needs no model file, so the bad animation name fails here before any table is
    // loaded.
    EXPECT_THROW(mechPoseKey(v), std::runtime_error);
    v = visual("kestrin");
    v.modelPath = folder->path() / "missing.TBL";
    EXPECT_THROW(buildMechRenderRecord(v, tables, std::nullopt, kNoLimbFingerprints), std::runtime_error);
    // A failed load must leave no entry behind, otherwise the next request for this path would
    // find one and skip the error.
    EXPECT_FALSE(tables.contains(v.modelPath));
}

TEST_F(RenderRecords, ResetVisualAnimationStandsTheWalkerIdleAndWhole) {
    CombatantVisual v = visual("kestrin");
    v.speed = 30.0;
    v.torsoYaw = 0.3;
    v.animationName = "walk";
    v.animationClock = 900;
    v.killed = true;
    v.destroyedComponents = {1};
    v.hiddenComponents = {2};
    v.removedComponents = {3};
    CombatantVisual expected = visual("kestrin");
    // The animation, clock, speed, torso yaw, killed flag and all three part lists return to their
    // starting values, while id, chassis, model path and place are kept. That is why a fresh
    // visual() is the expected result.
    const CombatantVisual idle = resetVisualAnimation(v);
    EXPECT_EQ(idle, expected);
}

// Anchors on kestrin (right arm at x -150, left at +150) and talvek (the other way round). The
// synthetic walker spans x -180..180, y 0..340 and z -50..60; its torso box is centred at
// (0, 220, 0) with half extents 100, 60, 50.
TEST_F(RenderRecords, MountCodesAnchorAtTheirPartsOrTheTorso) {
    struct Row {
        const char* chassis;
        const char* code;
        float x, y, z;
    };
    // Each expectation is the walker's place plus a point on the body. For LT on talvek the body
    // spans x 820 to 1180, and the anchor lies 60 in from the smaller edge, at 880. On kestrin the
    // arms are swapped, so the same code lands at 1120. The torso's z of 45 is just inside its
    // front face at 50.
    const Row rows[] = {
        {"talvek", "LT", 1000.0f - 120.0f, 220.0f,
         2045.0f},  // right arm at larger x: in from the smaller edge
        {"kestrin", "LT", 1000.0f + 120.0f, 220.0f, 2045.0f},
        {"talvek", "RT", 1000.0f + 120.0f, 220.0f, 2045.0f},
        {"kestrin", "CT", 1000.0f, 220.0f, 2045.0f},
        {"kestrin", "XX", 1000.0f, 220.0f, 2045.0f},  // not a mount code: the torso
        {"kestrin", "RA", 1000.0f - 150.0f, 220.0f, 2025.0f},
        {"kestrin", "HD", 1000.0f, 310.0f, 2055.0f},
        {"talvek", "LL", 1000.0f - 60.0f, 80.0f, 2025.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.chassis) + " " + row.code);
        const MechRenderRecord record =
            buildMechRenderRecord(visual(row.chassis), tables, std::nullopt, kNoLimbFingerprints);
        // Without a pose or twist of its own, the anchor is taken where the record's visual
        // stands.
        const AnchorPoint a = partAnchor(record, row.code, std::nullopt, std::nullopt);
        ASSERT_TRUE(a.valid);
        EXPECT_NEAR(a.x, row.x, 1e-3);
        EXPECT_NEAR(a.y, row.y, 1e-3);
        EXPECT_NEAR(a.z, row.z, 1e-3);
    }
    const MechRenderRecord record =
        buildMechRenderRecord(visual("kestrin"), tables, std::nullopt, kNoLimbFingerprints);
    // An empty code gives no anchor at all, unlike the unknown "XX" above, which falls back to the
    // torso. The default record on the next line has no parts to anchor to, so even a valid code
    // fails there.
    EXPECT_FALSE(partAnchor(record, "", std::nullopt, std::nullopt).valid);
    EXPECT_FALSE(partAnchor(makeMechRenderRecord(), "CT", std::nullopt, std::nullopt).valid);

    // A pose of its own and a turned walker: heading a quarter turn, the torso twisted back by the
    // same at launch.
    const AnchorPoint turned =
        partAnchor(record, "CT", AnchorPose{0.0, 10.0, 0.0, std::numbers::pi / 2}, AnchorTwist{0.0, false});
    // The quarter turn carries the torso's 45 forward from +z to +x, and the pose's height of 10
    // is added to 220.
    EXPECT_NEAR(turned.x, 45.0f, 1e-3);
    EXPECT_NEAR(turned.y, 230.0f, 1e-3);
    EXPECT_NEAR(turned.z, 0.0f, 1e-3);
    const AnchorPoint twisted = partAnchor(record, "CT", AnchorPose{0.0, 0.0, 0.0, std::numbers::pi / 2},
                                           AnchorTwist{-std::numbers::pi / 2, true});
    // Heading and twist add up to 0, so the torso faces +z again and the 45 returns to that axis.
    EXPECT_NEAR(twisted.x, 0.0f, 1e-3);
    EXPECT_NEAR(twisted.z, 45.0f, 1e-3);
}

TEST_F(RenderRecords, ThePlayersBeamStartsAtLeastThirtyUnitsAheadOfTheEye) {
    BattleRenderScene scene;
    scene.mode = kPresentationCockpit;
    scene.headBob = 7.0;
    CombatantVisual player = visual("kestrin");
    player.isPlayer = true;
    std::vector<MechRenderRecord> mechs;
    mechs.push_back(buildMechRenderRecord(player, tables, std::nullopt, kNoLimbFingerprints));
    BeamVisual beam;
    beam.shooterId = player.id;
    beam.mountName = "CT";
    beam.endZ = 9000.0;
    // The torso anchor lies at (1000, 220, 2045); the eye 10 units behind it, looking along +z.
    scene.eyePose.valid = true;
    scene.eyePose.x = 1000.0;
    scene.eyePose.z = 2035.0;
    // The torso anchor lies just 10 ahead of the eye, so the start is pushed 20 further along the
    // line of sight, to 2035 + 30 = 2065. The head bob of 7 raises it from 220 to 227, and the
    // beam's end stays where it was.
    const BeamVisual drawn = projectileDrawRecord(scene, mechs, beam);
    EXPECT_NEAR(drawn.startX, 1000.0, 1e-3);
    EXPECT_NEAR(drawn.startY, 227.0, 1e-3);
    EXPECT_NEAR(drawn.startZ, 2065.0, 1e-3);
    EXPECT_EQ(drawn.endZ, 9000.0);

    // Outside the cockpit, or a shot of another walker: only the anchor.
    scene.mode = kPresentationExternal;
    EXPECT_NEAR(projectileDrawRecord(scene, mechs, beam).startZ, 2045.0, 1e-3);
    EXPECT_NEAR(projectileDrawRecord(scene, mechs, beam).startY, 220.0, 1e-3);
    // No record has id 99, so there is nothing to anchor to and the beam must come back unchanged,
    // including the start set on the next line.
    beam.shooterId = 99;
    beam.startX = 5.0;
    EXPECT_EQ(projectileDrawRecord(scene, mechs, beam), beam);
}

TEST_F(RenderRecords, ProjectilesAreDrawnFromTheirOrigin) {
    std::vector<MechRenderRecord> anchors;
    anchors.push_back(buildMechRenderRecord(visual("kestrin"), tables, std::nullopt, kNoLimbFingerprints));
    ProjectileVisual p;
    p.shooterId = 3;
    p.mountName = "CT";
    p.x = 100.0, p.y = 50.0, p.z = 600.0;
    p.dirZ = 1.0;
    // Without a trace: where it is.
    ProjectileDrawPose pose = muzzleAnchor(anchors, p);
    EXPECT_FALSE(pose.anchored);
    EXPECT_FALSE(pose.adjusted);
    EXPECT_EQ(pose.z, 600.0f);

    // Anchored half way along its trace of 1000: half way from the origin to the trace end.
    p.hasTrace = true;
    p.anchored = true;
    p.traceEndValid = true;
    p.traceStartX = 100.0, p.traceStartY = 50.0, p.traceStartZ = 100.0;
    p.traceEndX = 100.0, p.traceEndY = 50.0, p.traceEndZ = 1100.0;
    p.hasAnchorPoint = true;
    p.anchorX = 100.0, p.anchorY = 50.0, p.anchorZ = 100.0;
    // The projectile at z 600 is half way along the trace from 100 to 1100. Applied from the
    // anchor point at 100, that half gives 600 again.
    pose = muzzleAnchor(anchors, p);
    EXPECT_TRUE(pose.anchored);
    EXPECT_TRUE(pose.adjusted);
    EXPECT_NEAR(pose.z, 600.0f, 1e-3);
    EXPECT_NEAR(pose.dz, 1.0f, 1e-6);
    // Moving the anchor point shows that the share of the way is kept, not the distance: 300 + 0.5
    // * (1100 - 300) = 700.
    p.anchorZ = 300.0;
    EXPECT_NEAR(muzzleAnchor(anchors, p).z, 700.0f, 1e-3);

    // Free flight: its offset from the trace start, taken from the shooter's mount at launch.
    p.anchored = false;
    p.hasAnchorPoint = false;
    // The muzzle values are the walker's place at launch, not the mount itself. The torso anchor
    // adds 220 in y and 45 in z to them, and the projectile's way so far, 600 - 500 = 100, is
    // added on top, giving z 2145.
    p.muzzleX = 1000.0, p.muzzleY = 0.0, p.muzzleZ = 2000.0;
    p.traceStartX = 100.0, p.traceStartY = 50.0, p.traceStartZ = 500.0;
    pose = muzzleAnchor(anchors, p);
    EXPECT_TRUE(pose.adjusted);
    EXPECT_NEAR(pose.x, 1000.0f, 1e-3);
    EXPECT_NEAR(pose.y, 220.0f, 1e-3);
    EXPECT_NEAR(pose.z, 2045.0f + 100.0f, 1e-3);
    // A shooter who is gone leaves it where it is.
    p.shooterId = 42;
    EXPECT_FALSE(muzzleAnchor(anchors, p).anchored);
}

}  // namespace
