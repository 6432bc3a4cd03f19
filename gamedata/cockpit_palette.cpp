/*
 * Turns the EGA chunk of a palette file into colours, either looked up for bank 0 or as the raw
 * bytes of a chosen bank. Both routes pass through cockpitEgaChunk, whose exact size check lets
 * the loops index the chunk without further tests. The parse and read functions throw, while the
 * bank and ARGB loaders turn exceptions into a status.
 */
#include "gamedata/cockpit_palette.h"

#include <exception>
#include <stdexcept>

#include "gamedata/cockpit_chunks.h"
#include "gamedata/legacy3d_files.h"

ByteSpan cockpitEgaChunk(ByteSpan fileBytes, const std::filesystem::path& path) {
    const TaggedChunk chunk = findTaggedChunk(fileBytes, "EGA:");
    if (!chunk.found)
        throw std::runtime_error("cockpit PAL has no EGA chunk: " + qz::legacy3d::narrowPathText(path));
    if (chunk.dataLength != kCockpitEgaChunkBytes)
        throw std::runtime_error("cockpit PAL EGA chunk is not 128 bytes: " +
                                 qz::legacy3d::narrowPathText(path));
    return taggedChunkData(fileBytes, chunk);
}

std::array<RgbColor, 16> parseCockpitPalette(ByteSpan fileBytes, const std::filesystem::path& path) {
    const ByteSpan chunk = cockpitEgaChunk(fileBytes, path);
    std::array<RgbColor, 16> colors{};
    // The step of two skips each entry's high byte, and the mask keeps the index within 0 to 15: a
    // byte of 0x1C selects colour 12.
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = egaPalette[chunk[2 * i] & 0x0Fu];
    return colors;
}

std::array<RgbColor, 16> readCockpitPalette(const std::filesystem::path& path) {
    const ByteImage bytes = readCockpitFile(path, "PAL");
    return parseCockpitPalette(bytes, path);
}

CockpitPaletteBank readCockpitPaletteBank(const std::filesystem::path& path, std::uint32_t bank) {
    CockpitPaletteBank result;
    result.bank = bank;
    if (bank >= kCockpitPaletteBanks) {
        result.status = "campaign_ega_palette_bank_out_of_range";
        return result;
    }
    try {
        const ByteImage bytes = readCockpitFile(path, "PAL");
        const ByteSpan chunk = cockpitEgaChunk(bytes, path);
        // A bank takes 32 bytes, so bank 2, entry 5 is byte 74, and the last one reachable is 126.
        // The byte is stored unmasked, unlike in parseCockpitPalette.
        for (std::size_t i = 0; i < result.colors.size(); ++i)
            result.colors[i] = chunk[bank * 32 + 2 * i];
        result.ok = true;
    } catch (const std::exception& error) {
        result.colors = {};
        result.status = error.what();
    }
    return result;
}

CockpitPaletteArgb loadCockpitPaletteArgb(const std::filesystem::path& path) {
    CockpitPaletteArgb result;
    try {
        // The read finishes before the first colour is stored, so a failure leaves all colours
        // zero.
        const std::array<RgbColor, 16> colors = readCockpitPalette(path);
        for (std::size_t i = 0; i < colors.size(); ++i)
            result.colors[i] = opaqueArgb(colors[i]);
        result.ok = true;
    } catch (const std::exception& error) {
        result.status = error.what();
    }
    return result;
}
