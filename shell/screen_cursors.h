#pragma once
// The screens' cursors and sub-modes that the screen switch resets or clamps on entry.
#include <cstdint>

#include "platform/wide_string.h"
#include "screens/news_paging.h"

struct ScreenCursors {
    std::uint32_t mainMenuCursor = 4;
    std::uint32_t statusMenuCursor = 0;
    std::uint32_t newsCursor = 0;
    NewsPosition news;  // the article NewsNet shows
    std::uint32_t contractMenuCursor = 0;
    std::uint32_t negotiationButton = 0;
    std::uint32_t selectedOffer = 0;
    std::uint32_t labCursor = 0;
    std::uint32_t ammoCursor = 0;
    std::uint32_t mechCursor = 0;
    std::uint32_t statusCursor = 0;
    std::uint32_t repairCursor = 0;
    std::uint32_t reloadCursor = 0;
    std::uint32_t sellCursor = 0;
    std::uint32_t marketCursor = 0;
    std::uint32_t marketMenuCursor = 0;
    std::uint32_t recruitBoardPosition = 0;
    std::uint32_t barCursor = 0;
    std::uint32_t recruitDialog = 0;         // 0 none, 1 the offer with its YES / NO answer, others a notice
    std::int32_t recruitCandidate = -1;      // the candidate the dialog is about, -1 none
    std::uint32_t recruitAnswer = 0;         // 0 YES, 1 NO
    std::uint32_t recruitOfferPosition = 8;  // the board entry of the offer, 8 none
    std::uint32_t systemMenuCursor = 0;
    std::uint32_t restoreCursor = 0;  // 0..12, 12 CANCEL
    std::uint32_t crewMode = 0;
    std::uint32_t crewSlotCursor = 4;
    std::uint32_t crewMechChoice = 0;
    std::int32_t starmapButtonCursor = -1;
    std::uint32_t starmapMode = 0;
    std::uint32_t travelOptionCursor = 0;
    std::uint32_t destinationCursor = 0;
    bool searchActive = false;
    WideString searchText;
    std::int32_t searchSavedCursor = 0;  // the selection the search box was opened with
    std::int32_t starmapPlanetCursor = 0;
    std::int32_t starmapSelectedPlanet = -1;
    std::uint32_t stubCursor = 0;  // 0 win, 1 lose, 2 die
    bool debriefQuitSelected = false;

    bool operator==(const ScreenCursors&) const = default;
};
