/*
 * Builds the backdrop in one pass: the enabled flag is checked, the .SCR file is read and
 * unpacked, the palette is read, and each packed byte is expanded into two ARGB pixels. Exceptions
 * from these steps end up as the image's status text, so callers test ok instead of catching.
 */
#include "gamedata/cockpit_backdrop.h"

#include <exception>
#include <stdexcept>

#include "gamedata/cockpit_chunks.h"
#include "gamedata/cockpit_palette.h"
#include "gamedata/cockpit_scr_codec.h"
#include "gamedata/legacy3d_files.h"

namespace {

CockpitBinPayload packedBackdrop(ByteSpan scrBytes, const std::filesystem::path& scrPath) {
    const TaggedChunk bin = findTaggedChunk(scrBytes, "BIN:");
    if (!bin.found)
        throw std::runtime_error("cockpit SCR has no BIN chunk: " + qz::legacy3d::narrowPathText(scrPath));
    CockpitBinPayload payload = decodeCockpitBinPayload(taggedChunkData(scrBytes, bin));
    // Two pixels share a byte, so 320 x 200 / 2 = 32000; the exact match guarantees that the pixel
    // vector fills the picture.
    if (payload.bytes.size() != kCockpitBackdropPackedBytes)
        throw std::runtime_error("cockpit SCR is not packed 320x200 4bpp");
    return payload;
}

}  // namespace

CockpitImage loadCockpitBackdrop(const CockpitResourcePaths& paths) {
    CockpitImage image;
    image.scrPath = paths.screenPath;
    image.palPath = paths.palettePath;
    if (!paths.enabled) {
        image.status = "campaign_cockpit_resources_invalid";
        return image;
    }
    try {
        const CockpitBinPayload packed =
            packedBackdrop(readCockpitFile(paths.screenPath, "SCR"), paths.screenPath);
        const std::array<RgbColor, 16> palette = readCockpitPalette(paths.palettePath);
        std::vector<std::uint32_t> pixels;
        pixels.reserve(2 * kCockpitBackdropPackedBytes);
        for (const std::uint8_t byte : packed.bytes) {
            // The high nibble is the left pixel: 0x3A gives colour 3, then colour 10.
            pixels.push_back(opaqueArgb(palette[byte >> 4]));
            pixels.push_back(opaqueArgb(palette[byte & 0x0Fu]));
        }
        // Set after everything that can throw, so a failed image keeps zero size and no pixels.
        image.codec = packed.codec;
        image.width = kCockpitBackdropWidth;
        image.height = kCockpitBackdropHeight;
        image.pixels = std::move(pixels);
        image.ok = true;
    } catch (const std::exception& error) {
        image.status = error.what();
    }
    return image;
}
