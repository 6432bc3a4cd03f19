/*
 * Plans a detour in stages, each of which can end the plan without a waypoint. planPath first
 * tests the straight line, then searchArea and layGrid choose the bounds and the cell size, and
 * nearestFreeGridCell moves a blocked start or goal to a usable cell. The A* loop takes cells from
 * the open heap and asks the blocked cache about their neighbours, so footprints are tested only
 * for cells that the plan looks at. Parent links then lead from the goal back to the start, and
 * isPathClear picks the waypoint among them. All stages use one clearance, and the workspace
 * buffers belong to one plan at a time.
 */
#include "battle/path_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "battle/walker_collision.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

// isPathClear steps by 64 to 200 units, so a line has to be at least 64 million units long to go
// over this.
constexpr double kMaxClearSamples = 1e6;

struct Step {
    std::int64_t dc = 0;
    std::int64_t dr = 0;
};
// (column, row) steps in the order the search visits them: the four straight ones first.
constexpr Step kNeighbourSteps[8] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

// The heap's order is reversed so that the standard max-heap algorithms keep the smallest on top.
// A function object, so that the heap algorithms inline it.
struct LaterNode {
    // With the cell as the last key, two entries tie only when they are identical. Equal estimates
    // are common on a grid, and without this the pop order would depend on how the heap happens to
    // be laid out.
    bool operator()(const OpenNode& a, const OpenNode& b) const {
        if (a.estimate != b.estimate)
            return a.estimate > b.estimate;
        if (a.cost != b.cost)
            return a.cost > b.cost;
        return a.cell > b.cell;
    }
};

bool isFinitePoint(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The octile distance in cells from (column, row) to the goal's.
double octile(std::int64_t c, std::int64_t r, std::int64_t goalColumn, std::int64_t goalRow) {
    // The shorter axis is covered by diagonal steps of cost sqrt 2 and the remainder by straight
    // steps of cost 1: 5 columns and 2 rows give 3 + 2 x 1.414 = 5.83. These are the step costs of
    // planPath, so apart from rounding the estimate never exceeds the true cost. If one changes,
    // the other must too.
    const double dc = static_cast<double>(c > goalColumn ? c - goalColumn : goalColumn - c);
    const double dr = static_cast<double>(r > goalRow ? r - goalRow : goalRow - r);
    const double lo = std::min(dc, dr);
    const double hi = std::max(dc, dr);
    return hi - lo + lo * std::numbers::sqrt2;
}

// Bounds for cell centres rather than cell edges: layGrid puts the centre of column 0 on minX and
// of row 0 on minZ.
struct SearchArea {
    double minX = 0.0;
    double maxX = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;
};

SearchArea searchArea(const TerrainLayout& layout, const TerrainObjectCollision& collision,
                      const Point3& start, const Point3& goal, double clearance) {
    // Pulled in by the clearance on each side. A clearance larger than half the field turns the
    // bounds inside out, which the test below catches.
    const SearchArea shrunk{layout.minX + clearance, layout.maxX - clearance, layout.minZ + clearance,
                            layout.maxZ - clearance};
    const auto contains = [&](const Point3& p) {
        return p.x >= shrunk.minX && p.x <= shrunk.maxX && p.z >= shrunk.minZ && p.z <= shrunk.maxZ;
    };
    if (shrunk.minX < shrunk.maxX && shrunk.minZ < shrunk.maxZ && contains(start) && contains(goal))
        return shrunk;
    // Otherwise the bounds come from the two points and the footprints, so that both ends and
    // every obstacle lie inside the grid wherever they are.
    SearchArea box{std::min(start.x, goal.x), std::max(start.x, goal.x), std::min(start.z, goal.z),
                   std::max(start.z, goal.z)};
    for (const ConvexFootprint& f : collision.footprints) {
        box.minX = std::min(box.minX, f.centerX - f.halfExtentX);
        box.maxX = std::max(box.maxX, f.centerX + f.halfExtentX);
        box.minZ = std::min(box.minZ, f.centerZ - f.halfExtentZ);
        box.maxZ = std::max(box.maxZ, f.centerZ + f.halfExtentZ);
    }
    // Leaves room to walk round the outermost footprint. A clearance of 400 gives the minimum of
    // 2000, one of 600 gives 2400.
    const double margin = std::max(4.0 * clearance, 2000.0);
    return SearchArea{box.minX - margin, box.maxX + margin, box.minZ - margin, box.maxZ + margin};
}

// False when no grid of at least 2 x 2 and at most the cell limit covers the area.
bool layGrid(const SearchArea& area, PlannerGrid& grid) {
    // One more centre than intervals is needed to reach both ends: 10,000 x 6,000 units at 250
    // give 41 x 25 cells. The last column and row may lie up to a cell beyond the area.
    const double width = area.maxX - area.minX;
    const double depth = area.maxZ - area.minZ;
    double cellSize = kPlannerCellSize;
    double columns = std::ceil(width / cellSize) + 1.0;
    double rows = std::ceil(depth / cellSize) + 1.0;
    const double limit = static_cast<double>(kPlannerMaxCells);
    if (columns * rows > limit) {
        // Coarser, never larger. The recomputed counts can still exceed the limit by their rounding,
        // and then there is no plan.
        cellSize = kPlannerCellSize * qz::battlemath::sqrt(columns * rows / limit);
        // For a square of 125,000 units, 501 x 501 cells raise the cell size to about 295.2. That
        // gives 425 x 425 = 180,625 cells, still above 180,000, so the function returns false.
        columns = std::ceil(width / cellSize) + 1.0;
        rows = std::ceil(depth / cellSize) + 1.0;
    }
    // The comparisons are negated so that a count that is not a number fails them too, before the
    // casts to integers below.
    if (!(columns >= 2.0) || !(rows >= 2.0) || !(columns * rows <= limit))
        return false;
    grid = PlannerGrid{area.minX, cellSize, static_cast<std::uint64_t>(columns), area.minZ,
                       static_cast<std::uint64_t>(rows)};
    return true;
}

}  // namespace

