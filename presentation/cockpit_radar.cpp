/*
 * Turns world positions and headings into scope pixels, range labels and compass degrees, without
 * drawing or keeping state. The blip arithmetic and the scope layout share the apex constants, so
 * the cone and the blips stay aligned.
 */
#include "presentation/cockpit_radar.h"

#include <cmath>
#include <numbers>

namespace {

constexpr std::int32_t kApexX = 156;
constexpr std::int32_t kApexRow = 153;
constexpr double kHalfWidthPixels = 35.5;
constexpr double kHeightPixels = 36.0;
constexpr double kUnitsPerMetre = 5.0;

}  // namespace

UiRect radarScopeRect() {
    return {120, 117, 72, 67};
}

RadarScopeLayout radarScopeLayout() {
    return {radarScopeRect(), 120, 191, 117, kApexX, kApexRow, 176};
}

std::string radarRangeLabel(std::uint16_t range) {
    switch (range) {
        case 500:
            return "500 M";
        case 1000:
            return "1000 M";
        case 2000:
            return "2000 M";
        case 4000:
            return "4000 M";
        default:
            return {};
    }
}

RadarBlip radarBlipPosition(const qz::battle::Pose4& viewer, const qz::battle::Pose4& contact,
                            std::uint16_t range) {
    // At heading 0 and range 500 the scale is 2500 units; a contact 500 to the right and 1250
    // ahead lands at x = 156 - 7 = 149, y = 153 - 18 = 135.
    RadarBlip blip;
    if (range == 0)
        return blip;
    const double dx = contact.x - viewer.x;
    const double dz = contact.z - viewer.z;
    const double h = viewer.w;
    const double ahead = std::cos(h) * dz + std::sin(h) * dx;
    const double side = std::cos(h) * dx - std::sin(h) * dz;
    const double reach = std::hypot(dx, dz);
    if (!std::isfinite(ahead) || !std::isfinite(side) || !std::isfinite(reach))
        return blip;
    // Set before the cone and range tests, so a contact they reject still reports its distance.
    blip.distance = reach / kUnitsPerMetre;
    const double scale = kUnitsPerMetre * static_cast<double>(range);
    if (ahead < 0.0 || std::fabs(side) > ahead || reach > scale)
        return blip;
    blip.x = kApexX - static_cast<std::int32_t>(std::lround(side / scale * kHalfWidthPixels));
    blip.y = kApexRow - static_cast<std::int32_t>(std::lround(ahead / scale * kHeightPixels));
    blip.visible = blip.x >= 120 && blip.x <= 191 && blip.y >= 117 && blip.y <= kApexRow;
    return blip;
}

double compassHeadingDegrees(double heading) {
    double degrees = (std::numbers::pi - heading) * 180.0 / std::numbers::pi;
    if (!std::isfinite(degrees))
        degrees = 180.0;
    // std::fmod keeps the sign, hence the correction below: heading 3 pi / 2 gives -90, then 270.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0)
        degrees += 360.0;
    return degrees;
}
