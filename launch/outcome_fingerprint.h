#pragma once
// An outcome-side fingerprint being built (entry-state guard, persistence binding, damage audit,
// plan id, campaign fingerprint): from the outcome basis, every value widened to 64 bits (signed
// ones sign-extended, flags 0 or 1) and mixed as its eight bytes, as fnvMix64 mixes it; every text
// as fnvMixString mixes it, its length and then each byte as a value.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gamedata/fnv_digest.h"
#include "launch/campaign_battle_outcome.h"

class OutcomeFingerprint {
  public:
    template <std::integral T>
    void mix(T value) {
        digest_.mixValue(value);
    }
    template <std::integral T, std::size_t N>
    void mixEach(const std::array<T, N>& values) {
        for (const T value : values)
            digest_.mixValue(value);
    }
    void mixString(std::string_view text) {
        digest_.mixValue(static_cast<std::uint64_t>(text.size()));
        for (const char c : text)
            digest_.mixValue(static_cast<std::uint8_t>(c));
    }
    std::uint64_t value() const { return digest_.value(); }

  private:
    qz::FnvDigest digest_{qz::FnvMixing{kOutcomeFingerprintBasis}};
};