std::uint64_t PlannerGrid::cellIndex(const Point3& point) const {
    // Both ends are clamped before rounding, so llround sees only values inside the grid. With
    // origin 1000 and cell size 250, a value of 1380 gives q = 1.52 and cell 2.
    const auto axis = [this](double value, double origin, std::uint64_t count) -> std::uint64_t {
        const double q = (value - origin) / cellSize;
        const double top = static_cast<double>(count == 0 ? 0 : count - 1);
        if (!(q > 0.0))
            return 0;  // also a coordinate that is not a number
        if (q >= top)
            return static_cast<std::uint64_t>(top);
        return static_cast<std::uint64_t>(std::llround(q));
    };
    return axis(point.z, originZ, rows) * columns + axis(point.x, originX, columns);
}

// Undoes the row-major index, so columns must not be 0. The index is not range checked: one past
// the last cell gives a centre outside the grid.
Point3 PlannerGrid::cellCentre(std::uint64_t cell) const {
    const std::uint64_t c = cell % columns;
    const std::uint64_t r = cell / columns;
    return Point3{originX + static_cast<double>(c) * cellSize, 0.0,
                  originZ + static_cast<double>(r) * cellSize};
}

void PlannerBlockedCache::reset(const PlannerGrid& plannerGrid, const TerrainObjectCollision& objects,
                                double radius) {
    grid = plannerGrid;
    // Only the address is kept, so the collision must outlive each query that may still have to
    // test a cell.
    collision = &objects;
    clearance = radius;
    cells.assign(grid.cellCount(), -1);
}

bool isBlockedByFootprint(const TerrainObjectCollision& collision, const Point3& point, double radius) {
    if (!collision.valid)
        return false;
    // Costs up to one test per footprint, which is why the planner asks through the cache instead
    // of calling this again for the same cell.
    for (const ConvexFootprint& footprint : collision.footprints)
        if (circleVsConvexPolygon(footprint, point, radius, nullptr))
            return true;
    return false;
}

