// Verification of a 121-file folder of realistic sizes (a few MB in all), beside the raw speed of
// the same SHA-256 service on memory: verification should come close to it, reading each file once.
#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <vector>

#include "platform/sha256.h"
#include "shell/verification.h"
#include "tests/support/temp_folder.h"

namespace {

struct Folder {
    testsupport::TempFolder folder;
    std::vector<std::string> names;
    std::vector<std::string> digests;
    std::vector<ExpectedFile> table;
    std::uint64_t totalBytes = 0;

    Folder() {
        const std::span<const ExpectedFile> rows = expectedOriginalFiles();
        names.reserve(rows.size());
        digests.reserve(rows.size());
        std::uint32_t state = 12345;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Sizes from a few KB to about 300 KB, as the old game's archives and tables are.
            const std::size_t size = 2048 + (i * 7919u) % 300000u;
            std::string bytes(size, '\0');
            for (char& c : bytes) {
                state = state * 1103515245u + 12345u;
                c = static_cast<char>(state >> 24);
            }
            names.emplace_back(rows[i].name);
            testsupport::writeFile(folder / names.back(), bytes);
            digests.push_back(sha256File(folder / names.back()));
            totalBytes += size;
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            table.push_back(ExpectedFile{names[i].c_str(), std::filesystem::file_size(folder / names[i]),
                                         digests[i].c_str(), nullptr});
        }
    }
};

void BM_VerifyFolder(benchmark::State& state) {
    static Folder folder;
    for (auto _ : state) {
        const ResourceCheckResult result = checkOriginalResources(folder.folder.path(), folder.table);
        if (!result.good())
            state.SkipWithError("verification failed");
        benchmark::DoNotOptimize(result.fileCount);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * folder.totalBytes));
}
BENCHMARK(BM_VerifyFolder)->Unit(benchmark::kMillisecond);

void BM_Sha256Memory(benchmark::State& state) {
    const std::vector<std::uint8_t> data(static_cast<std::size_t>(state.range(0)), 0x5A);
    for (auto _ : state) {
        platform::Sha256 hash;
        hash.update(data.data(), data.size());
        benchmark::DoNotOptimize(hash.finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Sha256Memory)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
