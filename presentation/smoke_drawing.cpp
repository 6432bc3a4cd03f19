/*
 * Turns smoke puffs into eye-space spheres, sorts them and draws them as stippled discs.
 * drawSmokeEffects reads the current modelview matrix, has smokeDrawRecords apply it on the CPU,
 * then draws under an identity matrix so that it is not applied twice. Every disc is a set of
 * concentric rings, whose stipple level comes from smokeRingLevel and whose mask comes from a set
 * built once per call. Blending is off, so a nearer disc overwrites the pixels it sets and leaves
 * the others showing through.
 */
#include "presentation/smoke_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "presentation/battle_gl_viewport.h"
#include "presentation/gl_drawing.h"

namespace {

namespace gl = platform::gl;

// Holds each value from 0 to 15 once, so level n sets exactly n of every 16 cells, and the cells
// set at one level stay set at all higher ones.
constexpr std::int32_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
constexpr std::int32_t kTile = 32;
constexpr float kRadiusScale = 1.65f;
constexpr std::int32_t kRings = 8;
constexpr std::int32_t kRingSegments = 24;
constexpr std::int32_t kLastSmokeRecord = kFirstSmokeRecord + static_cast<std::int32_t>(kSmokeRecords) - 1;

// Null for a record outside the smoke range, which callers must test before use.
const EffectMesh* smokeMesh(const std::array<EffectMesh, kSmokeRecords>& meshes, std::int32_t record) {
    if (record < kFirstSmokeRecord || record > kLastSmokeRecord)
        return nullptr;
    return &meshes[static_cast<std::size_t>(record - kFirstSmokeRecord)];
}

}  // namespace

