#pragma once
// The crew words of the save block: the mirror of the words the engine keeps without modelling
// them, overwritten by what it does model for each engaged crew slot below the crew count.
#include <array>
#include <cstdint>
#include <vector>

#include "campaign/campaign_records.h"
#include "campaign/gam_image.h"
#include "campaign/mech_record.h"
#include "campaign/pilot_record.h"

// The wage class 0..3 of a monthly wage: the first of the fees 400, 600 and 1000 that covers it,
// else 3.
std::uint16_t wageClassOfWage(std::int32_t wage);

// The mirror's rows and words, the rating, the crew count (engaged slots held to 1..4), the
// commander's experience, then per engaged slot below the count its recruit id, skills, walker slot
// and (slots 1..3) wage class and portrait. The mirror rows stop with std::out_of_range in a short
// image; single words are skipped.
void writeGamCrewFields(GamImage& image, const CrewSaveMirror& mirror, std::uint8_t rating,
                        const std::array<PilotRecord, kCrewSlotCount>& pilots,
                        const std::vector<MechRecord>& mechs);
