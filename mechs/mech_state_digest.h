#pragma once
// Digests of a walker's damage state: 64-bit FNV-1a from the standard basis, every value as an
// eight-byte word, texts as length then bytes.
#include <cstdint>

#include "gamedata/fnv_digest.h"
#include "mechs/detailed_state_mixing.h"
#include "mechs/exact_mech_state.h"

inline constexpr std::uint64_t kExactDetailedTag = 0x4558414354444D47;  // EXACTDMG

// The DMGE section, then the destroyed and disabled flags and the three component lists.
std::uint64_t detailedMechStateDigest(const DetailedMechState& detailed);

// 0 for a state that is not valid.
std::uint64_t exactMechStateDigest(const ExactMechState& state);
