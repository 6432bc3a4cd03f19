// The replacement AI's grid path planner at its cell limit: a 450 x 400 grid (180,000 cells) with
// the goal walled in, so that the search closes every cell it can reach before it gives up, and a
// typical detour around one wall. A walker's planner keeps its buffers between plans; the
// allocation counter shows that a plan then allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "battle/path_planner.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using qz::battle::ConvexFootprint;
using qz::battle::Point3;

constexpr double kRadius = 150.0;  // a clearance of 250, one cell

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

// 112,750 x 100,250: after the clearance, 450 x 400 cells of 250.
qz::battle::TerrainLayout largestField() {
    qz::battle::TerrainLayout layout;
    layout.active = true;
    layout.maxX = 500.0 + 449.0 * 250.0;
    layout.maxZ = 500.0 + 399.0 * 250.0;
    return layout;
}

// Four walls round a pen near the far corner, and a few scattered blocks on the way.
qz::battle::TerrainObjectCollision pennedGoal() {
    qz::battle::TerrainObjectCollision c;
    c.valid = true;
    c.footprints = {box(90000, 100000, 80000, 80500), box(90000, 100000, 89500, 90000),
                    box(90000, 90500, 80000, 90000), box(99500, 100000, 80000, 90000)};
    for (int i = 0; i < 12; ++i) {
        const double x = 8000.0 + 7000.0 * i;
        c.footprints.push_back(box(x, x + 1200, 20000 + 4000.0 * (i % 5), 21500 + 4000.0 * (i % 5)));
    }
    return c;
}

void planAndCount(benchmark::State& state, const qz::battle::TerrainObjectCollision& collision,
                  const Point3& start, const Point3& goal, bool keepWorkspace) {
    const qz::battle::TerrainLayout layout = largestField();
    qz::battle::PlannerWorkspace workspace;
    qz::battle::PathPlanResult result =
        qz::battle::planPath(layout, collision, start, goal, kRadius, workspace);
    const std::uint64_t before = allocations.load();
    for (auto _ : state) {
        if (keepWorkspace) {
            result = qz::battle::planPath(layout, collision, start, goal, kRadius, workspace);
        } else {
            result = qz::battle::planPath(layout, collision, start, goal, kRadius);
        }
        benchmark::DoNotOptimize(result);
    }
    const std::uint64_t counted = allocations.load() - before;
    state.counters["allocations_per_plan"] =
        static_cast<double>(counted) / static_cast<double>(state.iterations());
    state.counters["closed_cells"] = static_cast<double>(result.closedCount);
    state.counters["found"] = result.found ? 1.0 : 0.0;
}

void BM_PlanPathPennedGoal(benchmark::State& state) {
    planAndCount(state, pennedGoal(), {2000, 0, 2000}, {95000, 0, 85000}, true);
}
BENCHMARK(BM_PlanPathPennedGoal)->Unit(benchmark::kMillisecond);

void BM_PlanPathPennedGoalFreshBuffers(benchmark::State& state) {
    planAndCount(state, pennedGoal(), {2000, 0, 2000}, {95000, 0, 85000}, false);
}
BENCHMARK(BM_PlanPathPennedGoalFreshBuffers)->Unit(benchmark::kMillisecond);

void BM_PlanPathDetour(benchmark::State& state) {
    qz::battle::TerrainObjectCollision c;
    c.valid = true;
    c.footprints = {box(50000, 51000, 40000, 60000)};
    planAndCount(state, c, {45000, 0, 50000}, {56000, 0, 50000}, true);
}
BENCHMARK(BM_PlanPathDetour)->Unit(benchmark::kMicrosecond);

}  // namespace
