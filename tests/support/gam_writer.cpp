/*
 * Builds a save block in memory by poking values at fixed offsets. The named setters turn a slot
 * or row index into an offset and go through byte and u16, and they return the writer so that
 * calls can be chained. Later calls overwrite earlier ones, so a test can write a valid group
 * first and then spoil one field of it. Words may lie at odd offsets.
 */
#include "tests/support/gam_writer.h"

#include <algorithm>

#include "tests/support/byte_poke.h"

namespace testsupport {

namespace {

constexpr std::size_t kSize = 1816;

// An ammunition table is three rows of twelve words, so a row takes 24 bytes: slot 2, row 1 of the
// table at 606 lies at 606 + 4 + 24 = 634.
std::size_t ammoAt(std::size_t base, std::size_t slot, std::size_t row) {
    return base + 2 * slot + 24 * row;
}

}  // namespace

GamWriter::GamWriter() : bytes_(kSize, 0) {
    // A chassis word of 0xFFFF marks an empty slot. Zero would not do, since market() counts it as
    // a filled one.
    for (std::size_t slot = 0; slot < 12; ++slot) {
        pokeU16(bytes_, 234 + 2 * slot, 0xFFFF);
        pokeU16(bytes_, 908 + 2 * slot, 0xFFFF);
    }
}

GamWriter& GamWriter::byte(std::size_t offset, std::uint8_t value) {
    pokeU8(bytes_, offset, value);
    return *this;
}

GamWriter& GamWriter::u16(std::size_t offset, std::uint16_t value) {
    pokeU16(bytes_, offset, value);
    return *this;
}

GamWriter& GamWriter::u32(std::size_t offset, std::uint32_t value) {
    pokeU32(bytes_, offset, value);
    return *this;
}

GamWriter& GamWriter::fill(std::size_t offset, std::size_t count, std::uint8_t value) {
    for (std::size_t i = 0; i < count; ++i)
        pokeU8(bytes_, offset + i, value);
    return *this;
}

GamWriter& GamWriter::walkerCount(std::uint16_t count) {
    return u16(232, count);
}

// Leaves the count word at 232 alone; a caller that fills slots sets it through walkerCount.
GamWriter& GamWriter::walker(std::size_t slot, const GamWalker& walker) {
    u16(234 + 2 * slot, walker.chassis);
    // Records are 29 bytes apart, so slot 1 starts at 287. Twelve of them end at 606, where the
    // ammunition counts begin.
    for (std::size_t i = 0; i < walker.record.size(); ++i)
        byte(258 + 29 * slot + i, walker.record[i]);
    for (std::size_t row = 0; row < 3; ++row) {
        u16(ammoAt(606, slot, row), walker.ammoCounts[row]);
        u16(ammoAt(762, slot, row), walker.ammoKinds[row]);
    }
    return *this;
}

// Writes the twelve slots in full, empty ones included, so nothing of an earlier market remains.
// To store a wrong count, call marketCount afterwards, because this method ends by writing its
// own.
GamWriter& GamWriter::market(const std::array<GamWalker, 12>& slots, std::uint16_t stampA,
                             std::uint16_t stampB) {
    std::uint16_t filled = 0;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const GamWalker& slot = slots[s];
        u16(908 + 2 * s, slot.chassis);
        for (std::size_t i = 0; i < slot.record.size(); ++i)
            byte(932 + 29 * s + i, slot.record[i]);
        for (std::size_t row = 0; row < 3; ++row) {
            u16(ammoAt(678, s, row), slot.ammoCounts[row]);
            u16(ammoAt(834, s, row), slot.ammoKinds[row]);
        }
        if (slot.chassis != 0xFFFF)
            ++filled;
    }
    u16(1806, stampA);
    u16(1808, stampB);
    return marketCount(filled);
}

GamWriter& GamWriter::marketCount(std::uint16_t count) {
    return u16(906, count);
}

GamWriter& GamWriter::offers(const std::vector<GamOffer>& offers, std::uint8_t dateByte) {
    offerCount(static_cast<std::uint16_t>(offers.size()));
    byte(1802, dateByte);
    for (std::size_t j = 0; j < offers.size(); ++j) {
        const GamOffer& o = offers[j];
        // The order of this list is the order of the rows in the block, so swapping two names
        // moves their fields.
        const std::uint16_t words[13] = {
            o.dataPointer, o.targetPlanetIndex, o.targetSlot, o.category, o.heavy,      o.medium,    o.light,
            o.pay,         o.salvage,           o.advance,    o.payCap,   o.salvageCap, o.advanceCap};
        // Stored by field, not by offer: a row holds one field for six offers in 12 bytes. The pay
        // (row 7) of offer 2 lies at 1282 + 84 + 4 = 1370.
        for (std::size_t a = 0; a < 13; ++a)
            u16(1282 + 12 * a + 2 * j, words[a]);
        u16(1507 + 2 * j, o.missionTypeWord);
    }
    return *this;
}

GamWriter& GamWriter::offerCount(std::uint16_t count) {
    return u16(1280, count);
}

// A recruit is spread over four byte arrays, each indexed by the same number; the three skill
// arrays start 43 bytes apart.
GamWriter& GamWriter::recruit(std::size_t index, std::uint8_t gunnery, std::uint8_t piloting,
                              std::uint8_t experience, std::uint8_t hired) {
    byte(1520 + index, gunnery);
    byte(1563 + index, piloting);
    byte(1606 + index, experience);
    return byte(119 + index, hired);
}

GamWriter& GamWriter::recruitBoard(const std::array<std::uint16_t, 8>& ids) {
    // Counts the non-zero ids wherever they stand; gaps are kept in place, so {5, 0, 9, 0, ...}
    // gives a count of 2.
    const auto listed = std::count_if(ids.begin(), ids.end(), [](std::uint16_t id) { return id != 0; });
    u16(214, static_cast<std::uint16_t>(listed));
    for (std::size_t i = 0; i < ids.size(); ++i)
        u16(216 + 2 * i, ids[i]);
    return *this;
}

GamWriter& GamWriter::crew(std::uint16_t count, const std::array<GamCrewSlot, 4>& slots) {
    u16(109, count);
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const GamCrewSlot& slot = slots[s];
        u16(111 + 2 * s, slot.recruitId);
        // Slot 0 has no wage class, and its word at 162 is left as it was.
        if (s > 0)
            u16(162 + 2 * s, slot.wageClass);
        u16(170 + 2 * s, slot.gunnery);
        u16(178 + 2 * s, slot.piloting);
        u16(186 + 2 * s, slot.kept);
        u16(194 + 2 * s, slot.walkerSlot);
        u16(202 + 2 * s, slot.portrait);
    }
    return *this;
}

GamWriter& GamWriter::savedContract(const std::array<std::uint8_t, 8>& bytes, std::uint16_t payK,
                                    std::uint16_t salvage, std::uint16_t advance, std::uint16_t balanceK,
                                    std::uint16_t targetClass, bool pending) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        byte(1 + i, bytes[i]);
    u16(1458, payK);
    u16(1460, salvage);
    u16(1462, advance);
    u16(1464, balanceK);
    u16(1803, targetClass);
    return byte(32, pending ? 1 : 0);
}

// Growing appends zero bytes and shrinking drops the tail, including fields already written there.
GamWriter& GamWriter::resize(std::size_t size) {
    bytes_.resize(size, 0);
    return *this;
}

}  // namespace testsupport
