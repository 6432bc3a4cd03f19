/*
 * Gathers the debrief's names and lines from raw images and from lists the caller owns. Names are
 * copied out as new strings, while the result lines are returned by reference.
 */
#include "screens/debrief_texts.h"

#include <string>

#include "gamedata/byte_strings.h"

namespace {

constexpr std::size_t kCommanderNameFirst = 59;
constexpr std::size_t kCommanderNameEnd = 71;
constexpr std::uint64_t kChassisNamePointers = 47984;
constexpr ChassisType kChassisFallbackType = 2;

}  // namespace

WideString commanderNameOfSave(ByteSpan saveImage) {
    WideString name;
    for (std::size_t i = kCommanderNameFirst; i < kCommanderNameEnd && i < saveImage.size(); ++i) {
        if (saveImage[i] == 0)
            break;
        name.push_back(static_cast<char16_t>(saveImage[i]));
    }
    return name;
}

WideString chassisNameOfType(ByteSpan mainImage, ChassisType type) {
    // Types above 9 have no row here; the row is replaced before the table is read.
    const ChassisType row = type <= 9 ? type : kChassisFallbackType;
    // Entries are 2 bytes each, so type 9 is read at 47984 + 18 = 48002. The value is a
    // data-segment pointer and must be converted before it can index the image.
    const std::uint16_t pointer = readImageU16(mainImage, kChassisNamePointers + 2 * row);
    return widenBytes(readAsciiString(mainImage, dataSegmentOffset(pointer)).text);
}

const std::vector<WideString>& debriefResultLines(bool victory, std::uint32_t employerHouse,
                                                  const ResultTexts& texts) {
    // The returned reference points into the caller's lists, so these must outlive its use.
    const auto& byHouse = victory ? texts.victoryByHouse : texts.defeatByHouse;
    if (employerHouse < byHouse.size() && !byHouse[employerHouse].empty())
        return byHouse[employerHouse];
    return victory ? texts.victory : texts.defeat;
}

WideString signedDecimal(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return WideString(digits.begin(), digits.end());
}
