// The qzvalues.ini reader on any input taken as the file's text, against the synthetic planet
// catalog: it reports at most its capped number of lines, none with a control byte, and the values
// it reads, written out and read again, stay the same.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/story_values_file.h"
#include "fuzz/fuzz_seeds.h"
#include "gamedata/planet_catalog.h"
#include "tests/support/main_image_builder.h"
#include "tests/support/synthetic_story_values.h"

namespace {

// Built at the first call and kept for the whole run, so the cost of making the image is not paid
// for each input. Both reads of an input use this same catalog.
const std::vector<PlanetRecord>& planets() {
    static const std::vector<PlanetRecord> catalog =
        readPlanetTableFromImage(testsupport::completeCampaignImage());
    return catalog;
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

const mech3d::LimbCorrectionFingerprints kLimbs{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};

void writeSeeds(const std::function<void(const std::vector<std::uint8_t>&)>& seed) {
    const StoryValues values = testsupport::syntheticStoryValues();
    seed(bytesOf(testsupport::storyValuesFileText(values, kLimbs)));
    seed(bytesOf(testsupport::storyValuesFileText(values)));
    // A file with gaps: an id of 0, a constant without a value, an empty name and only the second
    // fingerprint.
    StoryValues some = values;
    some.fixedPlanetIds[1] = 0;
    some.fallbackConstants[2].reset();
    some.personNames[0].clear();
    seed(bytesOf(testsupport::storyValuesFileText(some, {std::nullopt, kLimbs.record3})));
    // Lines added after a complete file, so keys come twice. 0x100000000 is one more than 32 bits
    // can hold, the name has 38 letters, and QZ are not hex digits.
    seed(bytesOf(testsupport::storyValuesFileText(values) +
                 "fixed_planet_2=NOWHERE\nfallback_constant_1=0x100000000\nperson_1=" + std::string(38, 'N') +
                 "\ncolour=red\n[Story]\nperson_2=X\n[models]\ndefective_limb_fingerprint_1=QZ\n"));
    constexpr char kControlBytes[] = "[story]\r\n person_1 = \x01\x9B\\\xFF \r\n=\n\0=\n";
    // The length is given because the text holds a zero byte, where a view made from the pointer
    // alone would end. The 1 taken off is the closing zero of the literal.
    seed(bytesOf(std::string_view(kControlBytes, sizeof kControlBytes - 1)));
    seed({});
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Refuses bytes 0 to 31 and 127 to 159. The cast matters where char is signed: 0xE4 would
// otherwise be -28, fall below 32 and be refused, though 228 is allowed.
bool clean(const std::string& line) {
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || (byte >= 127 && byte <= 159))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StoryValuesFile read = parseStoryValuesFile(text, planets());
    // One line more than the shown number is allowed, and no further ones however many lines of
    // the input are bad.
    check(read.problems.size() <= kStoryValuesFileShownProblems + 1);
    for (const std::string& line : read.problems)
        check(line.starts_with("qzvalues.ini: ") && clean(line));
    // Compares the values of two reads and not the texts, since comments, spacing and refused
    // lines of the input are not part of the values written out.
    const StoryValuesFile again =
        parseStoryValuesFile(testsupport::storyValuesFileText(read.story, read.limbFingerprints), planets());
    check(again.story == read.story);
    check(again.limbFingerprints == read.limbFingerprints);
    return 0;
}
