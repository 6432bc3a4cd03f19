// Reading and meshing one model table of the size of a walker's (tens of parts, hundreds of
// primitives), LZW packed as the old files may be: the whole read of a table from its file, and
// the meshes of its records.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "gamedata/legacy_mesh.h"
#include "gamedata/legacy_model_table.h"
#include "tests/support/container_writer.h"
#include "tests/support/model_table_writer.h"

namespace {

// Three timings share one packed table file, which the first of them to run writes into a
// temporary folder. One parses the file in each iteration, one parses it and builds a mesh for
// each record, and one parses before the clock starts and times the meshing alone, so the cost of
// reading can be told from the cost of meshing. The primitive count reported beside the two
// reading timings comes from parsing the written file, not from the recipe.
struct TableFile {
    std::filesystem::path folder;
    std::filesystem::path path;
    std::size_t primitives = 0;

    TableFile() {
        // The random suffix keeps two runs at the same time from writing into one folder.
        folder = std::filesystem::temp_directory_path() /
                 ("qz-model-bench-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder);
        const testsupport::ModelTableSpec recipe{
            {testsupport::layeredModelRecord(32, 10), testsupport::boxModelRecord(30, 20, 40, 7),
             testsupport::layeredModelRecord(12, 8)},
            true};
        const std::vector<std::uint8_t> bytes =
            testsupport::lzwContainer(testsupport::writeModelTable(recipe).bytes);
        path = folder / "WALKER.TBL";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the parse below opens the same path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        for (const auto& record : qz::legacy3d::parseLegacyModelTable(path)) {
            for (const auto& part : record.parts) {
                for (const auto& command : part.commands)
                    primitives += command.primitives.size();
            }
        }
    }
};

TableFile& tableFile() {
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count; the static keeps the file from being written again each time.
    static TableFile file;
    return file;
}

void BM_ParseModelTable(benchmark::State& state) {
    TableFile& file = tableFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(qz::legacy3d::parseLegacyModelTable(file.path));
    // This is the count for one table, not summed over the iterations, so the time per iteration
    // divided by it gives the cost per primitive.
    state.counters["primitives"] = static_cast<double>(file.primitives);
}
BENCHMARK(BM_ParseModelTable)->Unit(benchmark::kMicrosecond);

void BM_ParseAndMeshModelTable(benchmark::State& state) {
    TableFile& file = tableFile();
    const qz::legacy3d::LegacyMeshOptions options;
    for (auto _ : state) {
        for (const auto& record : qz::legacy3d::parseLegacyModelTable(file.path)) {
            benchmark::DoNotOptimize(qz::legacy3d::buildLegacyMesh(record, options));
        }
    }
    state.counters["primitives"] = static_cast<double>(file.primitives);
}
BENCHMARK(BM_ParseAndMeshModelTable)->Unit(benchmark::kMicrosecond);

void BM_MeshRecords(benchmark::State& state) {
    const std::vector<qz::legacy3d::LegacyModelRecord> records =
        qz::legacy3d::parseLegacyModelTable(tableFile().path);
    const qz::legacy3d::LegacyMeshOptions options;
    for (auto _ : state) {
        for (const auto& record : records)
            benchmark::DoNotOptimize(qz::legacy3d::buildLegacyMesh(record, options));
    }
}
BENCHMARK(BM_MeshRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
