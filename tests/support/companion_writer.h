#pragma once
// The writer of the mech-state companion, from the file's description: header, entries and the
// trailing checksum, each part given plainly so that a test can make any of them wrong. Beside it an
// intact detailed damage record of a chassis, the record a companion entry normally carries.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mechs/exact_mech_state.h"

namespace testsupport {

using CompanionBytes = std::vector<std::uint8_t>;

// FNV-1a from the companion's basis 0x14650fb0739d0383.
std::uint64_t companionChecksum(const std::uint8_t* bytes, std::size_t count);

struct CompanionEntrySpec {
    std::string identity;
    std::optional<DetailedMechState> detailed;
    std::uint8_t presenceByte = 0xFF;  // 0xFF: 1 with a record, else 0
};

struct CompanionFileSpec {
    std::string marker = "QZ_EXACT_MECH_STATE";
    std::optional<std::uint32_t> markerLength;  // default: the marker's length
    std::uint32_t version = 1;
    std::uint64_t imageChecksum = 0;
    std::optional<std::uint32_t> count;  // default: the number of entries
    std::vector<CompanionEntrySpec> entries;
    CompanionBytes extra;  // between the last entry and the trailer
};

// Every part in order, then the checksum of all of it.
CompanionBytes writeCompanionFile(const CompanionFileSpec& recipe);
// The file's header for a block: its checksum in the header.
CompanionFileSpec companionFor(const std::vector<std::uint8_t>& gamImage);
// A record in the file's field order, every field as stored.
CompanionBytes serialisedDetailedState(const DetailedMechState& detailed);
// Recomputes the trailer after a change to the body.
void resealCompanion(CompanionBytes& bytes);

// Every section at the maximum of the chassis's damage profile, ids at their positions, four
// working actuators in each actuator system, nothing damaged.
DetailedMechState intactDetailedState(std::string_view chassisId);

}  // namespace testsupport
