#pragma once
// Small rules of the contract record, and the registry of the contracts completed during the
// current stay on a planet.
#include <cstdint>
#include <vector>

bool isMultipleOfThree(std::int64_t n);

// Planet id mod 20; id 0 throws std::invalid_argument "campaign target planet table order must be
// one-based".
std::uint64_t targetPlanetOrder(std::uint16_t planetId);

struct ContractVisitRegistry {
    std::int32_t visitKey = 0;
    std::vector<std::uint64_t> completed;  // offer indices completed under the key

    // A different key replaces the stored one and empties the list.
    void setVisitKey(std::int32_t key);
    // Under that key: false when the offer is already listed, else it is listed.
    bool record(std::int32_t key, std::uint64_t offerIndex);
    bool operator==(const ContractVisitRegistry&) const = default;
};
