/*
 * Places the battle camera and draws the apron, mechs, projectiles and effects with immediate-mode
 * GL. The viewport's scene says what stands where, and its cache supplies the meshes; a projectile
 * or effect whose mesh is not cached is skipped. The camera has to be applied first, because each
 * object multiplies its own placement onto the current matrix between a push and a pop. The impact
 * drawing goes further and replaces that matrix, so it relies on its caller's pair.
 */
#include "presentation/world_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "presentation/battle_gl_viewport.h"
#include "presentation/mech_anchors.h"

namespace {

namespace gl = platform::gl;

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kLookDistance = 1000.0;
constexpr double kOrbitTargetHeight = 180.0;
constexpr float kApronMargin = 200000.0f;
// Position x, y, z, then red, green, blue.
constexpr std::size_t kFloatsPerVertex = 6;
constexpr int kSphereBands = 8;
constexpr int kSphereSegments = 16;

GlVec3 glVec(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

void colour(const platform::GlFunctions& g, const GlColour& c) {
    g.color3f(c.red, c.green, c.blue);
}

// The styles' third byte is the EGA colour.
std::uint8_t styleColour(std::uint32_t style) {
    // For example, style 0x000C0102 gives 0x0C, colour 12.
    return static_cast<std::uint8_t>((style >> 16) & 0xFF);
}

// Triangles [first, first + count) of the index list, cut at its end, from `vertices`.
void drawIndexRange(const platform::GlFunctions& g, const std::vector<float>& vertices,
                    const std::vector<std::uint32_t>& indices, std::int32_t first, std::int32_t count,
                    platform::GlEnum primitive) {
    // An empty or out-of-range request returns before glBegin, and the sum below is made in size_t
    // so that first + count cannot overflow 32 bits.
    if (first < 0 || count <= 0 || static_cast<std::size_t>(first) >= indices.size())
        return;
    const std::size_t last =
        std::min(indices.size(), static_cast<std::size_t>(first) + static_cast<std::size_t>(count));
    g.begin(primitive);
    for (std::size_t i = static_cast<std::size_t>(first); i < last; ++i) {
        const std::size_t at = static_cast<std::size_t>(indices[i]) * kFloatsPerVertex;
        // An index whose six floats are not all present is passed over, so nothing is read beyond
        // the vertex array.
        if (at + 5 >= vertices.size())
            continue;
        g.color3f(vertices[at + 3], vertices[at + 4], vertices[at + 5]);
        g.vertex3f(vertices[at], vertices[at + 1], vertices[at + 2]);
    }
    g.end();
}

const mech3d::PosedComponent* posedComponent(const mech3d::PosedMechMesh& mesh, std::int32_t id) {
    for (const mech3d::PosedComponent& component : mesh.components)
        if (component.componentId == id)
            return &component;
    return nullptr;
}

// A model mesh drawn in two fixed colours: its triangles dark red, its lines yellow.
void drawInTwoColours(const platform::GlFunctions& g, const GlMesh& mesh) {
    const std::size_t floats = mesh.vertices.size();
    // The colours in the vertices are ignored here, but the stride of six floats still applies.
    const auto emit = [&](const std::vector<std::uint32_t>& indices) {
        for (const std::uint32_t index : indices) {
            const std::size_t at = static_cast<std::size_t>(index) * kFloatsPerVertex;
            if (at + 5 < floats)
                g.vertex3f(mesh.vertices[at], mesh.vertices[at + 1], mesh.vertices[at + 2]);
        }
    };
    g.color3f(2.0f / 3.0f, 0.0f, 0.0f);
    g.begin(gl::kTriangles);
    emit(mesh.triangles);
    g.end();
    g.lineWidth(1.0f);
    g.color3f(1.0f, 1.0f, 1.0f / 3.0f);
    g.begin(gl::kLines);
    emit(mesh.lines);
    g.end();
}

}  // namespace

// Without a player's mech the first record of team 0 stands in, and null means there is neither.
// The pointer leads into the cache and lasts only as long as its mech list is left alone.
const MechRenderRecord* BattleGlViewport::ownMechRecord() const {
    if (const MechRenderRecord* player = playerMechRecord())
        return player;
    const auto found = std::find_if(cache.mechs.begin(), cache.mechs.end(),
                                    [](const MechRenderRecord& r) { return r.visual.team == 0; });
    return found == cache.mechs.end() ? nullptr : &*found;
}

CameraPlacement cameraPlacement(const BattleGlViewport& viewport) {
    const BattleRenderScene& scene = viewport.scene;
    // A cockpit without a valid eye pose falls through to the orbit camera below.
    if (scene.mode == kPresentationCockpit && scene.eyePose.valid) {
        const qz::battle::EyePose& e = scene.eyePose;
        // Mouse look is subtracted because it counts upward. At heading 0 and p of 30 degrees the
        // target lies 500 below the eye and about 866 ahead along +z.
        const double p = e.ridgePitch + e.posturePitch - e.mouseLookPitch;  // positive looks down
        // The bob shifts eye and target alike, so the view moves up and down without tilting.
        const double eyeY = e.y + scene.headBob;
        return {glVec(e.x, eyeY, e.z), glVec(e.x + kLookDistance * std::sin(e.heading) * std::cos(p),
                                             eyeY - kLookDistance * std::sin(p),
                                             e.z + kLookDistance * std::cos(e.heading) * std::cos(p))};
    }
    if (const MechRenderRecord* own = viewport.ownMechRecord()) {
        const CombatantVisual& v = own->visual;
        // The orbit angle is in degrees and added to the mech's heading in radians, so at yaw 0
        // the camera stays behind the mech as it turns. With heading 0, pitch 30 and distance 600
        // the eye is 300 above the mech's position and about 520 behind it.
        const double yaw = static_cast<double>(viewport.orbitYaw) / kDegreesPerRadian + v.heading;
        const double pitch = static_cast<double>(viewport.orbitPitch) / kDegreesPerRadian;
        const double d = viewport.orbitDistance;
        return {glVec(v.x - std::sin(yaw) * std::cos(pitch) * d, v.y + std::sin(pitch) * d,
                      v.z - std::cos(yaw) * std::cos(pitch) * d),
                glVec(v.x, v.y + kOrbitTargetHeight, v.z)};
    }
    // A fixed view of the field for a scene with no mech to follow: 3200 up, looking down and
    // forward along +z.
    return {{43000.0f, 3200.0f, 19000.0f}, {43000.0f, 0.0f, 23500.0f}};
}

void BattleGlViewport::applyCamera() const {
    const CameraPlacement camera = cameraPlacement(*this);
    lookAt(gl(), camera.eye, camera.target);
}

void BattleGlViewport::drawGroundApron() const {
    const BattleRenderScene& s = scene;
    // Written as a negated comparison so that bounds that are NaN are refused along with empty or
    // reversed ones.
    if (!s.terrainPresent || !(s.terrainMaxX > s.terrainMinX) || !(s.terrainMaxZ > s.terrainMinZ))
        return;
    const platform::GlFunctions& g = gl();
    const auto minX = static_cast<float>(s.terrainMinX), maxX = static_cast<float>(s.terrainMaxX);
    const auto minZ = static_cast<float>(s.terrainMinZ), maxZ = static_cast<float>(s.terrainMaxZ);
    const float m = kApronMargin;
    const auto quad = [&g](float x0, float x1, float z0, float z1) {
        g.vertex3f(x0, 0.0f, z0);
        g.vertex3f(x1, 0.0f, z0);
        g.vertex3f(x1, 0.0f, z1);
        g.vertex3f(x0, 0.0f, z1);
    };
    colour(g, themeColour(s.terrainTheme));
    g.begin(gl::kQuads);
    // The two side strips run the full depth and take in the corners; the other two span only the
    // terrain's width, so the four surround it without overlapping. Terrain from 0 to 1000 in x
    // and z gets a left strip of x -200000 to 0 and z -200000 to 201000.
    quad(minX - m, minX, minZ - m, maxZ + m);
    quad(maxX, maxX + m, minZ - m, maxZ + m);
    quad(minX, maxX, minZ - m, minZ);
    quad(minX, maxX, maxZ, maxZ + m);
    g.end();
}

// GL applies the latest transform to a vertex first: the model is recentred, then turned, then
// moved to its place.
void MechRenderRecord::draw(const platform::GlFunctions& g) const {
    g.pushMatrix();
    g.translatef(static_cast<float>(visual.x), static_cast<float>(visual.y), static_cast<float>(visual.z));
    g.rotatef(static_cast<float>(visual.heading * kDegreesPerRadian), 0.0f, 1.0f, 0.0f);
    // Puts the middle of the bounds on the turning axis and their lowest point at the mech's
    // height, so the mech turns on the spot and stands on the ground instead of around the model's
    // own origin.
    if (mesh.bounds.valid)
        g.translatef(-mesh.bounds.centre.x, -mesh.bounds.min.y, -mesh.bounds.centre.z);
    const bool overlay = !damageOverlayMesh.vertices.empty();
    for (const mech3d::ComponentMeshRange& range : mesh.componentRanges) {
        if (!mesh.isPartVisible(damage, range.componentId))
            continue;
        const mech3d::PosedComponent* part = posedComponent(mesh, range.componentId);
        if (part == nullptr)
            continue;
        // Every part starts again from the mech's matrix; without this pair the part transforms
        // would pile up on each other.
        g.pushMatrix();
        g.multMatrixf(part->worldTransform.data());
        drawIndexRange(g, mesh.mesh.vertices, mesh.mesh.triangles, range.firstTriangleIndex,
                       range.triangleIndexCount, gl::kTriangles);
        if (overlay) {
            g.enable(gl::kPolygonStipple);
            g.polygonStipple(checkerStipple().data());
            // The overlay has its own vertices but is drawn with the mesh's triangle indices and
            // ranges, so its vertices must keep the mesh's order.
            drawIndexRange(g, damageOverlayMesh.vertices, mesh.mesh.triangles, range.firstTriangleIndex,
                           range.triangleIndexCount, gl::kTriangles);
            // Switched off again at once, or the next part's solid triangles would be stippled
            // too.
            g.disable(gl::kPolygonStipple);
        }
        drawIndexRange(g, mesh.mesh.vertices, mesh.mesh.lines, range.firstLineIndex, range.lineIndexCount,
                       gl::kLines);
        g.popMatrix();
    }
    g.popMatrix();
}

void BattleGlViewport::drawProjectiles() const {
    const platform::GlFunctions& g = gl();
    for (const ProjectileVisual& projectile : scene.projectiles) {
        const auto found = cache.projectileMeshes.find(projectileModelKey(projectile));
        if (found == cache.projectileMeshes.end())
            continue;
        const ProjectileDrawPose pose = muzzleAnchor(cache.anchorMechs, projectile);
        // A direction too short to normalise becomes +z, which avoids a division by zero and
        // leaves the model unturned.
        const GlVec3 n = [&pose] {
            const float l = std::sqrt(pose.dx * pose.dx + pose.dy * pose.dy + pose.dz * pose.dz);
            return l > 1e-5f ? GlVec3{pose.dx / l, pose.dy / l, pose.dz / l} : GlVec3{0.0f, 0.0f, 1.0f};
        }();
        g.pushMatrix();
        g.translatef(pose.x, pose.y, pose.z);
        // Models point along +z. A flight along +x gives atan2(1, 0), a turn of 90 degrees; a
        // climb of 45 degrees gives -45 about x, negative because a positive turn there tips +z
        // downward.
        g.rotatef(static_cast<float>(std::atan2(n.x, n.z) * kDegreesPerRadian), 0.0f, 1.0f, 0.0f);
        // Rounding can leave n.y slightly beyond 1, where asin would return NaN.
        g.rotatef(static_cast<float>(-std::asin(std::clamp(n.y, -1.0f, 1.0f)) * kDegreesPerRadian), 1.0f,
                  0.0f, 0.0f);
        // Issued last and therefore applied first, so the spin is about the model's own long axis
        // whatever the flight direction.
        g.rotatef(static_cast<float>(projectile.spinDegrees), 0.0f, 0.0f, 1.0f);
        if (projectile.modelRecord == 0)
            drawInTwoColours(g, found->second);
        else
            drawWithLines(g, found->second);
        g.popMatrix();
    }
}

void BattleGlViewport::drawNamedObjects() const {
    const platform::GlFunctions& g = gl();
    for (const EffectVisual& effect : scene.effects) {
        const auto found = cache.effectMeshes.find(modelRecordKey(effect));
        if (found == cache.effectMeshes.end())
            continue;
        // The pop is essential here, since ImpactVisual::draw loads a matrix of its own over the
        // current one.
        g.pushMatrix();
        g.translatef(static_cast<float>(effect.impactX), static_cast<float>(effect.impactY),
                     static_cast<float>(effect.impactZ));
        if (effect.isMachineGun)
            ImpactVisual::draw(g, found->second);
        else
            drawEffectSpheres(g, found->second);
        g.popMatrix();
    }
}

// Must be called outside a begin and end pair, as it queries GL state. Line width and face culling
// are put back to what they were on entry.
void ImpactVisual::draw(const platform::GlFunctions& g, const EffectMesh& mesh) {
    GlMatrix modelview = identityGlMatrix();
    g.getFloatv(gl::kModelviewMatrix, modelview.data());
    // Facing the viewer: the rotation dropped, two units nearer.
    for (const std::size_t i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
        modelview[i] = (i == 0 || i == 5 || i == 10) ? 1.0f : 0.0f;
    // Matrices are stored by column, so entries 12 to 14 hold the position in eye space and
    // survive the loop above. The eye looks along -z, so adding 2 brings an impact at -500 to
    // -498.
    modelview[14] += 2.0f;
    g.loadMatrixf(modelview.data());

    float previousWidth = 1.0f;
    g.getFloatv(gl::kLineWidth, &previousWidth);
    g.lineWidth(2.0f);
    g.begin(gl::kLines);
    for (const EffectLine& line : mesh.lines) {
        colour(g, egaColour(styleColour(line.style)));
        g.vertex3f(line.x0, line.y0, line.z0);
        g.vertex3f(line.x1, line.y1, line.z1);
    }
    g.end();
    g.lineWidth(previousWidth);

    const bool culling = g.isEnabled(gl::kCullFace) != 0;
    // A flat impact shape may be wound either way, and culling would drop the triangles that face
    // away.
    if (culling)
        g.disable(gl::kCullFace);
    g.begin(gl::kTriangles);
    for (const EffectTriangle& t : mesh.triangles) {
        colour(g, egaColour(styleColour(t.style)));
        g.vertex3f(t.x0, t.y0, t.z0);
        g.vertex3f(t.x1, t.y1, t.z1);
        g.vertex3f(t.x2, t.y2, t.z2);
    }
    g.end();
    if (culling)
        g.enable(gl::kCullFace);
}

void drawEffectSpheres(const platform::GlFunctions& g, const EffectMesh& mesh) {
    for (const EffectSphere& sphere : mesh.spheres) {
        const auto point = [&sphere](int band, int segment) {
            // Bands run from pole to pole in steps of 22.5 degrees: band 0 is the bottom, 4 the
            // equator and 8 the top. Band 4 with segment 0 gives the point one radius from the
            // centre along +x.
            const double phi = band * std::numbers::pi / kSphereBands - std::numbers::pi / 2.0;
            const double theta = segment * 2.0 * std::numbers::pi / kSphereSegments;
            const double r = sphere.radius;
            return glVec(std::cos(theta) * std::cos(phi) * r + sphere.x, std::sin(phi) * r + sphere.y,
                         std::sin(theta) * std::cos(phi) * r + sphere.z);
        };
        colour(g, egaColour(sphere.colour));
        g.begin(gl::kQuads);
        for (int i = 0; i < kSphereBands; ++i) {
            for (int j = 0; j < kSphereSegments; ++j) {
                // The corners go around the patch, which a quad needs to avoid crossing itself. At
                // the poles two of them coincide and the quad shrinks to a triangle; a sphere
                // takes 8 * 16 = 128 quads.
                for (const auto& [band, segment] :
                     {std::pair{i, j}, std::pair{i + 1, j}, std::pair{i + 1, j + 1}, std::pair{i, j + 1}}) {
                    const GlVec3 v = point(band, segment);
                    g.vertex3f(v.x, v.y, v.z);
                }
            }
        }
        g.end();
    }
}
