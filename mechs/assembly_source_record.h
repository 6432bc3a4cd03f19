#pragma once
// The record a posed component shows, taken from the parsed model table by id. The heaviest
// chassis' table is known to carry two defective limb records (2 and 3); with the definition's
// limb-correction flag they are repaired before meshing, but only when both are recognised by
// their fingerprints, so any other table passes unchanged.
#include <cstdint>
#include <string_view>

#include "gamedata/legacy_model_records.h"
#include "mechs/limb_correction_fingerprints.h"
#include "mechs/posed_assembly.h"

namespace mech3d {

// The heaviest chassis, whose definition carries the limb-correction flag, and the model-table
// stem both defective records carry.
inline constexpr std::string_view kLimbCorrectionChassisId = "castovane";
inline constexpr std::string_view kLimbCorrectionTableStem = "CZTPCK";

// A copy of the record with that id, corrected when the flag is set, the id is 2 or 3, and the
// table's records 2 and 3 are the recognised defective pair with the parts and vertices the repair
// reads; unknown fingerprints leave every record as it is. Throws "assembly source record not found: <id>".
// The fingerprints are required so that no posing path can lose the player's ones on the way.
qz::legacy3d::LegacyModelRecord assemblySourceRecord(const ModelTable& table, std::int32_t recordId,
                                                     std::int32_t limbCorrection,
                                                     const LimbCorrectionFingerprints& expected);

// The same lookup against the fingerprints built into the program, which holds none (they are values
// of the player's copy, given in qzvalues.ini): it never repairs. Posing uses the form above.
qz::legacy3d::LegacyModelRecord assemblySourceRecord(const ModelTable& table, std::int32_t recordId,
                                                     std::int32_t limbCorrection);

// FNV-1a 64 from the standard basis over the record's geometry and command structure, every
// integer and count mixed as four little-endian bytes.
std::uint64_t modelRecordFingerprint(const qz::legacy3d::LegacyModelRecord& record);

// The fingerprints of the table's records 2 and 3 as they stand (each unknown when the table lacks
// it): on a known-good copy's table of the heaviest chassis, those the repair must recognise.
LimbCorrectionFingerprints tableLimbFingerprints(const ModelTable& table);

}  // namespace mech3d
