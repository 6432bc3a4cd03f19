#pragma once
// The key groups the screens share: next is Tab, Right or Down; previous is Left or Up.
#include <cstdint>

#include "platform/keys.h"

inline constexpr bool isNextKey(std::uint32_t key) {
    return key == platform::key::Tab || key == platform::key::Right || key == platform::key::Down;
}
inline constexpr bool isPreviousKey(std::uint32_t key) {
    return key == platform::key::Left || key == platform::key::Up;
}
inline constexpr bool isArrowKey(std::uint32_t key) {
    return key == platform::key::Left || key == platform::key::Up || key == platform::key::Right ||
           key == platform::key::Down;
}
inline constexpr bool isTabOrArrowKey(std::uint32_t key) {
    return key == platform::key::Tab || isArrowKey(key);
}
inline constexpr bool isEnterOrSpace(std::uint32_t key) {
    return key == platform::key::Return || key == platform::key::Space;
}

// c moved one step through n entries: +1 for next, n - 1 for previous. n > 0.
inline constexpr std::uint32_t cycledCursor(std::uint32_t c, std::uint32_t n, bool forward) {
    return forward ? (c + 1) % n : (c + n - 1) % n;
}
