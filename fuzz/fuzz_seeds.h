#pragma once
// Shared by the fuzz targets: seeds written on request, and readers whose errors are expected.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzzseeds {

// When QZ_FUZZ_WRITE_SEEDS names a folder, writes the seeds there and ends the process.
template <typename Write>
void writeSeedsIfAsked(Write&& write) {
    const char* folder = std::getenv("QZ_FUZZ_WRITE_SEEDS");
    if (folder == nullptr)
        return;
    int count = 0;
    write([&](const std::vector<std::uint8_t>& bytes) {
        std::ofstream file(std::filesystem::path(folder) / ("seed_" + std::to_string(count++)),
                           std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    });
    std::exit(0);
}

// The same for a target whose seeds come from a function that writes them into a folder.
inline void writeSeedsToFolderIfAsked(void (*write)(const std::filesystem::path&)) {
    const char* folder = std::getenv("QZ_FUZZ_WRITE_SEEDS");
    if (folder == nullptr)
        return;
    write(std::filesystem::path(folder));
    std::exit(0);
}

// A reader may throw its own error on bad bytes; it must never crash.
template <typename Read>
void tryRead(Read&& read) {
    try {
        read();
    } catch (const std::exception&) {
    }
}

}  // namespace fuzzseeds
