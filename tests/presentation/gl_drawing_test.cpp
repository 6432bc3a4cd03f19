// The pieces of the GL frame that need no context: camera, beams, colours, the smoke stipple and
// its rings, the heading tape, the target bracket, and the 2D map's transform, exits and dashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "presentation/battle_gl_viewport.h"
#include "presentation/cockpit_hud_drawing.h"
#include "presentation/gl_drawing.h"
#include "presentation/map_drawing.h"
#include "presentation/smoke_drawing.h"
#include "presentation/world_drawing.h"
#include "tests/support/fake_gl.h"

namespace {

using testsupport::FakeGlCall;
using testsupport::FakeGlContext;

// The tolerance is absolute, so it tightens for large coordinates: near 43000 neighbouring floats
// lie about 0.004 apart, and only the exact float passes there.
void expectVec(const GlVec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.z, z, 1e-3f);
}

TEST(GlWorld, TheCameraFallsBackToTheOverviewAndTheCockpitEyeLooksDownAtPositivePitch) {
    BattleGlViewport viewport;
    viewport.scene.mode = kPresentationExternal;
    // Nothing but the mode is set, so the fixed overview pose is expected: 3200 up, looking at the
    // ground 4500 further along +z.
    CameraPlacement camera = cameraPlacement(viewport);
    expectVec(camera.eye, 43000, 3200, 19000);
    expectVec(camera.target, 43000, 0, 23500);

    viewport.scene.mode = kPresentationCockpit;
    viewport.scene.eyePose.valid = true;
    viewport.scene.eyePose.x = 100.0;
    viewport.scene.eyePose.y = 300.0;
    viewport.scene.eyePose.z = 200.0;
    viewport.scene.eyePose.ridgePitch = 0.1;
    viewport.scene.headBob = 4.0;
    // The head bob is added to the eye's height, 300 + 4 = 304. The target lies 1000 units along
    // the line of sight, so a positive pitch of 0.1 puts it about 99.8 lower, at y 204.2 and z
    // 1195.
    camera = cameraPlacement(viewport);
    expectVec(camera.eye, 100, 304, 200);
    expectVec(camera.target, 100, static_cast<float>(304 - 1000 * std::sin(0.1)),
              static_cast<float>(200 + 1000 * std::cos(0.1)));
}

TEST(GlWorld, TheLookAtMatrixHasTheClassicRowsAndFallsBackForADegenerateDirection) {
    // Looking down +z from the origin: s = f x up = (-1, 0, 0), u = (0, 1, 0), -f = (0, 0, -1).
    const GlMatrix m = lookAtMatrix({0, 0, 0}, {0, 0, 10});
    // With the eye at the origin the translation entries 12 to 14 stay 0, so this case checks the
    // three axes alone.
    const GlMatrix expected{-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-6f) << i;
    // Straight down: the side axis has no length and takes +z.
    const GlMatrix down = lookAtMatrix({0, 10, 0}, {0, 0, 0});
    // The matrix is stored by columns, so index 8 is the z part of the side axis. Direction and up
    // vector are parallel here, and normalising their zero cross product would divide by zero
    // without the fallback.
    EXPECT_NEAR(down[8], 1.0f, 1e-6f);
}

TEST(GlWorld, BeamsArePyramidsWithTheirFallbackAxesAndColours) {
    BeamVisual beam;
    beam.startX = beam.endX = 10.0;  // start and end coincide: along +z
    beam.width = 21;
    BeamPyramid p = beamPyramid(beam);
    // d = +z, p1 = d x y = (-1, 0, 0), p2 = p1 x d = (0, 1, 0).
    expectVec(p.base[0], 10 - 21, 0, 0);
    // The width is measured from the beam's centre line to a corner, not across the base: corners
    // 0 and 2 lie 21 to either side along p1, and corner 1 lies 21 along p2.
    expectVec(p.base[1], 10, 21, 0);
    expectVec(p.base[2], 10 + 21, 0, 0);
    EXPECT_EQ(p.colour, (GlColour{1, 1, 1.0f / 3.0f}));

    // The direction is now parallel to y, so its cross product with y would vanish and the base
    // would collapse to a point. Crossing with x instead keeps a real side axis.
    beam.endY = 500.0;  // vertical: the side axis from the x axis
    beam.isQor = true;
    // A width of 0 would give a pyramid without a base, hence the lower limit: the corner below
    // stands 1 unit from the axis.
    beam.width = 0;  // held at 1
    p = beamPyramid(beam);
    // d = +y, p1 = d x x = (0, 0, -1).
    expectVec(p.base[0], 10, 0, -1);
    expectVec(p.apex, 10, 500, 0);
    EXPECT_EQ(p.colour, (GlColour{0, 2.0f / 3.0f, 2.0f / 3.0f}));
}

