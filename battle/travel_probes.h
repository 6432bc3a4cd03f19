#pragma once
// The old rules' two looks across the collision grid: the line of travel between two points, and
// the four-substep probe of the 5 x 5 cells around points ahead, aside or behind a walker. Old-game
// units throughout; nothing throws.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/terrain_collision_data.h"

namespace qz::battle {

inline constexpr std::uint16_t kLineProbeMaxSteps = 512;
inline constexpr std::int16_t kNoProbeStep = -1;  // 0xFFFF

struct LineProbeStep {
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::int32_t y = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::uint8_t gridByte = 0;
    std::int32_t gridHeight = 0;  // the byte x 16
    bool below = false;
};

struct LineProbe {
    bool valid = false;
    bool swapped = false;
    std::int32_t x0 = 0, z0 = 0, y0 = 0;
    std::int32_t x1 = 0, z1 = 0, y1 = 0;
    std::int64_t dx = 0, dz = 0, dy = 0;
    std::uint32_t dzMagnitude = 0;
    bool sameCell = false;
    bool xMajor = false;
    bool zNegative = false;
    std::int16_t stepX = 0, stepZ = 0, stepY = 0;
    std::vector<LineProbeStep> steps;
    std::uint16_t stepCount = 0;
    bool reachedEnd = false;
    bool leftField = false;
    bool blocked = false;
    std::int16_t blockedAt = kNoProbeStep;
    std::int16_t clear = 0;
};

// Orders the ends so that x0 <= x1 and finds the steps; no grid needed.
LineProbe travelLineSetup(std::int32_t x0, std::int32_t z0, std::int32_t y0, std::int32_t x1, std::int32_t z1,
                          std::int32_t y1);
// Clear when both ends share a cell or the line reaches its end above every cell's height; valid
// and blocked when it passes below one; not valid off the field or without a whole grid.
LineProbe probeTravelLine(const CollisionGrid& grid, std::int32_t x0, std::int32_t z0, std::int32_t y0,
                          std::int32_t x1, std::int32_t z1, std::int32_t y1);

struct GrdProbePoint {
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::int32_t column = -1;
    std::int32_t row = -1;
    bool skipped = false;
};

struct GrdProbe {
    bool valid = false;
    bool gridOk = false;
    std::uint8_t direction = 0;  // 0 ahead, 1 a quarter turn to +16384, 2 to -16384, 3 behind
    std::int16_t bearing = 0;
    std::int16_t stepX = 0;
    std::int16_t stepZ = 0;
    std::array<GrdProbePoint, 4> points{};
    std::uint8_t substeps = 0;
    std::uint32_t cellsScanned = 0;
    bool hit = false;
    std::uint8_t hitSubstep = 255;
    std::int16_t hitColumn = -1;
    std::int16_t hitRow = -1;
    std::uint8_t hitByte = 0;
    bool edgeAbort = false;
};

bool isWholeCollisionGrid(const CollisionGrid& grid);

GrdProbe grdProbe(const CollisionGrid& grid, std::int32_t x, std::int32_t z, std::int16_t bearing,
                  std::uint8_t direction);

}  // namespace qz::battle
