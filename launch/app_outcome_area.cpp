#include "shell/app.h"

// The outcome area back to its defaults, as on accepting a contract. The consequence plan, the
// persistence binding, the exact-state return, the damage report and the state guard join this
// reset when the battle session keeps them.
void App::resetBattleOutcomeArea() {
    battle.outcome = CampaignBattleOutcome{};
    battle.context = BattleContext{};
}
