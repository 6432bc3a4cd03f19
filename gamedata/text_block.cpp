/*
 * Cuts a byte range of the main image into lines of 16-bit text, either strictly or leniently.
 * Both readers scan the block once, widen runs of printable bytes in one go, stop at the first NUL
 * and carry a flag for a preceding CR so that CR LF ends one line. The strict one throws on a bad
 * range, byte or line count, while the lenient one clamps the range, tidies the lines and falls
 * back to the key.
 */
#include "gamedata/text_block.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "gamedata/byte_strings.h"

namespace {

[[noreturn]] void fail(const char* what, const TextBlockRef& ref) {
    throw std::runtime_error(std::string(what) + std::string(ref.key));
}

bool isTextByte(std::uint8_t byte) {
    return byte == 0x09 || (byte >= 0x20 && byte <= 0x7E);
}

void appendWidened(WideString& line, ByteSpan bytes) {
    const std::size_t at = line.size();
    line.resize(at + bytes.size());
    for (std::size_t k = 0; k < bytes.size(); ++k)
        line[at + k] = static_cast<char16_t>(bytes[k]);
}

void trimTrailingBlanksAndTabs(WideString& line) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
        --end;
    line.resize(end);
}

}  // namespace

std::vector<WideString> readTextBlock(ByteSpan image, const TextBlockRef& ref) {
    // The order matters: the subtraction is unsigned and would wrap if the offset were past the
    // end. Comparing this way also avoids adding offset and length, which could overflow.
    if (ref.offset > image.size() || ref.length > image.size() - ref.offset) {
        fail("QZ_MAIN.EXE text block is out of range: ", ref);
    }
    const ByteSpan block =
        image.subspan(static_cast<std::size_t>(ref.offset), static_cast<std::size_t>(ref.length));
    std::vector<WideString> lines;
    // A block cannot hold more lines than bytes + 1, whatever the reference expects.
    lines.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(ref.lineCount, block.size() + 1)));
    WideString current;
    bool afterCarriageReturn = false;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const std::uint8_t byte = block[i];
        // Bytes after the NUL are not looked at, so they cannot raise the non-ASCII error.
        if (byte == 0x00)
            break;
        if (isTextByte(byte)) {
            // Whole runs at a time: the texts are mostly plain bytes.
            std::size_t end = i + 1;
            while (end < block.size() && isTextByte(block[end]))
                ++end;
            appendWidened(current, block.subspan(i, end - i));
            // Steps back one because the loop's own increment moves on to the byte that ended the
            // run.
            i = end - 1;
            afterCarriageReturn = false;
            continue;
        }
        // Must be worked out before the flag is overwritten on the next line. CR LF LF ends two
        // lines: the first LF is paired and clears the flag, the second stands alone.
        const bool pairedLineFeed = byte == 0x0A && afterCarriageReturn;
        afterCarriageReturn = byte == 0x0D;
        if (pairedLineFeed)
            continue;
        if (byte != 0x0D && byte != 0x0A)
            fail("QZ_MAIN.EXE text block contains non-ASCII data: ", ref);
        lines.push_back(std::move(current));
        // A moved-from string has no guaranteed content, so it is emptied before the next line is
        // built.
        current.clear();
    }
    // The last line is added even when empty: "A", CR LF, "B", CR LF gives three lines, the third
    // empty. Expected line counts must include it.
    lines.push_back(std::move(current));
    if (ref.lineCount != 0 && ref.lineCount != lines.size()) {
        fail("QZ_MAIN.EXE text block line count mismatch: ", ref);
    }
    return lines;
}

std::vector<WideString> splitTextBlockLines(ByteSpan image, const TextBlockRef& ref) {
    if (image.empty() || ref.offset >= image.size())
        return {widenBytes(ref.key)};
    const std::uint64_t available = image.size() - ref.offset;
    // A length that runs past the image is cut to what is left; the check above guarantees at
    // least one byte.
    const std::uint64_t length = ref.length < available ? ref.length : available;
    const ByteSpan block =
        image.subspan(static_cast<std::size_t>(ref.offset), static_cast<std::size_t>(length));

    std::vector<WideString> lines;
    WideString current;
    auto closeLine = [&] {
        trimTrailingBlanksAndTabs(current);
        lines.push_back(std::move(current));
        current.clear();
    };
    bool afterCarriageReturn = false;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const std::uint8_t byte = block[i];
        if (byte == 0x00)
            break;
        // Tabs are left out of the run here, unlike in the strict reader, because each becomes a
        // single blank below.
        if (byte >= 0x20 && byte <= 0x7E) {
            std::size_t end = i + 1;
            while (end < block.size() && block[end] >= 0x20 && block[end] <= 0x7E)
                ++end;
            appendWidened(current, block.subspan(i, end - i));
            i = end - 1;
            afterCarriageReturn = false;
            continue;
        }
        // A dropped byte between CR and LF parts the pair: both then close a line.
        const bool pairedLineFeed = byte == 0x0A && afterCarriageReturn;
        afterCarriageReturn = byte == 0x0D;
        if (pairedLineFeed)
            continue;
        if (byte == 0x0D || byte == 0x0A) {
            closeLine();
        } else if (byte == 0x09) {
            current.push_back(u' ');
        }
    }
    closeLine();
    // Runs last, so it sees whole lines that have already been trimmed.
    removeSeparatorTokens(lines);
    return lines;
}
