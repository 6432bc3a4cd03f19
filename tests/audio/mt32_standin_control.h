#pragma once
// The tests' handle on the stand-in MT-32 library: the same file the player loads, loaded once
// more, whose control functions script its results and read back the calls it recorded.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dynamic_library.h"

namespace testsupport {

// The library files the build made (paths compiled in).
std::filesystem::path mt32StandInPath();
std::filesystem::path mt32WithoutRomEntryPath();
std::filesystem::path notMt32LibraryPath();

class Mt32StandIn {
  public:
    explicit Mt32StandIn(const std::filesystem::path& path = mt32StandInPath());

    void reset() const;
    void configure(bool failCreate, int openResult, std::uint32_t actualRate, std::uint32_t startCount) const;
    std::vector<std::string> log() const;
    // The lines of the log that start with `prefix`.
    std::vector<std::string> lines(const std::string& prefix) const;
    int liveContexts() const;

  private:
    std::unique_ptr<platform::DynamicLibrary> library_;
};

// "CTRL"/"PCM_" ROM images that the stand-in recognises, with the description after the tag.
std::string standInControlRom(const std::string& description = "Stand-in control 1.07");
std::string standInPcmRom(const std::string& description = "Stand-in PCM");

}  // namespace testsupport
