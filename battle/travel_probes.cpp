/*
 * Probes the collision grid in the old game's integer coordinates, in two ways. probeTravelLine
 * walks a line cell by cell and compares its height with the grid; travelLineSetup first prepares
 * its direction and steps. grdProbe looks a few steps to one side of a bearing and reports the
 * first occupied cell nearby. Both need a grid of the exact expected size, because gridByte
 * indexes without checks. In both results valid means that the probe reached an answer, not that
 * the way is free.
 */
#include "battle/travel_probes.h"

#include <utility>

#include "battle/fixed_angles.h"
#include "battle/old_rule_integers.h"

namespace qz::battle {

namespace {

// The edges themselves are outside. Column and row are computed by adding or subtracting a half
// size, so a point that passes can't give a negative index.
bool insideField(std::int64_t x, std::int64_t z) {
    return x > -kOldFieldHalfX && x < kOldFieldHalfX && z > -kOldFieldHalfZ && z < kOldFieldHalfZ;
}

std::uint8_t gridByte(const CollisionGrid& grid, std::int32_t column, std::int32_t row) {
    // Cells are stored column after column, so neighbouring rows are adjacent in memory.
    return grid.cells[static_cast<std::size_t>(column) * kCollisionGridRows + static_cast<std::size_t>(row)];
}

}  // namespace

bool isWholeCollisionGrid(const CollisionGrid& grid) {
    return grid.valid && grid.width == kCollisionGridColumns && grid.height == kCollisionGridRows &&
           grid.cells.size() == kCollisionGridCells;
}

LineProbe travelLineSetup(std::int32_t x0, std::int32_t z0, std::int32_t y0, std::int32_t x1, std::int32_t z1,
                          std::int32_t y1) {
    LineProbe p;
    // The line always runs toward larger x, so dx is never negative. Steps and blockedAt therefore
    // count from the low-x end, and swapped records that the ends were exchanged.
    if (x0 > x1) {
        p.swapped = true;
        std::swap(x0, x1);
        std::swap(z0, z1);
        std::swap(y0, y1);
    }
    p.x0 = x0, p.z0 = z0, p.y0 = y0, p.x1 = x1, p.z1 = z1, p.y1 = y1;
    // Widened first, since the difference of two 32-bit values may not fit in 32 bits.
    p.dx = static_cast<std::int64_t>(x1) - x0;
    p.dz = static_cast<std::int64_t>(z1) - z0;
    p.dy = static_cast<std::int64_t>(y1) - y0;
    const std::int64_t dzMagnitude = p.dz < 0 ? -p.dz : p.dz;
    p.dzMagnitude = static_cast<std::uint32_t>(dzMagnitude);
    p.zNegative = p.dz < 0;
    // Means shorter than a cell on both axes; the two ends may still lie on either side of a cell
    // border.
    p.sameCell = p.dx < kOldCellUnits && dzMagnitude < kOldCellUnits;
    p.xMajor = dzMagnitude < p.dx;
    const std::int64_t n = p.dx > dzMagnitude ? p.dx : dzMagnitude;
    // The longer axis moves one whole cell per step and the others in proportion: 4 cells in x and
    // -2 in z give a z step of minus half a cell. Equal spans count as z-major. When both ends
    // coincide n is 0 and the division is skipped.
    if (n > 0) {
        if (p.xMajor) {
            p.stepX = kOldCellUnits;
            p.stepZ = wrap16(p.dz * kOldCellUnits / n);
        } else {
            p.stepX = wrap16(p.dx * kOldCellUnits / n);
            p.stepZ = static_cast<std::int16_t>(p.zNegative ? -kOldCellUnits : kOldCellUnits);
        }
        p.stepY = wrap16(p.dy * kOldCellUnits / n);
    }
    return p;
}

LineProbe probeTravelLine(const CollisionGrid& grid, std::int32_t x0, std::int32_t z0, std::int32_t y0,
                          std::int32_t x1, std::int32_t z1, std::int32_t y1) {
    LineProbe p = travelLineSetup(x0, z0, y0, x1, z1, y1);
    // Answered before the grid and field are checked, so a short line is clear even without a
    // usable grid.
    if (p.sameCell) {
        p.valid = true;
        p.clear = 1;
        return p;
    }
    if (!isWholeCollisionGrid(grid) || p.dx < 0 || !insideField(p.x0, p.z0) || !insideField(p.x1, p.z1)) {
        p.leftField = true;
        return p;
    }
    std::int64_t x = p.x0, z = p.z0, y = p.y0;
    for (std::uint16_t i = 0; i < kLineProbeMaxSteps; ++i) {
        x += p.stepX;
        z += p.stepZ;
        y += p.stepY;
        const bool passed = p.xMajor ? x >= p.x1 : (p.zNegative ? z <= p.z1 : z >= p.z1);
        if (!insideField(x, z)) {
            p.leftField = true;
            p.reachedEnd = passed;
            return p;
        }
        LineProbeStep s;
        s.x = static_cast<std::int32_t>(x);
        s.z = static_cast<std::int32_t>(z);
        s.y = wrap32(y);
        // Columns grow with x, but rows grow as z falls.
        s.column = static_cast<std::int32_t>((x + kOldFieldHalfX) / kOldCellUnits);
        s.row = static_cast<std::int32_t>((kOldFieldHalfZ - z) / kOldCellUnits);
        if (s.column >= kCollisionGridColumns || s.row >= kCollisionGridRows)
            return p;
        s.gridByte = gridByte(grid, s.column, s.row);
        // One grid level is 16 height units: a byte of 5 gives 80, so a line at 79 is blocked and
        // one at 80 passes.
        s.gridHeight = s.gridByte * 16;
        s.below = y < s.gridHeight;
        p.steps.push_back(s);
        p.stepCount = static_cast<std::uint16_t>(p.steps.size());
        // Tested before the end check, so an obstacle at the last sample still blocks the line.
        if (s.below) {
            p.valid = true;
            p.blocked = true;
            p.blockedAt = static_cast<std::int16_t>(i);
            return p;
        }
        if (passed) {
            p.valid = true;
            p.reachedEnd = true;
            p.clear = 1;
            return p;
        }
    }
    // The step limit ran out: valid, blocked and reachedEnd are all left unset.
    return p;
}

GrdProbe grdProbe(const CollisionGrid& grid, std::int32_t x, std::int32_t z, std::int16_t bearing,
                  std::uint8_t direction) {
    GrdProbe g;
    g.direction = direction;
    g.bearing = bearing;
    g.gridOk = isWholeCollisionGrid(grid);
    if (!g.gridOk || direction >= 4)
        return g;
    const std::int16_t s =
        static_cast<std::int16_t>(floorDiv(fixedSin(static_cast<std::uint16_t>(bearing)), 32));
    const std::int16_t c =
        static_cast<std::int16_t>(floorDiv(fixedCos(static_cast<std::uint16_t>(bearing)), 32));
    // Four directions at right angles to each other. With s = 3 and c = 4 the steps are (-3, 4),
    // (-4, -3), (4, 3) and (3, -4), so 0 and 3 are opposite, as are 1 and 2.
    switch (direction) {
        case 0:
            g.stepX = static_cast<std::int16_t>(-s), g.stepZ = c;
            break;
        case 1:
            g.stepX = static_cast<std::int16_t>(-c), g.stepZ = static_cast<std::int16_t>(-s);
            break;
        case 2:
            g.stepX = c, g.stepZ = s;
            break;
        default:
            g.stepX = s, g.stepZ = static_cast<std::int16_t>(-c);
            break;
    }
    for (std::uint8_t k = 1; k <= 4; ++k) {
        GrdProbePoint& point = g.points[k - 1];
        point.x = wrap32(static_cast<std::int64_t>(x) + k * g.stepX);
        point.z = wrap32(static_cast<std::int64_t>(z) + k * g.stepZ);
        g.substeps = k;
        if (magnitude16(point.x) >= static_cast<std::uint32_t>(kOldFieldHalfX) ||
            magnitude16(point.z) >= static_cast<std::uint32_t>(kOldFieldHalfZ)) {
            // A point outside the field does not end the probe. If all four are skipped the result
            // is valid without a hit.
            point.skipped = true;
            continue;
        }
        point.column = (point.x + kOldFieldHalfX) / kOldCellUnits;
        point.row = (kOldFieldHalfZ - point.z) / kOldCellUnits;
        // The 5 by 5 block around the point must fit in the grid: column 2 scans 0 to 4, while
        // column 1 ends the probe with valid unset.
        if (point.column < 2 || point.row < 2 || point.column + 2 >= kCollisionGridColumns ||
            point.row + 2 >= kCollisionGridRows) {
            g.edgeAbort = true;
            return g;
        }
        for (std::int32_t col = point.column - 2; col <= point.column + 2; ++col)
            for (std::int32_t row = point.row - 2; row <= point.row + 2; ++row) {
                ++g.cellsScanned;
                const std::uint8_t b = gridByte(grid, col, row);
                // Any nonzero cell is a hit, whatever its height. The scan goes column by column,
                // so this is the first in that order, not the nearest; a hit in the centre of the
                // first block is cell 13.
                if (b != 0) {
                    g.valid = true;
                    g.hit = true;
                    g.hitSubstep = k;
                    g.hitColumn = static_cast<std::int16_t>(col);
                    g.hitRow = static_cast<std::int16_t>(row);
                    g.hitByte = b;
                    return g;
                }
            }
    }
    g.valid = true;
    return g;
}

}  // namespace qz::battle
