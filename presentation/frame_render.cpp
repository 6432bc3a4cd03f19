/*
 * Draws one frame of the battle view with fixed-function OpenGL and presents it on request.
 * renderBattleFrame checks the surface, makes its context current, then runs either the 2D map or
 * drawBattle, and releases the context on success and on a caught error. drawBattle clears to the
 * sky colour, sets the projection, then the camera, and issues the passes in a fixed order. The
 * passes read the scene and its cached meshes. A presented cockpit frame also counts down
 * redSkyFrames, so drawing changes the viewport's state.
 */
#include "presentation/frame_render.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "presentation/cockpit_layout.h"
#include "presentation/mech_anchors.h"
#include "presentation/smoke_drawing.h"
#include "presentation/viewport_capture.h"

namespace {

namespace gl = platform::gl;

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// tan(pi/8): a vertical half-angle of 22.5 degrees.
const double kTanHalfFieldOfView = std::tan(0.39269908169872414);

// The frustum multiplies the current matrix, hence the reset before it. The modelview matrix is
// left selected and at identity, which is the state the camera and the passes start from.
void setProjection(const BattleGlViewport& viewport) {
    const platform::GlFunctions& g = viewport.gl();
    const FrustumExtents f = frustumExtents(viewport);
    g.matrixMode(gl::kProjection);
    g.loadIdentity();
    g.frustum(-f.halfWidth, f.halfWidth, -f.halfHeight, f.halfHeight, kNearPlane, kFarPlane);
    g.matrixMode(gl::kModelview);
    g.loadIdentity();
}

}  // namespace

void drawTerrainGround(const BattleGlViewport& viewport) {
    const platform::GlFunctions& g = viewport.gl();
    const BattleRenderScene& scene = viewport.scene;
    const qz::legacy3d::TerrainGridMesh& ground = viewport.cache.ground;
    const GlColour colour = themeColour(scene.terrainTheme);
    // Set once for the whole grid, since the loop below sends positions without colours.
    g.color3f(colour.red, colour.green, colour.blue);
    g.pushMatrix();
    // The grid's vertices are relative to the terrain's minimum corner, so this moves them to
    // their place in the world.
    g.translatef(static_cast<float>(scene.terrainMinX), 0.0f, static_cast<float>(scene.terrainMinZ));
    g.begin(gl::kTriangles);
    for (const std::uint32_t index : ground.triangles) {
        if (index >= ground.vertices.size())
            continue;
        const qz::legacy3d::TerrainGridVertex& v = ground.vertices[index];
        g.vertex3f(v.x, v.y, v.z);
    }
    g.end();
    g.popMatrix();
}

void drawTerrainObjects(const BattleGlViewport& viewport) {
    const platform::GlFunctions& g = viewport.gl();
    drawTriangles(g, viewport.cache.terrainObjects);
    if (viewport.cache.terrainObjectsStippled.vertices.empty())
        return;
    // Enabled around this one layer; left on, it would dither the polygons of the later passes as
    // well.
    g.enable(gl::kPolygonStipple);
    g.polygonStipple(checkerStipple().data());
    drawTriangles(g, viewport.cache.terrainObjectsStippled);
    g.disable(gl::kPolygonStipple);
}

void drawObjective(const BattleGlViewport& viewport) {
    const BattleRenderScene& scene = viewport.scene;
    const SceneCache& cache = viewport.cache;
    // The mesh is cached while the active flag is read from the current scene, so both are checked
    // before drawing.
    if (cache.objectiveMesh.vertices.empty() || !scene.objectiveActive)
        return;
    const platform::GlFunctions& g = viewport.gl();
    g.pushMatrix();
    // OpenGL applies the last call to the vertices first: the mesh is centred, then turned about
    // the vertical axis, then moved to its place. Swapping these calls would make it swing around
    // the wrong point.
    g.translatef(static_cast<float>(scene.objectiveX), static_cast<float>(scene.objectiveY),
                 static_cast<float>(scene.objectiveZ));
    g.rotatef(static_cast<float>(scene.objectiveHeading * kDegreesPerRadian), 0.0f, 1.0f, 0.0f);
    const MeshExtents& e = cache.objectiveExtents;
    // Puts the middle of the footprint and the lowest point at the origin. With x from -10 to 30
    // and a lowest y of 2, the shift is -10 in x and -2 in y.
    if (e.valid)
        g.translatef(-(e.minX + e.maxX) * 0.5f, -e.minY, -(e.minZ + e.maxZ) * 0.5f);
    drawWithLines(g, cache.objectiveMesh);
    g.popMatrix();
}

