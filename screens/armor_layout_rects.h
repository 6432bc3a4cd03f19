#pragma once
// Where each armour location lies on a chassis's large picture: eight layouts of rectangles, one per
// armour layout, each rectangle named by a location code that selects one of the walker's nine
// armour levels. The mech lab's picture and the battle's status page colour the same rectangles.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct ArmorLocationRect {
    std::uint64_t code = 0;  // 0..10; larger codes are skipped
    std::int32_t x = 0;      // relative to the picture's top-left
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const ArmorLocationRect&, const ArmorLocationRect&) = default;
};

inline constexpr std::size_t kArmorLayoutCount = 8;

// The rectangles of the chassis type's armour layout (armorLayoutIndex), in drawing order.
std::span<const ArmorLocationRect> armorLayoutRects(std::uint64_t chassisType);

// The armour level 0..8 that a location code colours by; none above 10.
std::optional<std::size_t> armorLevelOfLocationCode(std::uint64_t code);
