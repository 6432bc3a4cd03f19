/*
 * Unpacks the payload of a cockpit file: the header selects one of two decoders and gives the size
 * the output must have. Both decoders write through BoundedOutput and walk the coded bytes to the
 * end, so a malformed code is reported ahead of a size mismatch. The LZW decoder also keeps an
 * LzwDictionary, which has to grow in step with the codes read because the code width follows from
 * it.
 */
#include "gamedata/cockpit_scr_codec.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::uint32_t kLzwFirstFree = 257;
constexpr std::uint32_t kLzwStartWidth = 9;
constexpr std::uint32_t kLzwMaxWidth = 12;
constexpr std::uint32_t kLzwNameableCodes = 1u << kLzwMaxWidth;

// Output that stops growing once it is longer than the declared size: such a stream fails with the
// size mismatch at its end anyway, but the rest of it must still be walked for the errors that come
// first.
class BoundedOutput {
  public:
    explicit BoundedOutput(std::uint32_t declared) : declared_(declared) {}

    // The stored bytes never exceed declared_, as callers ask here before appending, so the
    // subtraction cannot wrap. After markOverflow nothing fits any more, not even zero bytes.
    bool fits(std::uint64_t more) const { return !overflow_ && more <= declared_ - bytes_.size(); }
    void markOverflow() { overflow_ = true; }
    ByteImage& bytes() { return bytes_; }
    bool exact() const { return !overflow_ && bytes_.size() == declared_; }

  private:
    std::uint64_t declared_;
    ByteImage bytes_;
    bool overflow_ = false;
};

// One string of the LZW dictionary as its prefix code and last byte, with its first byte and length
// so that an entry costs a few bytes whatever the length of its string.
struct LzwString {
    std::uint16_t prefix = 0;
    std::uint8_t last = 0;
    std::uint8_t first = 0;
    std::uint32_t length = 0;
};

// A code is the index of its string in strings_. An entry's prefix is always an older code, so
// following prefixes ends at a single byte.
class LzwDictionary {
  public:
    LzwDictionary() {
        strings_.reserve(kLzwNameableCodes);
        for (std::uint32_t b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::uint8_t>(b);
            strings_.push_back(LzwString{0, byte, byte, 1});
        }
        // The filler keeps index and code aligned, so the first new string lands at index 257.
        strings_.push_back(LzwString{});  // 256: never defined
    }

    std::uint64_t nextFree() const { return nextFree_; }
    bool defined(std::uint32_t code) const { return code != 256 && code < strings_.size(); }
    const LzwString& at(std::uint32_t code) const { return strings_[code]; }

    // Codes beyond 4095 keep being counted although no 12-bit code can name them, so they are not
    // stored.
    void define(std::uint32_t prefix, std::uint8_t last) {
        if (nextFree_ < kLzwNameableCodes) {
            const LzwString& head = strings_[prefix];
            strings_.push_back(
                LzwString{static_cast<std::uint16_t>(prefix), last, head.first, head.length + 1});
        }
        ++nextFree_;
    }

    // Follows the prefixes from the last byte to the first and so fills the output backwards. If
    // 257 has prefix 65 and last byte 66, it writes 66 into the second place, then 65 into the
    // first.
    void write(std::uint32_t code, ByteImage& out) const {
        const LzwString* s = &strings_[code];
        const std::size_t end = out.size() + s->length;
        out.resize(end);
        for (std::size_t at = end; at-- > end - strings_[code].length;) {
            out[at] = s->last;
            s = &strings_[s->prefix];
        }
    }

  private:
    std::vector<LzwString> strings_;
    std::uint64_t nextFree_ = kLzwFirstFree;
};

// The caller must make sure that width bits remain. A 9-bit code at position 9 takes bits 1 to 7
// of byte 1 as its low seven bits and bits 0 and 1 of byte 2 as its top two.
std::uint32_t readCode(ByteSpan coded, std::uint64_t position, std::uint32_t width) {
    std::uint32_t code = 0;
    for (std::uint32_t k = 0; k < width; ++k, ++position) {
        const std::uint8_t byte = coded[static_cast<std::size_t>(position / 8)];
        code |= static_cast<std::uint32_t>((byte >> (position & 7u)) & 1u) << k;
    }
    return code;
}

}  // namespace

