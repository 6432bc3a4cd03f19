// The full read of a synthetic main image of the old program's size (about 135 KB): every text
// block of the built-in table with the strict reader, the pilot catalog and the planet catalog.
// Start-up and every restart do this once; it should stay well under a millisecond.
#include <benchmark/benchmark.h>

#include "gamedata/pilot_catalog.h"
#include "gamedata/planet_catalog.h"
#include "gamedata/text_block.h"
#include "gamedata/text_block_table.h"
#include "tests/support/main_image_builder.h"

namespace {

void BM_ReadMainImageTextsAndCatalogs(benchmark::State& state) {
    const ByteImage image = testsupport::completeMainImage();
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const TextBlockRef& ref : kMainTextBlocks)
            lines += readTextBlock(image, ref).size();
        const std::vector<PilotCandidate> pilots = readPilotTable(image);
        const std::vector<PlanetRecord> planets = readPlanetTableFromImage(image);
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(pilots.data());
        benchmark::DoNotOptimize(planets.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_ReadMainImageTextsAndCatalogs)->Unit(benchmark::kMicrosecond);

void BM_ReadPlanetCatalog(benchmark::State& state) {
    const ByteImage image = testsupport::completeMainImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(readPlanetTableFromImage(image).data());
}
BENCHMARK(BM_ReadPlanetCatalog)->Unit(benchmark::kMicrosecond);

void BM_ReadPilotCatalog(benchmark::State& state) {
    const ByteImage image = testsupport::completeMainImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(readPilotTable(image).data());
}
BENCHMARK(BM_ReadPilotCatalog)->Unit(benchmark::kMicrosecond);

void BM_SplitAllTextBlocksLeniently(benchmark::State& state) {
    const ByteImage image = testsupport::completeMainImage();
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const TextBlockRef& ref : kMainTextBlocks)
            lines += splitTextBlockLines(image, ref).size();
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_SplitAllTextBlocksLeniently)->Unit(benchmark::kMicrosecond);

}  // namespace