namespace {

void drawBattle(BattleGlViewport& viewport, bool present) {
    const platform::GlFunctions& g = viewport.gl();
    const BattleRenderScene& scene = viewport.scene;
    const SceneCache& cache = viewport.cache;
    viewport.uploadCockpitTextures();
    g.viewport(0, 0, viewport.width, viewport.height);
    // Worked out once and kept, so the countdown at the end follows the same decision as the
    // colour that was cleared to.
    const SkyClear sky = skyClearColour(viewport);
    g.clearColor(sky.colour.red, sky.colour.green, sky.colour.blue, 1.0f);
    g.clear(gl::kColorBufferBit | gl::kDepthBufferBit);
    // Must come before the camera, because it resets the modelview matrix.
    setProjection(viewport);

    viewport.applyCamera();
    viewport.drawGroundApron();
    drawTerrainGround(viewport);
    drawTerrainObjects(viewport);
    drawObjective(viewport);
    const bool cockpit = scene.mode == kPresentationCockpit;
    for (const MechRenderRecord& record : cache.mechs)
        if (!cockpit || !record.visual.isPlayer)  // the cockpit's own walker is the canopy
            record.draw(g);
    for (const BeamVisual& beam : scene.beams)
        drawBeamShot(g, projectileDrawRecord(scene, cache.mechs, beam));
    viewport.drawProjectiles();
    viewport.drawNamedObjects();
    drawSmokeEffects(
        g, cache.smokePuffs, cache.smokeMeshes,
        smokeStippleCell(scene.mode, scene.cockpit.weightClass, viewport.width, viewport.height));
    viewport.drawTargetBracket();
    viewport.drawCockpitHud();
    viewport.drawCrosshair();
    viewport.drawRetreatPrompt();

    if (present) {
        // Comes before the swap because OpenGL leaves the back buffer's contents undefined
        // afterwards.
        keepPresentedFrame(viewport);
        viewport.surface->swapBuffers();
    }
    // A red sky lasts as many presented cockpit frames as the collision asked for.
    if (sky.redSky && present)
        --viewport.redSkyFrames;
}

}  // namespace

SkyClear skyClearColour(const BattleGlViewport& viewport) {
    const BattleRenderScene& scene = viewport.scene;
    const bool cockpit = scene.mode == kPresentationCockpit;
    SkyClear sky;
    // Decided apart from the colour, so the count runs down even while the hit colour covers it.
    // With redSkyFrames at 3 and a hit showing for the first two presented frames, one red frame
    // remains.
    sky.redSky = cockpit && viewport.redSkyFrames > 0;
    if (cockpit && scene.playerRecentlyHit)
        sky.colour = {1.0f, 1.0f / 3.0f, 1.0f / 3.0f};
    else if (sky.redSky)
        sky.colour = {2.0f / 3.0f, 0.0f, 0.0f};
    else if (scene.layoutFlag == 1)
        sky.colour = {0.0f, 0.0f, 0.0f};
    else if (scene.terrainTheme == 0)
        sky.colour = {1.0f, 1.0f, 1.0f};
    else if (scene.terrainTheme == 2)
        sky.colour = {1.0f / 3.0f, 1.0f, 1.0f};
    else
        sky.colour = {1.0f / 3.0f, 1.0f / 3.0f, 1.0f};
    return sky;
}

FrustumExtents frustumExtents(const BattleGlViewport& viewport) {
    double aspect = 0.0;
    std::int32_t zoom = 1;
    if (viewport.scene.mode == kPresentationCockpit) {
        const UiRect& view =
            cockpitLayout(static_cast<std::uint8_t>(viewport.scene.cockpit.weightClass)).view;
        // A height of zero is taken as 1 to avoid dividing by zero.
        aspect = static_cast<double>(view.width) / static_cast<double>(std::max(1, view.height));
        zoom = std::clamp(viewport.zoom, kMinimumZoom, kMaximumZoom);
    } else {
        aspect = static_cast<double>(std::max(viewport.width, 1)) /
                 static_cast<double>(std::max(viewport.height, 1));
    }
    // Dividing the near-plane extents by the zoom enlarges the picture by that factor. At zoom 1
    // the half height is 0.4142 * 25, about 10.36, and at zoom 2 about 5.18; the width follows
    // from the aspect.
    const double m = kTanHalfFieldOfView * kNearPlane / zoom;
    return {m * aspect, m};
}

bool renderBattleFrame(BattleGlViewport& viewport, bool present) {
    // The surface is tested for null before its methods are called, so the order of these
    // conditions matters. A hidden view can still be drawn when present is false.
    if ((present && !viewport.shown) || !viewport.sceneReady || viewport.surface == nullptr ||
        !viewport.surface->hasDeviceContext() || !viewport.surface->hasContext())
        return false;
    if (!viewport.surface->makeCurrent()) {
        viewport.status = kViewportActivationFailed;
        return false;
    }
    try {
        if (viewport.scene.mode == kPresentationMissionStatus ||
            viewport.scene.mode == kPresentationCommandMap) {
            // This branch presents for itself, as drawBattle does for the 3D view, so each frame
            // is swapped once at most.
            viewport.drawMap2d();
            if (present) {
                keepPresentedFrame(viewport);
                viewport.surface->swapBuffers();
            }
        } else {
            drawBattle(viewport, present);
        }
    } catch (const std::exception& error) {
        // The battle goes on without this frame.
        viewport.status = error.what();
        // Releases the context on this path too, so that a failed frame does not leave it current
        // on the thread.
        viewport.surface->releaseCurrent();
        return false;
    }
    viewport.surface->releaseCurrent();
    return true;
}

// When the surface draws in the host's paint, this only requests a repaint, and the result says
// whether the view is ready to be drawn. Otherwise the frame is drawn and presented before
// returning.
bool BattleGlViewport::renderNow() {
    if (surface != nullptr && surface->drawsInHostPaint()) {
        // Drawn over the frame by the host's next paint.
        surface->invalidate();
        return shown && sceneReady && isReady();
    }
    return renderBattleFrame(*this, true);
}
