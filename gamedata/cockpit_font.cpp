/*
 * Parses a font from a tagged or a bare file into an FntFont. The payload is chosen first, then
 * its four header bytes are checked against its size before the glyph rows are copied out, so the
 * font does not depend on the file's bytes afterwards.
 */
#include "gamedata/cockpit_font.h"

#include <stdexcept>

#include "gamedata/cockpit_chunks.h"
#include "gamedata/legacy3d_files.h"

FntFont parseCockpitFont(ByteSpan fileBytes, const std::filesystem::path& path) {
    ByteSpan payload = fileBytes;
    // A chunk header takes 8 bytes, so anything shorter is treated as a bare payload.
    if (fileBytes.size() > 7 && isCockpitTag(fileBytes, 0)) {
        // Without an FNT chunk the payload stays the whole file; its first byte is then a tag's
        // capital letter, at least 66, which the width limit below refuses.
        const TaggedChunk chunk = findTaggedChunk(fileBytes, "FNT:");
        if (chunk.found)
            payload = taggedChunkData(fileBytes, chunk);
    }
    if (payload.size() < 4)
        throw std::runtime_error("cockpit FNT payload is too small: " + qz::legacy3d::narrowPathText(path));
    const std::int32_t width = payload[0];
    const std::int32_t height = payload[1];
    const std::int32_t count = payload[3];
    // Each glyph row is one byte whatever the width, so width plays no part: 96 glyphs of height 6
    // need 4 + 576 = 580 bytes.
    const std::uint64_t expected = 4 + static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(height);
    if (width < 1 || width > kMaxGlyphWidth || height < 1 || height > kMaxGlyphHeight || count < 1 ||
        payload.size() != expected) {
        throw std::runtime_error("cockpit FNT payload has unsupported layout: " +
                                 qz::legacy3d::narrowPathText(path));
    }
    FntFont font;
    font.glyphWidth = width;
    font.glyphHeight = height;
    font.firstChar = payload[2];
    font.glyphCount = count;
    font.rows.assign(payload.begin() + 4, payload.end());
    return font;
}

FntFont readCockpitFont(const std::filesystem::path& path) {
    const ByteImage bytes = readCockpitFile(path, "FNT");
    return parseCockpitFont(bytes, path);
}
