#pragma once
#include <cstdint>

#include "platform/wide_string.h"

// The 35 campaign screens; the current one lives in the App and changes only through App::setScreen.
enum class ScreenId : std::int32_t {
    PelmoraSplash = 0,
    IntroText = 1,
    Title = 2,
    Authorization = 3,
    CampaignMessage = 4,
    MainMenu = 5,
    StatusMenu = 6,
    NewsNet = 7,
    ContractMenu = 8,
    ContractNegotiation = 9,
    ContractAcceptedMessage = 10,
    MechLabMenu = 11,
    MechExtraAmmo = 12,
    MechReviewList = 13,
    MechStatus = 14,
    MechRepairStatus = 15,
    MechReloadPrompt = 16,
    MechSellOffer = 17,
    MechSellRefused = 18,
    MechBuyList = 19,
    MechBuyStatus = 20,
    MechBuyDamageStatus = 21,
    MechBuyCannotAfford = 22,
    MechBuyTooMany = 23,
    BarMenu = 24,
    SystemMenu = 25,
    SaveGameNameInput = 26,
    RestoreGameList = 27,
    CrewMenu = 28,
    Starmap = 29,
    TravelRoutePreview = 30,
    TravelAnimation = 31,
    MissionBattleStub = 32,
    MissionDebrief = 33,
    CampaignEnding = 34,
};

inline constexpr int kScreenCount = 35;

// The screen's name as logged; "Unknown" for any other value.
WideStringView screenName(ScreenId id);
