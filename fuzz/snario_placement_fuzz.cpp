// The battle placement reader of the scenario file on any input, with the facing of every placement
// it accepts: a placement that reads whole always has a facing for both sides.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "fuzz/terrain_seeds.h"
#include "launch/original_battle_setup.h"
#include "launch/snario_placement.h"
#include "tests/support/snario_writer.h"
#include "tests/support/synthetic_terrain.h"

namespace {

// Writes the whole file, three lengths of it, one with a selector out of range and an empty one.
void writeSeeds(terrainfuzz::SeedFolder& seeds) {
    testsupport::SnarioSpec recipe = testsupport::syntheticScenarioSpec();
    const std::vector<std::uint8_t> whole = testsupport::snarioBytes(recipe);
    seeds.add(whole);
    for (const std::size_t cut : {std::size_t{2416}, std::size_t{3524}, std::size_t{40}}) {
        // Each length starts again from the whole file, so the cuts do not build on each other.
        std::vector<std::uint8_t> shorter = whole;
        shorter.resize(cut);
        seeds.add(shorter);
    }
    // One above the highest selector that checkGroup accepts, which is 3.
    recipe.scenarios[2].playerSelectors[0] = 4;
    seeds.add(testsupport::snarioBytes(recipe));
    seeds.add({});
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

// The 32 bytes at blockOffset must lie inside the file: with 100 bytes the last good offset is 68.
// The sign is tested first because the cast would hide it: -1 becomes the largest 64-bit value,
// and adding 32 wraps it to 31, which would pass.
void checkGroup(const PlacementGroup& group, std::size_t size) {
    check(group.selector <= 3);
    check(group.blockOffset >= 0 && static_cast<std::uint64_t>(group.blockOffset) + 32 <= size);
    for (const PlacementCoordinate& c : group.coordinates)
        check(c.worldX == c.cellX * 500.0 && c.worldZ == c.cellZ * 500.0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    terrainfuzz::writeSeedsWhenAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file(data, data + size);
    // Each input is read at three scenario indexes, and for each of them at every selector row up
    // to and including the last. A refused combination only skips to the next one.
    for (const std::uint64_t index : {0u, 2u, 19u}) {
        for (std::uint64_t row = 0; row <= kLastMissionSelectorRow; ++row) {
            SnarioPlacement placement;
            try {
                placement = parseSnarioPlacement(file, index, row, 500.0);
            } catch (const std::runtime_error&) {
                continue;
            }
            checkGroup(placement.player, size);
            checkGroup(placement.opposing, size);
            const bool modeFour = placement.player.mode == 4 || placement.opposing.mode == 4;
            // Holds both ways: the dedicated part is there when at least one side has mode 4, and
            // absent when neither has.
            check((placement.dedicated.present != 0) == modeFour);
            for (const std::int32_t side : {0, 1}) {
                // Outside the try, so an exception here ends the run as a failure. A facing that
                // is not a number fails the range check too, since both comparisons are then
                // false.
                const double facing = placementInitialFacing(placement, side);  // never refused here
                check(facing >= -std::numbers::pi && facing <= std::numbers::pi);
            }
        }
    }
    return 0;
}
