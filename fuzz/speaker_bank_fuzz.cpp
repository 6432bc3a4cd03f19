// The PC-speaker bank with every container and program check on any bytes.
#include <span>

#include "audio/speaker_bank.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/speaker_bank_writer.h"

// Seeds two banks, each whole and cut to its first third, so the corpus also holds a bank that
// stops early.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::writeSeedsIfAsked([](auto&& seed) {
        for (const auto& bank : {testsupport::simpleSpeakerBank(), testsupport::inventedSpeakerBank()}) {
            const std::vector<std::uint8_t> bytes = testsupport::writeSpeakerBank(bank);
            seed(bytes);
            seed(std::vector<std::uint8_t>(bytes.begin(),
                                           bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 3)));
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The result is dropped: this target only runs the parser. The span points straight at the
    // fuzzer's bytes, which stay valid for this call.
    fuzzseeds::tryRead([&] { qz::audio::parseSpeakerBank(std::span<const std::uint8_t>(data, size)); });
    return 0;
}
