/*
 * Projects the meshes of placed objects onto the ground plane and records the highest band reached
 * at each covered grid point. buildCockpitMinimap drives the work: it parses the model table once,
 * turns each tile's placements into shapes through shapeOf, and hands them to one MinimapRaster.
 * That raster is shared by the four tiles, so overlapping objects meet in the same cells and one
 * budget of point tests covers the request. Cells are copied out after the last tile, and an
 * exception discards what was gathered.
 */
#include "gamedata/cockpit_minimap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "gamedata/legacy_mesh.h"
#include "gamedata/legacy_model_table.h"
#include "gamedata/terrain_world.h"

namespace {

using qz::legacy3d::LegacyModelRecord;

// Compared with the height of a model's own box, not with its altitude in the world; a model
// exactly 300 high is still flat.
constexpr double kMountainHeight = 300.0;
constexpr double kFlatMinimumHeight = 1.0;
constexpr double kTolerance = 0.001;
// Cell numbers stay well inside 64-bit integers and exact in doubles.
constexpr double kCellIndexBound = 2147483648.0;

struct Corner {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// One model seen from above: its triangles and the measures of its vertex box.
struct ObjectShape {
    bool empty = true;
    double centreX = 0.0;
    double centreZ = 0.0;
    double minY = 0.0;
    double height = 0.0;
    std::vector<std::array<Corner, 3>> triangles;
};

// Each vertex takes six floats, of which the first three, x, y and z, are used here. The box spans
// all vertices, even those that no triangle refers to.
ObjectShape shapeOf(const LegacyModelRecord& record) {
    const qz::legacy3d::LegacyMesh mesh =
        qz::legacy3d::buildLegacyMesh(record, qz::legacy3d::LegacyMeshOptions{});
    ObjectShape shape;
    const std::size_t count = mesh.vertices.size() / 6;
    if (count == 0)
        return shape;
    shape.empty = false;
    float minX = mesh.vertices[0], maxX = minX;
    float minY = mesh.vertices[1], maxY = minY;
    float minZ = mesh.vertices[2], maxZ = minZ;
    for (std::size_t k = 1; k < count; ++k) {
        minX = std::min(minX, mesh.vertices[6 * k]);
        maxX = std::max(maxX, mesh.vertices[6 * k]);
        minY = std::min(minY, mesh.vertices[6 * k + 1]);
        maxY = std::max(maxY, mesh.vertices[6 * k + 1]);
        minZ = std::min(minZ, mesh.vertices[6 * k + 2]);
        maxZ = std::max(maxZ, mesh.vertices[6 * k + 2]);
    }
    shape.centreX = (static_cast<double>(minX) + static_cast<double>(maxX)) / 2.0;
    shape.centreZ = (static_cast<double>(minZ) + static_cast<double>(maxZ)) / 2.0;
    shape.minY = minY;
    shape.height = static_cast<double>(maxY) - static_cast<double>(minY);
    const auto corner = [&](std::uint32_t index) {
        return Corner{mesh.vertices[6 * index], mesh.vertices[6 * index + 1], mesh.vertices[6 * index + 2]};
    };
    // An incomplete triple at the end is ignored, and a triangle with an index past the vertices
    // is dropped without losing the rest of the model.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const std::uint32_t k = mesh.triangles[t], m = mesh.triangles[t + 1], p = mesh.triangles[t + 2];
        if (k < count && m < count && p < count)
            shape.triangles.push_back({corner(k), corner(m), corner(p)});
    }
    return shape;
}

// A fraction on a boundary goes to the upper band: in a model 400 high, a point 100 above the base
// has fraction 0.25 and gets band 1.
std::uint8_t bandOf(double fraction) {
    if (fraction < 0.25)
        return 0;
    if (fraction < 0.5)
        return 1;
    if (fraction < 0.75)
        return 2;
    return 3;
}

std::int64_t cellIndex(double value) {
    // The negated comparison also refuses NaN, which would pass a plain "too large" test and make
    // the cast undefined.
    if (!(std::fabs(value) < kCellIndexBound))
        throw std::runtime_error("campaign cockpit minimap coordinates are out of range");
    return static_cast<std::int64_t>(value);
}

// Gathers cells over many draw calls. tests_ never exceeds testLimit_, because draw checks the
// full cost of a triangle before adding it, so the subtraction in that check cannot wrap.
class MinimapRaster {
  public:
    explicit MinimapRaster(std::uint64_t testLimit) : testLimit_(testLimit) {}

