#pragma once
// What the cockpit draws over its backdrop: three sprite sheets in the palette's colours, the
// heads-up font, and the retreat prompt, a picture of "PROMPT.BMP" with the prompt's two lines
// written into it.
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/cockpit_backdrop.h"
#include "gamedata/cockpit_bitmap.h"
#include "gamedata/cockpit_resource_paths.h"
#include "gamedata/fnt_font.h"

inline constexpr std::int32_t kRetreatPromptWidth = 107;
inline constexpr std::int32_t kRetreatPromptHeight = 27;
inline constexpr std::int32_t kRetreatPromptSourceWidth = 112;
inline constexpr const char* kRetreatPromptFileName = "PROMPT.BMP";

struct CockpitDynamicLayers {
    bool ok = false;
    std::string status;
    std::vector<RgbaPicture> struts;    // "STRUTS.BMP"
    std::vector<RgbaPicture> cockpit;   // "COCKPIT.BMP"
    std::vector<RgbaPicture> numerals;  // "HUD_NUMS.BMP"
    FntFont font;                       // "6X6B.FNT"
    CockpitImage retreatPrompt;         // 107 x 27 when ok, its two paths empty
};

// Never throws. ok false with "campaign_cockpit_resources_invalid" (flag clear),
// "campaign_cockpit_dynamic_layers_incomplete" or a reader's message. The prompt has its own ok and
// status: a prompt that fails to load leaves the layers usable.
CockpitDynamicLayers loadCockpitDynamicLayers(const CockpitResourcePaths& paths);

// The prompt from its source picture (112 x 27, the left 107 columns kept, every pixel opaque) with
// "DO YOU WANT TO" and "RETREAT (Y/N)" in the text colour, 6 pixels a character, centred on
// column 53. Throws "unexpected retreat prompt dimensions".
CockpitImage buildRetreatPrompt(const RgbaPicture& source, const FntFont& font, std::uint32_t textArgb);

// Whether all three sheets hold a picture and the font has rows.
bool cockpitLayersComplete(const CockpitDynamicLayers& layers);
