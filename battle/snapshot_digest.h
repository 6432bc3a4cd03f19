#pragma once
// The 64-bit fingerprint of a whole battle snapshot.
#include <cstdint>

#include "battle/battle_snapshot.h"

namespace qz::battle {

std::uint64_t snapshotDigest(const BattleSnapshot& snapshot);

}  // namespace qz::battle
