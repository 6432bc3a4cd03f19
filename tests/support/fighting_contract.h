#pragma once
// A contract of the synthetic folder's board that always fights, for the tests that start a battle
// from the campaign: one heavy and one medium opponent of house 3 for house 1, 250 with 30 in advance.
#include <cstdint>
#include <optional>

#include "campaign/contract_offer.h"
#include "campaign/mission_catalog.h"
#include "gamedata/byte_strings.h"

namespace testsupport {

// The first row of the mission catalog with a title that `wanted` accepts.
template <class Wanted>
std::optional<MissionCatalogEntry> firstTitledRow(const ContractTitleTable& titles, Wanted wanted) {
    for (std::uint64_t id = 0; id < 34; ++id) {
        const std::optional<MissionCatalogEntry> row = missionCatalogEntry(id, titles);
        if (row && !row->title.empty() && wanted(*row))
            return row;
    }
    return std::nullopt;
}

// `base` made that contract, under the row's title when there is a row.
inline ContractOffer fightingOffer(ContractOffer base, const std::optional<MissionCatalogEntry>& row,
                                   std::uint8_t missionType) {
    if (row)
        base.title = widenBytes(row->title);
    base.missionType = missionType;
    base.employerHouse = 1;
    base.targetHouse = 3;
    base.targetIsHouse = true;
    base.heavyCount = 1;
    base.mediumCount = 1;
    base.lightCount = 0;
    base.pay = 250;
    base.advance = 30;
    return base;
}

}  // namespace testsupport
