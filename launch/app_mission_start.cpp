#include "campaign/chassis_table.h"
#include "campaign/contract_outcome.h"
#include "launch/lance_roster.h"
#include "shell/app.h"

std::vector<LanceEntry> App::buildLanceRoster() const {
    // Without the chassis bytes of the main image the recomputed condition reads 0.
    const std::array<std::uint8_t, 30> chassisBytes = mainImage.size() > kChassisOriginalBytesThird + 9
                                                          ? chassisOriginalBytes(mainImage)
                                                          : std::array<std::uint8_t, 30>{};
    return ::buildLanceRoster(campaign.mechs, campaign.pilots, chassisBytes);
}

// The mission start's readiness check. Its warning pages, the refusal counter and the third
// refusal's cancellation come with the mission start; until then the check passes exactly when the
// roster is ready, forced or not.
bool App::checkBattleReadiness(bool) {
    return rosterReadiness() == kRosterReady;
}

// The accepted contract's mission start (readiness, lance, battle or garrison tour) comes with the
// battle launch; until then the main menu's button leaves the campaign as it is.
void App::startContractMission() {}
