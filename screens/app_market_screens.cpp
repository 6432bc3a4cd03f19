#include "shell/app.h"

// The market pages draw and act once their screens exist.
void App::drawMarketList() {}
void App::openMarketMech() {}
void App::drawMarketMechStatus() {}
void App::selectMarketMechItem() {}
void App::drawMarketMechDamage() {}