TEST(GlWorld, OnlyTheLowFourBitsPickTheEgaColour) {
    // 0x1C is 28, and its low four bits give 12, light red. Bits above the fourth are dropped
    // rather than refused, as 0xFF shows below by giving 15, white.
    EXPECT_EQ(egaColour(0x1C), (GlColour{1, 1.0f / 3.0f, 1.0f / 3.0f}));
    // Index 6 breaks the regular scheme of two thirds for each basic colour: its green is halved
    // to one third, which makes brown instead of dark yellow.
    EXPECT_EQ(egaColour(6), (GlColour{2.0f / 3.0f, 1.0f / 3.0f, 0}));
    EXPECT_EQ(egaColour(8), (GlColour{1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f}));
    EXPECT_EQ(egaColour(0xFF), (GlColour{1, 1, 1}));
}

TEST(GlWorld, TheApronNeedsATerrainRectangleAndMeshesSkipIndicesPastTheirVertices) {
    FakeGlContext context;
    // The recording functions write to whichever fake context is current, so it has to be set
    // before anything is drawn.
    testsupport::makeFakeGlCurrent(&context);
    const platform::GlFunctions g = testsupport::recordingGlFunctions();
    BattleGlViewport viewport;
    viewport.scene.terrainPresent = true;
    // Terrain is marked present, yet minimum and maximum x coincide, so the rectangle has depth
    // 500 but no width and must count as missing.
    viewport.scene.terrainMinX = viewport.scene.terrainMaxX = 100.0;
    viewport.scene.terrainMaxZ = 500.0;
    // Without a surface the viewport has no table: a pass that would draw would crash here.
    viewport.drawGroundApron();

    GlMesh mesh;
    // Twelve floats make two vertices of six, position and colour together. The triangle's third
    // index, 2, points past them and must be skipped instead of read, which leaves two colour and
    // vertex pairs between glBegin and glEnd.
    mesh.vertices = {0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0};
    mesh.triangles = {0, 1, 2};
    drawTriangles(g, mesh);
    // The current pointer refers to a local object, so it is cleared before that object goes out
    // of scope. The recorded calls can still be read afterwards.
    testsupport::makeFakeGlCurrent(nullptr);
    EXPECT_EQ(context.names(), (std::vector<std::string>{"glBegin", "glColor3f", "glVertex3f", "glColor3f",
                                                         "glVertex3f", "glEnd"}));
}

