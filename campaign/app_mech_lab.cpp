/*
 * Passes the mech lab rules the App's prices, wealth and planet factor, and gives a mech its
 * random starting damage.
 */
#include "campaign/app_rules.h"
#include "campaign/mech_lab_rules.h"
#include "shell/app.h"

std::uint32_t App::reloadCost(const MechRecord& mech) const {
    return ::reloadCost(mech);
}

void App::buyExtraAmmo() {
    // A purchase returns without changing the screen, so several packs can be bought in a row.
    if (cursors.ammoCursor < kMechAmmunitionKinds) {
        buyAmmunitionPack(campaign.wealth, campaign.ammoInHold, cursors.ammoCursor);
        return;
    }
    // The DONE row goes back to the lab, EXTRA AMMO highlighted.
    cursors.labCursor = 1;
    setScreen(ScreenId::MechLabMenu, true);
}

void App::refreshMechCondition(MechRecord& mech) const {
    ::refreshMechCondition(mech, repairPrices, campaign.planetServiceFactor);
}

void App::damageRandomWeapon(MechRecord& mech, ConditionLevel state, PreDamageGenerator& generator) const {
    ::damageRandomWeapon(mech, state, generator);
}

void applyRandomPreDamage(App& app, MechRecord& mech) {
    PreDamageGenerator generator(app.systemTickCount());
    // The damage must come first, because the condition and repair cost below are worked out from
    // it.
    drawPreDamage(mech, generator);
    mechConditionPercent(mech);
    mech.repairCost = mechRepairCost(app, mech);
    mech.status = 0;
}
