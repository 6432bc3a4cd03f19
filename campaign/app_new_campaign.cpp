#include "shell/app.h"

void App::seedCampaignRng(std::uint64_t ticks) {
    clearRepairAvailability();
    campaignRng.word0 = static_cast<std::uint16_t>((ticks >> 16) ^ 0x0615u);
    campaignRng.word1 = static_cast<std::uint16_t>((ticks & 0xFFFFu) ^ 0x1988u);
}
