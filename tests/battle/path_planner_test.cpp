/*
 * Covers the planner that gives a walker one intermediate point to steer for. planPath first tests
 * the straight line; when that is blocked it lays a grid over the field, moves a blocked start or
 * goal to the nearest free cell, searches with an ordered heap, and returns the farthest cell of
 * the route visible from the start. An empty result can mean that no detour is needed or that none
 * could be planned. Later tests take the heap, ring search, grid mapping, workspace and line
 * sampling one at a time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "battle/path_planner.h"

namespace {

using qz::battle::ConvexFootprint;
using qz::battle::PathPlanResult;
using qz::battle::PlannerBlockedCache;
using qz::battle::PlannerGrid;
using qz::battle::Point3;
using qz::battle::TerrainLayout;
using qz::battle::TerrainObjectCollision;

constexpr double kRadius = 150.0;  // the clearance is 250

// Centre, half extents and hull describe the same rectangle and must stay in agreement; the
// corners run in order around it.
ConvexFootprint box(double minX, double maxX, double minZ, double maxZ) {
    ConvexFootprint f;
    f.centerX = (minX + maxX) / 2.0;
    f.centerZ = (minZ + maxZ) / 2.0;
    f.halfExtentX = (maxX - minX) / 2.0;
    f.halfExtentZ = (maxZ - minZ) / 2.0;
    f.height = 500.0;
    f.hull = {{minX, minZ}, {maxX, minZ}, {maxX, maxZ}, {minX, maxZ}};
    return f;
}

// Only the upper bounds are set. The planner keeps the clearance off both borders, so at a
// clearance of 250 a field of 20000 gives a grid from 250 to 19750.
TerrainLayout field(double size) {
    TerrainLayout layout;
    layout.active = true;
    layout.maxX = size;
    layout.maxZ = size;
    return layout;
}

TerrainObjectCollision objects(std::vector<ConvexFootprint> footprints) {
    TerrainObjectCollision c;
    c.valid = true;
    c.footprints = std::move(footprints);
    return c;
}

TEST(PathPlanner, GoesStraightWhenNothingIsInTheWay) {
    const TerrainLayout layout = field(20000.0);
    const Point3 start{5000, 0, 10000};
    const Point3 goal{15000, 0, 10000};
    const ConvexFootprint wall = box(9500, 10500, 6000, 14000);
    struct Case {
        const char* name;
        TerrainObjectCollision collision;
        Point3 goal;
        double radius;
    };
    TerrainObjectCollision invalid = objects({wall});
    invalid.valid = false;
    const Case cases[] = {
        {"invalid object collision", invalid, goal, kRadius},
        {"no footprints", objects({}), goal, kRadius},
        {"a clear line", objects({wall}), {5000, 0, 18000}, kRadius},
        // The line passes 300 from the wall's corner, beyond the clearance of 250.
        {"beyond the clearance", objects({box(9500, 10500, 10300, 14000)}), goal, kRadius},
        {"a radius that is not a number", objects({wall}), goal, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        const PathPlanResult r = qz::battle::planPath(layout, c.collision, start, c.goal, c.radius);
        // The empty result leaves the walker on its straight line. The first and last cases get it
        // with the wall in the way: collision marked invalid is ignored, and a radius that is not
        // a number plans nothing.
        EXPECT_EQ(r, PathPlanResult{}) << c.name;
    }
    // Within radius + 100 of a footprint the line is already blocked.
    const PathPlanResult grazing =
        qz::battle::planPath(layout, objects({box(9500, 10500, 10200, 14000)}), start, goal, kRadius);
    EXPECT_TRUE(grazing.found);
}

TEST(PathPlanner, DetoursAroundAWallToTheFarthestVisibleCell) {
    const TerrainLayout layout = field(20000.0);
    const TerrainObjectCollision collision = objects({box(9500, 10500, 6000, 14000)});
    const Point3 start{5000, 0, 10000};
    const Point3 goal{15000, 0, 10000};
    const PathPlanResult r = qz::battle::planPath(layout, collision, start, goal, kRadius);
    ASSERT_TRUE(r.found);
    EXPECT_GT(r.closedCount, 0u);
    EXPECT_EQ(r.waypoint.y, 0.0);
    EXPECT_EQ(r.waypoint.w, 0.0);
    const Point3 waypoint{r.waypoint.x, 0.0, r.waypoint.z};
    // The result holds no points in between, so the waypoint itself has to be in a clear line from
    // the start at the full clearance.
    EXPECT_TRUE(qz::battle::isPathClear(collision, start, waypoint, 250.0));
    EXPECT_FALSE(qz::battle::isBlockedByFootprint(collision, waypoint, 250.0));
    // Past an end of the wall, at a cell centre of the grid laid from (250, 250).
    EXPECT_TRUE(r.waypoint.z <= 6000.0 - 250.0 || r.waypoint.z >= 14000.0 + 250.0);
    EXPECT_EQ(std::fmod(r.waypoint.x - 250.0, 250.0), 0.0);
    // Recorded from this planner's output, the same on both builds: the lower side wins the tie.
    EXPECT_EQ(r.waypoint.x, 9250.0);
    EXPECT_EQ(r.waypoint.z, 5750.0);
    EXPECT_EQ(r.closedCount, 587u);
}

TEST(PathPlanner, BlockedStartsAndGoalsMoveToTheNearestFreeCell) {
    const TerrainLayout layout = field(60000.0);
    const Point3 goal{45000, 0, 30000};
    // The start 100 inside a wall's clearance, and deep inside a block 60 cells across.
    const TerrainObjectCollision wall = objects({box(9500, 10500, 20000, 40000)});
    const PathPlanResult nearWall = qz::battle::planPath(layout, wall, {9350, 0, 30000}, goal, kRadius);
    EXPECT_TRUE(nearWall.found);
    const TerrainObjectCollision block = objects({box(15000, 45000, 15000, 45000)});
    const PathPlanResult buried =
        qz::battle::planPath(layout, block, {30000, 0, 30000}, {55000, 0, 30000}, kRadius);
    // The nearest free cells in x are at 14750 and 45250, which is 15250 / 250 = 61 rings out and
    // past the 48 that the ring search covers.
    EXPECT_EQ(buried, PathPlanResult{});
    // 11,000 in from the edge is 45 rings from a free cell: still planned.
    EXPECT_TRUE(qz::battle::planPath(layout, block, {26000, 0, 30000}, {55000, 0, 30000}, kRadius).found);

    // A goal inside the wall: the search ends at the free cell nearest to it.
    const PathPlanResult inside =
        qz::battle::planPath(layout, wall, {5000, 0, 30000}, {10000, 0, 30000}, kRadius);
    // Three cells either side of it are free; the lower index wins the tie.
    EXPECT_TRUE(inside.found);
    // 9250 is exactly 250 from the wall's face, so a cell right at the clearance counts as free.
    EXPECT_EQ(inside.waypoint, (qz::battle::Pose4{9250, 0, 30000, 0}));
}

// A staircase of single blocked cells from corner to corner is a wall only because no diagonal
// step may pass between two blocked cells. The grid is 11 x 11 cells from (1, 1).
TEST(PathPlanner, NoCornerCuttingAndTheSearchCountsWhatItClosed) {
    const TerrainLayout layout = field(2501.0);
    std::vector<ConvexFootprint> stairs;
    for (int k = 0; k <= 10; ++k) {
        const double x = 1.0 + 250.0 * k;
        const double z = 1.0 + 250.0 * (10 - k);
        // A box reaches 120 from its own cell centre and the next centres lie 130 beyond its side,
        // so at a clearance of 1 it blocks exactly one cell.
        stairs.push_back(box(x - 120, x + 120, z - 120, z + 120));
    }
    const Point3 start{1.0 + 500.0, 0, 1.0 + 500.0};
    const Point3 goal{1.0 + 2000.0, 0, 1.0 + 2000.0};
    const double radius = -99.0;  // a clearance of 1
    const PathPlanResult sealed = qz::battle::planPath(layout, objects(stairs), start, goal, radius);
    EXPECT_FALSE(sealed.found);
    // The search exhausts its side: 10 + 9 + ... + 1 = 55 cells have column plus row below 10. The
    // count is reported although nothing was found, so this differs from the empty result.
    EXPECT_EQ(sealed.closedCount, 55u);  // every cell below the staircase

    stairs.erase(stairs.begin() + 3);  // open the cell (3, 7), off the straight line
    const PathPlanResult open = qz::battle::planPath(layout, objects(stairs), start, goal, radius);
    ASSERT_TRUE(open.found);
    // The opened cell is the only way through: 1 + 3 * 250 = 751 and 1 + 7 * 250 = 1751.
    EXPECT_EQ(open.waypoint, (qz::battle::Pose4{1.0 + 750.0, 0, 1.0 + 1750.0, 0}));
}

TEST(PathPlanner, GridIsCoarsenedWithinTheCellLimit) {
    const TerrainObjectCollision wall = objects({box(9500, 10500, 6000, 14000)});
    const Point3 start{5000, 0, 10000};
    const Point3 goal{15000, 0, 10000};
    // 125,001 across after the clearance: 502 x 502 cells at 250, 424 x 424 at the coarser size.
    const PathPlanResult coarse = qz::battle::planPath(field(125501.0), wall, start, goal, kRadius);
    ASSERT_TRUE(coarse.found);
    // 502 * 502 = 252004 exceeds the limit of 180000 cells, so the cell size grows by the square
    // root of the ratio, about 1.183, to about 295.8. The resulting 424 * 424 = 179776 cells fit.
    const double cellSize = 250.0 * std::sqrt(502.0 * 502.0 / 180000.0);
    const double steps = (coarse.waypoint.x - 250.0) / cellSize;
    EXPECT_NEAR(steps, std::round(steps), 1e-9);  // a centre of the coarser grid
    // 250,000 across: 1001 x 1001 cells become 425 x 425 at the coarser size, still over the limit.
    EXPECT_EQ(qz::battle::planPath(field(250500.0), wall, start, goal, kRadius), PathPlanResult{});
}

TEST(PathPlanner, OpenNodesComeOutByEstimateThenCostThenCell) {
    using qz::battle::OpenNode;
    // The fields are estimate, cost and cell. No two nodes here tie on all three, so the order out
    // does not depend on the order in: at estimate 4, cost 2 comes before 3, and within it cell 3
    // before 8.
    const std::vector<OpenNode> pushed = {{5.0, 1.0, 9}, {4.0, 3.0, 2}, {4.0, 2.0, 8}, {4.0, 2.0, 3},
                                          {6.0, 0.0, 0}, {4.0, 3.0, 1}, {3.5, 3.5, 7}};
    const std::vector<OpenNode> expected = {{3.5, 3.5, 7}, {4.0, 2.0, 3}, {4.0, 2.0, 8}, {4.0, 3.0, 1},
                                            {4.0, 3.0, 2}, {5.0, 1.0, 9}, {6.0, 0.0, 0}};
    qz::battle::OpenHeap heap;
    for (const OpenNode& node : pushed)
        qz::battle::pushOpenNode(heap, node);
    std::vector<OpenNode> popped;
    while (!heap.empty())
        popped.push_back(qz::battle::popOpenNode(heap));
    EXPECT_EQ(popped, expected);
}

TEST(PathPlanner, NearestFreeCellSearchesSquareRings) {
    const auto cacheOf = [](std::uint64_t columns, std::uint64_t rows, std::vector<std::uint64_t> freeCells) {
        PlannerBlockedCache cache;
        cache.grid = PlannerGrid{0.0, 250.0, columns, 0.0, rows};
        // 1 marks a blocked cell and 0 a free one. Filling them by hand lets the search run
        // without footprints.
        cache.cells.assign(columns * rows, 1);
        for (std::uint64_t cell : freeCells)
            cache.cells[cell] = 0;
        return cache;
    };
    struct Case {
        const char* name;
        std::uint64_t columns;
        std::uint64_t rows;
        std::vector<std::uint64_t> freeCells;
        std::uint64_t from;
        std::uint64_t expected;
    };
    // An index is row * columns + column, so 55 is row 5, column 5. Cell 56 beside it beats the
    // diagonal 44 despite its higher index. The cell count, 100, stands for no cell found, and a
    // start outside the grid returns it even when a free cell exists.
    const Case cases[] = {
        {"a free cell is itself", 10, 10, {55}, 55, 55},
        {"straight before diagonal", 10, 10, {44, 56}, 55, 56},
        {"the lower index on a tie", 10, 10, {54, 56, 45}, 55, 45},
        {"the first ring with a free cell", 10, 10, {99, 77}, 55, 77},
        {"none in the grid", 10, 10, {}, 55, 100},
        {"outside the grid", 10, 10, {5}, 100, 100},
        {"at the edge", 10, 10, {11}, 0, 11},
        {"48 rings away", 100, 1, {48}, 0, 48},
        {"49 rings away", 100, 1, {49}, 0, 100},
        {"rings end at the grid's size", 3, 2, {5}, 0, 5},
    };
    for (const Case& c : cases) {
        PlannerBlockedCache cache = cacheOf(c.columns, c.rows, c.freeCells);
        EXPECT_EQ(qz::battle::nearestFreeGridCell(cache, c.from), c.expected) << c.name;
    }
    PlannerBlockedCache cache = cacheOf(2, 2, {0, 1, 2, 3});
    EXPECT_FALSE(qz::battle::isPlannerCellBlocked(cache, 3));
    // An index past the last cell counts as blocked.
    EXPECT_TRUE(qz::battle::isPlannerCellBlocked(cache, 4));
}

TEST(PathPlanner, CellIndexRoundsAndClampsIntoTheGrid) {
    const PlannerGrid grid{100.0, 250.0, 10, -500.0, 4};
    struct Case {
        Point3 point;
        std::uint64_t cell;
    };
    // Positions round to the nearest cell: 224 is 0.496 cells from the origin and stays in column
    // 0, 225 is 0.5 and goes to column 1. Points outside clamp to the border. An x that is not a
    // number falls to column 0, here in row 500 / 250 = 2, so index 20.
    const Case cases[] = {
        {{100, 0, -500}, 0},  {{224, 0, -500}, 0},  {{225, 0, -500}, 1},
        {{100, 0, -375}, 10}, {{-9e9, 0, -9e9}, 0}, {{9e9, 0, 9e9}, 39},
        {{2350, 0, 250}, 39}, {{2349, 0, -500}, 9}, {{std::nan(""), 0, 0}, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.cellIndex(c.point), c.cell) << c.point.x << ", " << c.point.z;
    EXPECT_EQ(grid.cellCentre(39), (Point3{100 + 9 * 250.0, 0, -500 + 3 * 250.0}));
}

TEST(PathPlanner, WorkspaceIsReusedWithoutGrowing) {
    const TerrainLayout layout = field(20000.0);
    const TerrainObjectCollision collision = objects({box(9500, 10500, 6000, 14000)});
    const Point3 start{5000, 0, 10000};
    const Point3 goal{15000, 0, 10000};
    qz::battle::PlannerWorkspace workspace;
    const PathPlanResult first = qz::battle::planPath(layout, collision, start, goal, kRadius, workspace);
    // The addresses and the capacity are kept to show later that no buffer was reallocated.
    const double* cost = workspace.cost.data();
    const std::int8_t* blocked = workspace.blocked.cells.data();
    const std::size_t openCapacity = workspace.open.capacity();
    // Another plan in between, then the first again: the same answer from the same buffers.
    qz::battle::planPath(layout, collision, {15000, 0, 12000}, {5000, 0, 9000}, kRadius, workspace);
    const PathPlanResult again = qz::battle::planPath(layout, collision, start, goal, kRadius, workspace);
    EXPECT_EQ(again, first);
    EXPECT_EQ(workspace.cost.data(), cost);
    EXPECT_EQ(workspace.blocked.cells.data(), blocked);
    EXPECT_EQ(workspace.open.capacity(), openCapacity);
    // The cache lets go of the caller's collision after a plan, so the workspace can outlive it
    // without a dangling pointer.
    EXPECT_EQ(workspace.blocked.collision, nullptr);
}

TEST(PathPlanner, PathClearanceSamplesAfterTheStart) {
    const TerrainObjectCollision collision = objects({box(1000, 2000, 1000, 2000)});
    struct Case {
        const char* name;
        Point3 from;
        Point3 to;
        double radius;
        bool clear;
    };
    // The start itself is not tested: z 905 is only 95 from the box, yet a line leaving from there
    // is clear. The end is tested. Lines at z 899 and 901 pass at 101 and 99, on either side of
    // the radius. Coordinates that are not numbers and lines too long to sample count as not
    // clear.
    const Case cases[] = {
        {"past the footprint", {0, 0, 0}, {3000, 0, 0}, 100, true},
        {"through it", {0, 0, 1500}, {3000, 0, 1500}, 100, false},
        {"starting inside it", {1500, 0, 1500}, {1500, 0, 5000}, 100, false},
        {"one unit beyond the radius", {0, 0, 899}, {3000, 0, 899}, 100, true},
        {"within the radius", {0, 0, 901}, {3000, 0, 901}, 100, false},
        {"from inside the radius, leaving at once", {1500, 0, 905}, {1500, 0, -3000}, 100, true},
        {"ending inside", {0, 0, 0}, {1500, 0, 1500}, 100, false},
        {"not a number", {0, 0, std::nan("")}, {3000, 0, 0}, 100, false},
        {"too far to sample", {0, 0, 0}, {1e12, 0, 0}, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qz::battle::isPathClear(collision, c.from, c.to, c.radius), c.clear) << c.name;
    TerrainObjectCollision none = collision;
    // Collision marked invalid blocks nothing, even for a point inside the footprint.
    none.valid = false;
    EXPECT_TRUE(qz::battle::isPathClear(none, {0, 0, 1500}, {3000, 0, 1500}, 100));
    EXPECT_FALSE(qz::battle::isBlockedByFootprint(none, {1500, 0, 1500}, 100));
    EXPECT_TRUE(qz::battle::isBlockedByFootprint(collision, {1500, 0, 1500}, 0));
}

}  // namespace
