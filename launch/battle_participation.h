#pragma once
// What the campaign's skill rule reads of a finished battle beside the lance list: the crew slots
// that the persistence binding bound to the battle's walkers, and the per-slot casualty bytes of the
// exact mech-state return. Each is there only once its record is ready.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "campaign/pilot_record.h"
#include "launch/battle_session.h"

// The crew slots of the binding's bound participants, in participant order; none while the binding
// is not ready.
std::optional<std::vector<std::int32_t>> boundCrewSlots(const BattleSession& session);
// The four casualty bytes (non-zero: the pilot of that slot was killed); none while the return is
// not ready.
std::optional<std::array<std::uint8_t, kCrewSlotCount>> returnedCasualties(const BattleSession& session);