bool isPathClear(const TerrainObjectCollision& collision, const Point3& from, const Point3& to,
                 double radius) {
    if (!collision.valid || collision.footprints.empty())
        return true;
    if (!isFinitePoint(from) || !isFinitePoint(to) || !std::isfinite(radius))
        return false;
    // A radius of 200 gives steps of 150, one of 80 is raised to 64, and from about 267 upward the
    // step stays at 200. For a radius above 64 the step is shorter than the radius, so
    // neighbouring circles overlap.
    const double step = std::clamp(0.75 * radius, 64.0, 200.0);
    // Rounded up, so the real spacing is never wider than the step: 1000 units at 150 give 7
    // samples about 143 apart. At least one sample is taken, so a line of no length still tests
    // its end point.
    const double samples = std::max(1.0, std::ceil(horizontalDistance(from.x, from.z, to.x, to.z) / step));
    // A line this long lies far outside any battlefield; sampling it would not end.
    if (!(samples <= kMaxClearSamples))
        return false;
    const auto n = static_cast<std::uint64_t>(samples);
    const double dx = to.x - from.x;
    const double dz = to.z - from.z;
    // Footprints whose box, grown by the radius and a unit for the samples' rounding, misses the
    // line's box touch no sample; the rest are tested sample by sample. Only whether some sample is
    // blocked counts, so the order of the two loops does not matter.
    const double margin = std::fabs(radius) + 1.0;
    const double minX = std::min(from.x, to.x) - margin;
    const double maxX = std::max(from.x, to.x) + margin;
    const double minZ = std::min(from.z, to.z) - margin;
    const double maxZ = std::max(from.z, to.z) + margin;
    for (const ConvexFootprint& footprint : collision.footprints) {
        if (footprint.centerX + footprint.halfExtentX < minX ||
            footprint.centerX - footprint.halfExtentX > maxX ||
            footprint.centerZ + footprint.halfExtentZ < minZ ||
            footprint.centerZ - footprint.halfExtentZ > maxZ)
            continue;
        // Starts at 1, leaving out the start point itself: a walker already touching a footprint
        // is not refused for where it stands, only for where the line leads.
        for (std::uint64_t i = 1; i <= n; ++i) {
            const double k = static_cast<double>(i);
            const Point3 p{from.x + dx * k / samples, from.y, from.z + dz * k / samples};
            if (circleVsConvexPolygon(footprint, p, radius, nullptr))
                return false;
        }
    }
    return true;
}

bool isPlannerCellBlocked(PlannerBlockedCache& cache, std::uint64_t cell) {
    if (cell >= cache.cells.size())
        return true;  // outside the grid nothing can be reached
    // A reference into the cache, so the answer below is stored and each cell is tested once per
    // reset. A cell asked about without a collision is stored as free as well, and stays so until
    // the next reset.
    std::int8_t& known = cache.cells[cell];
    if (known < 0) {
        const bool blocked =
            cache.collision != nullptr &&
            isBlockedByFootprint(*cache.collision, cache.grid.cellCentre(cell), cache.clearance);
        known = blocked ? 1 : 0;
    }
    return known == 1;
}

