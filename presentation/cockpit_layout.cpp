/*
 * Computes where the cockpit's parts lie in the 320x200 frame, from constant tables and plain
 * arithmetic, and draws nothing. No function keeps state, so they can be called in any order. The
 * sprites, the crosshair and the jump gauge are placed relative to the layout table's rectangles
 * and move with them, while the damage diagram, the map rectangles and the speed and heat bars
 * have positions of their own.
 */
#include "presentation/cockpit_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// Keep the rows in the order of the kind constants: the fallback in cockpitLayout picks the light
// row by index. Each view ends at row 103, where its strip begins.
constexpr std::array<CockpitLayout, 3> kCockpitLayouts = {{
    {kCockpitLight,
     "light",
     {11, 11, 297, 92},
     {8, 112, 94, 66},
     {115, 116, 90, 68},
     {213, 116, 95, 66},
     {64, 103, 192, 12}},
    {kCockpitMedium,
     "medium",
     {9, 0, 301, 103},
     {3, 110, 104, 70},
     {113, 116, 94, 66},
     {214, 110, 104, 70},
     {64, 103, 192, 12}},
    {kCockpitHeavy,
     "heavy",
     {0, 0, 320, 103},
     {4, 113, 106, 75},
     {120, 117, 72, 67},
     {206, 112, 111, 76},
     {96, 103, 128, 12}},
}};

constexpr std::array<WeaponListLayout, 3> kWeaponListLayouts = {{
    {0, 19, 125, 6, 5, 29, 81, 86, 8, 5, 0, 5},
    {0, 19, 125, 6, 5, 29, 81, 86, 8, 5, 0, 5},
    {1, 233, 112, 6, 5, 243, 295, 300, 8, 5, 3, 10},
}};

constexpr double kGaugeSteps = 16.0;
constexpr std::int32_t kMaxForwardSteps = 21;
constexpr std::int32_t kMaxReverseSteps = 9;
constexpr std::int32_t kHeatPerStep = 80;
constexpr std::int32_t kMaxHeatSteps = 30;
constexpr double kFuelBarHeight = 40.0;

// Keeps NaN away from std::clamp, which would let it through to an integer cast with an undefined
// result.
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// A share of the jump capacity in whole rows of the 40-row fuel bar.
std::int32_t fuelRows(double value, double capacity) {
    // The capacity must be above zero; barGaugeGeometry floors it at 0.001. Fuel 25 of 100 gives a
    // share of 0.25, so 10 rows.
    const double share = std::clamp(finiteOrZero(value) / capacity, 0.0, 1.0);
    return std::clamp(static_cast<std::int32_t>(std::lround(share * kFuelBarHeight)), 0, 40);
}

}  // namespace

std::int32_t WeaponListLayout::rowY(std::uint64_t row) const {
    // In the heavy list row 4 lies at 112 + 32 = 144 and row 5 at 112 + 40 + 3 = 155. The row is
    // not checked against rowCount.
    std::uint64_t offset = row * rowHeight;
    if (row >= splitRow)
        offset += gapAfterSplit;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(firstRowY) +
                                     static_cast<std::int64_t>(offset));
}

const std::array<CockpitLayout, 3>& cockpitLayouts() {
    return kCockpitLayouts;
}

const CockpitLayout& cockpitLayout(std::uint8_t kind) {
    for (const CockpitLayout& layout : kCockpitLayouts)
        if (layout.kind == kind)
            return layout;
    return kCockpitLayouts[kCockpitLight];
}

const std::array<WeaponListLayout, 3>& weaponListLayouts() {
    return kWeaponListLayouts;
}

const WeaponListLayout& weaponListLayout(std::uint8_t kind) {
    // Indexes by kind instead of searching, so the table's order matters here too.
    return kWeaponListLayouts[kind <= kCockpitHeavy ? kind : kCockpitLight];
}

UiRect missionStatusViewportRect() {
    return {5, 15, 197, 107};
}

UiRect commandMapViewportRect() {
    return {62, 7, 197, 107};
}

