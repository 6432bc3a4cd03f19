/*
 * Two lookups that keep no state: one gathers candidate numbers from the crew slots, the other
 * reads one byte of the main image.
 */
#include "campaign/periodic_boards.h"

#include <algorithm>
#include <stdexcept>

std::vector<std::uint16_t> hiredCandidateNumbers(const std::array<PilotRecord, kCrewSlotCount>& pilots) {
    std::vector<std::uint16_t> numbers;
    for (std::size_t slot = 1; slot < kCrewSlotCount; ++slot) {
        const PilotRecord& pilot = pilots[slot];
        // Numbers start at 1, as on the recruit board, where 0 marks an empty entry; recruitIndex
        // 0 becomes number 1.
        if (pilot.engaged && pilot.recruitIndex >= 0)
            numbers.push_back(static_cast<std::uint16_t>(pilot.recruitIndex + 1));
    }
    return numbers;
}

std::uint8_t housePriceByte(ByteSpan image, std::uint8_t house) {
    const std::uint64_t offset = kHousePriceBytesOffset + std::min<std::uint8_t>(house, 4);
    if (offset >= image.size())
        throw std::out_of_range("house price table is out of range");
    return image[static_cast<std::size_t>(offset)];
}
