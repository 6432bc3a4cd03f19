// renderBattleFrame through the recording GL on the fixed battle of the frame goldens: the passes of
// each mode in their order, the sky, the projection, the red sky's frames and the frames that
// cannot run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "presentation/frame_render.h"
#include "presentation/mech_anchors.h"
#include "presentation/smoke_drawing.h"
#include "tests/presentation/battle_frame_scene.h"
#include "tests/support/fake_gl.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::FakeGlCall;
using testsupport::FakeGlContext;
namespace gl = platform::gl;

// The view sits at the origin with this size, so a frame's first call must be glViewport with 0,
// 0, 640, 400.
constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 400;

// Members are destroyed in reverse order, so the viewport goes before the fake host it was
// initialised with, and the folder its scenes are read from goes last.
class FrameRender : public ::testing::Test {
  protected:
    testsupport::TempFolder folder;
    testsupport::FakeHost host;
    BattleGlViewport viewport;
    // Serves as the parent window: its address alone is handed to initialize, and its value is not
    // read here.
    int parentToken = 0;

    // The list of stray calls lives outside the fixture, so it is emptied first; otherwise calls
    // left by an earlier test would fail the check in TearDown.
    void SetUp() override {
        testsupport::strayFakeGlCalls().clear();
        frametest::writeFrameFolder(folder.path());
    }
    // Checks and releases nothing, which lets a test also call it by hand between two rounds on
    // the same fixture.
    void TearDown() override {
        EXPECT_TRUE(testsupport::strayFakeGlCalls().empty()) << "GL called with no context";
    }

    // Brings the viewport to the point where a frame can run: initialised, sized, shown, then
    // given its view parameters and a ready scene. A failed ASSERT in here leaves this helper but
    // not the test that called it.
    void start(BattlePresentationMode mode) {
        ASSERT_TRUE(viewport.initialize(host, &parentToken)) << viewport.statusText();
        viewport.moveWindow({0, 0, kWidth, kHeight});
        viewport.show(true);
        viewport.setViewParameters(frametest::frameViewParameters());
        const BattleRenderScene scene = frametest::frameScene(mode, folder.path());
        ASSERT_TRUE(scene.ready) << scene.status;
        ASSERT_TRUE(viewport.submitScene(scene)) << viewport.statusText();
        ASSERT_EQ(viewport.width, kWidth);
        // Setup makes GL and surface calls of its own. Both logs are emptied so that the tests
        // compare and count just what their frames do.
        calls().clear();
        host.glSurfaceLog->calls.clear();
    }
    std::vector<FakeGlCall>& calls() { return host.glSurfaceLog->gl.calls; }

    // What one pass asks of GL, drawn alone into a context of its own.
    static std::vector<FakeGlCall> pass(const std::function<void()>& draw) {
        // GL calls are recorded by whichever fake context is current. Making a temporary one
        // current keeps a pass drawn for comparison out of the frame's log, and putting the
        // previous one back afterwards restores the state the stray check relies on.
        FakeGlContext context;
        FakeGlContext* previous = testsupport::currentFakeGl();
        testsupport::makeFakeGlCurrent(&context);
        draw();
        testsupport::makeFakeGlCurrent(previous);
        return context.calls;
    }
};

void append(std::vector<FakeGlCall>& to, const std::vector<FakeGlCall>& calls) {
    to.insert(to.end(), calls.begin(), calls.end());
}

// Counts calls, not the objects they make. It can stand for a number of textures because the
// sprites are generated and deleted one per call.
std::size_t countOf(const std::vector<FakeGlCall>& calls, const std::string& name) {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const FakeGlCall& c) { return c.name == name; }));
}

