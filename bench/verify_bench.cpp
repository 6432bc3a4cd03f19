// Verification of a 121-file folder of realistic sizes (about 17 MB in all), beside what bounds it
// in the same run: OpenSSL's own single-core SHA-256 speed (`openssl speed`, and the same service
// hashing memory in this program) and the system's `sha256sum` over the same files. The check
// hashes on a few threads, so it should pass one core's speed; the limits are printed beside the
// ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

const Folder& folder() {
    static const Folder instance;
    return instance;
}

constexpr double kLimitTimesOpensslSpeed = 1.0;
constexpr double kLimitTimesSha256sum = 4.0;

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Bytes a second of `openssl speed` on 16 KB blocks for a second, on one core; 0 when the command
// is missing.
double opensslSpeed() {
    FILE* pipe = ::popen("openssl speed -evp sha256 -bytes 16384 -seconds 1 -mr 2>/dev/null", "r");
    if (pipe == nullptr)
        return 0.0;
    double rate = 0.0;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        const std::string text = line;
        const std::size_t at = text.rfind(':');
        if (text.starts_with("+F:") && at != std::string::npos)
            rate = std::strtod(text.c_str() + at + 1, nullptr);
    }
    ::pclose(pipe);
    return rate;
}

// Bytes a second of the SHA-256 service on 4 MB of memory, the best of a few passes.
double serviceSpeedOnMemory() {
    const std::vector<std::uint8_t> data(4 << 20, 0x5A);
    double best = 0.0;
    for (int pass = 0; pass < 20; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        platform::Sha256 hash;
        hash.update(data.data(), data.size());
        benchmark::DoNotOptimize(hash.finish());
        best = std::max(best,
                        static_cast<double>(data.size()) / seconds(std::chrono::steady_clock::now() - start));
    }
    return best;
}

// Bytes a second of `sha256sum` over the folder's files, the best of three runs (the files are in
// the page cache); 0 when it failed.
double sha256sumSpeed(const Folder& f) {
    std::string command = "cd '" + f.folder.path().string() + "' && sha256sum --";
    for (const std::string& name : f.names)
        command += " " + name;
    command += " >/dev/null";
    double best = 0.0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            return 0.0;
        best = std::max(
            best, static_cast<double>(f.totalBytes) / seconds(std::chrono::steady_clock::now() - start));
    }
    return best;
}

void BM_VerifyFolder(benchmark::State& state) {
    const Folder& f = folder();
    for (auto _ : state) {
        const ResourceCheckResult result = checkOriginalResources(f.folder.path(), f.table);
        if (!result.good())
            state.SkipWithError("verification failed");
        benchmark::DoNotOptimize(result.fileCount);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.totalBytes));
}
BENCHMARK(BM_VerifyFolder)->Unit(benchmark::kMillisecond);

// The folder's throughput as ratios to its bounds, each measured here, beside the limits.
void BM_VerifyFolderAgainstBounds(benchmark::State& state) {
    const Folder& f = folder();
    const double openssl = opensslSpeed();
    const double memory = serviceSpeedOnMemory();
    const double sha256sum = sha256sumSpeed(f);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ResourceCheckResult result = checkOriginalResources(f.folder.path(), f.table);
        const double elapsed = seconds(std::chrono::steady_clock::now() - start);
        if (!result.good())
            state.SkipWithError("verification failed");
        state.SetIterationTime(elapsed);
        total += elapsed;
    }
    // The mean speed of the checks against the bounds' best.
    const double speed = static_cast<double>(state.iterations() * f.totalBytes) / total;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.totalBytes));
    state.counters["folder_MB"] = static_cast<double>(f.totalBytes) / 1e6;
    state.counters["openssl_speed_GBps"] = openssl / 1e9;
    state.counters["x_openssl_speed"] = openssl > 0.0 ? speed / openssl : 0.0;
    state.counters["limit_x_openssl"] = kLimitTimesOpensslSpeed;
    state.counters["x_service_on_memory"] = speed / memory;
    state.counters["x_sha256sum"] = sha256sum > 0.0 ? speed / sha256sum : 0.0;
    state.counters["limit_x_sha256sum"] = kLimitTimesSha256sum;
}
BENCHMARK(BM_VerifyFolderAgainstBounds)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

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
