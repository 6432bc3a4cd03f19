// The mech-state companion reader on any input taken as a companion of a fixed save block. The
// harness writes the block's checksum into the header and seals the trailer, so that the input
// reaches the entries. What the reader accepts, the writer writes back, and reading that gives the
// same entries.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

#include "campaign/chassis_table.h"
#include "campaign/gam_image.h"
#include "campaign/mech_state_companion.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/companion_writer.h"
#include "tests/support/gam_writer.h"

namespace {

constexpr std::size_t kImageChecksumOffset = 27;

// A block of four walkers; the companion's entries follow its slots.
const GamImage& saveBlock() {
    static const GamImage image = [] {
        testsupport::GamWriter writer;
        writer.walkerCount(4);
        for (std::size_t slot = 0; slot < 4; ++slot) {
            testsupport::GamWalker walker;
            walker.chassis = static_cast<std::uint16_t>(2 * slot);
            writer.walker(slot, walker);
        }
        return writer.bytes();
    }();
    return image;
}

// The header's block checksum and the trailer, as the input's length allows.
void seal(std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= kImageChecksumOffset + 8 + 8) {
        const std::uint64_t sum = mechStateChecksum(saveBlock());
        for (std::size_t k = 0; k < 8; ++k)
            bytes[kImageChecksumOffset + k] = static_cast<std::uint8_t>(sum >> (8 * k));
    }
    if (bytes.size() >= 8)
        testsupport::resealCompanion(bytes);
}

void writeSeeds(const std::function<void(const std::vector<std::uint8_t>&)>& seed) {
    const GamImage& image = saveBlock();
    seed(writeMechStateCompanion(image, {}));
    std::vector<CompanionRosterEntry> roster;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        CompanionRosterEntry entry;
        entry.identity = *chassisIdFromIndex(static_cast<ChassisType>(2 * slot));
        if (slot % 2 == 0)
            entry.detailedState = testsupport::intactDetailedState(entry.identity);
        roster.push_back(std::move(entry));
    }
    const std::vector<std::uint8_t> whole = writeMechStateCompanion(image, roster);
    seed(whole);
    // The writer's wrong parts: a long marker length, a count above the limit, bytes left over.
    testsupport::CompanionFileSpec recipe = testsupport::companionFor(image);
    recipe.markerLength = 4096;
    seed(testsupport::writeCompanionFile(recipe));
    recipe = testsupport::companionFor(image);
    recipe.count = 13;
    seed(testsupport::writeCompanionFile(recipe));
    recipe = testsupport::companionFor(image);
    recipe.entries.push_back({roster[0].identity, roster[0].detailedState, 2});
    recipe.extra = {1, 2, 3};
    seed(testsupport::writeCompanionFile(recipe));
    seed(std::vector<std::uint8_t>(whole.begin(),
                                   whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    seal(bytes);
    std::vector<CompanionRosterEntry> entries;
    try {
        entries = readMechStateCompanion(saveBlock(), bytes);
    } catch (const std::exception&) {
        return 0;
    }
    check(entries.size() <= kCompanionMaxEntries);
    const std::vector<std::uint8_t> written = writeMechStateCompanion(saveBlock(), entries);
    check(readMechStateCompanion(saveBlock(), written) == entries);
    return 0;
}
