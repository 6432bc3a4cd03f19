#pragma once
// The full-screen backdrop of a cockpit or map page: a .SCR file whose "BIN:" chunk decodes to a
// packed 320x200 picture of 4-bit pixels, coloured through bank 0 of the cockpit palette.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/cockpit_resource_paths.h"
#include "gamedata/main_image.h"

inline constexpr std::int32_t kCockpitBackdropWidth = 320;
inline constexpr std::int32_t kCockpitBackdropHeight = 200;
inline constexpr std::uint64_t kCockpitBackdropPackedBytes = 32000;

struct CockpitImage {
    bool ok = false;
    std::string status;  // empty when ok, else the reason
    std::filesystem::path scrPath;
    std::filesystem::path palPath;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t codec = 0;             // the backdrop's BIN codec byte; 0 when not loaded
    std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB, row after row
};

// Never throws: a failure is ok false with "campaign_cockpit_resources_invalid" (flag clear) or
// the reader's message, such as "cockpit SCR has no BIN chunk: <path>" or
// "cockpit SCR is not packed 320x200 4bpp". The two paths are kept in every result.
CockpitImage loadCockpitBackdrop(const CockpitResourcePaths& paths);
