#pragma once
// The 64-bit fingerprint of a whole battle snapshot: equal content gives an equal digest on every
// build, and a change of any hashed field changes it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "battle/battle_snapshot.h"
#include "gamedata/fnv_digest.h"

namespace qz::battle {

std::uint64_t snapshotDigest(const BattleSnapshot& snapshot);
// How many bytes that digest mixes.
std::uint64_t snapshotDigestBytes(const BattleSnapshot& snapshot);

// The mixing primitives the digest is made of, for records that fingerprint themselves alike.
void digestMixWord(FnvDigest& hasher, std::uint64_t word);
void digestMixString(FnvDigest& hasher, std::string_view text);
void digestMixPose(FnvDigest& hasher, const Pose4& pose);
void digestMixOptionalInt(FnvDigest& hasher, const std::optional<std::int32_t>& value);

}  // namespace qz::battle
