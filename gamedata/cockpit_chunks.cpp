/*
 * Reads cockpit files and finds chunks in their tagged tree. The search walks one level header by
 * header and calls itself for containers, each time with the container's own end as the limit.
 * Results are offsets into the caller's bytes, which the last function turns into a view without
 * copying.
 */
#include "gamedata/cockpit_chunks.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "gamedata/game_file_bytes.h"
#include "gamedata/legacy3d_files.h"

namespace {

// Does no bounds check of its own: the tag's length must still be available at the offset.
bool tagAt(ByteSpan bytes, std::uint64_t offset, std::string_view tag) {
    return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Each byte is widened to unsigned before shifting, so the top bit, the container flag, survives
// intact.
std::uint32_t lengthWordAt(ByteSpan bytes, std::uint64_t offset) {
    const std::size_t at = static_cast<std::size_t>(offset);
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

TaggedChunk searchLevel(ByteSpan bytes, std::string_view tag, std::uint64_t start, std::uint64_t end,
                        std::uint32_t depth) {
    // The outermost level has depth 0, so depth 32 is still searched and 33 throws.
    if (depth > kCockpitChunkDepthLimit)
        throw std::runtime_error("tagged cockpit resource nests containers too deeply");
    const std::uint64_t size = bytes.size();
    std::uint64_t position = start;
    // Testing position against end first keeps the unsigned subtraction from wrapping when a
    // caller passes a start beyond the end. Fewer than 8 bytes left over end the level without an
    // error.
    while (position <= end && end - position >= kCockpitChunkHeaderBytes) {
        if (!isCockpitTag(bytes, position))
            break;
        // The tag test vouches for four bytes only, and a caller's end may lie beyond the data, so
        // the length word needs this check before it is read.
        if (size - position < kCockpitChunkHeaderBytes)
            throw std::runtime_error("unexpected end of tagged cockpit resource");
        const std::uint32_t word = lengthWordAt(bytes, position + 4);
        const std::uint64_t length = word & kCockpitLengthMask;
        // A word of 0x80000010 is a container with 16 bytes of data. The sum is 64-bit, so even
        // the largest length cannot wrap it.
        const std::uint64_t next = position + kCockpitChunkHeaderBytes + length;
        if (next > end || next > size)
            throw std::runtime_error("tagged cockpit resource exceeds file size");
        // The size test comes first because tagAt compares as many bytes as the tag has; a tag of
        // another length is never found.
        if (tag.size() == 4 && tagAt(bytes, position, tag))
            return TaggedChunk{true, position + kCockpitChunkHeaderBytes, length};
        if ((word & kCockpitContainerBit) != 0) {
            const TaggedChunk inner =
                searchLevel(bytes, tag, position + kCockpitChunkHeaderBytes, next, depth + 1);
            if (inner.found)
                return inner;
        }
        // Moves at least the 8 header bytes even for an empty chunk, so the loop always ends.
        position = next;
    }
    return TaggedChunk{};
}

}  // namespace

ByteImage readCockpitFile(const std::filesystem::path& path, std::string_view kind) {
    try {
        return loadGameFileBytes(path);
    } catch (const std::exception&) {
        throw std::runtime_error("could not open cockpit " + std::string(kind) + ": " +
                                 qz::legacy3d::narrowPathText(path));
    }
}

bool isCockpitTag(ByteSpan bytes, std::uint64_t offset) {
    // The offset is compared first so that the subtraction cannot wrap.
    if (offset > bytes.size() || bytes.size() - offset < 4)
        return false;
    return std::any_of(kCockpitTags.begin(), kCockpitTags.end(),
                       [&](std::string_view tag) { return tagAt(bytes, offset, tag); });
}

TaggedChunk findTaggedChunk(ByteSpan bytes, std::string_view tag, std::uint64_t start, std::uint64_t end) {
    return searchLevel(bytes, tag, start, end, 0);
}

TaggedChunk findTaggedChunk(ByteSpan bytes, std::string_view tag) {
    return findTaggedChunk(bytes, tag, 0, bytes.size());
}

ByteSpan taggedChunkData(ByteSpan bytes, const TaggedChunk& chunk) {
    // The span points into the caller's bytes and is valid only as long as they are.
    return bytes.subspan(static_cast<std::size_t>(chunk.dataOffset),
                         static_cast<std::size_t>(chunk.dataLength));
}
