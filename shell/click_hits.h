#pragma once
// Hit tests of clicks in frame coordinates that need no App: the main-menu buttons, the bottom
// button bar of the news and negotiation pages, list rows and the choice rows of a message page.
#include <cstddef>
#include <cstdint>

#include "campaign/campaign_message.h"

// lo <= v <= hi.
constexpr bool within(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v >= lo && v <= hi;
}

// The row of a list whose rows of `pitch` pixels start at `top`: 0 .. count - 1, or -1 above the
// list or past its last row.
std::int32_t listRowAt(std::int32_t y, std::int32_t top, std::int32_t pitch, std::int32_t count);

// The main-menu button 0..5 under the point (38 x 44 each; the first that holds it), or -1.
std::int32_t mainMenuButtonAt(std::int32_t x, std::int32_t y);

// The button 0..2 of the bar at the bottom of the news and negotiation pages, or -1.
std::int32_t bottomBarButtonAt(std::int32_t x, std::int32_t y);

// The first line that, without its leading blanks, is one of the page's choice labels; the number
// of lines when none is.
std::size_t firstChoiceLineIndex(const CampaignMessagePage& page);

// The choice drawn at frame row y of the page under the backdrop kind, or -1 when y lies on no
// choice line (the page has no choices, the row is above the first choice line or past the last).
std::int32_t messageChoiceAt(const CampaignMessagePage& page, std::int32_t backdropKind, std::int32_t y);
