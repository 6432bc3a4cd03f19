/*
 * Exercises the path from a model definition and a record table to a posed mech: components are
 * resolved against their parents, a pose is applied, and the meshes are merged into one with a
 * range per component. The tests share one record table for the preset and build small or damaged
 * tables and definitions for the failures, whose exact error texts are compared. Further tests
 * cover the torso twist, which only adds overrides to a pose and takes effect once that pose is
 * applied, and the height and radius measured from the bind pose.
 */
#include <gtest/gtest.h>

#include "tests/support/error_text.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/legacy_model_table.h"
#include "mechs/model_definition.h"
#include "mechs/posed_assembly.h"
#include "tests/support/chassis_model_fixture.h"

namespace {

const mech3d::LimbCorrectionFingerprints kNoLimbFingerprints{};  // the limb repair stays off

using namespace mech3d;
using qz::legacy3d::LegacyMeshOptions;
using testsupport::ChassisBox;

using testsupport::errorOf;

// The table is built on the first call and then shared by reference, so a test that needs other
// records must build its own through tableOf.
const ModelTable& kestrinTable() {
    static const ModelTable table = testsupport::chassisModelTable("KESPCK");
    return table;
}

ModelTable tableOf(const std::vector<testsupport::ModelRecordSpec>& records) {
    testsupport::ModelTableSpec recipe;
    recipe.records = records;
    return qz::legacy3d::parseLegacyModelRecords(testsupport::writeModelTable(recipe).bytes, "TEST");
}

// Makes component 0 a child of component 1. The swap changes only the listing order; ids and
// parent links travel with their components, so an index is not an id here.
MechModelDefinition twoComponents(bool rootFirst) {
    MechModelDefinition definition = modelDefinitionFromRecords({0, 1}, "pair");
    definition.components[0].parentId = 1;
    if (rootFirst)
        std::swap(definition.components[0], definition.components[1]);
    return definition;
}

TEST(PosedAssembly, BindPoseOfAPresetAndItsMergedMesh) {
    const PosedMechMesh posed = buildPosedAssembly(mechModelDefinition("kestrin"), kestrinTable(),
                                                   LegacyMeshOptions{}, MechPose{}, kNoLimbFingerprints);
    EXPECT_EQ(posed.name, "kestrin_model_mapping_v1");
    // This has to be an ASSERT: the code below indexes up to component 5 and would read out of
    // bounds on a shorter list.
    ASSERT_EQ(posed.components.size(), 6u);
    for (const PosedComponent& c : posed.components) {
        EXPECT_EQ(c.worldTransform, identityTransform());
        EXPECT_TRUE(c.worldBounds.valid);
    }
    EXPECT_EQ(posed.components[4].worldPivot, (Vec3f{0, 195, 17}));
    EXPECT_TRUE(posed.bounds.valid);
    EXPECT_EQ(posed.bounds.min, (Vec3f{-180, 0, -50}));
    EXPECT_EQ(posed.bounds.max, (Vec3f{180, 340, 60}));

    ASSERT_EQ(posed.componentRanges.size(), 6u);
    // The running sums prove that the ranges lie end to end in component order, without gap or
    // overlap. Both count elements of the merged lists: vertices, and triangle indices rather than
    // whole triangles.
    std::int32_t nextVertex = 0;
    std::int32_t nextTriangle = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        const ComponentMeshRange& range = posed.componentRanges[i];
        EXPECT_EQ(range.componentId, posed.components[i].componentId);
        EXPECT_EQ(range.sourceRecord, static_cast<std::int32_t>(i));
        EXPECT_EQ(range.firstVertex, nextVertex);
        EXPECT_EQ(range.firstTriangleIndex, nextTriangle);
        nextVertex += range.vertexCount;
        nextTriangle += range.triangleIndexCount;
        for (std::int32_t k = 0; k < range.triangleIndexCount; ++k) {
            const std::uint32_t index =
                posed.mesh.triangles[static_cast<std::size_t>(range.firstTriangleIndex + k)];
            // Indices must be rebased when a component is appended. One left relative to its own
            // mesh would fall below firstVertex for the components after the first.
            EXPECT_GE(index, static_cast<std::uint32_t>(range.firstVertex));
            EXPECT_LT(index, static_cast<std::uint32_t>(range.firstVertex + range.vertexCount));
        }
    }
    // Together with the contiguous ranges this shows that no vertex of the merged mesh is left
    // without a component. The factor 6 is the number of floats per vertex.
    EXPECT_EQ(static_cast<std::size_t>(nextVertex) * 6, posed.mesh.vertices.size());
    EXPECT_EQ(posed.componentRanges[0].vertexCount, 48);  // six quads, each with its outline
    // Five one-part records and the two-part torso: keys 0..6.
    ASSERT_EQ(posed.mesh.partTransforms.size(), 7u);
    // Seven distinct integer keys that start at 0 and end at 6 leave no gap, so checking both ends
    // is enough.
    EXPECT_EQ(posed.mesh.partTransforms.begin()->first, 0);
    EXPECT_EQ(posed.mesh.partTransforms.rbegin()->first, 6);
}

