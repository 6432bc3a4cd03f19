/*
 * Moves four parts of a campaign between their structures and fixed offsets in the save image.
 * Numbers wider than a byte are stored as 16-bit words, low byte first, and tables are stored as
 * parallel arrays, so one walker, offer or recruit is gathered from several places. Readers and
 * writers share the same position helpers and field order, and a change on one side has to be
 * matched on the other. Some values, such as the number of filled market slots, are not kept in
 * the structures but counted again on writing.
 */
#include "campaign/gam_block_codecs.h"

#include <algorithm>
#include <stdexcept>

#include "campaign/gam_mech_record.h"
#include "campaign/market_stock.h"

namespace {

constexpr std::size_t kOwnedSlots = 12;

// The subtraction comes only after position is known to be within size, so it cannot wrap, and no
// sum of position and width is formed that could overflow.
bool fits(std::size_t size, std::uint64_t position, std::uint64_t width) {
    return position <= size && width <= size - position;
}

// Does no bounds check of its own; callers must have established that both bytes lie inside the
// image.
std::uint16_t word(ByteSpan image, std::size_t position) {
    return static_cast<std::uint16_t>(image[position] | (image[position + 1] << 8));
}

void putWord(GamImage& image, std::size_t position, std::uint16_t value) {
    image[position] = static_cast<std::uint8_t>(value & 0xFF);
    image[position + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Each row holds one word per slot, so a slot's rows lie a stride apart: base 606, slot 2, row 1
// gives 606 + 4 + 24 = 634.
std::size_t ammoPosition(std::size_t base, std::uint64_t slot, std::size_t row) {
    return base + 2 * static_cast<std::size_t>(slot) + kGamAmmoRowStride * row;
}

// The thirteen words of an offer, in the order of their arrays.
std::array<std::uint16_t, 13> offerWords(const GeneratedOffer& offer, const ContractTables& tables) {
    // The saved mission reference is the table's data pointer, not the descriptor index; the
    // reader searches the table to get the index back. The order here must match the at(0) to
    // at(12) reads in readGamContractOffers.
    return {tables.missions[offer.descriptorIndex].dataPointer,
            offer.targetPlanetIndex,
            offer.targetSlot,
            offer.category,
            offer.heavyCount,
            offer.mediumCount,
            offer.lightCount,
            offer.pay,
            offer.salvage,
            offer.advance,
            offer.payCap,
            offer.salvageCap,
            offer.advanceCap};
}

// Each array takes 12 bytes, six words, whatever the number of offers: array 3, offer 2 lies at
// 1282 + 36 + 4 = 1322.
std::size_t offerWordPosition(std::size_t array, std::size_t offer) {
    return kGamOfferArraysOffset + 12 * array + 2 * offer;
}

bool percentagesFit(const GeneratedOffer& offer) {
    return offer.salvage <= 100 && offer.advance <= 100 && offer.salvageCap <= 100 && offer.advanceCap <= 100;
}

// The sum is formed in 32 bits, so large saved words cannot wrap round to a small total and pass
// the limit of 12.
std::uint32_t forceTotal(const GeneratedOffer& offer) {
    return static_cast<std::uint32_t>(offer.heavyCount) + offer.mediumCount + offer.lightCount;
}

}  // namespace

AmmunitionCounts readGamMechAmmunition(ByteSpan image, std::uint64_t slot,
                                       const AmmunitionCounts& capacities) {
    if (slot >= kOwnedSlots)
        throw std::runtime_error(".GAM ammunition index is out of range");
    AmmunitionCounts counts{};
    std::size_t row = 0;
    for (std::size_t kind = 0; kind < capacities.size(); ++kind) {
        // Kinds without capacity use up no row. With capacities for kinds 1 and 3 only, row 0
        // belongs to kind 1 and row 1 to kind 3, and the stored kind words are not consulted.
        if (capacities[kind] <= 0)
            continue;
        if (row >= kGamAmmunitionRows)
            throw std::runtime_error(".GAM ammunition index is out of range");
        const std::size_t position = ammoPosition(kGamOwnedAmmoCountOffset, slot, row++);
        if (!fits(image.size(), position, 2))
            throw std::runtime_error(".GAM ammunition read exceeds save data");
        // A saved count above the capacity is cut down to it: 30 saved with room for 20 loads as
        // 20.
        counts[kind] = std::min<std::int32_t>(capacities[kind], word(image, position));
    }
    return counts;
}

void writeGamMechAmmunition(GamImage& image, std::uint64_t slot, const AmmunitionCounts& capacities,
                            const AmmunitionCounts& current, bool sameChassis) {
    const auto used =
        std::count_if(capacities.begin(), capacities.end(), [](std::int32_t c) { return c > 0; });
    // The owned kind words end at 834, where the market's begin, so this one size check covers
    // every word written below.
    if (slot >= kOwnedSlots || used > static_cast<std::ptrdiff_t>(kGamAmmunitionRows) ||
        image.size() < kGamMarketAmmoKindOffset)
        throw std::runtime_error("invalid GAM owned ammunition layout");
    // A new chassis may use fewer rows than the old one, so all three are zeroed first; otherwise
    // the old chassis's ammunition would remain in the unused rows. With the same chassis, unused
    // rows and kind words keep their contents.
    if (!sameChassis) {
        for (std::size_t row = 0; row < kGamAmmunitionRows; ++row) {
            putWord(image, ammoPosition(kGamOwnedAmmoCountOffset, slot, row), 0);
            putWord(image, ammoPosition(kGamOwnedAmmoKindOffset, slot, row), 0);
        }
    }
    std::size_t row = 0;
    for (std::size_t kind = 0; kind < capacities.size(); ++kind) {
        const std::int32_t capacity = capacities[kind];
        if (capacity <= 0)
            continue;
        // Holds the count to 0..capacity: -5 is stored as 0, and 30 with a capacity of 20 as 20.
        const std::int32_t count = std::min(capacity, std::max(current[kind], 0));
        putWord(image, ammoPosition(kGamOwnedAmmoCountOffset, slot, row), static_cast<std::uint16_t>(count));
        if (!sameChassis)
            putWord(image, ammoPosition(kGamOwnedAmmoKindOffset, slot, row),
                    static_cast<std::uint16_t>(kind));
        // Advances only for kinds with capacity, which gives the same row numbering as
        // readGamMechAmmunition.
        ++row;
    }
}

ContractGeneration readGamContractOffers(ByteSpan image, const ContractTables& tables) {
    // The size is tested first, so the count word is read only from an image of the right length.
    if (image.size() != kGamImageSize || word(image, kGamOfferCountOffset) > kGamMaxOffers)
        throw std::runtime_error("invalid original contract save size/count");
    ContractGeneration board;
    board.dateByte = image[kGamBoardDateOffset];
    if (board.dateByte != 0 && board.dateByte != 50 && board.dateByte != 75)
        throw std::runtime_error("invalid original contract date phase");
    const std::size_t count = word(image, kGamOfferCountOffset);
    for (std::size_t j = 0; j < count; ++j) {
        auto at = [&](std::size_t array) { return word(image, offerWordPosition(array, j)); };
        const std::uint16_t missionWord = word(image, kGamOfferMissionTypeOffset + 2 * j);
        GeneratedOffer offer;
        bool found = false;
        for (std::size_t d = 0; d < tables.missions.size() && !found; ++d) {
            // Both the data pointer and the mission type must agree with one table entry; the
            // first such entry gives the descriptor index.
            if (tables.missions[d].dataPointer == at(0) && missionWord == tables.missions[d].missionType) {
                offer.descriptorIndex = d;
                found = true;
            }
        }
        if (!found)
            throw std::runtime_error("unknown saved original mission descriptor");
        // The words are checked before they are narrowed to bytes below; a category of 257 would
        // otherwise turn into 1 and look valid.
        if (at(2) > 7 || at(3) < 1 || at(3) > 4)
            throw std::runtime_error("invalid saved original mission category/class");
        offer.targetPlanetIndex = at(1);
        offer.targetSlot = static_cast<std::uint8_t>(at(2));
        offer.category = static_cast<std::uint8_t>(at(3));
        offer.heavyCount = at(4);
        offer.mediumCount = at(5);
        offer.lightCount = at(6);
        offer.pay = at(7);
        offer.salvage = at(8);
        offer.advance = at(9);
        offer.payCap = at(10);
        offer.salvageCap = at(11);
        offer.advanceCap = at(12);
        // Compares with the offers already accepted, so a board cannot list the same mission
        // descriptor twice.
        const bool repeated = std::any_of(
            board.offers.begin(), board.offers.end(),
            [&](const GeneratedOffer& earlier) { return earlier.descriptorIndex == offer.descriptorIndex; });
        // The saved category must also equal the one in the mission table, not merely lie in 1..4.
        if (offer.targetPlanetIndex >= kContractPlanetCount ||
            offer.category != tables.missions[offer.descriptorIndex].category || forceTotal(offer) > 12 ||
            !percentagesFit(offer) || repeated)
            throw std::runtime_error("invalid saved original contract offer");
        board.offers.push_back(offer);
    }
    // The board's state is not read from the image but follows from whether it holds offers.
    board.state = board.offers.empty() ? kContractNoOffersToday : kContractOffersMade;
    return board;
}

void writeGamContractOffers(GamImage& image, const ContractTables& tables, const ContractGeneration& board) {
    if (image.size() != kGamImageSize || board.offers.size() > kGamMaxOffers)
        throw std::runtime_error("invalid original contract save size/count");
    // Every offer is checked before the first byte is written, so one bad offer leaves the image
    // unchanged.
    for (const GeneratedOffer& offer : board.offers) {
        if (offer.descriptorIndex >= kMissionCount || offer.descriptorIndex >= tables.missions.size() ||
            offer.targetPlanetIndex >= kContractPlanetCount || offer.targetSlot > 7 ||
            offer.category != tables.missions[offer.descriptorIndex].category || forceTotal(offer) > 12 ||
            !percentagesFit(offer))
            throw std::runtime_error("invalid original contract offer");
    }
    // Entries past this count keep their earlier bytes, which does no harm on loading because the
    // reader stops at the count.
    putWord(image, kGamOfferCountOffset, static_cast<std::uint16_t>(board.offers.size()));
    image[kGamBoardDateOffset] = board.dateByte;
    for (std::size_t j = 0; j < board.offers.size(); ++j) {
        const std::array<std::uint16_t, 13> words = offerWords(board.offers[j], tables);
        for (std::size_t array = 0; array < words.size(); ++array)
            putWord(image, offerWordPosition(array, j), words[array]);
        image[kGamOfferMissionTypeOffset + 2 * j] =
            tables.missions[board.offers[j].descriptorIndex].missionType;
        // The reader compares a whole word with the mission type, so the high byte has to be
        // cleared; a leftover value there would make the descriptor unknown.
        image[kGamOfferMissionTypeOffset + 2 * j + 1] = 0;
    }
}

MarketStock readGamMarket(ByteSpan image) {
    if (image.size() != kGamImageSize)
        throw std::runtime_error("invalid GAM market save size");
    MarketStock stock = initMarketStock();
    stock.stampA = word(image, kGamMarketStampAOffset);
    stock.stampB = word(image, kGamMarketStampBOffset);
    std::size_t filled = 0;
    for (std::size_t s = 0; s < stock.slots.size(); ++s) {
        MarketSlot& slot = stock.slots[s];
        slot.chassis = word(image, kGamMarketChassisOffset + 2 * s);
        // The walker record is copied byte for byte without being interpreted, also for an empty
        // slot.
        std::copy_n(
            image.begin() + static_cast<std::ptrdiff_t>(kGamMarketRecordsOffset + kGamMechRecordSize * s),
            kGamMechRecordSize, slot.record.begin());
        for (std::size_t k = 0; k < kGamAmmunitionRows; ++k) {
            slot.ammoKinds[k] = word(image, ammoPosition(kGamMarketAmmoKindOffset, s, k));
            slot.ammoCounts[k] = word(image, ammoPosition(kGamMarketAmmoCountOffset, s, k));
        }
        // A slot holds either the empty marker or a known chassis number; the marker is tested
        // first because it is exempt from the range.
        if (slot.chassis != kEmptyMarketSlot && slot.chassis >= kChassisTypeCount)
            throw std::runtime_error("invalid market chassis");
        if (slot.chassis != kEmptyMarketSlot)
            ++filled;
    }
    // The stored count must agree with the slots themselves: five filled slots with a stored count
    // of 4 are refused.
    if (filled != word(image, kGamMarketCountOffset))
        throw std::runtime_error("inconsistent GAM market count");
    return stock;
}

void writeGamMarket(GamImage& image, const MarketStock& stock) {
    if (image.size() != kGamImageSize)
        throw std::runtime_error("invalid GAM market save size");
    // Runs before the first write, so a stock that fails it leaves the image untouched.
    validateMarketStock(stock);
    putWord(image, kGamMarketStampAOffset, stock.stampA);
    putWord(image, kGamMarketStampBOffset, stock.stampB);
    // Counted from the slots at each save, which is what makes the reader's comparison of count
    // and slots hold.
    const auto filled = std::count_if(stock.slots.begin(), stock.slots.end(), [](const MarketSlot& slot) {
        return slot.chassis != kEmptyMarketSlot;
    });
    putWord(image, kGamMarketCountOffset, static_cast<std::uint16_t>(filled));
    for (std::size_t s = 0; s < stock.slots.size(); ++s) {
        const MarketSlot& slot = stock.slots[s];
        putWord(image, kGamMarketChassisOffset + 2 * s, slot.chassis);
        std::copy(
            slot.record.begin(), slot.record.end(),
            image.begin() + static_cast<std::ptrdiff_t>(kGamMarketRecordsOffset + kGamMechRecordSize * s));
        for (std::size_t k = 0; k < kGamAmmunitionRows; ++k) {
            putWord(image, ammoPosition(kGamMarketAmmoKindOffset, s, k), slot.ammoKinds[k]);
            putWord(image, ammoPosition(kGamMarketAmmoCountOffset, s, k), slot.ammoCounts[k]);
        }
    }
}

RecruitPool readGamRecruitPool(ByteSpan image) {
    if (image.size() != kGamImageSize)
        throw std::runtime_error("invalid recruitment GAM size");
    RecruitPool pool = initRecruitPool();
    for (std::size_t i = 0; i < kRecruitCount; ++i) {
        // The four values of a recruit come from four separate byte arrays under the same index:
        // for index 3, gunnery is at 1523 and piloting at 1566.
        pool.entries[i] =
            RecruitEntry{image[kGamRecruitGunneryOffset + i], image[kGamRecruitPilotingOffset + i],
                         image[kGamRecruitExperienceOffset + i], image[kGamRecruitHiredOffset + i]};
    }
    for (std::size_t b = 0; b < pool.board.size(); ++b)
        pool.board[b] = word(image, kGamRecruitBoardOffset + 2 * b);
    // The whole pool is loaded first and checked once, so callers receive it only if every skill
    // and board id is in range.
    validateRecruitPool(pool);
    return pool;
}

void validateRecruitPool(const RecruitPool& pool) {
    for (const RecruitEntry& entry : pool.entries) {
        if (entry.gunnery > 3 || entry.piloting > 3)
            throw std::runtime_error("invalid recruit skills");
    }
    for (const std::uint16_t id : pool.board) {
        // Ids start at 1 and 0 marks an empty board place, so an id equal to kRecruitCount is
        // still valid.
        if (id > kRecruitCount)
            throw std::runtime_error("invalid recruit board ID");
    }
}

void writeGamRecruitPool(GamImage& image, const RecruitPool& pool) {
    if (image.size() != kGamImageSize)
        throw std::runtime_error("invalid recruitment GAM size");
    validateRecruitPool(pool);
    for (std::size_t i = 0; i < kRecruitCount; ++i) {
        const RecruitEntry& entry = pool.entries[i];
        image[kGamRecruitGunneryOffset + i] = entry.gunnery;
        image[kGamRecruitPilotingOffset + i] = entry.piloting;
        image[kGamRecruitExperienceOffset + i] = entry.experience;
        image[kGamRecruitHiredOffset + i] = entry.hired;
    }
    // Only places with a recruit are counted: a board with ids 7, 0 and 12 and zeros elsewhere
    // stores 2. readGamRecruitPool does not read this count; it takes the board words as they are.
    const auto listed =
        std::count_if(pool.board.begin(), pool.board.end(), [](std::uint16_t id) { return id != 0; });
    putWord(image, kGamRecruitBoardCountOffset, static_cast<std::uint16_t>(listed));
    // Empty places are written too, as 0, so a recruit listed in an earlier save does not reappear
    // on the board.
    for (std::size_t b = 0; b < pool.board.size(); ++b)
        putWord(image, kGamRecruitBoardOffset + 2 * b, pool.board[b]);
}
