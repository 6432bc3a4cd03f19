#pragma once
// The fingerprints (modelRecordFingerprint) by which the heaviest chassis' two defective limb
// records are recognised before they are repaired. They are values of the player's data, which
// this project does not have: the player supplies them (qzvalues.ini), and while either is unknown
// the repair never applies.
#include <cstdint>
#include <optional>

namespace mech3d {

struct LimbCorrectionFingerprints {
    std::optional<std::uint64_t> record2;
    std::optional<std::uint64_t> record3;
    bool known() const { return record2.has_value() && record3.has_value(); }
    bool operator==(const LimbCorrectionFingerprints&) const = default;
};

}  // namespace mech3d
