#pragma once
// The damage diagram's status pictures: 56 x 49 four-bit pictures, one per chassis, whose pixels
// are told apart by hit boxes per armour location, and the colours that show each location's
// condition.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "mechs/exact_mech_state.h"

inline constexpr std::uint32_t kStatusPictureChassisCount = 8;
inline constexpr std::uint32_t kStatusPictureWidth = 56;
inline constexpr std::uint32_t kStatusPictureHeight = 49;

struct StatusPictureBox {
    std::uint8_t location = 0;  // mech3d::MechArmorSectionId
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Per chassis the boxes in the order they are tested: LA, RA, LL, RL, CT, LT, RT, HD (CT rear has
// none); a later match wins, so the head box inside the centre torso's is the head.
inline constexpr std::size_t kStatusPictureBoxCount = 8;
const std::array<std::array<StatusPictureBox, kStatusPictureBoxCount>, kStatusPictureChassisCount>&
statusPictureBoxes();

// 0 kestrin, 1 talvek, 2 ostrevan, 3 dravelin, 4 tessarin, 5 mordakel, 6 skellion, 7 castovane; -1
// for any other id.
std::int32_t statusPictureChassisIndex(std::string_view chassisId);

// The armour location of a pixel, none outside the picture, for an unknown chassis, or where no
// box lies.
std::optional<std::uint8_t> statusPictureLocationAt(std::uint32_t chassis, std::uint32_t x, std::uint32_t y);

// The section group of a pixel: 4 arms, 3 legs, 2 head, 1 torso, 0 none.
std::uint8_t statusPictureSection(std::uint32_t chassis, std::uint32_t x, std::uint32_t y);

// The palette index of one status-picture pixel.
std::uint8_t sectionStateColorIndex(std::uint8_t nibble, bool inSection, std::uint8_t level, bool destroyed);

// 0 intact (or no state), 1 lightly damaged, 2 more than half gone, 3 gone, by armour and
// internal structure together.
std::uint8_t sectionCondition(const DetailedMechState& state, std::uint8_t location);

// The condition of a critical component: 3 when it is missing or at state 3 and above.
std::uint8_t conditionLevel(std::uint8_t state, std::int32_t hits, bool present);
