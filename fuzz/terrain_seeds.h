#pragma once
// Seed files of the terrain fuzz targets: LLVMFuzzerInitialize writes them into the folder named
// by QZ_FUZZ_WRITE_SEEDS and ends the process.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace terrainfuzz {

class SeedFolder {
  public:
    explicit SeedFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    void add(const std::vector<std::uint8_t>& bytes) {
        std::ofstream file(folder_ / ("seed_" + std::to_string(count_++)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

  private:
    std::filesystem::path folder_;
    int count_ = 0;
};

// Runs `write` and exits when the variable names a folder; otherwise returns.
template <class Write>
void writeSeedsWhenAsked(Write&& write) {
    if (const char* folder = std::getenv("QZ_FUZZ_WRITE_SEEDS")) {
        SeedFolder seeds(folder);
        write(seeds);
        std::exit(0);
    }
}

}  // namespace terrainfuzz
