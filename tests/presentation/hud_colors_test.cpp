/*
 * Pins down the HUD's colour choices: the named palette, the instrument constants, the unit
 * markers, and the weapon list's lamps, rows and range test. The functions are called directly on
 * plain values, so no drawing context is needed and the tests run in any order. Two of them form a
 * chain: playerSlotIndex turns an entity name into a slot, and unitMarkerStyle turns that slot
 * into a colour and glyph, with -1 standing for no known slot. Expected colours are written out as
 * 0xAARRGGBB literals, so a changed constant shows up as a failure.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "presentation/hud_colors.h"
#include "tests/presentation/scene_snapshots.h"

namespace {

// The rows below are copied from the HUD tables' description, not from the code.

TEST(HudColors, SeventeenNamedColoursRowByRow) {
    // The float parts are compared exactly, and the table mixes two spellings: the bright colours
    // use a true third, the dim ones the rounded 0.33 and 0.67. Replacing one with the other
    // breaks the match.
    constexpr float t = 1.0f / 3.0f;
    struct Row {
        const char* name;
        std::uint32_t argb;
        std::array<float, 3> rgb;
    };
    const Row rows[] = {
        {"green", 0xFF00AA00, {0, 0.67f, 0}},
        {"black", 0xFF000000, {0, 0, 0}},
        {"red", 0xFFAA0000, {0.67f, 0, 0}},
        {"cyan", 0xFF55FFFF, {t, 1, 1}},
        {"brown", 0xFFAA5500, {0.67f, 0.33f, 0}},
        {"gray", 0xFFAAAAAA, {0.67f, 0.67f, 0.67f}},
        {"darkgray", 0xFF555555, {0.33f, 0.33f, 0.33f}},
        {"blue", 0xFF0000AA, {0, 0, 0.67f}},
        {"brightgreen", 0xFF55FF55, {t, 1, t}},
        {"brightcyan", 0xFF55FFFF, {t, 1, 1}},
        {"lightred", 0xFFFF5555, {1, t, t}},
        {"brightmagenta", 0xFFFF55FF, {1, t, 1}},
        {"yellow", 0xFFFFFF55, {1, 1, t}},
        {"white", 0xFFFFFFFF, {1, 1, 1}},
        {"black2", 0xFF000000, {0, 0, 0}},
        {"darkblue", 0xFF000055, {0, 0, 0.33f}},
        {"darkgreen", 0xFF005500, {0, 0.33f, 0}},
    };
    // The count is asserted first because the loop below indexes the local table with the same
    // number.
    ASSERT_EQ(hudColorCount(), 17u);
    for (std::uint64_t i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        const NamedColor& c = hudColorEntry(i);
        EXPECT_STREQ(c.name, rows[i].name);
        EXPECT_EQ(c.argb, rows[i].argb);
        EXPECT_EQ((std::array<float, 3>{c.red, c.green, c.blue}), rows[i].rgb);
    }
    // An index past the end wraps round instead of failing: 17 gives entry 0, and 17012 gives
    // 17012 mod 17 = 12, yellow.
    EXPECT_STREQ(hudColorEntry(17).name, "green");
    EXPECT_STREQ(hudColorEntry(17 * 1000 + 12).name, "yellow");
    // Entries 3 and 9 hold the same colour values, so comparing the name is what tells them apart.
    EXPECT_STREQ(hudColorEntry(kStartHudColorIndex).name, "cyan");
    // A pointer of 8 bytes, a colour of 4 and three floats of 4 make 24, so on a 64-bit build the
    // entry has no padding.
    EXPECT_EQ(sizeof(NamedColor), 24u);
}

TEST(HudColors, InstrumentColours) {
    const std::array<std::uint32_t, 11> named = {kArgbBrightGreen, kArgbGreen,     kArgbYellow, kArgbLightRed,
                                                 kArgbRed,         kArgbLightBlue, kArgbCyan,   kArgbGrey,
                                                 kArgbDarkGrey,    kArgbWhite,     kArgbBlack};
    EXPECT_EQ(named, (std::array<std::uint32_t, 11>{0xFF55FF55, 0xFF00AA00, 0xFFFFFF55, 0xFFFF5555,
                                                    0xFFAA0000, 0xFF5555FF, 0xFF55FFFF, 0xFFAAAAAA,
                                                    0xFF555555, 0xFFFFFFFF, 0xFF000000}));
    EXPECT_EQ(monochromeColor(true), 0xFF000000u);
    EXPECT_EQ(monochromeColor(false), 0xFFFFFFFFu);
}

TEST(HudColors, PlayerSlots) {
    // The name must be "player:" and a single digit from 0 to 3, in lower case. Anything else
    // yields the second value less one: "player:4" with 1 gives 0, and "opposing:1" with 3 gives
    // 2.
    const std::tuple<const char*, std::uint8_t, std::int32_t> rows[] = {
        {"player:0", 0, 0},  {"player:1", 0, 1},   {"player:2", 0, 2}, {"player:3", 7, 3},
        {"player:4", 1, 0},  {"player:01", 0, -1}, {"player:", 0, -1}, {"opposing:1", 3, 2},
        {"Player:1", 0, -1}, {"", 0, -1},
    };
    for (const auto& [name, fallback, slot] : rows)
        EXPECT_EQ(playerSlotIndex(name, fallback), slot) << name;
    // The explicit length of 9 keeps the trailing zero byte in the string. A comparison that
    // stopped at the zero would wrongly find slot 1.
    EXPECT_EQ(playerSlotIndex(std::string("player:1\0", 9), 0), -1);
}

TEST(HudColors, UnitMarkers) {
    using Glyph = std::array<std::uint8_t, 9>;
    const Glyph full{1, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::optional<std::int32_t> none;
    struct Row {
        const char* name;
        std::int32_t slot;
        std::uint8_t viewer;
        std::optional<std::int32_t> terrain;
        UnitMarkerStyle style;
    };
    // Each glyph is a 3 x 3 grid read row by row. The style holds the colour twice, as ARGB and as
    // a 16-colour index, and the two must be changed together. Viewer 1 is the panel and 0 and 2
    // act as the map, where slot 3 turns a darker green and on tropic ground also sets the last
    // field. Slots outside 0 to 3 share style 4, a single centre dot.
    const Row rows[] = {
        {"player on the map", 0, 2, 2, {0, 0xFFFFFFFF, 15, full, 0}},
        {"player in the panel, arctic", 0, 1, 2, {0, 0xFF000000, 0, full, 0}},
        {"player in the panel, no terrain", 0, 1, none, {0, 0xFFFFFFFF, 15, full, 0}},
        {"slot 1", 1, 0, none, {1, 0xFF5555FF, 9, {1, 0, 1, 1, 1, 1, 1, 0, 1}, 0}},
        {"slot 2", 2, 1, 1, {2, 0xFF55FFFF, 11, {1, 1, 1, 0, 1, 0, 1, 1, 1}, 0}},
        {"slot 3 in the panel", 3, 1, 1, {3, 0xFF55FF55, 10, {0, 1, 0, 1, 1, 1, 0, 1, 0}, 0}},
        {"slot 3 on tropic ground", 3, 2, 1, {3, 0xFF00AA00, 2, {0, 1, 0, 1, 1, 1, 0, 1, 0}, 1}},
        {"slot 3, viewer 0, tropic", 3, 0, 1, {3, 0xFF00AA00, 2, {0, 1, 0, 1, 1, 1, 0, 1, 0}, 1}},
        {"slot 3 on desert ground", 3, 2, 0, {3, 0xFF00AA00, 2, {0, 1, 0, 1, 1, 1, 0, 1, 0}, 0}},
        {"any other slot", -1, 2, none, {4, 0xFFFFFFFF, 15, {0, 0, 0, 0, 1, 0, 0, 0, 0}, 0}},
        {"slot 4", 4, 1, 2, {4, 0xFFFFFFFF, 15, {0, 0, 0, 0, 1, 0, 0, 0, 0}, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(unitMarkerStyle(row.slot, row.viewer, row.terrain), row.style) << row.name;
}

TEST(HudColors, WeaponLamps) {
    // The lamp is a flat array of 7 rows by 8 columns, addressed as row * 8 + column. Its
    // outermost cells form a border one cell wide, coloured apart from the 5 x 6 inside.
    const auto lamp = weaponListColors(true, true, true);
    for (std::size_t row = 0; row < 7; ++row) {
        for (std::size_t column = 0; column < 8; ++column) {
            const bool inner = row >= 1 && row <= 5 && column >= 1 && column <= 6;
            EXPECT_EQ(lamp[row * 8 + column], inner ? 0xFF55FF55u : 0xFFFF5555u) << row << "," << column;
        }
    }
    const auto plain = weaponListColors(false, true, false);
    EXPECT_EQ(plain[0], 0xFF555555u);
    EXPECT_EQ(plain[1 * 8 + 1], 0xFF5555FFu);
    EXPECT_EQ(plain[6 * 8 + 7], 0xFF555555u);
    // The third flag alone leaves the border dark grey: it turned light red above, where the other
    // two flags were set as well.
    EXPECT_EQ(weaponListColors(false, false, true)[0], 0xFF555555u);
}

TEST(HudColors, WeaponRows) {
    // The two flags act on different colours. Being in range turns the letter yellow at any status
    // listed, while recycling reddens the text at status 0 but does not change the black of
    // statuses 2 and 3.
    const std::tuple<std::uint8_t, bool, bool, std::uint32_t, std::uint32_t> rows[] = {
        {0, false, false, 0xFFFFFFFF, 0xFF000000}, {0, true, false, 0xFFFFFFFF, 0xFFFFFF55},
        {0, false, true, 0xFFAA0000, 0xFF000000},  {1, false, false, 0xFFAA0000, 0xFF000000},
        {2, true, true, 0xFF000000, 0xFFFFFF55},   {3, false, true, 0xFF000000, 0xFF000000},
        {4, false, false, 0xFFFFFFFF, 0xFF000000},
    };
    for (const auto& [status, inRange, recycling, text, letter] : rows) {
        // The kind must make no difference, so every row is tried with all three values.
        for (std::uint8_t kind = 0; kind < 3; ++kind) {
            EXPECT_EQ(weaponRowColor(kind, status, inRange, recycling), std::make_pair(text, letter))
                << int(status) << " " << inRange << " " << recycling;
        }
    }
}

TEST(HudColors, TargetInRange) {
    qz::battle::BattleSnapshot s;
    s.targetScan.mode = 1;
    s.targetScan.distance = 100.0;  // metres
    qz::battle::CombatantWeapon w = scenetest::weapon(1, "medium_laser", "CT");
    w.hasLongRange = true;
    // The scan's 100 metres count as 500 in the weapon's range units, a factor of 5. Equality is
    // still in range, so 500 passes and 499 does not.
    w.maxRange = 500.0;
    EXPECT_TRUE(isTargetInRange(s, w));
    w.maxRange = 499.0;
    EXPECT_FALSE(isTargetInRange(s, w));
    w.maxRange = 800.0;
    w.hasLongRange = false;
    EXPECT_FALSE(isTargetInRange(s, w));
    w.hasLongRange = true;
    s.targetScan.mode = 0;
    EXPECT_FALSE(isTargetInRange(s, w));
    s.targetScan.mode = 2;
    s.targetScan.distance = 0.0;
    // Distance and range are both 0 here, so a bare "distance <= range" would accept the shot, yet
    // the answer has to be no.
    w.maxRange = 0.0;
    EXPECT_FALSE(isTargetInRange(s, w));
}

}  // namespace
