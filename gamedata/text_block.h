#pragma once
// Blocks of text in the main image, named by a TextBlockRef, and the two ways a block becomes lines:
// the strict reader used while loading, and the lenient splitter that screens use and that never
// fails on any content.
#include <cstdint>
#include <string_view>
#include <vector>

#include "gamedata/main_image.h"
#include "platform/wide_string.h"

struct TextBlockRef {
    std::string_view key;         // "qz_main.<kind>.<offset as six hex digits>"; a built-in literal
    std::uint64_t offset = 0;     // file offset of the block's first byte
    std::uint64_t length = 0;     // bytes the block may span
    std::uint64_t lineCount = 0;  // expected lines; 0 = not checked
};

// Lines of the block, never empty: NUL ends it, CR, LF and CR LF end lines, tabs stay. Throws
// "QZ_MAIN.EXE text block is out of range: ", "QZ_MAIN.EXE text block contains non-ASCII data: " or
// "QZ_MAIN.EXE text block line count mismatch: ", each followed by the key.
std::vector<WideString> readTextBlock(ByteSpan image, const TextBlockRef& ref);

// Lines of the block as screens show them: tabs become blanks, other bytes outside 0x20..0x7E are
// dropped, line ends are trimmed and separator lines removed. An empty image, or an offset past its
// end, gives one line holding the key. Never throws a data error.
std::vector<WideString> splitTextBlockLines(ByteSpan image, const TextBlockRef& ref);
