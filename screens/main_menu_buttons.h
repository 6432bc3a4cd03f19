#pragma once
// The six buttons of the main menu: where their pictures are drawn is where clicks hit them.
#include <array>
#include <cstdint>

struct MainMenuButtonOrigin {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

inline constexpr std::array<MainMenuButtonOrigin, 6> kMainMenuButtons = {
    {{25, 57}, {25, 106}, {25, 156}, {257, 57}, {257, 106}, {257, 156}}};
inline constexpr std::int32_t kMainMenuButtonWidth = 38;
inline constexpr std::int32_t kMainMenuButtonHeight = 44;
