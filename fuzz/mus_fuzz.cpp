// The MUS parser and its DOS-clock walk on any bytes.
#include <span>

#include "audio/mus_song.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/mus_writer.h"

// Seeds four invented songs, each whole and cut to its first half, and then eight bytes of 0xFF,
// in which every field has all its bits set.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::writeSeedsIfAsked([](auto&& seed) {
        for (int variant = 0; variant < 4; ++variant) {
            const testsupport::Bytes song = testsupport::inventedMusSong(variant);
            seed(song);
            seed(testsupport::Bytes(song.begin(),
                                    song.begin() + static_cast<std::ptrdiff_t>(song.size() / 2)));
        }
        seed(testsupport::Bytes(8, 0xFF));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The span borrows the fuzzer's buffer without a copy, so a read past size leaves the input
    // itself.
    fuzzseeds::tryRead([&] { qz::audio::parseMus(std::span<const std::uint8_t>(data, size)); });
    return 0;
}
