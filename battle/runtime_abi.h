#pragma once
#include <cstdint>

namespace qz::battle {

// The battle runtime's 64-bit layout tag; the shell compares it with its own at process entry.
inline constexpr std::uint64_t kRuntimeAbiTag = 0x666CC492E5970E43ull;

std::uint64_t battleRuntimeAbiTag();

}  // namespace qz::battle
