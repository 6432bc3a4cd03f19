#include "shell/app.h"

// The market arrives with the campaign rules.
void App::requireMarket() {}
void App::clampMarketListView() {}
std::size_t App::marketListingCount() const { return 0; }
