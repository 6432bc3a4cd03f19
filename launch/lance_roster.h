#pragma once
// The lance of a battle: the owned walkers that have a pilot of the crew, as the launch, the skill
// rule and the debrief read them.
#include <array>
#include <cstdint>
#include <vector>

#include "campaign/mech_record.h"
#include "gamedata/main_image.h"
#include "campaign/pilot_record.h"
#include "launch/mission_records.h"

// In owned order, every walker whose pilot slot 0..3 holds an engaged pilot, until four are taken,
// then sorted by crew slot (equal slots keep their owned order). A walker of a chassis that has no
// battle identifier (the two sold only on the market) is left out. Each entry carries the pilot's
// and the walker's names, the stored condition and the condition recomputed from the walker's save
// record with the main image's chassis bytes.
// The main image's chassis bytes the conditions are computed with; all 0 (every condition 0) when
// the image is too short to hold them.
std::array<std::uint8_t, 30> lanceChassisBytes(ByteSpan mainImage);

std::vector<LanceEntry> buildLanceRoster(const std::vector<MechRecord>& mechs,
                                         const std::array<PilotRecord, kCrewSlotCount>& pilots,
                                         const std::array<std::uint8_t, 30>& chassisBytes);
