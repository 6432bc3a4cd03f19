/*
 * Checks the radar's scope rectangle, range labels, blip positions and compass readings against
 * worked values. radarBlipPosition takes two poses and a range and gives a pixel, a visibility
 * flag and a distance, where 5 world units make one unit of range. compassHeadingDegrees turns a
 * heading in radians into degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "presentation/cockpit_radar.h"

namespace {

using qz::battle::Pose4;

TEST(CockpitRadar, ScopeAndLabels) {
    EXPECT_EQ(radarScopeRect(), (UiRect{120, 117, 72, 67}));
    EXPECT_EQ(radarScopeLayout(), (RadarScopeLayout{{120, 117, 72, 67}, 120, 191, 117, 156, 153, 176}));
    // Just these four ranges have a label; others give an empty string, even 501, one away from a
    // valid one.
    const std::pair<std::uint16_t, const char*> labels[] = {
        {500, "500 M"}, {1000, "1000 M"}, {2000, "2000 M"}, {4000, "4000 M"}, {3000, ""}, {0, ""}, {501, ""}};
    for (const auto& [range, label] : labels)
        EXPECT_EQ(radarRangeLabel(range), label) << range;
}

TEST(CockpitRadar, Blips) {
    const Pose4 viewer{1000.0, 0.0, 1000.0, 0.0};
    struct Row {
        const char* name;
        Pose4 viewer;
        Pose4 contact;
        std::uint16_t range;
        RadarBlip blip;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A blip ahead climbs 36 pixels from row 153 at full range: 250 of 500 gives 153 - 18 = 135.
    // The range and the 45 degree edge are both inclusive. A contact out of range or outside the
    // quarter is hidden with x and y at 0 but keeps its distance, while range 0 and a pose that is
    // not finite also zero the distance.
    const Row rows[] = {
        {"straight ahead at the range", viewer, {1000.0, 0.0, 3500.0, 0.0}, 500, {true, 156, 117, 500.0}},
        {"one unit beyond", viewer, {1000.0, 0.0, 3501.0, 0.0}, 500, {false, 0, 0, 500.2}},
        {"half the range", viewer, {1000.0, 0.0, 2250.0, 0.0}, 500, {true, 156, 135, 250.0}},
        // The scope is mirrored: east of a north-facing viewer shows left of the apex.
        {"45 degrees off the nose",
         viewer,
         {2000.0, 0.0, 2000.0, 0.0},
         500,
         {true, 142, 139, std::hypot(1000.0, 1000.0) / 5}},
        {"just outside the quarter",
         viewer,
         {2001.0, 0.0, 2000.0, 0.0},
         500,
         {false, 0, 0, std::hypot(1001.0, 1000.0) / 5}},
        {"behind", viewer, {1000.0, 0.0, 900.0, 0.0}, 500, {false, 0, 0, 20.0}},
        {"range 0", viewer, {1000.0, 0.0, 1500.0, 0.0}, 0, {false, 0, 0, 0.0}},
        {"turned to face east",
         {1000.0, 0.0, 1000.0, std::numbers::pi / 2},
         {2000.0, 0.0, 1000.0, 0.0},
         1000,
         {true, 156, 146, 200.0}},
        {"not finite", viewer, {inf, 0.0, 1000.0, 0.0}, 500, {false, 0, 0, 0.0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RadarBlip blip = radarBlipPosition(row.viewer, row.contact, row.range);
        EXPECT_EQ(blip.visible, row.blip.visible);
        EXPECT_EQ(blip.x, row.blip.x);
        EXPECT_EQ(blip.y, row.blip.y);
        EXPECT_NEAR(blip.distance, row.blip.distance, 1e-9);
    }
}

TEST(CockpitRadar, CompassHeadings) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The reading is 180 minus the heading in degrees, wrapped to stay from 0 up: 3 pi / 2 gives
    // 180 - 270 = -90, then 270. A heading that is not finite reads like heading 0.
    const std::pair<double, double> rows[] = {
        {0.0, 180.0},
        {std::numbers::pi, 0.0},
        {std::numbers::pi / 2, 90.0},
        {-std::numbers::pi / 2, 270.0},
        {3.0 * std::numbers::pi / 2, 270.0},  // below zero before the wrap
        {nan, 180.0},
        {std::numeric_limits<double>::infinity(), 180.0},
    };
    for (const auto& [heading, degrees] : rows)
        EXPECT_NEAR(compassHeadingDegrees(heading), degrees, 1e-9) << heading;
}

}  // namespace