TEST(PosedAssembly, ParentsMayFollowTheirChildren) {
    // A pose moves the root; the child hangs from it whatever the listing order.
    for (const bool rootFirst : {false, true}) {
        SCOPED_TRACE(rootFirst);
        const MechModelDefinition definition = twoComponents(rootFirst);
        MechPose pose;
        pose.setComponentTransform(1, translationTransform({0, 100, 0}));
        pose.setComponentTransform(0, translationTransform({5, 0, 0}));
        const PosedAssembly posed = poseAssemblyComponents(definition, kestrinTable(), LegacyMeshOptions{},
                                                           pose, kNoLimbFingerprints);
        // The child keeps id 0 but sits at index 1 when the root is listed first.
        const PosedComponent& child = posed.components[rootFirst ? 1 : 0];
        EXPECT_EQ(child.componentId, 0);
        // Elements 12 and 13 hold the x and y translation. The child's own 5 in x combines with
        // the root's 100 in y, which fails if the child is resolved before its parent has a world
        // transform.
        EXPECT_EQ(child.worldTransform[12], 5.0f);
        EXPECT_EQ(child.worldTransform[13], 100.0f);
        EXPECT_EQ(child.worldBounds.min.y, 100.0f + 160.0f);  // record 0 spans y 160..280
    }
}

TEST(PosedAssembly, BrokenParentGraphs) {
    // Component 0 already names 1 as its parent, so this closes the loop 0 -> 1 -> 0. Neither can
    // be resolved first.
    MechModelDefinition cycle = twoComponents(false);
    cycle.components[1].parentId = 0;
    EXPECT_EQ(errorOf([&] {
                  poseAssemblyComponents(cycle, kestrinTable(), LegacyMeshOptions{}, MechPose{},
                                         kNoLimbFingerprints);
              }),
              "component parent graph contains a cycle or unresolved parent");
    // A component that is its own parent is reported like a longer cycle.
    MechModelDefinition itself = twoComponents(false);
    itself.components[1].parentId = 1;
    EXPECT_EQ(errorOf([&] {
                  poseAssemblyComponents(itself, kestrinTable(), LegacyMeshOptions{}, MechPose{},
                                         kNoLimbFingerprints);
              }),
              "component parent graph contains a cycle or unresolved parent");
    MechModelDefinition orphan = twoComponents(false);
    // No component has id 7. A missing parent gets its own message, distinct from that of a cycle.
    orphan.components[0].parentId = 7;
    EXPECT_EQ(errorOf([&] {
                  poseAssemblyComponents(orphan, kestrinTable(), LegacyMeshOptions{}, MechPose{},
                                         kNoLimbFingerprints);
              }),
              "component parent not found in model definition");
    EXPECT_EQ(errorOf([&] {
                  poseAssemblyComponents(MechModelDefinition{}, kestrinTable(), LegacyMeshOptions{},
                                         MechPose{}, kNoLimbFingerprints);
              }),
              "mech model definition has no components");
    EXPECT_EQ(errorOf([&] {
                  poseAssemblyComponents(modelDefinitionFromRecords({200}, "x"), kestrinTable(),
                                         LegacyMeshOptions{}, MechPose{}, kNoLimbFingerprints);
              }),
              "assembly source record not found: 200");
    LegacyMeshOptions badAxes;
    badAxes.axisOrder = "XZY";
    EXPECT_EQ(errorOf([&] {
                  buildPosedAssembly(mechModelDefinition("kestrin"), kestrinTable(), badAxes, MechPose{},
                                     kNoLimbFingerprints);
              }),
              "unsupported vertex swizzle: XZY");
}

