/*
 * Builds a chassis's hit profile from a synthetic model table and checks its geometry, view
 * constants, fingerprint, file lookup and error texts, then poses that profile for a walk frame
 * and a torso twist. The tests share one kestrin profile through kestrinProfile(), and a test that
 * needs a changed one alters a copy. Expected numbers, such as the cockpit height of 310 and the
 * 73 triangles, depend on the boxes the chassis fixture writes, so a change to that fixture also
 * changes the recorded fingerprint.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/legacy_model_table.h"
#include "mechs/battle_model_profile.h"
#include "mechs/model_asset_paths.h"
#include "mechs/posed_hit_model.h"
#include "tests/support/chassis_model_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

const mech3d::LimbCorrectionFingerprints kNoLimbFingerprints{};  // the limb repair stays off

using namespace mech3d;
using qz::battle::VorraskHitProfile;
using qz::battle::VorraskHitTriangle;

// Returns the text of the exception so that a test can compare it as a string. When nothing is
// thrown, the placeholder makes the comparison fail with a readable message. Exceptions not
// derived from std::exception pass through to the test framework.
std::string errorOf(const auto& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "<no error>";
}

// Built on the first call and kept for the rest of the run, since several tests read it. The const
// reference keeps one test from changing what the next one sees.
const VorraskHitProfile& kestrinProfile() {
    static const VorraskHitProfile profile = buildBattleModelProfileFromTable(
        "kestrin", testsupport::chassisModelTable("KESPCK"), kNoLimbFingerprints);
    return profile;
}

// Writes the records to bytes and parses them back, so the error tests below use a table that has
// passed through the real parser instead of one filled in by hand.
ModelTable tableOf(const std::vector<testsupport::ModelRecordSpec>& records) {
    testsupport::ModelTableSpec recipe;
    recipe.records = records;
    return qz::legacy3d::parseLegacyModelRecords(testsupport::writeModelTable(recipe).bytes, "TEST");
}

// The tolerance holds per axis, not for the distance. The default of 1e-3 leaves room for points
// that went through float transforms, while pure double arithmetic can ask for much less.
void expectNear(Vec3d actual, Vec3d expected, double tolerance = 1e-3) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(BattleModelProfile, SectionsFromPartNames) {
    struct Case {
        const char* name;
        int section;
        int excluded;
    };
    // Names that match two words pin the order of the tests: an arm wins over a torso and over a
    // leg. LEFT_ARM gets 5, the same as a hip with no listed word, so matching depends on letter
    // case. Exclusion follows the word torso separately, which is why the arm's torso mount has
    // section 1 and is still excluded.
    const Case cases[] = {
        {"kestrin_left_arm_torso_mount", 1, 1},    {"kestrin_hip", 5, 0}, {"x_left_leg_right_arm", 0, 0},
        {"talvek_right_leg_walk_record_22", 2, 0}, {"a_left_leg", 3, 0},  {"cockpit", 4, 0},
        {"kestrin_torso_bind_record_4", 5, 1},     {"LEFT_ARM", 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hitSectionOfPartName(c.name), c.section) << c.name;
        EXPECT_EQ(hitExclusionOfPartName(c.name), c.excluded) << c.name;
    }
}

TEST(BattleModelProfile, ViewConstantsByWeightClass) {
    struct Case {
        const char* id;
        CockpitWeightClass weight;
        std::int32_t width, height;
        double column;
    };
    // The crosshair column is half the view width rounded down: 297 gives 148, 301 gives 150 and
    // 320 gives 160. All four chassis use the same synthetic table, so the differences come from
    // the id alone.
    const Case cases[] = {{"kestrin", CockpitWeightClass::Light, 297, 92, 148},
                          {"talvek", CockpitWeightClass::Light, 297, 92, 148},
                          {"dravelin", CockpitWeightClass::Medium, 301, 103, 150},
                          {"castovane", CockpitWeightClass::Heavy, 320, 103, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(chassisWeightClass(c.id), c.weight);
        const VorraskHitProfile profile =
            buildBattleModelProfileFromTable(c.id, testsupport::chassisModelTable("T"), kNoLimbFingerprints);
        EXPECT_EQ(profile.viewWidth, c.width);
        EXPECT_EQ(profile.viewHeight, c.height);
        EXPECT_EQ(profile.crosshairColumn, c.column);
        EXPECT_EQ(profile.horizonRow, 51.0);
        EXPECT_EQ(profile.rowsPerPitchStep, 3.0);
        EXPECT_EQ(profile.verticalFovDegrees, 45.0);
    }
    EXPECT_EQ(chassisWeightClass("grathmoor"), CockpitWeightClass::Medium);
    EXPECT_EQ(chassisWeightClass("brenlet"), CockpitWeightClass::Light);
    // An id without a weight entry is not an error here; the empty one falls to Heavy.
    EXPECT_EQ(chassisWeightClass(""), CockpitWeightClass::Heavy);
}

TEST(BattleModelProfile, PosesTrianglesAndSections) {
    const VorraskHitProfile& profile = kestrinProfile();
    EXPECT_TRUE(profile.valid);
    EXPECT_EQ(profile.chassisId, "kestrin");
    EXPECT_TRUE(profile.bobEnabled);
    EXPECT_EQ(profile.cockpitHeight, 310.0);
    EXPECT_EQ(profile.provenanceTag.size(), 128u);
    // Six boxes of twelve triangles, and the torso's second part.
    ASSERT_EQ(profile.basePose.triangles.size(), 73u);
    ASSERT_EQ(profile.walkPoses.size(), 8u);
    EXPECT_EQ(profile.walkAnimation.name, "kestrin_walk");
    // The index into components is a position in the pose, not a component id: the torso is at
    // position 4, but its triangles carry id 2.
    EXPECT_EQ(profile.walkPoses[3].components[4].name, "kestrin_torso_walk_record_41_frame_3");
    EXPECT_EQ(profile.walkPoses[3].components[4].sourceRecord, 41);
    for (const VorraskHitTriangle& t : profile.basePose.triangles) {
        // Each row holds a component id, then the section and exclusion its triangles must have.
        const int expected[][3] = {{1, 0, 0}, {5, 1, 0}, {4, 2, 0}, {0, 3, 0}, {2, 5, 1}, {3, 4, 0}};
        for (const auto& e : expected) {
            if (t.componentId != e[0])
                continue;
            EXPECT_EQ(t.section, e[1]);
            EXPECT_EQ(t.excluded, e[2]);
        }
    }
    // The profile's own triangles are the base pose's, measured from its bottom centre (0, 0, 5).
    ASSERT_EQ(profile.triangles.size(), profile.basePose.triangles.size());
    const Vec3d base = profile.basePose.triangles[7].vertices[1];
    // The shift is one subtraction in double, so the tolerance can be far tighter than the
    // default.
    expectNear(profile.triangles[7].vertices[1], {base.x, base.y, base.z - 5.0}, 1e-9);
}

TEST(BattleModelProfile, FingerprintCoversPosesAndConstants) {
    const VorraskHitProfile& profile = kestrinProfile();
    // Golden value recorded from this implementation's output on the synthetic table; it guards
    // against accidental change only.
    EXPECT_EQ(profile.fingerprint, 0xb4edb101c6b2c441ull);
    EXPECT_EQ(battleModelProfileFingerprint(profile), profile.fingerprint);

    // The provenance tag stays outside the fingerprint, so equal geometry from differently
    // labelled sources compares equal.
    VorraskHitProfile retagged = profile;
    retagged.provenanceTag = "other";
    EXPECT_EQ(battleModelProfileFingerprint(retagged), profile.fingerprint);
    VorraskHitProfile moved = profile;
    moved.walkPoses[5].triangles[0].vertices[2].y += 0.001;
    EXPECT_NE(battleModelProfileFingerprint(moved), profile.fingerprint);
    VorraskHitProfile taller = profile;
    // Heights enter the digest in millionths: 310.0 becomes 310000000, so adding 1e-6 moves the
    // mixed integer by one, the smallest step that must show.
    taller.cockpitHeight += 1e-6;
    EXPECT_NE(battleModelProfileFingerprint(taller), profile.fingerprint);

    // Without walk frames the count 0 is still mixed, then the constants in their order.
    VorraskHitProfile still = profile;
    still.walkPoses.clear();
    still.walkAnimation = ComponentFrameAnimation{};
    // Repeats the mixing by hand. The digest depends on order, so moving a value in the real
    // function breaks this check even if the set of values stays the same.
    qz::FnvDigest expected(kModelProfileMixing);
    hitPoseFingerprint(expected, still.basePose);
    expected.mixValue(std::uint64_t{0});
    expected.mixValue(true);
    // Real numbers are mixed as millionths, for example 148 as 148000000, while the view size goes
    // in as plain integers, height 92 before width 297.
    for (const std::int64_t value :
         {std::int64_t{310000000}, std::int64_t{92}, std::int64_t{297}, std::int64_t{148000000},
          std::int64_t{51000000}, std::int64_t{3000000}, std::int64_t{45000000}, std::int64_t{720000000},
          std::int64_t{45000000}}) {
        expected.mixValue(value);
    }
    EXPECT_EQ(battleModelProfileFingerprint(still), expected.value());
}

TEST(BattleModelProfile, HitPoseErrors) {
    // Each record has a vertex but no parts, which leaves the pose without bounds. It has no
    // triangles either, so the message also shows that bounds are checked first.
    std::vector<testsupport::ModelRecordSpec> bare(6);
    for (auto& record : bare)
        record.vertices = {{0, 0, 0}};
    EXPECT_EQ(errorOf([&] {
                  buildMechHitPose(tableOf(bare), mechModelDefinition("kestrin"), kNoLimbFingerprints);
              }),
              "mech hit pose has no bounds");
    // Two vertices joined by a primitive are enough for bounds but cannot form a triangle, so this
    // table gets past the first check and stops at the second.
    std::vector<testsupport::ModelRecordSpec> wires(6);
    for (auto& record : wires) {
        record.vertices = {{0, 0, 0}, {10, 10, 10}};
        testsupport::ModelCommandSpec draw;
        draw.primitives.push_back({0x80, {1, 1, 1, 1}, 0, {0, 1}});
        record.parts.push_back({0, {{{draw}}}});
    }
    EXPECT_EQ(errorOf([&] {
                  buildMechHitPose(tableOf(wires), mechModelDefinition("kestrin"), kNoLimbFingerprints);
              }),
              "mech hit pose has no triangles");
}

TEST(BattleModelProfile, LoadsTheTableUnderTheRenderAssetRoot) {
    testsupport::TempFolder root;
    for (const std::string& id : {std::string("kestrin"), std::string("castovane")}) {
        // An empty root is refused by all three loaders with the same text, whatever the chassis.
        EXPECT_EQ(errorOf([&] { buildBattleModelProfile({}, id, kNoLimbFingerprints); }),
                  "campaign battle render asset root missing");
        EXPECT_EQ(errorOf([&] { measureCockpitHeight({}, id, kNoLimbFingerprints); }),
                  "campaign battle render asset root missing");
        EXPECT_EQ(errorOf([&] { measureCollisionRadius({}, id, kNoLimbFingerprints); }),
                  "campaign battle render asset root missing");
    }
    // The root exists but holds no table. The rest of the message depends on the temporary folder,
    // so rfind with position 0 compares just the beginning.
    EXPECT_EQ(errorOf([&] {
                  measureCockpitHeight(root.path(), "kestrin", kNoLimbFingerprints);
              }).rfind("could not open file: ", 0),
              0u);
    EXPECT_EQ(errorOf([&] { chassisModelTablePath(root.path(), "brenlet"); }),
              "unknown mech preset: brenlet");

    const std::filesystem::path nested = testsupport::writeChassisModelTable(root.path(), "KESPCK.TBL");
    EXPECT_EQ(chassisModelTablePath(root.path(), "kestrin"), nested);
    EXPECT_EQ(measureCockpitHeight(root.path(), "kestrin", kNoLimbFingerprints), 310.0);
    EXPECT_EQ(measureCollisionRadius(root.path(), "kestrin", kNoLimbFingerprints), 180.0);
    // The profile read from disk must match the one built in memory, which shows that where a
    // table came from does not reach the fingerprint.
    EXPECT_EQ(buildBattleModelProfile(root.path(), "kestrin", kNoLimbFingerprints).fingerprint,
              kestrinProfile().fingerprint);

    // A table in the root itself comes first.
    testsupport::TempFolder flat;
    const std::filesystem::path nestedFlat = testsupport::writeChassisModelTable(flat.path(), "CZTPCK.TBL");
    std::filesystem::rename(nestedFlat, flat.path() / "CZTPCK.TBL");
    EXPECT_EQ(chassisModelTablePath(flat.path(), "castovane"), flat.path() / "CZTPCK.TBL");
    EXPECT_EQ(buildBattleModelProfile(flat.path(), "castovane", kNoLimbFingerprints).viewWidth, 320);
    // The path lookup itself answers an empty root with an empty path; it is the loaders above
    // that turn this into an error.
    EXPECT_TRUE(chassisModelTablePath({}, "kestrin").empty());

    // Folders and names in another letter case are found as Windows would find them.
    testsupport::TempFolder lower;
    testsupport::writeChassisModelTable(lower.path(), "kespck.tbl");
    // The file was written in lower case and now its folder is too, so on a case-sensitive file
    // system both steps of the lookup have to ignore case.
    std::filesystem::rename(lower.path() / "TBL", lower.path() / "tbl");
    EXPECT_EQ(measureCockpitHeight(lower.path(), "kestrin", kNoLimbFingerprints), 310.0);
}

TEST(PosedHitModel, ChoosesTheWalkFrameAndItsDirection) {
    const VorraskHitProfile& profile = kestrinProfile();
    // Names the torso component of the chosen pose, which tells the bind pose and the walk frames
    // apart without comparing triangles.
    const auto frameName = [&](bool walking, std::uint64_t t, double speed) {
        return posedHitModel(profile, walking, t, speed, 0.0).components[4].name;
    };
    EXPECT_EQ(frameName(false, 540, 1.0), "kestrin_torso_bind_record_4");
    EXPECT_EQ(frameName(true, 540, 1.0), "kestrin_torso_walk_record_41_frame_3");
    // A frame lasts 180 time units, so 540 is frame 3 going forward. Backwards the eight frames
    // run from the end: 7 - 3 = 4. The tiny negative speed below still counts as forward.
    EXPECT_EQ(frameName(true, 540, -1.0), "kestrin_torso_walk_record_42_frame_4");
    EXPECT_EQ(frameName(true, 540, -0.00001), "kestrin_torso_walk_record_41_frame_3");

    VorraskHitProfile truncated = profile;
    truncated.walkPoses.resize(2);
    // Time 900 asks for frame 5 of a profile cut to two poses, which must throw instead of reading
    // past the end.
    EXPECT_THROW(posedHitModel(truncated, true, 5 * 180, 1.0, 0.0), std::out_of_range);
    VorraskHitProfile hollow;
    hollow.triangles.resize(2);
    // With neither walk poses nor a base pose to use, the result carries the profile's own two
    // triangles and default bounds, even though walking is requested.
    const MechHitPose empty = posedHitModel(hollow, true, 0, 0.0, 0.0);
    EXPECT_EQ(empty.triangles.size(), 2u);
    EXPECT_TRUE(empty.components.empty());
    EXPECT_FALSE(empty.bounds.valid);
    EXPECT_EQ(empty.bounds.radius, 1.0f);
}

TEST(PosedHitModel, TwistTurnsTorsoTrianglesAboutThePivot) {
    const VorraskHitProfile& profile = kestrinProfile();
    const MechHitPose twisted = posedHitModel(profile, false, 0, 0.0, 0.3);
    const Transform turn = rotateYAboutPivot({0, 195, 17}, 0.3f);
    // The bounds keep the table's coordinates, while the returned triangles are measured from the
    // bottom centre of the twisted pose. The legs do not turn, yet their expected points need this
    // shift as well.
    const Vec3d bottom{twisted.bounds.centre.x, twisted.bounds.min.y, twisted.bounds.centre.z};
    bool sawTorso = false;
    for (std::size_t i = 0; i < twisted.triangles.size(); ++i) {
        const VorraskHitTriangle& t = twisted.triangles[i];
        const Vec3d v = profile.basePose.triangles[i].vertices[0];
        if (t.componentId == 2) {
            const Vec3f placed = transformPoint(
                turn, {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
            expectNear(t.vertices[0], {placed.x - bottom.x, placed.y - bottom.y, placed.z - bottom.z});
            sawTorso = true;
        } else if (t.componentId == 4) {
            expectNear(t.vertices[0], {v.x - bottom.x, v.y - bottom.y, v.z - bottom.z});  // legs stay
        }
    }
    // Without this, a profile that had lost its torso triangles would pass the loop unchecked.
    EXPECT_TRUE(sawTorso);
}

TEST(PosedHitModel, PartPointsMoveBetweenPoses) {
    const VorraskHitProfile& profile = kestrinProfile();
    const MechHitPose straight = posedHitModel(profile, false, 0, 0.0, 0.0);
    const MechHitPose twisted = posedHitModel(profile, false, 0, 0.0, 0.3);
    for (std::size_t i = 0; i < straight.triangles.size(); ++i) {
        const VorraskHitTriangle& t = straight.triangles[i];
        if (t.componentId != 2 && t.componentId != 1)
            continue;
        // A point given in the straight pose must land on the same vertex of the same triangle in
        // the twisted pose, so both poses need their triangles in the same order. The final false
        // asks for a point, with the shift of origin included.
        expectNear(transformPartPoint(t.vertices[2], t.componentId, straight, twisted, false),
                   twisted.triangles[i].vertices[2]);
    }
    const Vec3d direction = transformPartPoint({1, 0, 0}, 2, straight, twisted, true);
    // With the final true, only the rotation applies: the x axis turned by 0.3 about y becomes
    // roughly (0.955, 0, -0.296), whatever the pivot.
    expectNear(direction, {std::cos(0.3), 0.0, -std::sin(0.3)}, 1e-6);
    // A component missing from either pose leaves the input as it was, for points and for
    // directions.
    EXPECT_EQ(transformPartPoint({1, 2, 3}, 42, straight, twisted, false), (Vec3d{1, 2, 3}));
    EXPECT_EQ(transformPartPoint({1, 2, 3}, 2, straight, MechHitPose{}, true), (Vec3d{1, 2, 3}));
}

}  // namespace
