#pragma once
// The program's one diagnostic channel: timestamped lines to "qzlog.txt" beside the program, to
// standard output when there is one, and to a ring of the last 64 lines for the debug console.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/host.h"
#include "platform/wide_string.h"

class DebugLog {
  public:
    static constexpr std::size_t kRingSize = 64;

    explicit DebugLog(platform::Host& host) : host_(&host) {}

    bool open(const std::filesystem::path& directory);
    void write(WideStringView text);
    void close();

    bool enabled() const { return enabled_; }
    const std::filesystem::path& path() const { return path_; }
    const std::vector<WideString>& recentLines() const { return recentLines_; }

  private:
    platform::Host* host_;
    bool enabled_ = false;
    bool consoleHandle_ = false;
    std::filesystem::path path_;
    std::ofstream file_;
    std::vector<WideString> recentLines_;
};

// "[hh:mm:ss]" of a local time.
WideString logTimePrefix(const platform::LocalTime& time);

WideString buildTimestampLine();

// The old PC timer's 18.2 Hz tick count since midnight; 0 until the player's files are accepted.
std::uint64_t biosTicksFromLocalTime(bool filesAccepted, const platform::LocalTime& time);