TEST(GlSmoke, TheStipplePatternDithersByLevelAndCell) {
    // A row of 32 pixels takes four bytes, with the leftmost pixel in the highest bit. Pixel (10,
    // 2) is therefore byte 2 * 4 + 1 = 9, bit 0x20.
    const auto lit = [](const qz::legacy3d::TerrainStipple& mask, int x, int y) {
        return (mask[static_cast<std::size_t>(y * 4 + x / 8)] & (0x80 >> (x % 8))) != 0;
    };
    const auto count = [&](const qz::legacy3d::TerrainStipple& mask) {
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                n += lit(mask, x, y) ? 1 : 0;
        return n;
    };
    // The level counts sixteenths of the 32 x 32 tile: 16 lights all 1024 pixels, 8 lights 512 and
    // 1 lights 64, whatever the cell size.
    EXPECT_EQ(count(smokeStipplePattern(16, 8)), 1024);
    EXPECT_EQ(count(smokeStipplePattern(99, 2)), 1024);  // held at 16
    EXPECT_EQ(count(smokeStipplePattern(0, 1)), 0);
    // At level 1 only the matrix's entry 0 is lit. The 4 x 4 matrix repeats 8 times each way
    // across the tile, which gives 8 * 8 = 64 pixels, each at a multiple of 4.
    const qz::legacy3d::TerrainStipple one = smokeStipplePattern(1, 1);
    EXPECT_EQ(count(one), 64);
    EXPECT_TRUE(lit(one, 0, 0) && lit(one, 4, 4) && lit(one, 28, 0));
    // A cell is lit when its matrix entry is below the level, so at level 8 the entry 0 is lit and
    // the entry 8 is just not.
    const qz::legacy3d::TerrainStipple half = smokeStipplePattern(8, 2);
    EXPECT_EQ(count(half), 512);
    // 2 x 2 cells: (0, 0)..(1, 1) share the matrix's 0, (2, 0)..(3, 1) its 8.
    EXPECT_TRUE(lit(half, 1, 1));
    EXPECT_FALSE(lit(half, 2, 0) || lit(half, 3, 1));
    // The catch block compares the message as well as the type, which EXPECT_THROW alone would not
    // do. Three does not divide 32, so such a pattern would break at the tile's edge.
    try {
        smokeStipplePattern(4, 3);
        ADD_FAILURE() << "a cell of 3 was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "smoke stipple pixel size must divide the 32-pixel tile");
    }
}

