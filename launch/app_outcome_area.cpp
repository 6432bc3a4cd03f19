#include "shell/app.h"

// The outcome area back to its defaults, as on accepting a contract: the outcome with the records
// that go with it, and the battle context. The exact-state return joins this reset when the battle
// session keeps it.
void App::resetBattleOutcomeArea() {
    battle.resetOutcomeRecords();
    battle.context = BattleContext{};
}
