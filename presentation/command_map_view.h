#pragma once
// What the 2D map in the GL view shows of the command map's pending order: the line from the unit
// to its destination or target, and whether the target is marked.
#include <array>
#include <cstdint>

struct CommandMapView {
    std::uint8_t hasLine = 0;
    std::uint8_t markTarget = 0;
    std::array<double, 4> from{};  // x, y, z, w
    std::array<double, 4> to{};
    std::uint32_t lineColour = 0;  // ARGB

    friend bool operator==(const CommandMapView&, const CommandMapView&) = default;
};