TEST(PosedAssembly, PoseCountsAndOverrides) {
    const MechModelDefinition kestrin = mechModelDefinition("kestrin");
    // A pose may leave componentTransforms empty, as MechPose{} does throughout these tests, but a
    // list that is filled must match the component count: 3 against 6 is refused. Building and
    // re-posing both check this, with different texts.
    MechPose three;
    three.componentTransforms.assign(3, identityTransform());
    EXPECT_EQ(errorOf([&] {
                  poseAssemblyComponents(kestrin, kestrinTable(), LegacyMeshOptions{}, three,
                                         kNoLimbFingerprints);
              }),
              "mech pose component count does not match model definition");
    PosedAssembly posed =
        poseAssemblyComponents(kestrin, kestrinTable(), LegacyMeshOptions{}, MechPose{}, kNoLimbFingerprints);
    EXPECT_EQ(errorOf([&] { posed.applyPose(three); }),
              "mech pose component count does not match model assembly");

    MechPose pose;
    pose.componentTransforms.assign(6, identityTransform());
    // componentTransforms goes by position in the component list, while overrides go by component
    // id. The torso is at position 4 but has id 2, and the component with id 1 is at position 0.
    pose.componentTransforms[4] = translationTransform({0, 10, 0});     // the torso moves everything
    pose.setComponentTransform(42, translationTransform({999, 0, 0}));  // no such component
    pose.setComponentTransform(1, translationTransform({1, 0, 0}));
    pose.setComponentTransform(1, translationTransform({2, 0, 0}));  // replaces
    // Ids 42 and 1 remain: setting an id again overwrites its entry. The unknown id 42 is stored
    // without complaint and has no effect when the pose is applied.
    ASSERT_EQ(pose.overrides.size(), 2u);
    posed.applyPose(pose);
    // The override gives x = 2 and the torso above it gives y = 10, so the parent's motion is
    // combined with the override, not replaced by it.
    EXPECT_EQ(posed.components[0].worldTransform[12], 2.0f);
    EXPECT_EQ(posed.components[0].worldTransform[13], 10.0f);
    EXPECT_EQ(posed.bounds.min.y, 10.0f);
    EXPECT_EQ(posed.bounds.min.x, -178.0f);  // the right arm moved by 2

    PosedAssembly broken = posed;
    // Definitions and components are parallel lists, so a pose cannot be applied once their
    // lengths differ.
    broken.definitions.pop_back();
    EXPECT_EQ(errorOf([&] { broken.applyPose(MechPose{}); }),
              "model assembly definition/component count mismatch");
}

TEST(PosedAssembly, TorsoTwistTurnsTheTorsoAndCounterTurnsItsLegs) {
    const PosedAssembly posed = poseAssemblyComponents(mechModelDefinition("kestrin"), kestrinTable(),
                                                       LegacyMeshOptions{}, MechPose{}, kNoLimbFingerprints);
    MechPose untouched;
    // Angles this small count as no twist and leave the pose without overrides. The second call
    // shows that -1e-4 itself still falls in that band.
    applyTorsoTwist(untouched, posed, 5e-5);
    applyTorsoTwist(untouched, posed, -1e-4);
    EXPECT_TRUE(untouched.overrides.empty());

    MechPose twist;
    applyTorsoTwist(twist, posed, 0.3);
    ASSERT_EQ(twist.overrides.size(), 3u);
    // The legs hang from the torso, so they inherit its turn of 0.3. Turning them by -0.3 about
    // the same pivot cancels it; a pivot of their own would leave them displaced.
    const Vec3f pivot{0, 195, 17};
    EXPECT_EQ(twist.overrides[0].componentId, 2);
    EXPECT_EQ(twist.overrides[0].transform, rotateYAboutPivot(pivot, 0.3f));
    EXPECT_EQ(twist.overrides[1].componentId, 4);
    EXPECT_EQ(twist.overrides[1].transform, rotateYAboutPivot(pivot, -0.3f));
    EXPECT_EQ(twist.overrides[2].componentId, 0);

    // This overload returns a new pose instead of adding to one passed in.
    EXPECT_EQ(applyTorsoTwist(posed, 0.3).overrides.size(), 3u);

    PosedAssembly turned = posed;
    turned.applyPose(twist);
    // The legs keep their world orientation; the arms turn with the torso.
    for (std::size_t i : {2u, 3u}) {
        for (std::size_t e = 0; e < 16; ++e) {
            EXPECT_NEAR(turned.components[i].worldTransform[e], identityTransform()[e], 1e-4f);
        }
    }
    EXPECT_NE(turned.components[0].worldTransform, identityTransform());

    // The torso is recognised by its component name. With the names replaced there is nothing to
    // twist, and the pose is left alone without an error.
    PosedAssembly noTorso = posed;
    for (PosedComponent& c : noTorso.components)
        c.name = "part";
    MechPose none;
    applyTorsoTwist(none, noTorso, 0.3);
    EXPECT_TRUE(none.overrides.empty());
}