// Builds the expected call list by drawing each pass again on its own, after the frame, from the
// same scene and cache. The comparison therefore needs passes that issue the same calls when
// repeated, and it proves their order rather than their content.
TEST_F(FrameRender, TheThreeDimensionalFramesRunTheirPassesInOrder) {
    for (const BattlePresentationMode mode : {kPresentationCockpit, kPresentationExternal}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The second round reuses the fixture, so the stray calls of the first are checked before
        // its viewport is destroyed. In the first round the viewport has not been initialised yet,
        // and destroy has to accept that.
        FrameRender::TearDown();
        viewport.destroy();
        start(mode);
        const bool cockpit = mode == kPresentationCockpit;
        ASSERT_TRUE(renderBattleFrame(viewport, true));
        // The context is released after the swap, as the frame's last act on the surface, and none
        // may stay current.
        EXPECT_EQ(host.glSurfaceLog->calls.back(), "releaseCurrent");
        EXPECT_EQ(testsupport::currentFakeGl(), nullptr);
        // A copy, because the upload is cut from its front below and the log itself is cleared for
        // the later frames.
        std::vector<FakeGlCall> actual = calls();

        // The cockpit sprites go up first, once: three sets of textures, bound back to 0.
        const auto firstViewport = std::find_if(actual.begin(), actual.end(),
                                                [](const FakeGlCall& c) { return c.name == "glViewport"; });
        // The frame proper opens with glViewport, so whatever was recorded before it belongs to
        // the texture upload.
        ASSERT_NE(firstViewport, actual.end());
        const std::vector<FakeGlCall> upload(actual.begin(), firstViewport);
        const CockpitDynamicLayers& layers = viewport.cache.cockpitLayers;
        const std::size_t sprites = layers.struts.size() + layers.cockpit.size() + layers.numerals.size();
        EXPECT_EQ(countOf(upload, "glGenTextures"), cockpit ? sprites : 0u);
        EXPECT_EQ(countOf(upload, "glTexImage2D"), cockpit ? sprites : 0u);
        if (cockpit) {
            // Without sprites the two counts above would agree at zero and prove nothing.
            EXPECT_GT(sprites, 0u);
        }
        actual.erase(actual.begin(), firstViewport);

        // The extents and the sky come from the same functions the frame uses. Their values are
        // checked in tests of their own; here they just have to reach GL at the right place.
        const FrustumExtents f = frustumExtents(viewport);
        const SkyClear sky = skyClearColour(viewport);
        std::vector<FakeGlCall> expected{
            {"glViewport", {0, 0, kWidth, kHeight}},
            {"glClearColor", {sky.colour.red, sky.colour.green, sky.colour.blue, 1.0}},
            {"glClear", {double(gl::kColorBufferBit | gl::kDepthBufferBit)}},
            {"glMatrixMode", {double(gl::kProjection)}},
            {"glLoadIdentity", {}},
            {"glFrustum", {-f.halfWidth, f.halfWidth, -f.halfHeight, f.halfHeight, 25.0, 160000.0}},
            {"glMatrixMode", {double(gl::kModelview)}},
            {"glLoadIdentity", {}},
        };
        // The passes below read the scene and cache as the frame left them, so neither may change
        // before the comparison.
        const BattleRenderScene& scene = viewport.scene;
        const SceneCache& cache = viewport.cache;
        const platform::GlFunctions& g = viewport.gl();
        // Each pass must have something to draw here, or its place in the order would prove nothing.
        const auto drawn = [&](const char* name, const std::vector<FakeGlCall>& block) {
            EXPECT_FALSE(block.empty()) << name << " drew nothing";
            append(expected, block);
        };
        drawn("camera", pass([&] { viewport.applyCamera(); }));
        drawn("apron", pass([&] { viewport.drawGroundApron(); }));
        drawn("ground", pass([&] { drawTerrainGround(viewport); }));
        drawn("terrain objects", pass([&] { drawTerrainObjects(viewport); }));
        drawn("objective", pass([&] { drawObjective(viewport); }));
        // Walkers are expected one block each, in cache order. The battle has four, one of them
        // the player's, so the cockpit shows three and the outside view four.
        std::size_t walkers = 0;
        for (const MechRenderRecord& record : cache.mechs) {
            if (cockpit && record.visual.isPlayer)
                continue;  // the canopy is the player's own walker
            ++walkers;
            drawn("walker", pass([&] { record.draw(g); }));
        }
        EXPECT_EQ(walkers, cockpit ? 3u : 4u);
        for (const BeamVisual& beam : scene.beams)
            drawn("beam", pass([&] { drawBeamShot(g, projectileDrawRecord(scene, cache.mechs, beam)); }));
        drawn("projectiles", pass([&] { viewport.drawProjectiles(); }));
        drawn("impacts", pass([&] { viewport.drawNamedObjects(); }));
        // The stipple cell depends on the mode, the weight class and the view size. It has to be
        // worked out from the frame's own values, or the smoke block would differ.
        const std::int32_t cell = smokeStippleCell(mode, scene.cockpit.weightClass, kWidth, kHeight);
        drawn("smoke", pass([&] { drawSmokeEffects(g, cache.smokePuffs, cache.smokeMeshes, cell); }));
        // The overlay passes draw only in the cockpit.
        const std::vector<FakeGlCall> bracket = pass([&] { viewport.drawTargetBracket(); });
        // These passes are run in both modes. Outside the cockpit they must return without a
        // single GL call, not merely draw something invisible.
        const std::vector<FakeGlCall> hud = pass([&] { viewport.drawCockpitHud(); });
        const std::vector<FakeGlCall> crosshair = pass([&] { viewport.drawCrosshair(); });
        const std::vector<FakeGlCall> prompt = pass([&] { viewport.drawRetreatPrompt(); });
        if (cockpit) {
            drawn("bracket", bracket);
            drawn("cockpit hud", hud);
            drawn("crosshair", crosshair);
        } else {
            EXPECT_TRUE(bracket.empty() && hud.empty() && crosshair.empty());
        }
        EXPECT_TRUE(prompt.empty()) << "the retreat prompt is closed";
        // Equality of the whole lists also catches an extra call between two passes. A failure
        // prints the two lengths instead of both lists.
        EXPECT_TRUE(actual == expected) << "the frame's calls differ from its passes in order ("
                                        << actual.size() << " calls, " << expected.size() << " expected)";
        EXPECT_EQ(std::count(host.glSurfaceLog->calls.begin(), host.glSurfaceLog->calls.end(), "swapBuffers"),
                  1);

        // The textures stay up while the layers' key does not change.
        calls().clear();
        ASSERT_TRUE(renderBattleFrame(viewport, false));
        EXPECT_EQ(countOf(calls(), "glGenTextures"), 0u);
        // Another chassis's layers: all three sets go and come back once.
        viewport.cache.cockpitLayerKey += "|another chassis";
        // Two frames are counted together. If the new key were not remembered after the first, the
        // second would upload again and the counts would be twice the number of sprites.
        calls().clear();
        ASSERT_TRUE(renderBattleFrame(viewport, false));
        ASSERT_TRUE(renderBattleFrame(viewport, false));
        EXPECT_EQ(countOf(calls(), "glDeleteTextures"), cockpit ? sprites : 0u);
        EXPECT_EQ(countOf(calls(), "glGenTextures"), cockpit ? sprites : 0u);
    }
}

