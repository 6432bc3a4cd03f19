/*
 * Extracts a new campaign's starting data from fixed places in the main image and puts a market
 * slot's wear and ammunition on the first walker. The start block is copied out first, and the
 * date is then read from such a block, not from the whole image.
 */
#include "campaign/new_campaign.h"

#include <algorithm>
#include <stdexcept>

#include "campaign/gam_mech_record.h"

namespace {

// The first walker of every new campaign is a talvek.
constexpr std::size_t kStartingChassis = 2;

}  // namespace

GamImage startBlockOf(ByteSpan image) {
    if (image.size() < kStartBlockOffset + kGamImageSize)
        throw std::out_of_range("main image holds no start block");
    const auto first = image.begin() + static_cast<std::ptrdiff_t>(kStartBlockOffset);
    return GamImage(first, first + static_cast<std::ptrdiff_t>(kGamImageSize));
}

CampaignDate startDateOf(ByteSpan block) {
    CampaignDate date;
    date.year = readGamU16(block, kGamYearOffset);
    date.month = readGamU16(block, kGamMonthOffset);
    date.halfDay = readGamU16(block, kGamHalfDayOffset);
    date.weekCounter = 0;
    date.dayOfMonth = 1;
    return date;
}

// Unlike startBlockOf, a short image is no error here: the list just ends early or stays empty.
std::vector<std::uint8_t> startPlanetBytes(ByteSpan image) {
    std::vector<std::uint8_t> ids;
    for (std::uint64_t i = 0; i < kStartPlanetByteCount && kStartPlanetBytesOffset + i < image.size(); ++i)
        ids.push_back(image[static_cast<std::size_t>(kStartPlanetBytesOffset + i)]);
    return ids;
}

// Draw 0 gives 1,000,000 and draw 255 gives 1,255,000.
std::uint64_t startingWealth(std::uint16_t draw) {
    return (std::uint64_t{draw} + 1000) * 1000;
}

void applyUsedCondition(MechRecord& mech, const MarketSlot& slot, const MarketTables& tables) {
    applyGamMechRecord(ByteSpan(slot.record.data(), slot.record.size()), 0, mech);
    mech.ammunition.fill(0);
    const std::size_t entries =
        std::min<std::size_t>(tables.ammoKindCount[kStartingChassis], slot.ammoKinds.size());
    for (std::size_t j = 0; j < entries; ++j) {
        const std::uint16_t kind = slot.ammoKinds[j];
        if (kind >= mech.ammunition.size())
            throw std::out_of_range("used walker ammunition kind");
        // Assigns, does not add: if a kind occurs twice, the later count stands.
        mech.ammunition[kind] = slot.ammoCounts[j];
    }
}