std::vector<CockpitSpritePlacement> cockpitSpritePlacements(std::uint8_t kind) {
    const CockpitLayout& layout = cockpitLayout(kind);
    const UiRect& v = layout.view;
    const std::int32_t cx = v.x + v.width / 2;
    const std::int32_t right = v.x + v.width;
    const std::int32_t bottom = v.y + v.height;
    // Switches on the kind of the layout found, not on the argument, so an unknown kind gets the
    // light sprites along with the light view.
    switch (layout.kind) {
        case kCockpitHeavy:
            return {{9, v.x, v.y}, {10, right - 32, v.y}, {11, cx - 55, bottom - 3}};
        case kCockpitMedium:
            return {{5, v.x - 1, v.y},
                    {7, right - 14, v.y},
                    {6, v.x - 1, bottom - 14},
                    {8, right - 14, bottom - 14},
                    {11, cx - 55, bottom - 3}};
        default:
            return {{0, v.x - 3, v.y},         {1, right - 20, v.y},
                    {2, v.x - 3, bottom - 30}, {3, right - 36, bottom - 30},
                    {4, cx - 37, v.y},         {11, cx - 55, bottom - 3}};
    }
}

CrosshairLayout crosshairLayout(std::uint8_t kind, std::int32_t pitchRow) {
    const CockpitLayout& layout = cockpitLayout(kind);
    const UiRect& v = layout.view;
    const bool light = layout.kind == kCockpitLight;
    const bool heavy = layout.kind == kCockpitHeavy;
    CrosshairLayout c;
    c.centreX = v.x + v.width / 2;
    // Widened to 64 bits because 3 * pitchRow can overflow 32. Light with pitch row 5 gives 62 -
    // 15 = 47.
    const std::int64_t row = (light ? 62 : 51) - 3 * static_cast<std::int64_t>(pitchRow);
    c.rowY = static_cast<std::int32_t>(std::clamp<std::int64_t>(row, INT32_MIN, INT32_MAX));
    c.leftX = v.x + std::max(18, v.width / 6);
    c.rightX = v.x - 12 + v.width - (heavy ? 87 : std::max(72, v.width / 4));
    c.bottomY = v.y + v.height - 7;
    c.heavy = heavy;
    return c;
}

BarGaugeGeometry barGaugeGeometry(const qz::battle::CombatantSnapshot& player, std::uint8_t kind) {
    const bool heavy = kind == kCockpitHeavy;
    BarGaugeGeometry g;
    g.speedBarX = heavy ? 21 : 238;
    g.speedBarY = heavy ? 186 : 177;

    const double speed = finiteOrZero(player.speed);
    // The divisor is at least 1, so a top speed of 0 is harmless. Speed 30 of 60 gives 8 steps;
    // full speed gives 16, while reverse stops at 9.
    const double fraction =
        std::clamp(std::fabs(speed) / std::max(finiteOrZero(player.maxForwardSpeed), 1.0), 0.0, 1.0);
    // The small addend keeps a product that rounding left just below a whole step from losing that
    // step.
    const auto steps = static_cast<std::int32_t>(std::floor(fraction * kGaugeSteps + 1e-6));
    if (speed > 0.0001)
        g.forwardSteps = std::min(steps, kMaxForwardSteps);
    else if (speed < -0.0001)
        g.reverseSteps = std::min(steps, kMaxReverseSteps);

    g.heatBarX = 198;
    g.heatBarY = 183;
    g.heatSteps = std::clamp(player.heat.heat / kHeatPerStep, 0, kMaxHeatSteps);

    g.jumpGaugeShown = !heavy;
    // Medium takes the light panel, not its own, so both show the jump bar at (299, 132).
    const UiRect& panel = cockpitLayout(heavy ? kCockpitHeavy : kCockpitLight).rightPanel;
    g.jumpBar = {panel.x + panel.width - 9, panel.y + 16, 7, 40};
    g.jumpWarning = {panel.x + panel.width - 7, panel.y + 8, 3, 3};

    const double capacity = std::max(finiteOrZero(player.maxJumpFuel), 0.001);
    g.fuelLevel = fuelRows(player.jumpFuel, capacity);
    // The marker rises with the reserve: with the bar at row 132, half the capacity gives 132 - 20
    // + 40 = 152 and no reserve gives 172, just below the bar.
    g.fuelMarkerRow = g.jumpBar.y - fuelRows(player.jumpFuelReserve, capacity) + 40;
    return g;
}

DamageDiagramRect damageDiagramOrigin(std::uint8_t kind) {
    if (kind == kCockpitHeavy)
        return {24, 132, 53, 49, 0};
    return {241, 123, 53, 49, 0};
}
