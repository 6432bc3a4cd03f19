#pragma once
// The detailed damage record as a section of a running digest. The battle's snapshot digest mixes
// it as one of its sub-records and the detailed-state digest starts from it, so it stands alone.
#include <cstdint>

#include "gamedata/fnv_digest.h"
#include "mechs/exact_mech_state.h"

inline constexpr std::uint64_t kDetailedMechStateTag = 0x444D4745;         // DMGE
inline constexpr std::uint64_t kCriticalSufficesTag = 0x4352495453554646;  // CRITSUFF

// The snapshot digest's DMGE section: nothing unless the record is valid. The destroyed and
// disabled flags and the component lists are not part of it.
void digestDetailedMechState(qz::FnvDigest& hasher, const DetailedMechState& detailed);