qz::legacy3d::TerrainStipple smokeStipplePattern(std::int32_t level, std::int32_t cell) {
    if (cell != 1 && cell != 2 && cell != 4 && cell != 8)
        throw std::invalid_argument(kSmokeStippleCellInvalid);
    const std::int32_t lit = std::clamp(level, 0, kSmokeStippleLevels - 1);
    qz::legacy3d::TerrainStipple mask{};
    for (std::int32_t y = 0; y < kTile; ++y) {
        for (std::int32_t x = 0; x < kTile; ++x) {
            if (kBayer[(y / cell) % 4][(x / cell) % 4] < lit)
                mask[static_cast<std::size_t>(y * 4 + x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    }
    return mask;
}

std::int32_t smokeStippleCell(BattlePresentationMode mode, CockpitWeightClass weightClass, std::int32_t width,
                              std::int32_t height) {
    // The reference sizes are the view's own rectangles of the 320x200 frame.
    const UiRect reference = viewportRectForMode(mode, weightClass);
    // Whole-number scale of the tighter side. For a 320 x 200 reference, a 1280 x 600 window gives
    // min(3, 4) = 3 and so a cell of 2. The reference is held to at least 1 to avoid dividing by
    // zero.
    const std::int32_t s =
        std::min(height / std::max(1, reference.height), width / std::max(1, reference.width));
    if (s < 2)
        return 1;
    if (s < 4)
        return 2;
    if (s < 8)
        return 4;
    return 8;
}

std::vector<SmokeDrawRecord> smokeDrawRecords(const std::vector<SmokePuff>& puffs,
                                              const std::array<EffectMesh, kSmokeRecords>& smokeMeshes,
                                              const std::array<float, 16>& m) {
    std::vector<SmokeDrawRecord> records;
    for (const SmokePuff& puff : puffs) {
        // The negated test drops a NaN density as well as zero and negative ones.
        if (!(puff.density > 0.0f))
            continue;
        const EffectMesh* a = smokeMesh(smokeMeshes, puff.modelRecord);
        if (a == nullptr || a->spheres.empty())
            continue;
        // The last record is paired with itself, so a puff in its final quarter keeps its shape
        // while the blend value goes on rising.
        const EffectMesh* b = smokeMesh(smokeMeshes, std::min(puff.modelRecord + 1, kLastSmokeRecord));
        // Spheres are matched by index, which only works with equal counts; otherwise the first
        // record's spheres are used unblended.
        const bool blended = b != nullptr && b->spheres.size() == a->spheres.size();
        for (std::size_t i = 0; i < a->spheres.size(); ++i) {
            const EffectSphere& from = a->spheres[i];
            double cx = from.x, cy = from.y, cz = from.z, radius = from.radius;
            if (blended) {
                const EffectSphere& to = b->spheres[i];
                const double t = puff.blend;
                cx += (to.x - cx) * t;
                cy += (to.y - cy) * t;
                cz += (to.z - cz) * t;
                radius += (to.radius - radius) * t;
            }
            const double wx = cx + puff.x, wy = cy + puff.y, wz = cz + puff.z;
            // Column-major product of the matrix and the point with w = 1. The resulting w is not
            // computed, so the matrix must be affine.
            const double ex = m[0] * wx + m[4] * wy + m[8] * wz + m[12];
            const double ey = m[1] * wx + m[5] * wy + m[9] * wz + m[13];
            const double ez = m[2] * wx + m[6] * wy + m[10] * wz + m[14];
            if (!std::isfinite(ex) || !std::isfinite(ey) || !std::isfinite(ez) || !std::isfinite(radius))
                continue;  // nothing to draw, and the depth sort needs comparable places
            const GlColour c = egaColour(from.colour);
            // The radius does not go through the matrix, so a scale in the modelview moves the
            // discs without resizing them.
            records.push_back({static_cast<float>(ex), static_cast<float>(ey), static_cast<float>(ez),
                               static_cast<float>(radius) * kRadiusScale, puff.density, c.red, c.green,
                               c.blue});
        }
    }
    return records;
}

void stableSortDrawRecords(std::vector<SmokeDrawRecord>& records) {
    // A merge sort with a buffer (insertion sort over short runs): puffs at the same depth keep their
    // order, so they do not flicker between frames.
    std::stable_sort(records.begin(), records.end(),
                     [](const SmokeDrawRecord& a, const SmokeDrawRecord& b) { return a.z < b.z; });
}

std::int32_t smokeRingLevel(std::int32_t ring, float density) {
    const float o = (static_cast<float>(ring) + 0.5f) / static_cast<float>(kRings);
    // At density 0.58 ring 0 has o = 0.0625 and a falloff near 0.99, giving 9.2 and level 9; ring
    // 7 has a falloff near 0.015, giving 0.14 and level 0.
    const float falloff = (1.0f - o * o) * (1.0f - o * o);
    const long level = std::lroundf(falloff * density * 16.0f);
    return static_cast<std::int32_t>(std::clamp<long>(level, 0, kSmokeStippleLevels - 1));
}

void drawSmokeEffects(const platform::GlFunctions& g, const std::vector<SmokePuff>& puffs,
                      const std::array<EffectMesh, kSmokeRecords>& smokeMeshes, std::int32_t stippleCell) {
    if (puffs.empty())
        return;
    std::array<float, 16> modelview = identityGlMatrix();
    // Must be read before the identity is loaded below, as it carries the camera.
    g.getFloatv(gl::kModelviewMatrix, modelview.data());
    std::vector<SmokeDrawRecord> records = smokeDrawRecords(puffs, smokeMeshes, modelview);
    stableSortDrawRecords(records);

    g.pushAttrib(gl::kColorBufferBit | gl::kCurrentBit | gl::kDepthBufferBit | gl::kEnableBit |
                 gl::kLightingBit | gl::kPolygonBit | gl::kPolygonStippleBit);
    g.pushClientAttrib(gl::kClientPixelStoreBit);
    // Highest bit first, as smokeStipplePattern packs its rows.
    g.pixelStorei(gl::kUnpackLsbFirst, 0);
    g.disable(gl::kBlend);
    g.enable(gl::kDepthTest);
    // Depth is tested but not written: nearer scenery hides the smoke, while discs never cut into
    // one another and overlap by draw order alone.
    g.depthMask(gl::kFalse);
    g.disable(gl::kTexture2d);
    g.disable(gl::kCullFace);
    g.disable(gl::kLighting);
    g.disable(gl::kAlphaTest);
    g.enable(gl::kPolygonStipple);
    g.shadeModel(gl::kFlat);
    g.matrixMode(gl::kModelview);
    g.pushMatrix();
    g.loadIdentity();  // the records are in eye space already

    std::array<qz::legacy3d::TerrainStipple, kSmokeStippleLevels> masks{};
    for (std::int32_t level = 0; level < kSmokeStippleLevels; ++level)
        masks[static_cast<std::size_t>(level)] = smokeStipplePattern(level, stippleCell);

    for (const SmokeDrawRecord& r : records) {
        g.color3f(r.red, r.green, r.blue);
        for (std::int32_t ring = 0; ring < kRings; ++ring) {
            const std::int32_t level = smokeRingLevel(ring, r.density);
            // Level 0 sets no pixel, so the ring is skipped; this is usual at the rim.
            if (level == 0)
                continue;
            g.polygonStipple(masks[static_cast<std::size_t>(level)].data());
            const float inner = static_cast<float>(ring) / kRings * r.radius;
            const float outer = static_cast<float>(ring + 1) / kRings * r.radius;
            g.begin(gl::kTriangleStrip);
            // One step more than there are segments, so that the last pair of vertices meets the
            // first and closes the ring.
            for (std::int32_t j = 0; j <= kRingSegments; ++j) {
                const double theta = j * 2.0 * std::numbers::pi / kRingSegments;
                const auto c = static_cast<float>(std::cos(theta)), s = static_cast<float>(std::sin(theta));
                // All vertices share the centre's z in eye space, which makes the disc face the
                // camera. Ring 0 has an inner radius of 0 and so fills the middle.
                g.vertex3f(c * inner + r.x, s * inner + r.y, r.z);
                g.vertex3f(c * outer + r.x, s * outer + r.y, r.z);
            }
            g.end();
        }
    }

    // The stacks are unwound in the reverse of the order they were pushed.
    g.popMatrix();
    g.popClientAttrib();
    g.popAttrib();
}
