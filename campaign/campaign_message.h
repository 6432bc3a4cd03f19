#pragma once
// A campaign message: pages of wide text lines, the last one optionally ending in choices, each of
// which runs a story action.
#include <cstdint>
#include <vector>

#include "gamedata/text_block.h"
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

// The screens a story message returns to (the shell's screens of the same names).
enum class StoryScreen : std::uint8_t { MainMenu, BarMenu, ContractMenu, MechLabMenu };

// A message the story shows: its pages, the backdrop kind (0 plain, 1 bar, 2 contract-office story,
// 3 mech-lab story, 4 ending choice), the screen it returns to and the story action run after its
// last page (0 none).
struct StoryMessage {
    std::vector<CampaignMessagePage> pages;
    std::int32_t backdropKind = 0;
    StoryScreen returnScreen = StoryScreen::MainMenu;
    StoryActionId followUpAction = 0;
    bool operator==(const StoryMessage&) const = default;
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

// A page of the text block's lines as screens show them (the lenient splitter, which never fails)
// with the choices.
CampaignMessagePage messagePageOf(ByteSpan image, const TextBlockRef& text,
                                  std::vector<MessageChoice> choices = {});
