#pragma once
// What the 2D map in the GL view shows of the command map's pending order: the line from the unit
// to its destination or target, and whether the target is marked.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/battle_snapshot.h"
#include "launch/command_map_state.h"

struct CommandMapView {
    std::uint8_t hasLine = 0;
    std::uint8_t markTarget = 0;
    std::array<double, 4> from{};  // x, y, z, w
    std::array<double, 4> to{};
    std::uint32_t lineColour = 0;  // ARGB

    friend bool operator==(const CommandMapView&, const CommandMapView&) = default;
};

// From the selected unit to the destination (stage 2), to the chosen target (stage 3), else to the
// unit's own AI target or its waypoint; yellow and without a line when no unit is selected.
CommandMapView commandMapView(const qz::battle::BattleSnapshot& snapshot, const CommandMapState& state);

// A width x height ARGB raster, row after row, transparent but for the view's line (Bresenham, in
// the line colour) and its 7x7 yellow target mark, the centre (cx, cz) at cell (width/2, height/2)
// and 500 world units a cell. Empty when either size is below 1.
std::vector<std::uint32_t> rasterCommandMapOrderLine(const CommandMapView& view, double cx, double cz,
                                                     std::int32_t width, std::int32_t height);
