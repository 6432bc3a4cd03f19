#include "shell/app.h"

// The outcome area back to its defaults, as on accepting a contract or launching the final battle:
// the outcome with the records that go with it (state guard, binding, exact-state return, damage
// audit, plan) and the battle context. The receipt of the last hand-over and the last committed plan
// id are not part of it.
void App::resetBattleOutcomeArea() {
    battle.resetOutcomeRecords();
    battle.context = BattleContext{};
}
