/*
 * Turns a ScreenId into the text the screen switch writes to the log. The lookup is by the
 * enumerator's number, so the table must list the names in the order of the enum.
 */
#include "shell/screen_id.h"

#include <array>

WideStringView screenName(ScreenId id) {
    // A name too many fails to compile, but one too few leaves an empty view at the end.
    static constexpr std::array<WideStringView, kScreenCount> names = {
        u"PelmoraSplash",
        u"IntroText",
        u"Title",
        u"Authorization",
        u"CampaignMessage",
        u"MainMenu",
        u"StatusMenu",
        u"NewsNet",
        u"ContractMenu",
        u"ContractNegotiation",
        u"ContractAcceptedMessage",
        u"MechLabMenu",
        u"MechExtraAmmo",
        u"MechReviewList",
        u"MechStatus",
        u"MechRepairStatus",
        u"MechReloadPrompt",
        u"MechSellOffer",
        u"MechSellRefused",
        u"MechBuyList",
        u"MechBuyStatus",
        u"MechBuyDamageStatus",
        u"MechBuyCannotAfford",
        u"MechBuyTooMany",
        u"BarMenu",
        u"SystemMenu",
        u"SaveGameNameInput",
        u"RestoreGameList",
        u"CrewMenu",
        u"Starmap",
        u"TravelRoutePreview",
        u"TravelAnimation",
        u"MissionBattleStub",
        u"MissionDebrief",
        u"CampaignEnding",
    };
    // Stays signed until checked, so -1 and 35 both give "Unknown" while 34 gives
    // "CampaignEnding".
    const auto index = static_cast<std::int32_t>(id);
    if (index < 0 || index >= kScreenCount)
        return u"Unknown";
    return names[static_cast<std::size_t>(index)];
}