    // Rasterises one placed object; returns the set of bands it reached as bits 0..3.
    std::uint8_t draw(const ObjectShape& shape, double placeX, double placeZ) {
        std::uint8_t bandsUsed = 0;
        for (const std::array<Corner, 3>& triangle : shape.triangles) {
            std::array<double, 3> x{}, z{};
            for (std::size_t n = 0; n < 3; ++n) {
                // Puts the centre of the model's box on the placement point: a vertex at 700 in a
                // box centred on 500, placed at 10000, lands at 10200.
                x[n] = placeX + triangle[n].x - shape.centreX;
                // The model's z runs against the ground plane's: mirrored about the centre.
                z[n] = placeZ + shape.centreZ - triangle[n].z;
                if (!std::isfinite(x[n]) || !std::isfinite(z[n]))
                    throw std::runtime_error("campaign cockpit minimap coordinates are out of range");
            }
            const double xk = x[0], xm = x[1], xp = x[2];
            const double zk = z[0], zm = z[1], zp = z[2];
            // Twice the signed area of the projected triangle. It divides both weights below, so a
            // vertical wall, which projects to a line, must be skipped first. Either winding
            // works, since the numerators change sign with it.
            const double d = (zk - zp) * (xp - xm) + (xk - xp) * (zm - zp);
            if (std::fabs(d) <= kTolerance)
                continue;  // degenerate from above: covers nothing
            // Widens the triangle's box to whole grid steps: x from 120 to 1300 gives j from 0 to
            // 3, and the weights later reject the points at 0 and 1500.
            const std::int64_t jLow =
                cellIndex(std::floor(std::min({x[0], x[1], x[2]}) / kMinimapCellSpacing));
            const std::int64_t jHigh =
                cellIndex(std::ceil(std::max({x[0], x[1], x[2]}) / kMinimapCellSpacing));
            const std::int64_t iLow =
                cellIndex(std::floor(std::min({z[0], z[1], z[2]}) / kMinimapCellSpacing));
            const std::int64_t iHigh =
                cellIndex(std::ceil(std::max({z[0], z[1], z[2]}) / kMinimapCellSpacing));
            const auto spanJ = static_cast<std::uint64_t>(jHigh - jLow + 1);
            const auto spanI = static_cast<std::uint64_t>(iHigh - iLow + 1);
            // Testing each span alone first keeps the product at or below 2^52 under the default
            // limit, so it cannot overflow. The cost counts every point of the box, inside the
            // triangle or not.
            if (spanJ > testLimit_ || spanI > testLimit_ || spanJ * spanI > testLimit_ - tests_)
                throw std::runtime_error("campaign cockpit minimap raster exceeds its work limit");
            tests_ += spanJ * spanI;
            for (std::int64_t j = jLow; j <= jHigh; ++j) {
                for (std::int64_t i = iLow; i <= iHigh; ++i) {
                    const double px = kMinimapCellSpacing * static_cast<double>(j);
                    const double pz = kMinimapCellSpacing * static_cast<double>(i);
                    // u, v and 1 - u - v are the barycentric weights of corners 0, 1 and 2. The
                    // small slack keeps a point on an edge shared by two triangles from being lost
                    // to rounding.
                    const double u = ((zm - zp) * (px - xp) + (xp - xm) * (pz - zp)) / d;
                    if (u < -kTolerance)
                        continue;
                    const double v = ((zp - zk) * (px - xp) + (xk - xp) * (pz - zp)) / d;
                    if (v < -kTolerance || 1.0 - u - v < -kTolerance)
                        continue;
                    std::uint8_t band = 0;
                    if (shape.height > kMountainHeight) {
                        // Interpolated height above the model's base; the slack in the weights can
                        // push it just outside the box, hence the clamp.
                        const double h = std::clamp(u * triangle[0].y + v * triangle[1].y +
                                                        (1.0 - u - v) * triangle[2].y - shape.minY,
                                                    0.0, shape.height);
                        band = bandOf(std::clamp(h / shape.height, 0.0, 1.0));
                    }
                    // Set even if another object already gave the cell a higher band, so the
                    // result describes this object alone.
                    bandsUsed = static_cast<std::uint8_t>(bandsUsed | (1u << band));
                    // A new cell starts at 0, the lowest band, so the maximum works for new and
                    // old cells alike and drawing order does not matter.
                    std::uint8_t& cell = cells_[{j, i}];
                    cell = std::max(cell, band);
                }
            }
        }
        return bandsUsed;
    }

