#pragma once
// The cockpit palettes (.PAL): an "EGA:" chunk of exactly 128 bytes, four banks of 16 little-endian
// 16-bit entries whose low byte is an EGA colour number. Bank 0 colours the backdrop and the
// sprites; the battle presentation takes terrain colours from the other banks.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "gamedata/main_image.h"
#include "gamedata/picture_set.h"

inline constexpr std::uint64_t kCockpitEgaChunkBytes = 128;
inline constexpr std::uint32_t kCockpitPaletteBanks = 4;

struct CockpitPaletteBank {
    bool ok = false;
    std::string status;
    std::uint32_t bank = 0;                 // the bank asked for
    std::array<std::uint8_t, 16> colors{};  // the low bytes of the bank's entries
};

struct CockpitPaletteArgb {
    bool ok = false;
    std::string status;
    std::array<std::uint32_t, 16> colors{};  // 0xFFRRGGBB
};

// The 128-byte chunk of a file's bytes. Throws "cockpit PAL has no EGA chunk: " or
// "cockpit PAL EGA chunk is not 128 bytes: " with the path, besides the chunk search's errors.
ByteSpan cockpitEgaChunk(ByteSpan fileBytes, const std::filesystem::path& path);

// Colour i is the EGA colour numbered by the low four bits of chunk byte 2i (bank 0).
std::array<RgbColor, 16> parseCockpitPalette(ByteSpan fileBytes, const std::filesystem::path& path);
std::array<RgbColor, 16> readCockpitPalette(const std::filesystem::path& path);

// Bank 4 or above is "campaign_ega_palette_bank_out_of_range" without reading the file; any
// error is ok false with its text.
CockpitPaletteBank readCockpitPaletteBank(const std::filesystem::path& path, std::uint32_t bank);

// The bank-0 colours as 0xFFRRGGBB; any error is ok false with its text.
CockpitPaletteArgb loadCockpitPaletteArgb(const std::filesystem::path& path);

constexpr std::uint32_t opaqueArgb(const RgbColor& c) {
    return 0xFF000000u | static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 |
           static_cast<std::uint32_t>(c.blue);
}