TEST_F(FrameRender, TheMapModesDrawOnlyTheMap) {
    for (const BattlePresentationMode mode : {kPresentationMissionStatus, kPresentationCommandMap}) {
        SCOPED_TRACE(static_cast<int>(mode));
        viewport.destroy();
        start(mode);
        ASSERT_TRUE(renderBattleFrame(viewport, true));
        const std::vector<FakeGlCall> map = pass([&] { viewport.drawMap2d(); });
        // The whole log must equal the map pass, so no texture upload, perspective projection or
        // 3D pass can slip in before or after it.
        EXPECT_EQ(calls(), map);
        EXPECT_EQ(countOf(map, "glGenTextures"), 0u);
        EXPECT_EQ(map.front(), (FakeGlCall{"glViewport", {0, 0, kWidth, kHeight}}));
        // The map must end by enabling the depth test again: the opening calls of a 3D frame do
        // not enable it, so a disabled test would carry over in the same context.
        EXPECT_EQ(map.back(), (FakeGlCall{"glEnable", {double(gl::kDepthTest)}}));
        EXPECT_EQ(countOf(map, "glOrtho"), 1u);
        // The opposing walker is drawn in the status map as a red square, and in the command map
        // only because it is engaged; the command map adds its order line over everything.
        EXPECT_GT(countOf(map, "glBegin"), 10u);
    }
}

