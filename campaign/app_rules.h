#pragma once
// Campaign rules that read the App's state beside their record: compiled into the program library
// with the App methods.
#include <cstdint>

#include "campaign/mech_record.h"

class App;

// The walker's full repair cost at the current planet: its own record, its normalised chassis and
// the planet's service factor.
std::int32_t mechRepairCost(const App& app, const MechRecord& mech);

// Random damage of a walker new to the unit (a new campaign's, a console cheat's), drawn from a
// generator seeded with the millisecond tick count, so not reproducible; then its condition and
// repair cost are recomputed and its status is 0.
void applyRandomPreDamage(App& app, MechRecord& mech);