std::uint64_t nearestFreeGridCell(PlannerBlockedCache& cache, std::uint64_t cell) {
    const PlannerGrid& grid = cache.grid;
    // The cell count is no valid index, so it serves here as the answer for nothing found, and
    // planPath compares against it.
    const std::uint64_t count = grid.cellCount();
    if (cell >= count)
        return count;
    if (!isPlannerCellBlocked(cache, cell))
        return cell;
    const auto columns = static_cast<std::int64_t>(grid.columns);
    const auto rows = static_cast<std::int64_t>(grid.rows);
    const std::int64_t c0 = static_cast<std::int64_t>(cell % grid.columns);
    const std::int64_t r0 = static_cast<std::int64_t>(cell / grid.columns);
    // At the normal cell size of 250, 48 rings reach 12,000 units along each axis.
    const std::int64_t maxRing = std::min<std::int64_t>(std::max(columns, rows), kPlannerMaxRing);
    for (std::int64_t d = 1; d <= maxRing; ++d) {
        std::uint64_t best = count;
        std::int64_t bestDistance = 0;
        for (std::int64_t dr = -d; dr <= d; ++dr) {
            const bool edgeRow = dr == -d || dr == d;
            // The top and bottom rows of the ring are walked in full, the rows between only at
            // their two ends by a jump of 2d. For d = 2 that is 5 + 2 + 2 + 2 + 5 = 16 cells.
            for (std::int64_t dc = -d; dc <= d; dc += edgeRow ? 1 : 2 * d) {
                const std::int64_t c = c0 + dc;
                const std::int64_t r = r0 + dr;
                if (c < 0 || r < 0 || c >= columns || r >= rows)
                    continue;
                const auto candidate = static_cast<std::uint64_t>(r * columns + c);
                if (isPlannerCellBlocked(cache, candidate))
                    continue;
                // The cells share one size, so the squared distance in cells orders them exactly.
                const std::int64_t distance = dc * dc + dr * dr;
                if (best == count || distance < bestDistance ||
                    (distance == bestDistance && candidate < best)) {
                    best = candidate;
                    bestDistance = distance;
                }
            }
        }
        // The first ring with a free cell decides, even if a later one holds a nearer cell. A
        // corner of ring 3 has squared distance 18 and wins over a cell straight ahead on ring 4
        // with 16.
        if (best != count)
            return best;
    }
    return count;
}

void pushOpenNode(OpenHeap& heap, const OpenNode& node) {
    heap.push_back(node);
    // Push and pop must use the same comparison, or the vector stops being a heap.
    std::push_heap(heap.begin(), heap.end(), LaterNode{});
}

OpenNode popOpenNode(OpenHeap& heap) {
    // Moves the smallest node to the back and repairs the heap in front of it, so the node has to
    // be read from the back before it is dropped.
    std::pop_heap(heap.begin(), heap.end(), LaterNode{});
    const OpenNode node = heap.back();
    heap.pop_back();
    return node;
}

