#include <gtest/gtest.h>

#include <vector>

#include "presentation/render_scene.h"
#include "presentation/smoke_puffs.h"
#include "tests/support/chassis_model_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

const mech3d::LimbCorrectionFingerprints kNoLimbFingerprints{};  // the limb repair stays off

class SmokePuffs : public ::testing::Test {
  protected:
    testsupport::TempFolder folder;
    ModelTableCache tables;
    BattleRenderScene scene;
    std::vector<MechRenderRecord> mechs;

    void SetUp() override {
        testsupport::writeChassisModelTable(folder.path(), "CZTPCK.TBL");
        scene.mode = kPresentationExternal;
        scene.clockMs = 1000;
    }
    // A castovane at (1000, 0, 2000) facing +z; its left arm (component 5) is the box centred at
    // (150, 220, 0) with half extents 30, 60, 30, the walker's bounds centred at x 0, z 5 on y 0.
    void addWalker(std::int32_t id, bool player, std::vector<std::uint32_t> destroyed = {}) {
        CombatantVisual v;
        v.id = id;
        v.isPlayer = player;
        v.chassisId = "castovane";
        v.modelPath = chassisModelPath(folder.path(), "castovane");
        v.x = 1000.0;
        v.z = 2000.0;
        v.animationName = "idle";
        v.destroyedComponents = std::move(destroyed);
        mechs.push_back(buildMechRenderRecord(v, tables, std::nullopt, kNoLimbFingerprints));
    }
};

// The values are the description's rule worked by hand for id 2, section 1 (seed 2085) at 1000 ms.
TEST_F(SmokePuffs, FourPuffsRiseAndDriftBothWaysFromTheSection) {
    addWalker(2, false);
    scene.destroyedSections = {{2, 1, 0}};
    const std::vector<SmokePuff> puffs = buildSmokePuffs(scene, mechs);
    ASSERT_EQ(puffs.size(), 4u);
    struct Expected {
        double x, y, z;
        std::int32_t record;
        double density;
    };
    const Expected expected[] = {
        {1179.159375, 527.25, 2016.021875, 12, 0.28581743659677966},
        {1173.203125, 627.25, 1983.8625, 13, 0.019707044584945394},  // drifts back in z
        {1153.384375, 327.25, 1996.78125, 10, 0.58},
        {1150.428125, 427.25, 1980.871875, 11, 0.5568777603336936},
    };
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const SmokePuff& p = puffs[k];
        EXPECT_EQ(p.combatantId, 2);
        EXPECT_EQ(p.sectionId, 1);
        EXPECT_NEAR(p.anchorX, 1150.0, 1e-9);
        EXPECT_NEAR(p.anchorY, 256.0, 1e-9);
        EXPECT_NEAR(p.anchorZ, 1995.0, 1e-9);
        EXPECT_NEAR(p.x, expected[k].x, 1e-9);
        EXPECT_NEAR(p.y, expected[k].y, 1e-9);
        EXPECT_NEAR(p.z, expected[k].z, 1e-9);
        EXPECT_EQ(p.modelRecord, expected[k].record);
        EXPECT_NEAR(p.density, expected[k].density, 1e-6);
        EXPECT_FLOAT_EQ(p.blend, 0.7125f);
    }
}

TEST_F(SmokePuffs, AShotAwayArmSmokesWhereItJoinedTheTorso) {
    addWalker(2, false, {5});
    scene.destroyedSections = {{2, 1, 0}};
    const std::vector<SmokePuff> puffs = buildSmokePuffs(scene, mechs);
    ASSERT_EQ(puffs.size(), 4u);
    // The torso's centre (0, 220, 0) held inside the arm's box.
    EXPECT_NEAR(puffs[0].anchorX, 1120.0, 1e-9);
    EXPECT_NEAR(puffs[0].anchorY, 220.0, 1e-9);
    EXPECT_NEAR(puffs[0].anchorZ, 1995.0, 1e-9);
}

TEST_F(SmokePuffs, TheSideTorsosSmokeOffCentreAndSomeMarkersGiveNone) {
    addWalker(2, false);
    addWalker(1, true);
    scene.destroyedSections = {{2, 6, 0}, {2, 7, 0}, {2, 8, 0}, {9, 1, 0}, {1, 5, 1}};
    std::vector<SmokePuff> puffs = buildSmokePuffs(scene, mechs);
    ASSERT_EQ(puffs.size(), 12u);
    // The torso box spans x -100..100: three tenths of its width either way.
    EXPECT_NEAR(puffs[0].anchorX, 1060.0, 1e-9);
    EXPECT_NEAR(puffs[4].anchorX, 940.0, 1e-9);
    EXPECT_EQ(puffs[8].combatantId, 1);
    scene.mode = kPresentationCockpit;  // the player does not see smoke from its own walker
    puffs = buildSmokePuffs(scene, mechs);
    EXPECT_EQ(puffs.size(), 8u);
}

}  // namespace
