/*
 * Expands an LZW stream into a known number of bytes. lzwDecode draws codes through readLzwCode,
 * unwinds each into a string on a small stack and defines one new entry per code after the first.
 * The reader holds the bit position and the decode state the code width and next free code; a
 * clear code restarts the state but not the bit position.
 */
#include "gamedata/lzw_codec.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "gamedata/legacy3d_parse_error.h"

namespace qz::legacy3d {

std::uint32_t readLzwCode(LzwCodeReader& reader, std::uint32_t width, std::size_t decodedBytes,
                          std::uint32_t declaredSize) {
    std::uint32_t code = 0;
    std::uint32_t filled = 0;
    while (filled < width) {
        // A byte is fetched only when a bit of it is needed, so a code may end on the payload's
        // very last bit.
        if (reader.bitsUsed == 8) {
            if (reader.position >= reader.payload.size()) {
                throw ParseError("compressed stream ended early (decoded " + std::to_string(decodedBytes) +
                                 "/" + std::to_string(declaredSize) + " bytes)");
            }
            reader.current = reader.payload[reader.position++];
            reader.bitsUsed = 0;
        }
        // With width 9, bytes 41 01 give 0x41 from the first and one bit from the second, placed
        // at bit 8: code 0x141.
        const std::uint32_t take = std::min(8u - reader.bitsUsed, width - filled);
        const std::uint32_t bits =
            (static_cast<std::uint32_t>(reader.current) >> reader.bitsUsed) & ((1u << take) - 1u);
        code |= bits << filled;
        filled += take;
        reader.bitsUsed += take;
    }
    ++reader.codesAtWidth;
    return code;
}

void resetLzwAfterClear(LzwCodeReader& reader, LzwDecodeState& state) {
    // Eight codes of w bits fill exactly w bytes, so the skip goes to the end of such a group. The
    // clear code counts: as third code it leaves five to discard. The bitsLeft test keeps
    // readLzwCode from throwing here.
    while (reader.codesAtWidth % 8u != 0 && reader.bitsLeft() >= state.width) {
        readLzwCode(reader, state.width, 0, 0);
    }
    // Must follow the loop, which still reads at the old width.
    state = LzwDecodeState{};
    reader.codesAtWidth = 0;
}

std::vector<std::uint8_t> lzwDecode(ByteSpan payload, std::uint32_t declaredSize) {
    std::vector<std::uint8_t> out;
    out.reserve(declaredSize);
    // A clear code does not wipe this array; entries are overwritten as their codes are defined
    // again.
    std::array<LzwEntry, kLzwDictionarySize> dictionary{};
    // One string is at most the first byte, 4096 chain steps and the closing byte.
    std::array<std::uint8_t, kLzwDictionarySize + 4> stack{};
    std::size_t depth = 0;
    LzwCodeReader reader;
    reader.payload = payload;
    LzwDecodeState state;

    while (out.size() < declaredSize) {
        const std::uint32_t code = readLzwCode(reader, state.width, out.size(), declaredSize);
        if (code == kLzwClearCode) {
            resetLzwAfterClear(reader, state);
            continue;
        }
        if (!state.hasPrevious) {
            if (code > 255)
                throw ParseError("first LZW code after reset/start is not a literal");
            out.push_back(static_cast<std::uint8_t>(code));
            state.hasPrevious = true;
            state.previous = code;
            state.firstByte = static_cast<std::uint8_t>(code);
            continue;
        }
        std::uint32_t cur = code;
        // After literal 65, code 257 is not yet defined: 65 is pushed twice, the output gains two
        // bytes, and entry 257 becomes prefix 65 with suffix 65.
        if (code >= state.nextCode) {
            // The code being defined right now: the previous string plus its own first byte.
            stack[depth++] = state.firstByte;
            cur = state.previous;
        }
        std::uint32_t steps = 0;
        // Walks from the string's last byte to its first, which is why the stack is copied out in
        // reverse.
        while (cur > 255) {
            const LzwEntry& entry = dictionary[cur];
            if (entry.valid == 0)
                throw ParseError("missing LZW dictionary entry");
            stack[depth++] = entry.suffix;
            cur = entry.prefix;
            // Tested after the push, so the stack must hold one byte more than the allowed steps.
            if (++steps > kLzwDictionarySize)
                throw ParseError("LZW dictionary cycle detected");
        }
        stack[depth++] = static_cast<std::uint8_t>(cur);
        state.firstByte = static_cast<std::uint8_t>(cur);
        // The stack pops into the output until the declared size is reached; the rest is dropped.
        const std::size_t take = std::min<std::size_t>(depth, declaredSize - out.size());
        out.insert(out.end(), std::make_reverse_iterator(stack.begin() + static_cast<std::ptrdiff_t>(depth)),
                   std::make_reverse_iterator(stack.begin() + static_cast<std::ptrdiff_t>(depth - take)));
        depth = 0;
        // Once 4096 codes are in use, no more are defined until a clear code.
        if (state.nextCode < kLzwDictionarySize) {
            dictionary[state.nextCode] = LzwEntry{static_cast<std::uint16_t>(state.previous), state.firstByte,
                                                  static_cast<std::uint8_t>(1)};
            ++state.nextCode;
            // Defining entry 511 brings nextCode to 512, so the next code is read with 10 bits.
            if (state.nextCode >= (1u << state.width) && state.width < kLzwMaxWidth) {
                ++state.width;
                reader.codesAtWidth = 0;
            }
        }
        state.previous = code;
    }
    return out;
}

}  // namespace qz::legacy3d
