#pragma once
// What the campaign takes back of a walker that fought: its exact damage state at the end of a
// battle or a stage, from the combatant of a snapshot.
#include "battle/battle_snapshot.h"
#include "mechs/exact_mech_state.h"

// The combatant's entry state with the detailed damage record, its destroyed flag (destroyed or
// status 2), its disabled flag (status 1) and its three component lists taken from the combatant,
// and the summary derived again. Throws "unknown mech preset: <id>" for a combatant of no known
// chassis with a valid damage record.
ExactMechState exactStateFromCombatant(const qz::battle::CombatantSnapshot& combatant);
