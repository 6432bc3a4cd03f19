/*
 * Turns the selected unit's pending order into a line on the map in two separate steps.
 * commandMapView works in world coordinates and settles the endpoints, the colour and the two
 * flags. rasterCommandMapOrderLine takes that value with a map centre, converts both ends to cells
 * and plots through Raster. The steps share no state, so a view can be compared with an earlier
 * one before it is rasterised again.
 */
#include "presentation/command_map_view.h"

#include <cstdlib>

#include "presentation/command_map.h"
#include "presentation/map_pixels.h"
#include "presentation/hud_colors.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

constexpr std::int32_t kMarkHalf = 3;

std::array<double, 4> asArray(const qz::battle::Pose4& p) {
    return {p.x, p.y, p.z, p.w};
}

struct Raster {
    std::vector<std::uint32_t> pixels;
    std::int64_t width = 0;
    std::int64_t height = 0;

    // Clips cell by cell, so callers may pass line ends and mark cells that lie off the map. Rows
    // follow one another: at width 100, cell (5, 2) is index 205.
    void plot(std::int64_t x, std::int64_t y, std::uint32_t colour) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            pixels[static_cast<std::size_t>(y * width + x)] = colour;
    }
};

// The position of the unit's own AI target: a walker by its id, anything else the base.
std::optional<qz::battle::Pose4> aiTargetPosition(const BattleSnapshot& s, const CombatantSnapshot& unit) {
    if (unit.aiTargetKind == kTargetUnit) {
        const CombatantSnapshot* target = combatantById(s, unit.aiTargetId);
        // A unit target absent from the snapshot gives no position; it does not fall back to the
        // base.
        if (target == nullptr)
            return std::nullopt;
        return qz::battle::Pose4{target->position.x, target->position.y, target->position.z, target->heading};
    }
    if (!s.objective.active)
        return std::nullopt;
    return s.objective.position;
}

}  // namespace

CommandMapView commandMapView(const BattleSnapshot& snapshot, const CommandMapState& state) {
    CommandMapView view;
    view.lineColour = kArgbYellow;
    const CombatantSnapshot* unit = selectedCommandUnit(snapshot, state);
    if (unit == nullptr)
        return view;
    view.from = {unit->position.x, unit->position.y, unit->position.z, unit->heading};
    view.lineColour = kArgbBrightGreen;
    // Set from the stage alone, even if the target cannot be found below. The raster returns
    // before the mark when hasLine is 0, so no mark appears without a line.
    view.markTarget = state.stage == kCommandStageLocation || state.stage == kCommandStageTarget ? 1 : 0;
    if (state.stage == kCommandStageLocation) {
        view.to = state.order.orderValues;
        view.hasLine = 1;
    } else if (state.stage == kCommandStageTarget) {
        const std::optional<qz::battle::Pose4> target =
            commandTargetPosition(snapshot, {state.order.orderTargetMode, state.order.orderTargetId});
        if (target) {
            view.to = asArray(*target);
            view.hasLine = 1;
        }
    } else if (unit->aiTargetKind != 0) {
        const std::optional<qz::battle::Pose4> target = aiTargetPosition(snapshot, *unit);
        if (target) {
            view.to = asArray(*target);
            view.hasLine = 1;
        }
    } else if (unit->replacementAi.pathActive) {
        // Reached only with AI target kind 0: a unit with a target does not show its waypoint,
        // even when that target has no position.
        view.to = asArray(unit->replacementAi.waypoint);
        view.hasLine = 1;
    }
    return view;
}

std::vector<std::uint32_t> rasterCommandMapOrderLine(const CommandMapView& view, double cx, double cz,
                                                     std::int32_t width, std::int32_t height) {
    // Tested before the casts below, which would turn a negative size into a huge one.
    if (width < 1 || height < 1)
        return {};
    Raster raster{
        std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u),
        width, height};
    if (view.hasLine == 0)
        return std::move(raster.pixels);
    std::int64_t a = width / 2 + std::int64_t{mapPixelOffset(view.from[0] - cx)};
    std::int64_t b = height / 2 + std::int64_t{mapPixelOffset(view.from[2] - cz)};
    const std::int64_t c = width / 2 + std::int64_t{mapPixelOffset(view.to[0] - cx)};
    const std::int64_t e = height / 2 + std::int64_t{mapPixelOffset(view.to[2] - cz)};
    const std::int64_t dx = std::llabs(c - a);
    // Kept negative so that one error term serves both axes. From (0,0) to (3,1), dx is 3, dy is
    // -1 and error starts at 2; the cells plotted are (0,0), (1,0), (2,1) and (3,1).
    const std::int64_t dy = -std::llabs(e - b);
    const std::int64_t sx = a < c ? 1 : -1;
    const std::int64_t sy = b < e ? 1 : -1;
    std::int64_t error = dx + dy;
    for (;;) {
        raster.plot(a, b, view.lineColour);
        if (a == c && b == e)
            break;
        // Taken once, before either update, so both tests see the same error and a diagonal step
        // can move both coordinates.
        const std::int64_t e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            a += sx;
        }
        if (e2 <= dx) {
            error += dx;
            b += sy;
        }
    }
    if (view.markTarget != 0) {
        // Drawn after the line so that yellow wins where they cross. k runs from -3 to 3, giving
        // seven cells a side around the line's end.
        for (std::int64_t k = -kMarkHalf; k <= kMarkHalf; ++k) {
            raster.plot(c + k, e - kMarkHalf, kArgbYellow);
            raster.plot(c + k, e + kMarkHalf, kArgbYellow);
            raster.plot(c - kMarkHalf, e + k, kArgbYellow);
            raster.plot(c + kMarkHalf, e + k, kArgbYellow);
        }
    }
    return std::move(raster.pixels);
}
