#pragma once
// The owned walkers in the save block: the count, twelve chassis words, twelve condition records and
// the ammunition rows. A slot past the walkers whose base word is already empty is left exactly as
// the base image has it.
#include <array>
#include <cstdint>
#include <vector>

#include "campaign/gam_image.h"
#include "campaign/mech_record.h"

// The count min(walkers, 12) at 232, then every slot by the slot rule. Throws what the record and
// ammunition writers throw.
void writeGamWalkerSlots(GamImage& image, const std::vector<MechRecord>& mechs);

// The walkers of the block, in slot order: each slot whose chassis word is a chassis type 0..9,
// until min(word 232, 12) walkers are made; each takes its record and its ammunition held to its
// default loadout. `slotMap` gets, per saved slot, the position of the walker made from it (0xFFFF
// none).
std::vector<MechRecord> readGamWalkers(ByteSpan image, std::array<std::uint16_t, 12>& slotMap);
