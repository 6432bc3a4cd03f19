#pragma once
// The replays' golden digests: steps of a run with the snapshot digest recorded after each.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using GoldenDigests = std::vector<std::pair<std::size_t, std::uint64_t>>;

inline std::string hexDigest(std::uint64_t v) {
    char text[19];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Reports the first golden step whose digest differs from the run's (or that the run never reached).
inline void expectGoldenDigests(const std::vector<std::uint64_t>& digests, const GoldenDigests& golden) {
    for (const auto& [step, digest] : golden) {
        if (step >= digests.size() || digests[step] != digest) {
            ADD_FAILURE() << "first differing golden digest after step " << step << ": "
                          << (step < digests.size() ? hexDigest(digests[step]) : std::string("none"))
                          << " instead of " << hexDigest(digest);
            return;
        }
    }
}
