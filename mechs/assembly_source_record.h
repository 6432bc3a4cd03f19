#pragma once
// The record a posed component shows, taken from the parsed model table by id. The heaviest
// chassis' table is known to carry two defective limb records (2 and 3); with the definition's
// limb-correction flag they are repaired before meshing, but only when both are recognised by
// their fingerprints, so any other table passes unchanged.
#include <cstdint>
#include <optional>
#include <string_view>

#include "gamedata/legacy_model_records.h"
#include "mechs/posed_assembly.h"

namespace mech3d {

// The model-table stem both defective records carry.
inline constexpr std::string_view kLimbCorrectionTableStem = "CZTPCK";

struct LimbCorrectionFingerprints {
    std::optional<std::uint64_t> record2;
    std::optional<std::uint64_t> record3;
    bool known() const { return record2.has_value() && record3.has_value(); }
};

// The fingerprints of the two defective records of the player's table. They are values of the
// player's data, which this project does not have: while they are empty the correction never
// applies (limbCorrectionAvailable() reports it), and tests supply their own.
inline constexpr LimbCorrectionFingerprints kDefectiveLimbFingerprints{};

bool limbCorrectionAvailable();

// A copy of the record with that id, corrected when the flag is set, the id is 2 or 3, and the
// table's records 2 and 3 are the recognised defective pair with the parts and vertices the repair
// reads. Throws "assembly source record not found: <id>".
qz::legacy3d::LegacyModelRecord assemblySourceRecord(
    const ModelTable& table, std::int32_t recordId, std::int32_t limbCorrection,
    const LimbCorrectionFingerprints& expected = kDefectiveLimbFingerprints);

// FNV-1a 64 from the standard basis over the record's geometry and command structure, every
// integer and count mixed as four little-endian bytes.
std::uint64_t modelRecordFingerprint(const qz::legacy3d::LegacyModelRecord& record);

}  // namespace mech3d
