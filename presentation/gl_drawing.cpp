/*
 * Supplies the drawing helpers and small calculations shared by the battle view's passes. Meshes
 * are flat float lists with a position and a colour per vertex, sent in immediate mode by index.
 * Camera and beam geometry is computed by functions that need no GL context, then sent by lookAt
 * and drawBeamShot. The 2D helpers work in pixels and expect the caller to have set a matching
 * projection.
 */
#include "presentation/gl_drawing.h"

#include <algorithm>
#include <cmath>

#include "gamedata/legacy_shading.h"
#include "presentation/map_pixels.h"

namespace {

namespace gl = platform::gl;

// Position x, y, z followed by red, green, blue.
constexpr std::size_t kFloatsPerVertex = 6;
constexpr float kDegenerateDirection = 1e-5f;

float length(const GlVec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// v over its length; +z when the length is at most 1e-5.
GlVec3 normalised(const GlVec3& v) {
    const float l = length(v);
    // Written as a negated test so that a NaN length also takes the fallback.
    if (!(l > kDegenerateDirection))
        return {0.0f, 0.0f, 1.0f};
    return {v.x / l, v.y / l, v.z / l};
}

GlVec3 cross(const GlVec3& a, const GlVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A negative scale steps the opposite way along b, which gives the far corners of the beam's base.
GlVec3 plus(const GlVec3& a, const GlVec3& b, float scale) {
    return {a.x + b.x * scale, a.y + b.y * scale, a.z + b.z * scale};
}

void vertex(const platform::GlFunctions& g, const GlVec3& v) {
    g.vertex3f(v.x, v.y, v.z);
}

// The indexed vertices of a list, each in its own colour; indices past the vertex list are left out.
void emitIndexed(const platform::GlFunctions& g, const std::vector<float>& vertices,
                 const std::vector<std::uint32_t>& indices) {
    const std::size_t floats = vertices.size();
    for (const std::uint32_t index : indices) {
        const std::size_t at = static_cast<std::size_t>(index) * kFloatsPerVertex;
        // All six floats must exist. With 12 floats, index 1 ends at 11 and is drawn, while index
        // 2 would end at 17 and is skipped.
        if (at + 5 >= floats)
            continue;
        g.color3f(vertices[at + 3], vertices[at + 4], vertices[at + 5]);
        g.vertex3f(vertices[at], vertices[at + 1], vertices[at + 2]);
    }
}

}  // namespace

GlMatrix identityGlMatrix() {
    return {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

GlColour egaColour(std::uint8_t index) {
    // Only the low four bits count, so 0x1F gives the same colour as 15.
    const qz::legacy3d::LegacyRgb rgb = qz::legacy3d::egaColor(index & 0x0F);
    return {rgb[0], rgb[1], rgb[2]};
}

GlColour themeColour(const std::optional<std::int32_t>& theme) {
    // An empty optional compares unequal to any number, so an unknown theme falls through to
    // green.
    if (theme == 0)
        return {2.0f / 3.0f, 1.0f / 3.0f, 0.0f};
    if (theme == 2)
        return {1.0f, 1.0f, 1.0f};
    return {0.0f, 2.0f / 3.0f, 0.0f};
}

// The alpha byte is dropped: 0xFFFF0000 becomes (1, 0, 0).
GlColour argbColour(std::uint32_t argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f};
}

void drawTriangles(const platform::GlFunctions& g, const GlMesh& mesh) {
    g.begin(gl::kTriangles);
    emitIndexed(g, mesh.vertices, mesh.triangles);
    g.end();
}

void drawWithLines(const platform::GlFunctions& g, const GlMesh& mesh) {
    drawTriangles(g, mesh);
    // Set outside begin and end, where OpenGL would reject it.
    g.lineWidth(1.0f);
    g.begin(gl::kLines);
    emitIndexed(g, mesh.vertices, mesh.lines);
    g.end();
}

GlMatrix lookAtMatrix(const GlVec3& eye, const GlVec3& target) {
    const GlVec3 f = normalised({target.x - eye.x, target.y - eye.y, target.z - eye.z});
    // Looking straight up or down makes this cross product zero; normalised then returns +z, which
    // is still at right angles to f, so the matrix remains a valid rotation.
    const GlVec3 s = normalised(cross(f, {0.0f, 1.0f, 0.0f}));
    const GlVec3 u = cross(s, f);
    GlMatrix m = identityGlMatrix();
    // OpenGL stores matrices by column, so one row occupies elements 0, 4 and 8. The rows are
    // right, up and backward; looking along -z gives the identity.
    m[0] = s.x, m[4] = s.y, m[8] = s.z;
    m[1] = u.x, m[5] = u.y, m[9] = u.z;
    m[2] = -f.x, m[6] = -f.y, m[10] = -f.z;
    return m;
}

void lookAt(const platform::GlFunctions& g, const GlVec3& eye, const GlVec3& target) {
    const GlMatrix m = lookAtMatrix(eye, target);
    g.multMatrixf(m.data());
    // Issued after the rotation so that vertices are first moved relative to the eye and then
    // turned.
    g.translatef(-eye.x, -eye.y, -eye.z);
}

BeamPyramid beamPyramid(const BeamVisual& beam) {
    const GlVec3 start{static_cast<float>(beam.startX), static_cast<float>(beam.startY),
                       static_cast<float>(beam.startZ)};
    const GlVec3 end{static_cast<float>(beam.endX), static_cast<float>(beam.endY),
                     static_cast<float>(beam.endZ)};
    const GlVec3 d = normalised({end.x - start.x, end.y - start.y, end.z - start.z});
    GlVec3 p1 = cross(d, {0.0f, 1.0f, 0.0f});
    // The length of p1 is the sine of the beam's angle to the vertical. Below 0.01, about 0.57
    // degrees, it is too short to give a steady direction, so the x axis replaces the vertical.
    if (p1.x * p1.x + p1.y * p1.y + p1.z * p1.z < 1e-4f)
        p1 = cross(d, {1.0f, 0.0f, 0.0f});
    p1 = normalised(p1);
    const GlVec3 p2 = normalised(cross(p1, d));
    // This is the distance from the centre to each corner, at least 1: a width of 4 makes the base
    // 8 across its diagonal.
    const float h = std::max(1.0f, static_cast<float>(beam.width));
    BeamPyramid pyramid;
    pyramid.apex = end;
    // The corners go round the base in order; drawBeamShot relies on neighbours being adjacent.
    pyramid.base = {plus(start, p1, h), plus(start, p2, h), plus(start, p1, -h), plus(start, p2, -h)};
    pyramid.colour =
        beam.isQor ? GlColour{0.0f, 2.0f / 3.0f, 2.0f / 3.0f} : GlColour{1.0f, 1.0f, 1.0f / 3.0f};
    return pyramid;
}

void drawBeamShot(const platform::GlFunctions& g, const BeamVisual& beam) {
    const BeamPyramid pyramid = beamPyramid(beam);
    g.color3f(pyramid.colour.red, pyramid.colour.green, pyramid.colour.blue);
    g.begin(gl::kTriangles);
    for (std::size_t i = 0; i < pyramid.base.size(); ++i) {
        vertex(g, pyramid.apex);
        vertex(g, pyramid.base[i]);
        // The remainder closes the ring: the fourth side uses corners 3 and 0. The base itself is
        // not drawn.
        vertex(g, pyramid.base[(i + 1) % pyramid.base.size()]);
    }
    g.end();
}

const qz::legacy3d::TerrainStipple& checkerStipple() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const qz::legacy3d::TerrainStipple mask = qz::legacy3d::makeCheckerStipple();
    return mask;
}

// The same sum as in rasterCommandMapOrderLine; change both together or the order line will no
// longer match the map beneath it.
MapPixel mapPixel(const MinimapView& view, double x, double z) {
    return {view.width / 2 + mapPixelOffset(x - view.originX),
            view.height / 2 + mapPixelOffset(z - view.originZ)};
}

void drawMinimapTriangles(const platform::GlFunctions& g, const MinimapView& view, const GlMesh& mesh,
                          bool stippled) {
    if (stippled) {
        g.enable(gl::kPolygonStipple);
        g.polygonStipple(checkerStipple().data());
    }
    const std::size_t floats = mesh.vertices.size();
    g.begin(gl::kTriangles);
    for (const std::uint32_t index : mesh.triangles) {
        const std::size_t at = static_cast<std::size_t>(index) * kFloatsPerVertex;
        if (at + 5 >= floats)
            continue;
        // Height is ignored. Each vertex is placed on a whole pixel by itself, so triangles
        // sharing a vertex still meet.
        const MapPixel p = mapPixel(view, mesh.vertices[at], mesh.vertices[at + 2]);
        g.color3f(mesh.vertices[at + 3], mesh.vertices[at + 4], mesh.vertices[at + 5]);
        g.vertex2f(static_cast<float>(p.x), static_cast<float>(p.y));
    }
    g.end();
    if (stippled)
        g.disable(gl::kPolygonStipple);
}

void drawFilledRect2d(const platform::GlFunctions& g, std::int32_t frameWidth, std::int32_t frameHeight,
                      std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                      const GlColour& colour) {
    // Clips to the frame: in a frame 320 wide, x -10 with width 30 covers 0 to 20.
    const std::int64_t x0 = std::max<std::int64_t>(0, x);
    const std::int64_t x1 = std::min<std::int64_t>(x + width, frameWidth);
    const std::int64_t y0 = std::max<std::int64_t>(0, y);
    const std::int64_t y1 = std::min<std::int64_t>(y + height, frameHeight);
    // Also catches zero and negative sizes, and leaves the current colour untouched.
    if (x0 >= x1 || y0 >= y1)
        return;
    const auto fx0 = static_cast<float>(x0), fx1 = static_cast<float>(x1);
    const auto fy0 = static_cast<float>(y0), fy1 = static_cast<float>(y1);
    g.color3f(colour.red, colour.green, colour.blue);
    g.begin(gl::kQuads);
    g.vertex2f(fx0, fy0);
    g.vertex2f(fx1, fy0);
    g.vertex2f(fx1, fy1);
    g.vertex2f(fx0, fy1);
    g.end();
}
