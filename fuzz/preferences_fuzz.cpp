// The preferences reader on any input taken as the text of "qzvald.ini": the choices it reads are
// always within their ranges, and written out and read again they stay the same.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_seeds.h"
#include "shell/preferences.h"

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void writeSeeds(const std::function<void(const std::vector<std::uint8_t>&)>& seed) {
    for (std::int32_t index = 0; index < 8; ++index)
        seed(bytesOf(preferencesText(Preferences{index, index % 2 == 0, index % 3 == 0})));
    seed(bytesOf("[display]\r\nresolution = 1920x1080 \r\nfullscreen=1\r\n[controls]\r\nmouselook=0\r\n"));
    seed(bytesOf(
        "; a comment\n# another\n[controls]\nmouselook=yes\n[display]\nresolution=640x480\nfullscreen"));
    seed(bytesOf(std::string("[display]\nresolution=auto\0x\n", 27)));
    seed({});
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
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Preferences read = parsePreferences(text);
    check(read.resolutionIndex >= 0 && read.resolutionIndex <= 7);
    check(parsePreferences(preferencesText(read)) == read);
    return 0;
}
