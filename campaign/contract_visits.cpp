/*
 * Holds two arithmetic rules for contract records and a registry that stops one offer from being
 * recorded twice during a stay.
 */
#include "campaign/contract_visits.h"

#include <algorithm>
#include <stdexcept>

bool isMultipleOfThree(std::int64_t n) {
    return n % 3 == 0;
}

std::uint64_t targetPlanetOrder(std::uint16_t planetId) {
    if (planetId == 0)
        throw std::invalid_argument("campaign target planet table order must be one-based");
    return planetId % 20u;
}

void ContractVisitRegistry::setVisitKey(std::int32_t key) {
    // An unchanged key must keep the list, since record comes through here on every call.
    if (key == visitKey)
        return;
    visitKey = key;
    completed.clear();
}

bool ContractVisitRegistry::record(std::int32_t key, std::uint64_t offerIndex) {
    setVisitKey(key);
    if (std::find(completed.begin(), completed.end(), offerIndex) != completed.end())
        return false;
    completed.push_back(offerIndex);
    return true;
}