TEST(PosedAssembly, CatalogMeasurements) {
    const LegacyMeshOptions options;
    EXPECT_FLOAT_EQ(catalogCockpitHeight("kestrin", kestrinTable(), options, kNoLimbFingerprints), 310.0f);
    // The bind bounds reach 180 in x and at most 60 in z. The radius is the reach along the wider
    // axis, not the distance to a corner, which would be about 189.7.
    EXPECT_FLOAT_EQ(catalogCollisionRadius("kestrin", kestrinTable(), options, kNoLimbFingerprints), 180.0f);
    EXPECT_EQ(errorOf([&] { catalogCockpitHeight("brenlet", kestrinTable(), options, kNoLimbFingerprints); }),
              "unknown mech preset: brenlet");

    // Records without drawable primitives have no bounds.
    std::vector<testsupport::ModelRecordSpec> bare(6);
    for (auto& record : bare)
        record.vertices = {{0, 0, 0}};
    EXPECT_EQ(errorOf([&] { catalogCockpitHeight("kestrin", tableOf(bare), options, kNoLimbFingerprints); }),
              "catalog mech assembly has no valid bounds: kestrin");
    EXPECT_EQ(
        errorOf([&] { catalogCollisionRadius("kestrin", tableOf(bare), options, kNoLimbFingerprints); }),
        "catalog mech assembly has no valid collision bounds: kestrin");

    std::vector<testsupport::ModelRecordSpec> records;
    for (const ChassisBox& box : testsupport::chassisBindBoxes())
        records.push_back(testsupport::chassisBoxRecord(box));
    std::vector<testsupport::ModelRecordSpec> noCockpit = records;
    // Only the cockpit's record loses its geometry. The assembly as a whole still has valid
    // bounds, so the check for the cockpit itself is reached.
    noCockpit[5] = bare[5];
    EXPECT_EQ(
        errorOf([&] { catalogCockpitHeight("kestrin", tableOf(noCockpit), options, kNoLimbFingerprints); }),
        "catalog mech has no bounded cockpit component: kestrin");
    std::vector<testsupport::ModelRecordSpec> lowCockpit = records;
    lowCockpit[5] = testsupport::chassisBoxRecord({0, 0, 20, 40, 0, 40});  // flat, at the feet
    EXPECT_EQ(
        errorOf([&] { catalogCockpitHeight("kestrin", tableOf(lowCockpit), options, kNoLimbFingerprints); }),
        "catalog mech cockpit height is invalid: kestrin");
    // Boxes without width or depth, stacked along the vertical axis: the bounds are valid, but
    // their horizontal radius is 0, which is refused as a collision size.
    std::vector<testsupport::ModelRecordSpec> needles;
    for (int k = 0; k < 6; ++k)
        needles.push_back(testsupport::chassisBoxRecord({0, 50.0f * k, 0, 0, 20, 0}));
    EXPECT_EQ(
        errorOf([&] { catalogCollisionRadius("kestrin", tableOf(needles), options, kNoLimbFingerprints); }),
        "catalog mech horizontal collision radius is invalid: kestrin");
}

TEST(PosedAssembly, PartCountsAreBoundedBeforeTheyDriveTheMergedMap) {
    std::vector<testsupport::ModelRecordSpec> records;
    for (const ChassisBox& box : testsupport::chassisBindBoxes())
        records.push_back(testsupport::chassisBoxRecord(box));
    // One part above the limit in a single record is enough to stop the whole build.
    records[1].parts.resize(static_cast<std::size_t>(kMaxComponentParts) + 1);
    EXPECT_EQ(errorOf([&] {
                  buildPosedAssembly(mechModelDefinition("kestrin"), tableOf(records), LegacyMeshOptions{},
                                     MechPose{}, kNoLimbFingerprints);
              }),
              "mech component part count exceeds the assembly limit");

    qz::legacy3d::LegacyMesh merged;
    std::vector<ComponentMeshRange> ranges;
    qz::legacy3d::LegacyMesh part;
    part.partTransforms[3] = identityTransform();
    // The mesh's part key 3 is shifted by the first key 10 and becomes 13, even though the stated
    // part count is only 2. The call returns that count.
    EXPECT_EQ(appendComponentMesh(merged, ranges, part, PosedComponent{}, 10, 2), 2);
    // The existing key 13 stays, keys 10 and 11 are added; the range is empty.
    EXPECT_EQ(merged.partTransforms.size(), 3u);
    EXPECT_TRUE(merged.partTransforms.contains(13));
    EXPECT_EQ(ranges.size(), 1u);
    // Here the component's own count of 1 is small, and it is the starting key, already at the
    // assembly's limit, that leaves no room for it.
    EXPECT_EQ(
        errorOf([&] { appendComponentMesh(merged, ranges, part, PosedComponent{}, kMaxAssemblyParts, 1); }),
        "mech component part count exceeds the assembly limit");
    // Negative part keys are refused with the same text.
    part.partTransforms[-1] = identityTransform();
    EXPECT_EQ(errorOf([&] { appendComponentMesh(merged, ranges, part, PosedComponent{}, 0, 1); }),
              "mech component part count exceeds the assembly limit");
}

}  // namespace
