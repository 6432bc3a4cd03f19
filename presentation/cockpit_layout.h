#pragma once
// The built-in geometry of the three cockpits, shared by the software cockpit in the 320x200 frame
// and the HUD in the GL view: the layouts by weight class, the weapon list, the HUD sprites and the
// crosshair inside the 3D view, the bar gauges, the damage diagram, and the two map rectangles.
// Pixels of the frame, x right and y down.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/battle_snapshot.h"
#include "screens/ui_rect.h"

// Cockpit kinds are the weight classes: 0 light, 1 medium, 2 heavy.
inline constexpr std::uint8_t kCockpitLight = 0;
inline constexpr std::uint8_t kCockpitMedium = 1;
inline constexpr std::uint8_t kCockpitHeavy = 2;

struct CockpitLayout {
    std::uint8_t kind = 0;
    const char* name = "";
    UiRect view;  // the part of the frame the 3D view fills
    UiRect leftPanel;
    UiRect centrePanel;
    UiRect rightPanel;
    UiRect strip;  // under the view
};

struct WeaponListLayout {
    std::int32_t columnKind = 0;
    std::int32_t lampX = 0;
    std::int32_t firstRowY = 0;
    std::int32_t glyphAdvance = 0;
    std::int32_t glyphWidth = 0;
    std::int32_t nameX = 0;
    std::int32_t ammunitionRightEdge = 0;
    std::int32_t letterX = 0;
    std::uint64_t rowHeight = 0;
    std::uint64_t splitRow = 0;
    std::uint64_t gapAfterSplit = 0;
    std::uint64_t rowCount = 0;

    std::int32_t rowY(std::uint64_t row) const;
};

struct CockpitSpritePlacement {
    std::int32_t sprite = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const CockpitSpritePlacement&, const CockpitSpritePlacement&) = default;
};

struct CrosshairLayout {
    std::int32_t centreX = 0;
    std::int32_t rowY = 0;
    std::int32_t leftX = 0;
    std::int32_t rightX = 0;
    std::int32_t bottomY = 0;
    bool heavy = false;
    friend bool operator==(const CrosshairLayout&, const CrosshairLayout&) = default;
};

struct BarGaugeGeometry {
    std::int32_t speedBarX = 0;
    std::int32_t speedBarY = 0;
    std::int32_t forwardSteps = 0;
    std::int32_t reverseSteps = 0;
    std::int32_t heatBarX = 0;
    std::int32_t heatBarY = 0;
    std::int32_t heatSteps = 0;
    bool jumpGaugeShown = false;
    UiRect jumpBar;
    UiRect jumpWarning;
    std::int32_t fuelLevel = 0;  // 0..40
    std::int32_t fuelMarkerRow = 0;
    friend bool operator==(const BarGaugeGeometry&, const BarGaugeGeometry&) = default;
};

struct DamageDiagramRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t sourceColumn = 0;
    friend bool operator==(const DamageDiagramRect&, const DamageDiagramRect&) = default;
};

// The three rows, light, medium, heavy.
const std::array<CockpitLayout, 3>& cockpitLayouts();
// The row of that kind; the light row when there is none.
const CockpitLayout& cockpitLayout(std::uint8_t kind);

const std::array<WeaponListLayout, 3>& weaponListLayouts();
// Row `kind` for 0..2, the light row for anything larger.
const WeaponListLayout& weaponListLayout(std::uint8_t kind);

// The 2D map in mission status (mode 0) and under the command map (mode 1).
UiRect missionStatusViewportRect();
UiRect commandMapViewportRect();

// The HUD sprites around the 3D view, in drawing order.
std::vector<CockpitSpritePlacement> cockpitSpritePlacements(std::uint8_t kind);
// The crosshair inside the 3D view; each pitch row moves it 3 pixels up.
CrosshairLayout crosshairLayout(std::uint8_t kind, std::int32_t pitchRow);

// The speed, heat and jump-fuel bars of the player's walker. Values that are not finite count
// as 0.
BarGaugeGeometry barGaugeGeometry(const qz::battle::CombatantSnapshot& player, std::uint8_t kind);

// Where the damage diagram sits: heavy at the left, light and medium at the right.
DamageDiagramRect damageDiagramOrigin(std::uint8_t kind);