TEST(GlSmoke, TheCellGrowsWithTheWindowOverTheModesReference) {
    struct Row {
        BattlePresentationMode mode;
        std::int32_t width, height, cell;
    };
    // The smaller of the two whole ratios is lowered to a size that divides the 32-pixel tile, so
    // 6 becomes 4. The last two rows measure against 197 x 107: 394 / 197 = 2, while 393 / 197
    // stays below 2 and gives 1.
    const Row rows[] = {
        {kPresentationExternal, 1920, 1200, 4},  // min(6, 6)
        {kPresentationExternal, 639, 400, 1},    // 639 / 320 = 1
        {kPresentationExternal, 640, 400, 2},      {kPresentationExternal, 2560, 1600, 8},
        {kPresentationMissionStatus, 394, 214, 2}, {kPresentationCommandMap, 393, 214, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(smokeStippleCell(row.mode, CockpitWeightClass::Light, row.width, row.height), row.cell)
            << row.width << " x " << row.height;
}

TEST(GlSmoke, RingsFadeTowardsTheRimAndRecordsSortFarthestFirstKeepingTies) {
    // Ring i is sampled at its middle, o = (2i + 1) / 16 of the radius. The product (1 - o^2)^2 x
    // opacity x 16 is rounded to the nearest level, on the 0 to 16 scale that smokeStipplePattern
    // takes.
    EXPECT_EQ(smokeRingLevel(0, 1.0f), 16);  // (1 - 1/256)^2 x 16 = 15.9
    EXPECT_EQ(smokeRingLevel(7, 1.0f), 0);   // o = 15/16: 0.0147 x 16 = 0.23, the rim left out
    EXPECT_EQ(smokeRingLevel(3, 0.58f), 6);  // o = 7/16: (1 - 0.1914)^2 x 0.58 x 16 = 6.07
    EXPECT_EQ(smokeRingLevel(0, 0.0f), 0);

    // The first field serves as a label here and the third is the depth, where -9 is farthest.
    // Records 0 and 2 tie at -5, and an unstable sort could swap them.
    std::vector<SmokeDrawRecord> records{
        {0, 0, -5, 1, 1}, {1, 0, -9, 1, 1}, {2, 0, -5, 1, 1}, {3, 0, -1, 1, 1}};
    stableSortDrawRecords(records);
    std::vector<float> order;
    for (const SmokeDrawRecord& r : records)
        order.push_back(r.x);
    EXPECT_EQ(order, (std::vector<float>{1, 0, 2, 3}));
}

TEST(GlHud, TheHeadingTapeShowsTicksAndDigitsNearTheHeading) {
    HeadingTape tape = headingTape(0.0);
    EXPECT_EQ(tape.ticks.size(), 17u);  // -40 .. 40 every 5
    // Ticks are listed by compass heading starting from 0 degrees, not from the tape's left edge,
    // so the first entry is the one in the middle.
    EXPECT_EQ(tape.ticks.front(), (HeadingTick{0, 6}));
    EXPECT_TRUE(std::find(tape.ticks.begin(), tape.ticks.end(), HeadingTick{-40, 3}) != tape.ticks.end());
    // A digit stands for its heading divided by 30, followed by the offset on the tape: 330
    // degrees is digit 11, seen 30 to the left of heading 0.
    EXPECT_EQ(tape.digits, (std::vector<HeadingDigit>{{0, 0}, {1, 30}, {11, -30}}));
    EXPECT_TRUE(std::find(tape.ticks.begin(), tape.ticks.end(), HeadingTick{0, 6}) != tape.ticks.end());
    EXPECT_TRUE(std::find(tape.ticks.begin(), tape.ticks.end(), HeadingTick{20, 3}) != tape.ticks.end());

    tape = headingTape(20.0);
    EXPECT_EQ(tape.digits, (std::vector<HeadingDigit>{{0, -20}, {1, 10}, {2, 40}}));
    // The tick of 60 degrees at 40; 330 degrees (m = -50) is gone.
    EXPECT_TRUE(std::find(tape.ticks.begin(), tape.ticks.end(), HeadingTick{40, 6}) != tape.ticks.end());
    EXPECT_TRUE(std::find(tape.ticks.begin(), tape.ticks.end(), HeadingTick{-50, 6}) == tape.ticks.end());
    // The wrapped offset runs from -180 inclusive to 180 exclusive, so the exact opposite heading
    // has one value and not two.
    EXPECT_EQ(wrapHeadingOffset(180.0, 0.0), -180.0);
}

TEST(GlHud, TheBracketProjectsTheBoxAndItsRingsStandFurtherOut) {
    // An identity camera with an orthographic-like projection w = 1: the box maps straight on.
    std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const BoxCorners box{-0.5, -0.5, 0, 0.5, 0.5, 0};
    const std::optional<BracketBox> b = projectBracket(box, identity, identity, {0, 0, 200, 100}, 200, 100);
    ASSERT_TRUE(b);
    // An x of -0.5 maps to (-0.5 + 1) / 2 * 200 = 50, and 0.5 maps to 150. Layout rows count
    // downwards, so the top edge is the smaller number.
    EXPECT_DOUBLE_EQ(b->left, 50.0);
    EXPECT_DOUBLE_EQ(b->right, 150.0);
    EXPECT_DOUBLE_EQ(b->top, 25.0);
    EXPECT_DOUBLE_EQ(b->bottom, 75.0);
    // Ring 0 stands 1 pixel outside the box and ring 1 stands 3 outside, so each ring moves every
    // edge out by 2.
    const BracketRing inner = bracketRing(*b, 0, 200, 100), outer = bracketRing(*b, 1, 200, 100);
    EXPECT_DOUBLE_EQ(inner.x0, 49.0);
    EXPECT_DOUBLE_EQ(outer.x0, 47.0);
    EXPECT_DOUBLE_EQ(outer.y1, inner.y1 + 2.0);

    // Behind the eye: every clip w is -1.
    std::array<float, 16> behind = identity;
    // Dividing by a w of -1 would mirror the box back into view, with x -0.5 turning into 0.5, so
    // it has to be refused before the division.
    behind[15] = -1.0f;
    EXPECT_FALSE(projectBracket(box, identity, behind, {0, 0, 200, 100}, 200, 100));
    // Wholly right of the layout.
    const BoxCorners far{5, 0, 0, 6, 0.5, 0};
    // Its x range of 5 to 6 would land at pixels 600 to 700 of a layout 200 wide.
    EXPECT_FALSE(projectBracket(far, identity, identity, {0, 0, 200, 100}, 200, 100));
}

TEST(GlMap, TheTransformRoundsHalvesAwayFromTheCentre) {
    const MinimapView view{197, 107, 1000.0, 2000.0};
    // The centre pixel is half the map size rounded down, 197 / 2 = 98 and 107 / 2 = 53, and one
    // pixel covers 500 world units.
    EXPECT_EQ(mapPixel(view, 1000.0, 2000.0), (MapPixel{98, 53}));
    // An offset of 250 is exactly half a pixel and rounds up to 1, while 249 below gives 0. On the
    // other side -250 rounds to -1, so rounding half to even would fail both ways.
    EXPECT_EQ(mapPixel(view, 1250.0, 2000.0), (MapPixel{99, 53}));
    EXPECT_EQ(mapPixel(view, 1249.0, 2000.0), (MapPixel{98, 53}));
    EXPECT_EQ(mapPixel(view, 750.0, 1750.0), (MapPixel{97, 52}));
}

TEST(GlMap, ExitsAreHighlightedOnlyWithProvenMasksAndAValidPlacement) {
    BattleRenderScene scene;
    scene.boundary.active = 1;
    scene.boundary.maskSemanticsProven = 1;
    scene.boundary.playerExitMask = kExitTop | kExitRight;
    scene.boundary.opposingExitMask = kExitLeft;
    scene.placement.valid = 1;
    scene.placement.playerMode = 1;
    EXPECT_EQ(exitHighlightMask(scene), kExitTop | kExitRight);
    // The player's mode is still 1, so this also shows that the opposing mask takes precedence
    // when both modes are set.
    scene.placement.opposingMode = 1;
    EXPECT_EQ(exitHighlightMask(scene), kExitLeft);
    scene.placement.valid = 0;
    EXPECT_EQ(exitHighlightMask(scene), 0);
}

TEST(GlMap, TheBoundaryDashesRunAroundTheRectangle) {
    // Ticks 4 and 12 must give the same first dash, since the pattern repeats after 8 ticks.
    for (const std::uint64_t tick : {4u, 12u}) {
        const std::vector<BoundaryDash> dashes = boundaryDashes(10, 10, 60, 40, tick, 197, 107);
        // Calling front() on an empty vector is undefined, so the test must stop here if no dash
        // came back.
        ASSERT_FALSE(dashes.empty());
        EXPECT_EQ(dashes.front(), (BoundaryDash{10, 10, 15, 11, kExitTop}));
    }
    // A tick later the top's dashes have moved one pixel right.
    const std::vector<BoundaryDash> next = boundaryDashes(10, 10, 60, 40, 5, 197, 107);
    EXPECT_EQ(next.front(), (BoundaryDash{11, 10, 16, 11, kExitTop}));
    for (const BoundaryDash& dash : boundaryDashes(10, 10, 60, 40, 4, 197, 107)) {
        EXPECT_LT(dash.x0, dash.x1);
        EXPECT_LT(dash.y0, dash.y1);
        EXPECT_GE(dash.x0, 10);
        // Dash ends are exclusive: the rectangle's last column is 60, so a dash may end at 61 but
        // no further.
        EXPECT_LE(dash.x1, 61);
    }
}

TEST(GlMap, FilledRectanglesAreClippedToTheMap) {
    FakeGlContext context;
    testsupport::makeFakeGlCurrent(&context);
    const platform::GlFunctions g = testsupport::recordingGlFunctions();
    // The rectangle covers x -2 to 2 and y 105 to 109, of which x 0 to 2 and y 105 to 107 remain
    // on the map.
    drawFilledRect2d(g, 197, 107, -2, 105, 4, 4, {1, 0, 0});
    drawFilledRect2d(g, 197, 107, 197, 10, 3, 3, {1, 0, 0});  // wholly right: nothing
    testsupport::makeFakeGlCurrent(nullptr);
    // One clipped quad makes seven calls: two before the corners, four vertices and glEnd. A
    // single call from the second rectangle would raise the count. Calls 2 and 4 are opposite
    // corners, so together they fix all four edges.
    ASSERT_EQ(context.calls.size(), 7u);
    EXPECT_EQ(context.calls[2], (FakeGlCall{"glVertex2f", {0, 105}}));
    EXPECT_EQ(context.calls[4], (FakeGlCall{"glVertex2f", {2, 107}}));
}

}  // namespace
