/*
 * One pass in list order builds the choices, so a kind 1 entry holds the walker's position in
 * mechs, not its row in the list.
 */
#include "campaign/lance_choices.h"

std::vector<LanceSlotChoice> lanceSlotMechChoices(const std::vector<MechRecord>& mechs, std::int32_t slot) {
    std::vector<LanceSlotChoice> choices;
    if (slot != 0)
        choices.push_back({0, 0});
    for (std::size_t i = 0; i < mechs.size(); ++i) {
        if (mechs[i].pilotSlot < 0 || mechs[i].pilotSlot == slot)
            choices.push_back({1, i});
    }
    choices.push_back({2, 0});
    return choices;
}