TEST_F(FrameRender, TheSkyFollowsHitsCollisionsTheLayoutAndTheTheme) {
    struct Row {
        const char* name;
        BattlePresentationMode mode;
        bool hit;
        std::int32_t redSky;
        std::uint8_t layoutFlag;
        std::optional<std::int32_t> theme;
        GlColour colour;
        bool redSkyRule;
    };
    const float third = 1.0f / 3.0f, twoThirds = 2.0f / 3.0f;
    // The rows fix the precedence in the cockpit: a hit beats a red sky, and a red sky beats the
    // dark layout, as row two sets both. The dark layout in turn beats the theme. Outside the
    // cockpit neither hit nor red sky applies, so row three gets the white of theme 0 despite
    // having both.
    const Row rows[] = {
        {"hit wins over a red sky, which still counts",
         kPresentationCockpit,
         true,
         2,
         0,
         1,
         {1, third, third},
         true},
        {"red sky", kPresentationCockpit, false, 1, 1, 0, {twoThirds, 0, 0}, true},
        {"no red sky outside the cockpit", kPresentationExternal, true, 2, 0, 0, {1, 1, 1}, false},
        {"dark layout", kPresentationExternal, false, 0, 1, 2, {0, 0, 0}, false},
        {"arctic", kPresentationCockpit, false, 0, 0, 2, {third, 1, 1}, false},
        {"other theme", kPresentationExternal, false, 0, 0, 5, {third, third, 1}, false},
        {"no theme", kPresentationExternal, false, 0, 0, std::nullopt, {third, third, 1}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A bare viewport without host or context is enough, since the colour follows from these
        // fields; a GL call here would show up as stray.
        BattleGlViewport v;
        v.scene.mode = row.mode;
        v.scene.playerRecentlyHit = row.hit;
        v.redSkyFrames = row.redSky;
        v.scene.layoutFlag = row.layoutFlag;
        v.scene.terrainTheme = row.theme;
        const SkyClear sky = skyClearColour(v);
        EXPECT_EQ(sky.colour, row.colour);
        EXPECT_EQ(sky.redSky, row.redSkyRule);
    }
    // The dark layout does not darken the ground.
    EXPECT_EQ(themeColour(2), (GlColour{1, 1, 1}));
}

// The counter drops when a cockpit frame is presented. Here it goes 2, 2 (external), 2 (not
// presented), 1, 0, and then stays at 0 instead of going negative.
TEST_F(FrameRender, ARedSkyLastsTwoPresentedCockpitFramesAndWaitsOutsideTheCockpit) {
    start(kPresentationExternal);
    viewport.redSkyFrames = 2;
    ASSERT_TRUE(renderBattleFrame(viewport, true));
    EXPECT_EQ(viewport.redSkyFrames, 2);
    viewport.scene.mode = kPresentationCockpit;
    ASSERT_TRUE(renderBattleFrame(viewport, false));  // not presented: not counted
    EXPECT_EQ(viewport.redSkyFrames, 2);
    ASSERT_TRUE(renderBattleFrame(viewport, true));
    ASSERT_TRUE(renderBattleFrame(viewport, true));
    EXPECT_EQ(viewport.redSkyFrames, 0);
    calls().clear();
    ASSERT_TRUE(renderBattleFrame(viewport, true));
    EXPECT_EQ(viewport.redSkyFrames, 0);
    const auto clear = std::find_if(calls().begin(), calls().end(),
                                    [](const FakeGlCall& c) { return c.name == "glClearColor"; });
    ASSERT_NE(clear, calls().end());
    // Two thirds is the red part of the red sky, so a first argument other than that shows the sky
    // has returned to normal.
    EXPECT_NE(clear->args[0], 2.0f / 3.0f);
}

TEST_F(FrameRender, TheFrustumNarrowsWithTheZoomAndTakesTheCockpitAspect) {
    BattleGlViewport v;
    v.width = 800;
    v.height = 200;
    v.scene.mode = kPresentationCockpit;
    v.scene.cockpit.weightClass = CockpitWeightClass::Heavy;
    v.zoom = 3;
    FrustumExtents f = frustumExtents(v);
    // The unzoomed half height is tan(pi/8) * 25, about 10.3553, at the near plane 25. Zoom 3
    // divides it to 3.4518. The width follows the heavy cockpit's 320:103 opening, giving about
    // 10.724, and not the view's own 800:200.
    EXPECT_NEAR(f.halfHeight, 3.4518, 1e-4);
    EXPECT_NEAR(f.halfWidth, 3.4518 * 320.0 / 103.0, 1e-3);
    v.zoom = 9;  // held at 3
    EXPECT_NEAR(frustumExtents(v).halfHeight, 3.4518, 1e-4);
    v.scene.mode = kPresentationExternal;
    f = frustumExtents(v);
    // The zoom is still 9 here, yet the full half height returns: the external view ignores the
    // zoom and takes its aspect, 800 / 200 = 4, from the window.
    EXPECT_NEAR(f.halfHeight, std::tan(std::numbers::pi / 8.0) * 25.0, 1e-9);
    EXPECT_NEAR(f.halfWidth, f.halfHeight * 4.0, 1e-9);
}

TEST_F(FrameRender, AFrameThatCannotRunDrawsNothing) {
    start(kPresentationExternal);
    viewport.shown = false;
    EXPECT_FALSE(renderBattleFrame(viewport, true));
    EXPECT_TRUE(renderBattleFrame(viewport, false));  // an off-screen frame of a hidden view
    viewport.shown = true;
    viewport.sceneReady = false;
    // The off-screen frame above did record calls, so the log is emptied before checking that a
    // refused frame adds none.
    calls().clear();
    EXPECT_FALSE(renderBattleFrame(viewport, true));
    EXPECT_TRUE(calls().empty());
    viewport.sceneReady = true;
    // The scene is made ready again first, so the failing makeCurrent is the one reason left for
    // the refusal.
    host.glSurfaceLog->failMakeCurrent = true;
    EXPECT_FALSE(renderBattleFrame(viewport, true));
    EXPECT_EQ(viewport.statusText(), "could not activate campaign WGL context");
    EXPECT_TRUE(calls().empty());
    host.glSurfaceLog->failMakeCurrent = false;
    // Where the view is drawn in the host's paint, a frame now is a paint request.
    host.glSurfaceLog->paintsInHost = true;
    host.glSurfaceLog->calls.clear();
    // In this setup renderNow reports success for the request alone. The surface log holds just
    // the invalidate, so no context was made current and nothing was swapped.
    EXPECT_TRUE(viewport.renderNow());
    EXPECT_EQ(host.glSurfaceLog->calls, std::vector<std::string>{"invalidate"});
    EXPECT_TRUE(calls().empty());
}

}  // namespace
