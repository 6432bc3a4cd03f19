#include "shell/app.h"

// Committing a battle arrives with the battle outcome; until then there is never a valid outcome.
void App::transferBattleStateToCampaign() {}