PathPlanResult planPath(const TerrainLayout& layout, const TerrainObjectCollision& collision,
                        const Point3& start, const Point3& goal, double walkerRadius,
                        PlannerWorkspace& workspace) {
    PathPlanResult result;
    if (!isFinitePoint(start) || !isFinitePoint(goal) || !std::isfinite(walkerRadius))
        return result;
    // Adds 100 units of room to the walker's radius, so 150 becomes 250. The floor of 1 keeps the
    // clearance positive for a negative radius.
    const double clearance = std::max(walkerRadius + 100.0, 1.0);
    if (!collision.valid || collision.footprints.empty() || isPathClear(collision, start, goal, clearance))
        return result;

    PlannerGrid grid;
    if (!layGrid(searchArea(layout, collision, start, goal, clearance), grid))
        return result;
    const std::uint64_t count = grid.cellCount();
    PlannerBlockedCache& blocked = workspace.blocked;
    blocked.reset(grid, collision, clearance);
    const std::uint64_t startCell = nearestFreeGridCell(blocked, grid.cellIndex(start));
    const std::uint64_t goalCell = nearestFreeGridCell(blocked, grid.cellIndex(goal));
    if (startCell == count || goalCell == count) {
        // The workspace outlives this call but the collision belongs to the caller, so the pointer
        // is dropped on each way out after the reset.
        blocked.collision = nullptr;
        return result;
    }

    std::vector<double>& cost = workspace.cost;
    std::vector<std::uint64_t>& parent = workspace.parent;
    std::vector<std::uint8_t>& closed = workspace.closed;
    OpenHeap& open = workspace.open;
    // The largest double marks a cell not reached yet, and a parent equal to the count marks a
    // cell without one. The start cell keeps that parent, because no path improves on its cost of
    // 0.
    cost.assign(count, std::numeric_limits<double>::max());
    parent.assign(count, count);
    closed.assign(count, 0);
    open.clear();

    const auto columns = static_cast<std::int64_t>(grid.columns);
    const auto rows = static_cast<std::int64_t>(grid.rows);
    const std::int64_t goalColumn = static_cast<std::int64_t>(goalCell % grid.columns);
    const std::int64_t goalRow = static_cast<std::int64_t>(goalCell / grid.columns);
    cost[startCell] = 0.0;
    const double startEstimate =
        octile(static_cast<std::int64_t>(startCell % grid.columns),
               static_cast<std::int64_t>(startCell / grid.columns), goalColumn, goalRow);
    pushOpenNode(open, OpenNode{startEstimate, 0.0, startCell});
    while (!open.empty()) {
        const OpenNode node = popOpenNode(open);
        // A cheaper way to a cell pushes a second entry instead of changing the first. The older
        // one then no longer matches the stored cost and is skipped here.
        if (closed[node.cell] != 0 || node.cost != cost[node.cell])
            continue;  // closed already, or a stale entry
        closed[node.cell] = 1;
        ++result.closedCount;
        // Stops when the goal is taken from the heap, not when it is first pushed, since a cheaper
        // way to it may turn up in between.
        if (node.cell == goalCell)
            break;
        const std::int64_t c = static_cast<std::int64_t>(node.cell % grid.columns);
        const std::int64_t r = static_cast<std::int64_t>(node.cell / grid.columns);
        for (const Step& s : kNeighbourSteps) {
            const std::int64_t nc = c + s.dc;
            const std::int64_t nr = r + s.dr;
            if (nc < 0 || nr < 0 || nc >= columns || nr >= rows)
                continue;
            const auto next = static_cast<std::uint64_t>(nr * columns + nc);
            if (closed[next] != 0 || isPlannerCellBlocked(blocked, next))
                continue;
            const bool diagonal = s.dc != 0 && s.dr != 0;
            // No corner cutting: both cells beside a diagonal step must be free.
            if (diagonal && (isPlannerCellBlocked(blocked, static_cast<std::uint64_t>(r * columns + nc)) ||
                             isPlannerCellBlocked(blocked, static_cast<std::uint64_t>(nr * columns + c))))
                continue;
            // Costs count cells, not world units, to match octile. The cell size is the same for
            // each step and would not change the order.
            const double newCost = node.cost + (diagonal ? std::numbers::sqrt2 : 1.0);
            // Strictly less, so among equally cheap ways the first one found keeps the parent. The
            // order of the neighbour steps therefore affects which path results.
            if (newCost < cost[next]) {
                cost[next] = newCost;
                parent[next] = node.cell;
                pushOpenNode(open, OpenNode{octile(nc, nr, goalColumn, goalRow) + newCost, newCost, next});
            }
        }
    }
    blocked.collision = nullptr;
    // The heap ran empty without reaching the goal, so the footprints cut it off within this grid.
    if (closed[goalCell] == 0)
        return result;

    // The chain from the goal back to the start; the cell after the start is the fallback waypoint.
    std::uint64_t second = startCell;
    std::uint64_t length = 1;
    for (std::uint64_t cell = goalCell; cell != startCell; cell = parent[cell]) {
        // Guards the walk against a missing parent and against a chain longer than the grid has
        // cells, which would mean a loop.
        if (parent[cell] == count || length > count)
            return result;
        second = cell;
        ++length;
    }
    std::uint64_t chosen = second;
    // When start and goal fall into the same cell the length is 1 and the waypoint is that cell's
    // centre.
    if (length >= 2) {
        // Goes from the goal towards the start, so the first clear cell is the farthest along the
        // path. Lines begin at the walker's real position, not at its cell's centre. The cell
        // after the start is left out of the test and remains the choice if no other is clear.
        for (std::uint64_t cell = goalCell; cell != second; cell = parent[cell]) {
            if (isPathClear(collision, start, grid.cellCentre(cell), clearance)) {
                chosen = cell;
                break;
            }
        }
    }
    const Point3 centre = grid.cellCentre(chosen);
    result.found = true;
    result.waypoint = Pose4{centre.x, 0.0, centre.z, 0.0};
    return result;
}

PathPlanResult planPath(const TerrainLayout& layout, const TerrainObjectCollision& collision,
                        const Point3& start, const Point3& goal, double walkerRadius) {
    // Allocates new buffers on each call; a caller that plans repeatedly saves this by keeping its
    // own workspace.
    PlannerWorkspace workspace;
    return planPath(layout, collision, start, goal, walkerRadius, workspace);
}

}  // namespace qz::battle
