#pragma once
// The replacement AI's way around the tall terrain objects: when the straight line from a walker to
// its goal is blocked by a footprint, an A* search over a temporary square grid laid over the field
// gives one intermediate waypoint, the farthest cell of the found path that the walker reaches in a
// straight line. Distances are world units; the grid has at most 180,000 cells.
#include <cstdint>
#include <vector>

#include "battle/battle_geometry.h"
#include "battle/terrain_collision_data.h"
#include "battle/terrain_layout.h"

namespace qz::battle {

inline constexpr double kPlannerCellSize = 250.0;
inline constexpr std::uint64_t kPlannerMaxCells = 180000;
inline constexpr std::uint64_t kPlannerMaxRing = 48;  // how far a blocked start or goal looks for a free cell

// Cell (column c, row r) has index r x columns + c and centre (originX + c x cellSize, originZ + r x
// cellSize).
struct PlannerGrid {
    double originX = 0.0;
    double cellSize = 0.0;
    std::uint64_t columns = 0;
    double originZ = 0.0;
    std::uint64_t rows = 0;

    std::uint64_t cellCount() const { return columns * rows; }
    // The cell whose centre is nearest in each axis, clamped into the grid; a coordinate that is not
    // a number counts as 0.
    std::uint64_t cellIndex(const Point3& point) const;
    Point3 cellCentre(std::uint64_t cell) const;
    bool operator==(const PlannerGrid&) const = default;
};

// Which cells are blocked, filled on demand: a cell is blocked when the circle of radius `clearance`
// around its centre touches a footprint. `collision` is the one being planned around (a plan clears
// it when it ends); without one every cell not yet known reads free.
struct PlannerBlockedCache {
    PlannerGrid grid;
    const TerrainObjectCollision* collision = nullptr;
    double clearance = 0.0;
    std::vector<std::int8_t> cells;  // -1 not yet known, 0 free, 1 blocked

    // Ready for a grid: every cell unknown.
    void reset(const PlannerGrid& plannerGrid, const TerrainObjectCollision& objects, double radius);
};

// Ordered by estimate, then cost, then cell index, all ascending.
struct OpenNode {
    double estimate = 0.0;  // cost + heuristic
    double cost = 0.0;
    std::uint64_t cell = 0;
    bool operator==(const OpenNode&) const = default;
};
using OpenHeap = std::vector<OpenNode>;  // a min-heap

struct PathPlanResult {
    bool found = false;
    Pose4 waypoint;                 // y and w always 0
    std::uint64_t closedCount = 0;  // cells closed by the search, also when it found nothing
    bool operator==(const PathPlanResult&) const = default;
};

// The buffers of one plan, kept between plans so that a walker's planning allocates nothing once
// they have grown to the largest grid; every plan starts them afresh.
struct PlannerWorkspace {
    PlannerBlockedCache blocked;
    std::vector<double> cost;
    std::vector<std::uint64_t> parent;
    std::vector<std::uint8_t> closed;
    OpenHeap open;
};

// Not found (the walker goes straight) without a valid object collision, without footprints, with a
// clear straight line, with an input that is not finite, or when no grid or no path fits.
PathPlanResult planPath(const TerrainLayout& layout, const TerrainObjectCollision& collision,
                        const Point3& start, const Point3& goal, double walkerRadius,
                        PlannerWorkspace& workspace);
PathPlanResult planPath(const TerrainLayout& layout, const TerrainObjectCollision& collision,
                        const Point3& start, const Point3& goal, double walkerRadius);

// True when the circle touches any footprint; false for an invalid object collision.
bool isBlockedByFootprint(const TerrainObjectCollision& collision, const Point3& point, double radius);

// Samples the line every clamp(0.75 x radius, 64, 200) units after the start point. Clear for an
// invalid collision or one without footprints; not clear when an input is not finite or the line
// would take more than a million samples.
bool isPathClear(const TerrainObjectCollision& collision, const Point3& from, const Point3& to,
                 double radius);

// A cell outside the cache counts as blocked.
bool isPlannerCellBlocked(PlannerBlockedCache& cache, std::uint64_t cell);

// The cell itself when free; else the free cell nearest to it on the first square ring (radius 1 up
// to min(max(columns, rows), 48)) that has one, the lower index on equal distance; else the cell
// count.
std::uint64_t nearestFreeGridCell(PlannerBlockedCache& cache, std::uint64_t cell);

void pushOpenNode(OpenHeap& heap, const OpenNode& node);
// Removes and returns the smallest node; the heap must not be empty.
OpenNode popOpenNode(OpenHeap& heap);

}  // namespace qz::battle
