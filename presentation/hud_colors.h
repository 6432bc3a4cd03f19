#pragma once
// The colours of the cockpit and the maps: the 17 named HUD colours that the colour key cycles,
// the fixed instrument colours, the unit markers of the player's lance, and the weapon list's
// lamps and rows. Colours are ARGB words 0xAARRGGBB.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "battle/battle_snapshot.h"
#include "battle/combatant_weapon.h"

struct NamedColor {
    const char* name = "";
    std::uint32_t argb = 0;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};

// The instruments' fixed colours.
inline constexpr std::uint32_t kArgbBrightGreen = 0xFF55FF55;
inline constexpr std::uint32_t kArgbGreen = 0xFF00AA00;
inline constexpr std::uint32_t kArgbYellow = 0xFFFFFF55;
inline constexpr std::uint32_t kArgbLightRed = 0xFFFF5555;
inline constexpr std::uint32_t kArgbRed = 0xFFAA0000;
inline constexpr std::uint32_t kArgbLightBlue = 0xFF5555FF;
inline constexpr std::uint32_t kArgbCyan = 0xFF55FFFF;
inline constexpr std::uint32_t kArgbGrey = 0xFFAAAAAA;
inline constexpr std::uint32_t kArgbDarkGrey = 0xFF555555;
inline constexpr std::uint32_t kArgbWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t kArgbBlack = 0xFF000000;

// Every battle starts on "cyan".
inline constexpr std::uint64_t kStartHudColorIndex = 3;

std::uint64_t hudColorCount();
// Row index mod 17.
const NamedColor& hudColorEntry(std::uint64_t index);

std::uint32_t monochromeColor(bool dark);

// 0..3 for exactly "player:0" .. "player:3"; any other name gives fallback - 1.
std::int32_t playerSlotIndex(std::string_view name, std::uint8_t fallback);

struct UnitMarkerStyle {
    std::uint8_t kind = 0;
    std::uint32_t color = 0;
    std::uint8_t paletteIndex = 0;        // for the palette-indexed tactical map
    std::array<std::uint8_t, 9> glyph{};  // 3x3, top row first
    std::uint8_t outline = 0;             // a dark outline around the glyph
    friend bool operator==(const UnitMarkerStyle&, const UnitMarkerStyle&) = default;
};

// Viewers: 0 and 2 the maps (the tactical map asks with 2), 1 the command-map unit panel. The
// terrain is the layout's optional terrain type (0 desert, 1 tropic, 2 arctic).
UnitMarkerStyle unitMarkerStyle(std::int32_t slot, std::uint8_t viewer,
                                const std::optional<std::int32_t>& terrain);

// The 8 x 7 lamp of a weapon row, row after row.
inline constexpr std::size_t kWeaponLampWidth = 8;
inline constexpr std::size_t kWeaponLampHeight = 7;
std::array<std::uint32_t, kWeaponLampWidth * kWeaponLampHeight> weaponListColors(bool selected, bool grouped,
                                                                                 bool groupMode);

// (text colour, letter colour) of a weapon row; the weight class changes nothing.
std::pair<std::uint32_t, std::uint32_t> weaponRowColor(std::uint8_t kind, std::uint8_t status, bool inRange,
                                                       bool recycling);

// A target is selected, the weapon has a range, and that range reaches 5 x the target distance.
bool isTargetInRange(const qz::battle::BattleSnapshot& snapshot, const qz::battle::CombatantWeapon& weapon);