CockpitBinPayload decodeCockpitBinPayload(ByteSpan binData) {
    if (binData.size() < kCockpitBinHeaderBytes)
        throw std::runtime_error("cockpit SCR BIN payload is too small");
    CockpitBinPayload payload;
    payload.codec = binData[0];
    // Low byte first: 2C 01 00 00 declares 300 bytes.
    const std::uint32_t size =
        static_cast<std::uint32_t>(binData[1]) | static_cast<std::uint32_t>(binData[2]) << 8 |
        static_cast<std::uint32_t>(binData[3]) << 16 | static_cast<std::uint32_t>(binData[4]) << 24;
    const ByteSpan coded = binData.subspan(kCockpitBinHeaderBytes);
    if (payload.codec == kCockpitCodecRle)
        payload.bytes = decodeCockpitRle(coded, size);
    else if (payload.codec == kCockpitCodecLzw)
        payload.bytes = decodeCockpitLzw(coded, size);
    else
        throw std::runtime_error("unsupported cockpit SCR BIN codec");
    return payload;
}

ByteImage decodeCockpitRle(ByteSpan coded, std::uint32_t decodedSize) {
    if (decodedSize > kCockpitDecodedSizeLimit)
        throw std::runtime_error("cockpit SCR codec 1 decoded size exceeds the limit");
    BoundedOutput out(decodedSize);
    const std::uint64_t length = coded.size();
    std::uint64_t p = 0;
    // Reaching the declared size does not end the loop; further output then counts as overflow and
    // fails at the end.
    while (p < length) {
        const std::uint8_t c = coded[static_cast<std::size_t>(p)];
        if (c >= 0x80) {
            if (p + 1 >= length)
                throw std::runtime_error("cockpit SCR codec 1 run is missing value");
            // 83 41 gives three bytes of 41. Control byte 80 gives none but still consumes its
            // value byte.
            const std::uint64_t count = c & 0x7Fu;
            if (out.fits(count))
                out.bytes().insert(out.bytes().end(), static_cast<std::size_t>(count),
                                   coded[static_cast<std::size_t>(p + 1)]);
            else
                out.markOverflow();
            p += 2;
        } else {
            // The literal may end exactly at the end of the input. A control byte of 0 copies
            // nothing and advances by one.
            const std::uint64_t next = p + c + 1;
            if (next > length)
                throw std::runtime_error("cockpit SCR codec 1 literal exceeds input");
            if (out.fits(c))
                out.bytes().insert(out.bytes().end(), coded.begin() + static_cast<std::ptrdiff_t>(p + 1),
                                   coded.begin() + static_cast<std::ptrdiff_t>(next));
            else
                out.markOverflow();
            p = next;
        }
    }
    if (!out.exact())
        throw std::runtime_error("cockpit SCR codec 1 decoded size mismatch");
    return std::move(out.bytes());
}

ByteImage decodeCockpitLzw(ByteSpan coded, std::uint32_t decodedSize) {
    if (decodedSize > kCockpitDecodedSizeLimit)
        throw std::runtime_error("cockpit SCR codec 2 decoded size exceeds the limit");
    BoundedOutput out(decodedSize);
    LzwDictionary dictionary;
    const std::uint64_t totalBits = static_cast<std::uint64_t>(coded.size()) * 8u;
    std::uint64_t position = 0;
    std::uint32_t width = kLzwStartWidth;
    bool hasPrevious = false;
    std::uint32_t previous = 0;
    for (;;) {
        // position never passes totalBits, so the difference cannot wrap. Rounding position up to
        // bytes must give the input size, which refuses eight or more unused bits: two 9-bit codes
        // in three bytes leave six, which is accepted.
        if (totalBits - position < width) {
            if ((position + 7) / 8 == coded.size() && out.exact())
                return std::move(out.bytes());
            throw std::runtime_error("cockpit SCR codec 2 decoded size mismatch");
        }
        const std::uint32_t code = readCode(coded, position, width);
        position += width;
        // The first code has no predecessor and defines nothing, so it must be a single byte. Each
        // later code completes one string, the previous one plus the first byte of the current
        // one.
        if (dictionary.defined(code)) {
            if (hasPrevious)
                dictionary.define(previous, dictionary.at(code).first);
        } else if (hasPrevious && code == dictionary.nextFree()) {
            // The string being defined is the one read: the previous string and its own first byte.
            dictionary.define(previous, dictionary.at(previous).first);
        } else {
            throw std::runtime_error("cockpit SCR codec 2 bad LZW code");
        }
        // After 256 codes nextFree reaches 512, which the next code may already name, so that code
        // is read with 10 bits. One step per code is enough, as each defines at most one string.
        if (hasPrevious && dictionary.nextFree() >= (1u << width) && width < kLzwMaxWidth)
            ++width;
        const std::uint32_t length = dictionary.at(code).length;
        if (out.fits(length))
            dictionary.write(code, out.bytes());
        else
            out.markOverflow();
        previous = code;
        hasPrevious = true;
    }
}
