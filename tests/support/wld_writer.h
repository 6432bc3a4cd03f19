#pragma once
// Writer of terrain world files (.WLD): the inverse of parseTerrainWorldFile, 14 bytes an entry.
#include <cstdint>
#include <vector>

namespace testsupport {

struct WldEntrySpec {
    std::uint16_t kind = 0;
    std::int32_t x = 0;  // old world units
    std::int32_t z = 0;
    std::int32_t extra = 0;  // base height
};

void appendWldEntry(std::vector<std::uint8_t>& bytes, const WldEntrySpec& entry);
std::vector<std::uint8_t> wldBytes(const std::vector<WldEntrySpec>& entries);

}  // namespace testsupport
