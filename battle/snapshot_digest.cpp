#include "battle/snapshot_digest.h"

namespace qz::battle {

// The section-by-section digest of every snapshot field arrives with the tick rules; until then
// every snapshot fingerprints as 0, which no comparison may take for a proof of equality.
std::uint64_t snapshotDigest(const BattleSnapshot&) {
    return 0;
}

}  // namespace qz::battle
