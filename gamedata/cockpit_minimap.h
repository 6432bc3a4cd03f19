#pragma once
// The raster of the terrain that the cockpit radar shows: every object of the four world tiles is
// drawn with its model-table mesh, seen from above, into cells 500 world units apart; each covered
// cell keeps the highest height band that reaches it (0 flat ground objects and low parts, up to 3
// the tops of mountains).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kCockpitMinimapMethod =
    "WLD_TERPCK_projected_triangle_raster_surface_flat_mountain_height_bands";
inline constexpr double kMinimapCellSpacing = 500.0;

// A malformed tile or table could make the raster test points without end: one triangle spans at
// most about 130 x 130 cells, but a file can hold any number of them. Real terrain tests a few
// million points; beyond this the minimap fails.
inline constexpr std::uint64_t kMinimapPointTestLimit = 1ull << 26;

struct CockpitMinimapRequest {
    std::vector<std::filesystem::path> wldPaths;  // exactly four tiles
    double xOrigin = 0.0;
    double xEnd = 0.0;
    double zOrigin = 0.0;
    double zEnd = 0.0;
    std::filesystem::path modelTablePath;  // "TERPCK.TBL"
};

struct MinimapCell {
    double x = 0.0;  // multiples of 500
    double z = 0.0;
    std::uint8_t band = 0;  // 0..3

    friend bool operator==(const MinimapCell&, const MinimapCell&) = default;
};

struct CockpitMinimap {
    bool ok = false;
    std::string status;
    std::string method = kCockpitMinimapMethod;
    std::uint64_t flatObjects = 0;             // 1 < height <= 300
    std::uint64_t mountainObjects = 0;         // height > 300
    std::uint64_t multiBandMountains = 0;      // mountains that reach two bands or more
    std::uint64_t allBandMountains = 0;        // mountains that reach all four
    std::array<std::uint64_t, 4> bandCells{};  // cells per band 0..3
    std::vector<MinimapCell> cells;            // ascending by x, then z
};

// Never throws: ok false with "campaign cockpit minimap requires TERPCK and four WLD tiles",
// "campaign cockpit minimap TERPCK record is out of range",
// "campaign cockpit minimap coordinates are out of range",
// "campaign cockpit minimap raster exceeds its work limit" or a reader's message.
CockpitMinimap buildCockpitMinimap(const CockpitMinimapRequest& request);
// The same with another bound on the points tested (tests show the bound with small terrain).
CockpitMinimap buildCockpitMinimap(const CockpitMinimapRequest& request, std::uint64_t pointTestLimit);

// The spacing the object placements are laid out with: half the sum of the terrain's depth / 93 and
// width / 173, at least 1.
float minimapPlacementCellSize(const CockpitMinimapRequest& request);
