#pragma once
// A campaign message: pages of wide text lines, the last one optionally ending in choices, each of
// which runs a story action.
#include <cstdint>
#include <vector>

#include "platform/wide_string.h"

using StoryActionId = std::int32_t;

struct MessageChoice {
    WideString label;
    StoryActionId action = 0;
};

struct CampaignMessagePage {
    std::vector<WideString> lines;
    std::vector<MessageChoice> choices;  // empty on a plain page; a page with choices is the last
};
