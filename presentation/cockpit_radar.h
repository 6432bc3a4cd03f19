#pragma once
// The cockpit's range radar and compass: the scope inside the centre panel, where a contact shows
// on it, the range labels, and the compass heading of the HUD. As in the old cockpit the scope is
// mirrored: a contact to the right of the nose shows left of the apex.
#include <cstdint>
#include <string>

#include "battle/battle_geometry.h"
#include "screens/ui_rect.h"

struct RadarScopeLayout {
    UiRect scope;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t apexX = 0;
    std::int32_t apexRow = 0;
    std::int32_t labelRow = 0;
    friend bool operator==(const RadarScopeLayout&, const RadarScopeLayout&) = default;
};

struct RadarBlip {
    bool visible = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    double distance = 0.0;  // metres: world units / 5
    friend bool operator==(const RadarBlip&, const RadarBlip&) = default;
};

UiRect radarScopeRect();
RadarScopeLayout radarScopeLayout();

// "500 M", "1000 M", "2000 M", "4000 M" for exactly those ranges, else empty.
std::string radarRangeLabel(std::uint16_t range);

// Poses are x, y, z and a heading in radians. A contact counts only inside the forward quarter and
// within 5 x range world units; one whose offsets are not finite is invisible at distance 0.
RadarBlip radarBlipPosition(const qz::battle::Pose4& viewer, const qz::battle::Pose4& contact,
                            std::uint16_t range);

// Compass degrees 0..360 of a heading; heading 0 (facing +z) reads 180. A heading that is not
// finite counts as 0.
double compassHeadingDegrees(double heading);
