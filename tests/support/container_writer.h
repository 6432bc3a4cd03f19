#pragma once
// Writer of the stored/RLE/LZW container: the inverse of decodeCodecPayload. Besides valid
// containers it packs hand-made LZW code streams, so tests can place a clear code or a width change
// exactly where a rule needs it.
#include <cstdint>
#include <span>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// The 5-byte header followed by `payload` as given (any codec byte, any declared size).
Bytes containerBytes(std::uint8_t codec, std::uint32_t declaredSize, std::span<const std::uint8_t> payload);

Bytes storedContainer(std::span<const std::uint8_t> data);
Bytes rleContainer(std::span<const std::uint8_t> data);
Bytes lzwContainer(std::span<const std::uint8_t> data, bool clearWhenFull = true);

// Run-length payload: repeats for runs of 3 or more bytes below 0x80, literal runs otherwise.
Bytes rleEncode(std::span<const std::uint8_t> data);

// LZW payload of data. The writer follows the decoder's width and dictionary rules; with
// clearWhenFull it sends a clear code (padded to 8 codes of its width) when the dictionary is
// full, otherwise the dictionary stays frozen.
Bytes lzwEncode(std::span<const std::uint8_t> data, bool clearWhenFull = true);

// Packs codes least-significant bit first, each at the width given.
class LzwCodePacker {
  public:
    void put(std::uint32_t code, std::uint32_t width);
    Bytes finish() const;

  private:
    Bytes bytes_;
    std::uint32_t bitCount_ = 0;
};

struct LzwCode {
    std::uint32_t code = 0;
    std::uint32_t width = 9;
};
Bytes packLzwCodes(std::span<const LzwCode> codes);

}  // namespace testsupport
