#include "shell/app.h"

void App::handleBattleStubClick(std::int32_t, std::int32_t) {}
void App::handleBuyListClick(std::int32_t, std::int32_t) {}
void App::handleRepairStatusClick(std::int32_t, std::int32_t) {}
void App::handleDebriefClick(std::int32_t, std::int32_t) {}
