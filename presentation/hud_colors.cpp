/*
 * Picks colours and marker shapes from constant tables and the arguments alone, keeping no state
 * between calls. An entity name becomes a slot number, and the slot with viewer and terrain
 * selects a marker's colour, palette index, glyph and outline. A weapon row is coloured by two
 * separate calls, one for the lamp's pixels and one for the text and letter.
 */
#include "presentation/hud_colors.h"

#include <string>

namespace {

constexpr float kThird = 1.0f / 3.0f;

// Row order matters, because kStartHudColorIndex must keep landing on cyan. Each row holds its
// colour twice, as a word and as floats, so change both together.
constexpr std::array<NamedColor, 17> kHudColors = {{
    {"green", 0xFF00AA00, 0.0f, 0.67f, 0.0f},
    {"black", 0xFF000000, 0.0f, 0.0f, 0.0f},
    {"red", 0xFFAA0000, 0.67f, 0.0f, 0.0f},
    {"cyan", 0xFF55FFFF, kThird, 1.0f, 1.0f},
    {"brown", 0xFFAA5500, 0.67f, 0.33f, 0.0f},
    {"gray", 0xFFAAAAAA, 0.67f, 0.67f, 0.67f},
    {"darkgray", 0xFF555555, 0.33f, 0.33f, 0.33f},
    {"blue", 0xFF0000AA, 0.0f, 0.0f, 0.67f},
    {"brightgreen", 0xFF55FF55, kThird, 1.0f, kThird},
    {"brightcyan", 0xFF55FFFF, kThird, 1.0f, 1.0f},
    {"lightred", 0xFFFF5555, 1.0f, kThird, kThird},
    {"brightmagenta", 0xFFFF55FF, 1.0f, kThird, 1.0f},
    {"yellow", 0xFFFFFF55, 1.0f, 1.0f, kThird},
    {"white", 0xFFFFFFFF, 1.0f, 1.0f, 1.0f},
    {"black2", 0xFF000000, 0.0f, 0.0f, 0.0f},
    {"darkblue", 0xFF000055, 0.0f, 0.0f, 0.33f},
    {"darkgreen", 0xFF005500, 0.0f, 0.33f, 0.0f},
}};

}  // namespace

std::uint64_t hudColorCount() {
    return kHudColors.size();
}

// The modulo lets a counter run on without a reset: 20 % 17 = 3 is cyan again. The reference
// points into the constant table, so it stays valid.
const NamedColor& hudColorEntry(std::uint64_t index) {
    return kHudColors[index % kHudColors.size()];
}

std::uint32_t monochromeColor(bool dark) {
    return dark ? kArgbBlack : kArgbWhite;
}

std::int32_t playerSlotIndex(std::string_view name, std::uint8_t fallback) {
    constexpr std::string_view kPrefix = "player:";
    // The exact length makes "player:12" fail instead of being read as slot 2.
    if (name.size() == kPrefix.size() + 1 && name.starts_with(kPrefix)) {
        const char digit = name.back();
        if (digit >= '0' && digit <= '3')
            return digit - '0';
    }
    // A fallback of 0 gives -1, which unitMarkerStyle answers with its default marker.
    return static_cast<std::int32_t>(fallback) - 1;
}

UnitMarkerStyle unitMarkerStyle(std::int32_t slot, std::uint8_t viewer,
                                const std::optional<std::int32_t>& terrain) {
    switch (slot) {
        case 0: {
            // White would vanish on the arctic ground of the unit panel.
            const bool dark = viewer == 1 && terrain == 2;
            return {0,
                    dark ? kArgbBlack : kArgbWhite,
                    static_cast<std::uint8_t>(dark ? 0 : 15),
                    {1, 1, 1, 1, 1, 1, 1, 1, 1},
                    0};
        }
        case 1:
            return {1, kArgbLightBlue, 9, {1, 0, 1, 1, 1, 1, 1, 0, 1}, 0};
        case 2:
            return {2, kArgbCyan, 11, {1, 1, 1, 0, 1, 0, 1, 1, 1}, 0};
        case 3: {
            const bool panel = viewer == 1;
            // An empty terrain equals no number, so without one there is no outline.
            const bool outline = terrain == 1 && (viewer == 0 || viewer == 2);
            return {3,
                    panel ? kArgbBrightGreen : kArgbGreen,
                    static_cast<std::uint8_t>(panel ? 10 : 2),
                    {0, 1, 0, 1, 1, 1, 0, 1, 0},
                    static_cast<std::uint8_t>(outline ? 1 : 0)};
        }
        default:
            return {4, kArgbWhite, 15, {0, 0, 0, 0, 1, 0, 0, 0, 0}, 0};
    }
}

std::array<std::uint32_t, kWeaponLampWidth * kWeaponLampHeight> weaponListColors(bool selected, bool grouped,
                                                                                 bool groupMode) {
    std::array<std::uint32_t, kWeaponLampWidth * kWeaponLampHeight> lamp{};
    // Filled whole, then painted over inside, so this colour survives as a one-pixel frame: rows 0
    // and 6, columns 0 and 7.
    lamp.fill(grouped && groupMode ? kArgbLightRed : kArgbDarkGrey);
    const std::uint32_t inner = selected ? kArgbBrightGreen : kArgbLightBlue;
    for (std::size_t row = 1; row <= 5; ++row)
        for (std::size_t column = 1; column <= 6; ++column)
            lamp[row * kWeaponLampWidth + column] = inner;
    return lamp;
}

std::pair<std::uint32_t, std::uint32_t> weaponRowColor(std::uint8_t, std::uint8_t status, bool inRange,
                                                       bool recycling) {
    std::uint32_t text = kArgbWhite;
    // Tested first, so a destroyed or empty weapon stays black even while recycling is set.
    if (status == qz::battle::kWeaponNoAmmunition || status == qz::battle::kWeaponDestroyed)
        text = kArgbBlack;
    else if (recycling || status == qz::battle::kWeaponRecycling)
        text = kArgbRed;
    return {text, inRange ? kArgbYellow : kArgbBlack};
}

bool isTargetInRange(const qz::battle::BattleSnapshot& snapshot, const qz::battle::CombatantWeapon& weapon) {
    // The negated comparison also refuses a NaN range.
    if (snapshot.targetScan.mode == 0 || !weapon.hasLongRange || !(weapon.maxRange > 0.0))
        return false;
    // Equality counts: a maxRange of 900 covers a distance of 180, since 5 x 180 = 900.
    return weapon.maxRange >= 5.0 * snapshot.targetScan.distance;
}
