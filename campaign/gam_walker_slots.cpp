/*
 * Moves owned walkers between the campaign's list and the twelve slots of a save, each made of a
 * chassis word, a condition record and ammunition. Writing packs the list into the first slots and
 * compares each with the base image to decide what to replace. Reading accepts gaps between slots,
 * so it also reports where each slot's walker ended up in the list.
 */
#include "campaign/gam_walker_slots.h"

#include <algorithm>

#include "campaign/gam_block_codecs.h"
#include "campaign/gam_mech_record.h"

void writeGamWalkerSlots(GamImage& image, const std::vector<MechRecord>& mechs) {
    const std::size_t count = std::min(mechs.size(), kGamWalkerSlots);
    writeGamU16(image, kGamMechCountOffset, static_cast<std::uint16_t>(count));
    for (std::size_t j = 0; j < kGamWalkerSlots; ++j) {
        const std::size_t chassisPosition = kGamMechChassisOffset + 2 * j;
        const std::size_t recordPosition = kGamMechRecordsOffset + kGamMechRecordSize * j;
        // Must be read before the chassis word is overwritten, as it tells whether the base image
        // held the same chassis in this slot.
        const std::uint16_t baseWord = readGamU16(image, chassisPosition);
        if (j < count) {
            const MechRecord& mech = mechs[j];
            const auto chassis = static_cast<std::uint16_t>(normaliseChassisType(mech.chassisType));
            const bool sameChassis = baseWord == chassis;
            writeGamU16(image, chassisPosition, chassis);
            encodeGamMechRecord(image, recordPosition, mech);
            writeGamMechAmmunition(image, j, defaultAmmunitionLoadout(mech), mech.ammunition, sameChassis);
            continue;
        }
        // A slot already empty in the base is left alone, so its remaining bytes survive the save.
        // Otherwise the old walker's ammunition and record are cleared below.
        if (baseWord == kGamEmptyWalkerSlot)
            continue;
        writeGamU16(image, chassisPosition, kGamEmptyWalkerSlot);
        writeGamMechAmmunition(image, j, AmmunitionCounts{}, AmmunitionCounts{}, false);
        // Writes directly, without the range check of the field writers, so the image must reach
        // the end of the record. The last one ends at byte 605.
        std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(recordPosition), kGamMechRecordSize,
                    std::uint8_t{0});
    }
}

std::vector<MechRecord> readGamWalkers(ByteSpan image, std::array<std::uint16_t, 12>& slotMap) {
    slotMap.fill(kGamEmptyWalkerSlot);
    const std::size_t wanted = std::min<std::size_t>(readGamU16(image, kGamMechCountOffset), kGamWalkerSlots);
    std::vector<MechRecord> mechs;
    // Slots without a valid chassis do not count towards wanted, so the search goes on past them.
    // With a count of 2 and walkers in slots 0 and 2, slotMap starts 0, 0xFFFF, 1.
    for (std::size_t i = 0; i < kGamWalkerSlots && mechs.size() < wanted; ++i) {
        const std::optional<ChassisType> type =
            isValidChassisType(readGamU16(image, kGamMechChassisOffset + 2 * i));
        if (!type)
            continue;
        slotMap[i] = static_cast<std::uint16_t>(mechs.size());
        // The walker is built from its chassis first, because the record holds only losses and the
        // ammunition reader needs the default loadout.
        MechRecord mech = makeMechFromChassis(*type, -1);
        applyGamMechRecord(image, kGamMechRecordsOffset + kGamMechRecordSize * i, mech);
        mech.ammunition = readGamMechAmmunition(image, i, defaultAmmunitionLoadout(mech));
        mechs.push_back(std::move(mech));
    }
    return mechs;
}
