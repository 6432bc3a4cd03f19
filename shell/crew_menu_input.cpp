/*
 * Moves the crew menu's two cursors, one over the crew slots and the exit entry, the other over
 * the choices of the current slot. Both wrap around at the ends. Selecting a slot switches
 * crewMode and resets the choice, so an index from another slot's list is not carried over.
 */
#include "campaign/lance_choices.h"
#include "shell/app.h"

namespace {

constexpr std::uint32_t kCrewExitEntry = 4;

}  // namespace

// The slot cursor visits the engaged crew slots and the exit entry only.
void App::cycleCrewSlot(std::int32_t step) {
    std::int32_t c = static_cast<std::int32_t>(cursors.crewSlotCursor);
    for (int tries = 0; tries < 5; ++tries) {
        // The remainder of a negative number is negative in C++, so 5 is added and the remainder
        // taken again: from slot 0, step -1 gives 4, the exit entry. That entry is tested first
        // below, so 4 never indexes `pilots`.
        c = ((c + step + 5) % 5 + 5) % 5;
        if (c == static_cast<std::int32_t>(kCrewExitEntry) ||
            campaign.pilots[static_cast<std::size_t>(c)].engaged) {
            cursors.crewSlotCursor = static_cast<std::uint32_t>(c);
            return;
        }
    }
    cursors.crewSlotCursor = kCrewExitEntry;
}

void App::cycleCrewMechChoice(std::int32_t step) {
    if (cursors.crewSlotCursor >= kCrewSlotCount)
        return;
    const auto slot = static_cast<std::int32_t>(cursors.crewSlotCursor);
    const auto n = static_cast<std::int64_t>(lanceSlotMechChoices(slot).size());
    // Leaving here also keeps the remainder below from dividing by zero. With three choices, step
    // -1 from 0 gives (0 + 3 - 1) % 3 = 2.
    if (n == 0) {
        cursors.crewMechChoice = 0;
        return;
    }
    const std::int64_t c = static_cast<std::int64_t>(cursors.crewMechChoice);
    cursors.crewMechChoice = static_cast<std::uint32_t>(((c + n + step) % n + n) % n);
}

void App::selectCrewSlot(std::uint32_t slot) {
    if (slot >= kCrewSlotCount || !campaign.pilots[slot].engaged)
        return;
    cursors.crewMode = 1;
    cursors.crewSlotCursor = slot;
    cursors.crewMechChoice = 0;
    if (slot != 0)
        return;
    // The commander's list opens on the walker he drives, or on the no-walker entry.
    bool drives = false;
    // Whether any mech has pilot slot 0 decides which kind of row is searched for below. If no row
    // matches, the choice stays at 0 as set above.
    for (const MechRecord& mech : campaign.mechs)
        drives = drives || mech.pilotSlot == 0;
    const std::vector<LanceSlotChoice> choices = lanceSlotMechChoices(0);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const LanceSlotChoice& choice = choices[i];
        const bool match = drives ? choice.kind == 1 && choice.mechIndex < campaign.mechs.size() &&
                                        campaign.mechs[choice.mechIndex].pilotSlot == 0
                                  : choice.kind == 2;
        if (match) {
            cursors.crewMechChoice = static_cast<std::uint32_t>(i);
            return;
        }
    }
}
