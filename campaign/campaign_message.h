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
    bool operator==(const MessageChoice&) const = default;
};

struct CampaignMessagePage {
    std::vector<WideString> lines;
    std::vector<MessageChoice> choices;  // empty on a plain page; a page with choices is the last
    bool operator==(const CampaignMessagePage&) const = default;
};

// Completes the last line with the piece (a generated name, a full stop): one blank goes between
// them only when both sides of the join are letters or digits. An empty list gets the piece as its
// first line; no new line is ever started, whatever the length.
void appendWrappedWord(std::vector<WideString>& lines, WideStringView piece);

// The line without its leading blanks (spaces only).
WideStringView withoutLeadingBlanks(WideStringView line);

// The position of the page's choice whose label the line is, without its leading blanks; -1 when
// the line is no choice.
std::int32_t choiceOfLine(const CampaignMessagePage& page, WideStringView line);
