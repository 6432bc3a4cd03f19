#pragma once
// The cockpit files that one battle frame needs, as the battle presentation resolves them for its
// render scene (by presentation mode and the player's weight class). The cockpit loaders read the
// flag and the first six paths.
#include <cstdint>
#include <filesystem>

enum class CockpitWeightClass : std::uint8_t { Light = 0, Medium = 1, Heavy = 2 };

struct CockpitResourcePaths {
    bool enabled = false;  // clear: the request is not usable ("campaign_cockpit_resources_invalid")
    CockpitWeightClass weightClass = CockpitWeightClass::Light;
    std::filesystem::path screenPath;        // the backdrop, .SCR
    std::filesystem::path palettePath;       // .PAL
    std::filesystem::path strutsPath;        // "STRUTS.BMP"
    std::filesystem::path cockpitPath;       // "COCKPIT.BMP"; "PROMPT.BMP" lies in its folder
    std::filesystem::path hudDigitsPath;     // "HUD_NUMS.BMP"
    std::filesystem::path hudFontPath;       // "6X6B.FNT"
    std::filesystem::path statusSpritePath;  // "SM_MECHS.BMP"

    friend bool operator==(const CockpitResourcePaths&, const CockpitResourcePaths&) = default;
};
