/*
 * Decodes the contract rules from the main image into ContractTables and checks them on the way,
 * so offer generation can index them without repeating the checks. Tables at fixed offsets hold
 * 16-bit data-segment pointers, which dataSegmentOffset turns into image offsets for the next
 * read. Bad content ends the read with an exception, so no half-filled table is returned. Two
 * small rules, the length of a contract and the terrain type of a planet class, work without the
 * image.
 */
#include "campaign/contract_tables.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::uint64_t kPlanetRecordLevelByte = 3;

// Base length in half-days, indexed by mission type; entry 0 is a filler, since the descriptor
// reader rejects type 0.
constexpr std::array<std::uint16_t, 37> kDurationByMissionType = {
    0,  360, 60, 28, 28, 28, 28, 60, 60, 180, 60, 2, 2, 2, 2, 360, 360, 28, 360,
    60, 2,   2,  2,  2,  2,  2,  2,  2,  2,   2,  2, 2, 2, 2, 2,   2,   2};

std::uint8_t byteAt(ByteSpan image, std::uint64_t offset) {
    if (offset >= image.size())
        throw std::out_of_range("contract table read beyond the end of the main image");
    return image[static_cast<std::size_t>(offset)];
}

std::uint16_t u16At(ByteSpan image, std::uint64_t offset) {
    // Low byte first: the bytes 0x34, 0x12 read as 0x1234.
    return static_cast<std::uint16_t>(byteAt(image, offset) | (byteAt(image, offset + 1) << 8));
}

[[noreturn]] void fail(const char* message) {
    throw std::runtime_error(message);
}

void readHouseSlots(ByteSpan image, ContractTables& tables) {
    for (std::size_t h = 0; h < 5; ++h) {
        // The pointer leads to 64 bytes for this house: eight slots of eight planet ids each.
        const std::uint64_t block = dataSegmentOffset(u16At(image, kDirectTargetPointerOffset + 2 * h));
        bool anySlot = false;
        for (std::size_t s = 0; s < 8; ++s) {
            const std::uint8_t level = byteAt(image, kContractClassTableOffset + 8 * h + s);
            // A level is the highest mission category a slot allows, and categories end at 4.
            if (level > 4)
                fail("invalid original contract class table");
            tables.classTable[h][s] = level;
            anySlot = anySlot || level != 0;
            for (std::size_t k = 0; k < 8; ++k) {
                const std::uint8_t planet = byteAt(image, block + 8 * s + k);
                // Planet ids are checked only for open slots; a closed slot's bytes are stored as
                // they are.
                if (level != 0 && (planet == 0 || planet > kContractPlanetCount))
                    fail("invalid original contract direct target");
                tables.directTargets[h][s][k] = planet;
            }
        }
        // Each house needs at least one open slot, or it would have no target slot to offer
        // contracts for.
        if (!anySlot)
            fail("empty original contract category table");
        tables.rangeStart[h] = u16At(image, kContractRangeStartOffset + 2 * h);
        tables.rangeCount[h] = u16At(image, kContractRangeCountOffset + 2 * h);
        // The stored count is one less than the size, so start + count is the last index: start
        // 140 with count 5 ends at 145, the last of the 146 planets.
        if (std::uint32_t{tables.rangeStart[h]} + tables.rangeCount[h] > 145)
            fail("invalid original contract planet range");
    }
}

void readMissionDescriptors(ByteSpan image, ContractTables& tables) {
    for (const std::uint8_t category : kMissionCategoryOrder) {
        // The count byte holds one less than the number of missions, so a category has at least
        // one.
        const std::uint32_t count = std::uint32_t{byteAt(image, kMissionCountOffset + category)} + 1;
        const std::uint64_t list = dataSegmentOffset(u16At(image, kMissionListPointerOffset + 2u * category));
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint16_t pointer = u16At(image, list + 2u * i);
            // Checked before each addition, so a damaged count byte cannot grow the table past its
            // fixed size.
            if (tables.missions.size() >= kMissionCount)
                fail("oversize original mission table");
            const std::uint8_t type = byteAt(image, dataSegmentOffset(pointer));
            const bool repeated =
                std::any_of(tables.missions.begin(), tables.missions.end(),
                            [&](const MissionDescriptor& m) { return m.missionType == type; });
            if (type == 0 || repeated)
                fail("invalid original mission descriptor");
            const std::uint8_t extended = type == 15 || type == 16 || type == 18 ? 1 : 0;
            // The index is taken before the descriptor is appended, when the size is still the
            // position it will get. These positions are also the row numbers of the title table,
            // so the category order must not change.
            tables.missionsByCategory[category].push_back(tables.missions.size());
            tables.missions.push_back({pointer, type, category, extended, 0});
        }
    }
    if (tables.missions.size() < kMissionCount)
        fail("incomplete original mission table");
}

}  // namespace

ContractTables readContractTables(ByteSpan image) {
    ContractTables tables;
    readHouseSlots(image, tables);
    for (std::size_t p = 0; p < kContractPlanetCount; ++p) {
        const std::uint16_t record = u16At(image, kContractPlanetPointerOffset + 2 * p);
        tables.planetContractLevel[p] = byteAt(image, dataSegmentOffset(record) + kPlanetRecordLevelByte);
    }
    readMissionDescriptors(image, tables);
    return tables;
}

std::int32_t contractDuration(std::uint16_t travelDays, std::uint8_t currentPlanetByte,
                              std::uint8_t targetPlanetByte, std::uint8_t missionType) {
    const std::int32_t base =
        missionType < kDurationByMissionType.size() ? kDurationByMissionType[missionType] : 0;
    // Mission type 1 with no travel and planet bytes 2 and 3 takes 360 + 28 + 8 + 6 = 402
    // half-days.
    return base + 28 * std::max<std::int32_t>(travelDays, 1) + 4 * currentPlanetByte + 2 * targetPlanetByte;
}

std::optional<std::int32_t> planetTerrainType(std::uint8_t planetClass) {
    // Class 0 has to leave here, because the formula below would give -1 for it; classes 1, 2, 3,
    // 4 give 0, 1, 2, 0.
    if (planetClass == 0)
        return std::nullopt;
    return (planetClass - 1) % 3;
}
