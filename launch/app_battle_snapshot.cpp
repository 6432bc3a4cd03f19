#include "shell/app.h"

// Mouse look needs the player's walker in the current snapshot active and steady: on its feet and
// neither destroyed, disabled nor with its cockpit hit; and no pending ending of the commander's
// own.
bool App::snapshotAllowsMouselook() const {
    const qz::battle::BattleSnapshot& snapshot = battle.context.currentSnapshot;
    const qz::battle::CombatantSnapshot* player = snapshot.findPlayerCombatant();
    if (!player || player->status != 0)
        return false;
    const bool steady = player->posture.state == 0 && !player->damageState.destroyed &&
                        !player->damageState.disabled && !player->damageState.cockpitHit;
    if (!steady)
        return false;
    return !(snapshot.pendingEnding.started && snapshot.pendingEnding.commanderKilled);
}
