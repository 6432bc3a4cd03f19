// Terrain contact queries against the synthetic folder's full terrain set: the collision set and
// the objects of one scenario's four world files (about three hundred). The battle asks for
// contacts many times a tick, so the costs of interest are one query and one scan over every
// object, each reported per query (items).
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "gamedata/terrain_collision.h"
#include "gamedata/terrain_collision_query.h"
#include "gamedata/terrain_world.h"
#include "tests/support/synthetic_terrain.h"
#include "tests/support/terpck_writer.h"

namespace {

using namespace qz::legacy3d;

// The time of one query (printed with its unit), beside the library's queries per second.
void countQueries(benchmark::State& state, std::int64_t queries) {
    state.SetItemsProcessed(queries);
    state.counters["per_query"] = benchmark::Counter(
        static_cast<double>(queries), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct PlacedObject {
    const TerpckCollisionRecord* record = nullptr;
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::optional<std::uint8_t> cached;
};

struct TerrainScene {
    TerpckCollisionSet set;
    std::vector<TerrainWorldEntry> entries;
};

TerrainScene syntheticScene() {
    TerrainScene scene;
    const std::vector<std::uint8_t> payload =
        testsupport::writeTerpckPayload(testsupport::syntheticCollisionSpec()).payload;
    scene.set = parseTerpckPayload(payload, "TERPCK", payload.size());
    // The tiles of scenario 2, the launch's default.
    const testsupport::SnarioScenarioSpec scenario = testsupport::syntheticScenarioSpec().scenarios.at(2);
    for (const std::uint8_t tile : scenario.tiles) {
        const std::vector<std::uint8_t> bytes =
            testsupport::wldBytes(testsupport::syntheticTileObjects(tile, scenario.variant == 1));
        const TerrainWorldFile world = parseTerrainWorldFile(bytes, "TILE.WLD");
        scene.entries.insert(scene.entries.end(), world.entries.begin(), world.entries.end());
    }
    return scene;
}

void BM_QueryOneFootprintCached(benchmark::State& state) {
    const TerrainScene scene = syntheticScene();
    const TerpckCollisionRecord& pyramid = scene.set.records.at(5);
    std::int32_t x = 10;
    for (auto _ : state) {
        const TerrainCollisionQuery q = queryTerrainCollision(pyramid, x, 0, 0, 0, 0, std::uint8_t{1});
        benchmark::DoNotOptimize(q);
        x = x == 300 ? 10 : x + 1;
    }
    countQueries(state, static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_QueryOneFootprintCached);

void BM_QueryThirtyTwoEdgeFootprint(benchmark::State& state) {
    const TerrainScene scene = syntheticScene();
    const TerpckCollisionRecord& mesa = scene.set.records.at(7);
    std::int32_t z = -400;
    for (auto _ : state) {
        const TerrainCollisionQuery q = queryTerrainCollision(mesa, 100, z, 0, 0, 0, std::nullopt);
        benchmark::DoNotOptimize(q);
        z = z == 400 ? -400 : z + 1;
    }
    countQueries(state, static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_QueryThirtyTwoEdgeFootprint);

// A walker crossing the field asks every object each step, keeping each object's last footprint.
void BM_ScanEveryObject(benchmark::State& state) {
    const TerrainScene scene = syntheticScene();
    std::vector<PlacedObject> objects;
    for (const TerrainWorldEntry& entry : scene.entries) {
        objects.push_back(PlacedObject{&scene.set.records.at(entry.kind), entry.x, entry.z, std::nullopt});
    }
    std::int32_t x = kOldWorldMinX;
    std::uint64_t hits = 0;
    for (auto _ : state) {
        for (PlacedObject& object : objects) {
            const TerrainCollisionQuery q =
                queryTerrainCollision(*object.record, x, 0, object.x, object.z, 0, object.cached);
            if (q.hit && !q.solid)
                object.cached = static_cast<std::uint8_t>(*q.hit);
            hits += q.hit ? 1 : 0;
        }
        x = x >= kOldWorldMaxX ? kOldWorldMinX : x + 37;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["objects"] = static_cast<double>(objects.size());
    countQueries(state,
                 static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(objects.size()));
}
BENCHMARK(BM_ScanEveryObject);

}  // namespace
