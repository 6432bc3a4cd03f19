/*
 * Builds the list of hireable pilots by walking the descriptor table and picking each record's
 * bytes out of the main image. The identifier is made first, because the error messages of the
 * later checks name the pilot by it. One bad record ends the whole read with an exception, so a
 * caller gets the full list or nothing.
 */
#include "gamedata/pilot_catalog.h"

#include <algorithm>
#include <stdexcept>

#include "gamedata/pilot_descriptors.h"
#include "gamedata/text_block.h"

namespace {

constexpr std::uint8_t kMaxPortrait = 21;
constexpr std::uint8_t kMaxSkillClass = 3;

// Row 7 gives "07"; hundreds are dropped.
std::string twoDigits(std::size_t row) {
    return std::string{static_cast<char>('0' + row / 10 % 10), static_cast<char>('0' + row % 10)};
}

bool isAsciiAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bytes of the name field as far as the image holds them; nothing when the field starts past
// the image.
std::string_view nameFieldBytes(ByteSpan image, std::uint64_t offset, std::uint64_t length) {
    // Returning early also keeps the subtraction below from wrapping round.
    if (offset >= image.size())
        return {};
    const std::uint64_t available = std::min<std::uint64_t>(length, image.size() - offset);
    return std::string_view(reinterpret_cast<const char*>(image.data()) + offset,
                            static_cast<std::size_t>(available));
}

}  // namespace

std::int32_t pilotFeeForGunnery(std::uint8_t gunnery) {
    constexpr std::int32_t kFees[] = {400, 600, 1000, 2000};
    // The test keeps the index inside the four fees; class 4 already gives 0.
    return gunnery <= kMaxSkillClass ? kFees[gunnery] : 0;
}

std::string pilotIdentifier(std::string_view nameField, std::size_t row) {
    std::string identifier;
    bool pendingSeparator = false;
    for (const char c : nameField) {
        if (c == '\0' || c == '\r' || c == '\n')
            break;
        if (!isAsciiAlphanumeric(c)) {
            // The separator is only noted here and written before the next letter or digit, so
            // trailing blanks add nothing. "A. B-2" becomes "a_b_2".
            pendingSeparator = !identifier.empty();
            continue;
        }
        if (pendingSeparator)
            identifier.push_back('_');
        pendingSeparator = false;
        identifier.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (identifier.empty())
        return "pilot_" + twoDigits(row);
    return identifier;
}

std::vector<PilotCandidate> readPilotTable(ByteSpan image) {
    std::vector<PilotCandidate> candidates;
    candidates.reserve(kPilotDescriptors.size());
    for (std::size_t row = 0; row < kPilotDescriptors.size(); ++row) {
        const PilotDescriptor& descriptor = kPilotDescriptors[row];
        const std::uint64_t a = descriptor.name.offset;

        PilotCandidate pilot;
        // A field past the image yields no bytes and so the fallback name, which lets the range
        // error below still say which row failed.
        pilot.identifier = pilotIdentifier(nameFieldBytes(image, a, descriptor.name.length), row);
        const bool taken = std::any_of(
            candidates.begin(), candidates.end(),
            [&](const PilotCandidate& earlier) { return earlier.identifier == pilot.identifier; });
        // A repeated "abc" in row 5 becomes "abc_05".
        if (taken)
            pilot.identifier += "_" + twoDigits(row);

        // The three skill and portrait bytes sit just before the name, so an offset below 3 would
        // reach in front of the image.
        if (a < 3 || a >= image.size()) {
            throw std::runtime_error("QZ_MAIN.EXE pilot metadata is out of range: " + pilot.identifier);
        }
        const std::size_t at = static_cast<std::size_t>(a);
        pilot.portrait = image[at - 3];
        pilot.gunnery = image[at - 2];
        pilot.piloting = image[at - 1];
        if (pilot.portrait < 1 || pilot.portrait > kMaxPortrait || pilot.gunnery > kMaxSkillClass ||
            pilot.piloting > kMaxSkillClass) {
            throw std::runtime_error("QZ_MAIN.EXE pilot metadata was not recognized: " + pilot.identifier);
        }

        WideString name = readTextBlock(image, descriptor.name).front();
        // For a name of blanks alone the search gives npos, and npos + 1 wraps to 0, so everything
        // is erased.
        name.erase(name.find_last_not_of(u' ') + 1);
        pilot.name = std::move(name);
        pilot.quoteLines = readTextBlock(image, descriptor.quote);
        pilot.fee = pilotFeeForGunnery(pilot.gunnery);
        candidates.push_back(std::move(pilot));
    }
    return candidates;
}
