/*
 * Unwraps the compression container, passing other data through unchanged. decodeResourceFile
 * calls decodeCodecPayload, which judges the header and either copies the bytes or hands them to a
 * decoder with the declared size. A ParseError raised on the way gains the file's details before
 * it goes on to the caller.
 */
#include "gamedata/container_codecs.h"

#include <string>

#include "gamedata/legacy3d_files.h"
#include "gamedata/legacy3d_parse_error.h"
#include "gamedata/lzw_codec.h"
#include "platform/wide_string.h"

namespace qz::legacy3d {

std::vector<std::uint8_t> decodeCodecPayload(ByteSpan bytes) {
    if (bytes.size() < kContainerHeaderBytes)
        throw ParseError("input too short");
    const std::uint8_t codec = bytes[0];
    const std::uint32_t size = readU32At(bytes, 1);
    // Data that fails this test is returned whole, its first five bytes included. Input shorter
    // than a header has already been refused, so it is never passed through.
    if (codec > kCodecLzw || size == 0 || size > kContainerSizeLimit) {
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    const ByteSpan payload = bytes.subspan(kContainerHeaderBytes);
    if (codec == kCodecStored) {
        // Bytes beyond the declared size are ignored.
        if (payload.size() < size)
            throw ParseError("stored Vandrel payload shorter than declared size");
        return std::vector<std::uint8_t>(payload.begin(), payload.begin() + size);
    }
    if (codec == kCodecRunLength)
        return rleDecode(payload, size);
    return lzwDecode(payload, size);
}

std::vector<std::uint8_t> decodeResourceFile(ByteSpan bytes, const std::filesystem::path& path) {
    try {
        return decodeCodecPayload(bytes);
    } catch (const ParseError& error) {
        const WideString wide = platform::wideFromPath(path);
        std::string message =
            toUtf8(pathFileName(wide)) + ": " + error.what() + " [file_bytes=" + std::to_string(bytes.size());
        // The error may be the one for a short input, where the codec and size fields cannot be
        // read.
        if (bytes.size() >= kContainerHeaderBytes) {
            message += ", codec=" + std::to_string(bytes[0]) +
                       ", declared_bytes=" + std::to_string(readU32At(bytes, 1));
        }
        message += ", path=" + toUtf8(wide) + "]";
        throw ParseError(message);
    }
}

std::vector<std::uint8_t> rleDecode(ByteSpan payload, std::uint32_t declaredSize) {
    std::vector<std::uint8_t> out;
    out.reserve(declaredSize);
    const std::uint64_t length = payload.size();
    std::uint64_t p = 0;
    // Stops once the declared size is reached and leaves the rest of the payload unread.
    while (p < length && out.size() < declaredSize) {
        const std::uint8_t c = payload[static_cast<std::size_t>(p)];
        if (c < 0x80) {
            if (p + c + 1 > length)
                throw ParseError("RLE literal run exceeds payload");
            const auto first = payload.begin() + static_cast<std::ptrdiff_t>(p + 1);
            out.insert(out.end(), first, first + c);
            p += static_cast<std::uint64_t>(c) + 1;
        } else {
            // The value sits in the control byte and the count follows: 85 03 gives three bytes of
            // 5. A count of 0 adds nothing.
            if (p + 1 >= length)
                throw ParseError("RLE repeat command lacks count byte");
            const std::uint8_t count = payload[static_cast<std::size_t>(p + 1)];
            out.insert(out.end(), count, static_cast<std::uint8_t>(c & 0x7Fu));
            p += 2;
        }
    }
    // Too little output is an error, while too much is cut: with 10 declared and 9 written, a
    // repeat of 4 makes 13 and the last 3 go.
    if (out.size() < declaredSize)
        throw ParseError("RLE output too short");
    out.resize(declaredSize);  // a run that overshoots the declared size is cut
    return out;
}

}  // namespace qz::legacy3d
