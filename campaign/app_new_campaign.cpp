#include "shell/app.h"

// Seeding arrives with the campaign generator.
void App::seedCampaignRng(std::uint64_t) {}
