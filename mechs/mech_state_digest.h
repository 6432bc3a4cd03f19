#pragma once
// Digests of a walker's damage state (64-bit FNV-1a, standard basis, every value as an eight-byte
// word, texts as length then bytes). The detailed record's own section is one of the snapshot
// digest's sub-record mixers, so it is kept apart and the battle's snapshot hasher reuses it.
#include <cstdint>

#include "gamedata/fnv_digest.h"
#include "mechs/exact_mech_state.h"

inline constexpr std::uint64_t kDetailedMechStateTag = 0x444D4745;         // DMGE
inline constexpr std::uint64_t kCriticalSufficesTag = 0x4352495453554646;  // CRITSUFF
inline constexpr std::uint64_t kExactDetailedTag = 0x4558414354444D47;     // EXACTDMG

// The snapshot digest's DMGE section: nothing unless the record is valid. The destroyed and
// disabled flags and the component lists are not part of it.
void digestDetailedMechState(qz::FnvDigest& hasher, const DetailedMechState& detailed);

// The DMGE section, then the destroyed and disabled flags and the three component lists.
std::uint64_t detailedMechStateDigest(const DetailedMechState& detailed);

// 0 for a state that is not valid.
std::uint64_t exactMechStateDigest(const ExactMechState& state);