    const std::map<std::pair<std::int64_t, std::int64_t>, std::uint8_t>& cells() const { return cells_; }

  private:
    std::map<std::pair<std::int64_t, std::int64_t>, std::uint8_t> cells_;
    std::uint64_t testLimit_;
    std::uint64_t tests_ = 0;
};

int bandCount(std::uint8_t bands) {
    int count = 0;
    for (int b = 0; b < 4; ++b)
        count += (bands >> b) & 1;
    return count;
}

}  // namespace

float minimapPlacementCellSize(const CockpitMinimapRequest& request) {
    const double size =
        ((request.zEnd - request.zOrigin) / 93.0 + (request.xEnd - request.xOrigin) / 173.0) * 0.5;
    // NaN fails the comparison and becomes 1, which hides bad bounds; buildCockpitMinimap
    // therefore checks the unclamped size as well. A depth of 93000 and a width of 173000 give
    // (1000 + 1000) / 2 = 1000.
    return static_cast<float>(size > 1.0 ? size : 1.0);
}

CockpitMinimap buildCockpitMinimap(const CockpitMinimapRequest& request) {
    return buildCockpitMinimap(request, kMinimapPointTestLimit);
}

CockpitMinimap buildCockpitMinimap(const CockpitMinimapRequest& request, std::uint64_t pointTestLimit) {
    CockpitMinimap minimap;
    try {
        if (request.wldPaths.size() != 4 || request.modelTablePath.empty())
            throw std::runtime_error("campaign cockpit minimap requires TERPCK and four WLD tiles");
        const double size =
            ((request.zEnd - request.zOrigin) / 93.0 + (request.xEnd - request.xOrigin) / 173.0) * 0.5;
        const float cellSize = minimapPlacementCellSize(request);
        const auto originX = static_cast<float>(request.xOrigin);
        const auto originZ = static_cast<float>(request.zOrigin);
        if (!std::isfinite(size) || !std::isfinite(cellSize) || !std::isfinite(originX) ||
            !std::isfinite(originZ))
            throw std::runtime_error("campaign cockpit minimap coordinates are out of range");

        const std::vector<LegacyModelRecord> records =
            qz::legacy3d::parseLegacyModelTable(request.modelTablePath);
        std::map<std::uint16_t, ObjectShape> shapes;  // built once per model
        MinimapRaster raster(pointTestLimit);
        for (const std::filesystem::path& wldPath : request.wldPaths) {
            const qz::legacy3d::TerrainWorldFile world = qz::legacy3d::readTerrainWorldFile(wldPath);
            for (const qz::legacy3d::RawPlacementCell& point :
                 qz::legacy3d::buildRawPlacementCells(world, originX, originZ, cellSize)) {
                if (point.kind >= records.size())
                    throw std::runtime_error("campaign cockpit minimap TERPCK record is out of range");
                auto found = shapes.find(point.kind);
                if (found == shapes.end())
                    found = shapes.emplace(point.kind, shapeOf(records[point.kind])).first;
                const ObjectShape& shape = found->second;
                if (shape.empty)
                    continue;
                // The counters count placements, not distinct models. Objects of height 1 or less
                // enter neither counter but are still drawn, into band 0.
                const bool mountain = shape.height > kMountainHeight;
                if (mountain)
                    ++minimap.mountainObjects;
                else if (shape.height > kFlatMinimumHeight)
                    ++minimap.flatObjects;
                const std::uint8_t bands = raster.draw(shape, point.x, point.z);
                // The bands come from covered grid points, so a peak that lies between them may go
                // unseen. A mountain with all four bands enters both counters.
                if (mountain && bandCount(bands) >= 2)
                    ++minimap.multiBandMountains;
                if (mountain && bandCount(bands) == 4)
                    ++minimap.allBandMountains;
            }
        }
        minimap.cells.reserve(raster.cells().size());
        for (const auto& [cell, band] : raster.cells()) {
            minimap.cells.push_back(MinimapCell{kMinimapCellSpacing * static_cast<double>(cell.first),
                                                kMinimapCellSpacing * static_cast<double>(cell.second),
                                                band});
            ++minimap.bandCells[band];
        }
        minimap.ok = true;
    } catch (const std::exception& error) {
        // A fresh result keeps counters raised before the error from reaching the caller.
        CockpitMinimap failed;
        failed.status = error.what();
        return failed;
    }
    return minimap;
}
