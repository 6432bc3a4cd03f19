/*
 * Encodes test data and puts the 5-byte header in front of it. The container functions store the
 * size of the data before encoding, not that of the payload. On the LZW path the dictionary search
 * hands codes to emit, which picks their width and passes them to a bit packer. The packer knows
 * no LZW rules, so hand-made streams can use it with any width it accepts.
 */
#include "tests/support/container_writer.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace testsupport {
namespace {

constexpr std::uint32_t kClear = 256;
constexpr std::uint32_t kFirstFree = 257;
constexpr std::uint32_t kDictionarySize = 4096;

// Mirrors the decoder's bookkeeping so every code goes out at the width the decoder reads it with.
class LzwWriter {
  public:
    explicit LzwWriter(bool clearWhenFull) : clearWhenFull_(clearWhenFull) {}

    Bytes encode(std::span<const std::uint8_t> data) {
        if (data.empty())
            return {};
        std::uint32_t current = data[0];
        for (std::size_t i = 1; i < data.size(); ++i) {
            const std::uint32_t key = (current << 8) | data[i];
            const auto found = dictionary_.find(key);
            if (found != dictionary_.end()) {
                current = found->second;
                continue;
            }
            // For the bytes 65 65 65 this sends 65 and stores 257 for the pair. The end of input
            // then sends 257, a code the decoder has yet to define when it reads it.
            emit(current);
            if (nextCode_ < kDictionarySize) {
                dictionary_.emplace(key, nextCode_++);
            } else if (clearWhenFull_) {
                emitClear();
            }
            current = data[i];
        }
        emit(current);
        return packer_.finish();
    }

  private:
    void emit(std::uint32_t code) {
        packer_.put(code, width_);
        ++codesAtWidth_;
        if (first_) {
            first_ = false;
            return;
        }
        // The decoder's count trails nextCode_ by one until both stop at 4096, as the first code
        // after a start or clear completes no pair. From 257 it reaches 512 after 256 codes, so
        // the 257th is the first at 10 bits.
        if (decoderNext_ < kDictionarySize) {
            ++decoderNext_;
            if (decoderNext_ >= (1u << width_) && width_ < 12) {
                ++width_;
                codesAtWidth_ = 0;
            }
        }
    }

    void emitClear() {
        packer_.put(kClear, width_);
        ++codesAtWidth_;
        // Eight codes of one width fill whole bytes. A full dictionary has had 2048 codes at 12
        // bits, so the clear is the 2049th and seven zeros follow it.
        while (codesAtWidth_ % 8 != 0) {
            packer_.put(0, width_);
            ++codesAtWidth_;
        }
        width_ = 9;
        decoderNext_ = kFirstFree;
        codesAtWidth_ = 0;
        first_ = true;
        dictionary_.clear();
        nextCode_ = kFirstFree;
    }

    bool clearWhenFull_;
    LzwCodePacker packer_;
    std::map<std::uint32_t, std::uint32_t> dictionary_;  // (prefix code << 8 | byte) -> code
    std::uint32_t nextCode_ = kFirstFree;
    std::uint32_t decoderNext_ = kFirstFree;
    std::uint32_t width_ = 9;
    std::uint32_t codesAtWidth_ = 0;
    bool first_ = true;
};

}  // namespace

Bytes containerBytes(std::uint8_t codec, std::uint32_t declaredSize, std::span<const std::uint8_t> payload) {
    Bytes out(5 + payload.size());
    out[0] = codec;
    for (std::size_t k = 0; k < 4; ++k)
        out[1 + k] = static_cast<std::uint8_t>(declaredSize >> (8 * k));
    std::copy(payload.begin(), payload.end(), out.begin() + 5);
    return out;
}

Bytes storedContainer(std::span<const std::uint8_t> data) {
    return containerBytes(0, static_cast<std::uint32_t>(data.size()), data);
}

Bytes rleContainer(std::span<const std::uint8_t> data) {
    return containerBytes(1, static_cast<std::uint32_t>(data.size()), rleEncode(data));
}

Bytes lzwContainer(std::span<const std::uint8_t> data, bool clearWhenFull) {
    return containerBytes(2, static_cast<std::uint32_t>(data.size()), lzwEncode(data, clearWhenFull));
}

Bytes rleEncode(std::span<const std::uint8_t> data) {
    Bytes out;
    const auto runAt = [&](std::size_t i) {
        std::size_t n = 1;
        while (i + n < data.size() && data[i + n] == data[i] && n < 255)
            ++n;
        return n;
    };
    std::size_t i = 0;
    while (i < data.size()) {
        const std::size_t run = runAt(i);
        // The high bit marks a repeat, so bytes of 0x80 or more can't form one. 05 05 05 90
        // becomes 85 03 01 90, while 256 bytes of 05 give a repeat of 255 and a literal of one.
        if (data[i] < 0x80 && run >= 3) {
            out.push_back(static_cast<std::uint8_t>(0x80 | data[i]));
            out.push_back(static_cast<std::uint8_t>(run));
            i += run;
            continue;
        }
        std::size_t end = i;
        // Takes at least one byte, since the repeat test has just failed at i, so the outer loop
        // advances. The cap keeps the length's high bit clear.
        while (end < data.size() && end - i < 0x7F && !(data[end] < 0x80 && runAt(end) >= 3))
            ++end;
        out.push_back(static_cast<std::uint8_t>(end - i));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                   data.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    return out;
}

Bytes lzwEncode(std::span<const std::uint8_t> data, bool clearWhenFull) {
    return LzwWriter(clearWhenFull).encode(data);
}

void LzwCodePacker::put(std::uint32_t code, std::uint32_t width) {
    if (width == 0 || width > 16)
        throw std::invalid_argument("LZW code width must be 1..16");
    // A code may start in mid-byte: 257 at width 9 gives 01 01 and leaves seven bits of the second
    // byte for the next code.
    for (std::uint32_t bit = 0; bit < width; ++bit, ++bitCount_) {
        if (bitCount_ % 8 == 0)
            bytes_.push_back(0);
        if ((code >> bit) & 1u)
            bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (1u << (bitCount_ % 8)));
    }
}

Bytes LzwCodePacker::finish() const {
    return bytes_;
}

Bytes packLzwCodes(std::span<const LzwCode> codes) {
    LzwCodePacker packer;
    for (const LzwCode& c : codes)
        packer.put(c.code, c.width);
    return packer.finish();
}

}  // namespace testsupport
