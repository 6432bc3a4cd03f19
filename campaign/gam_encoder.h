#pragma once
// Writing the campaign record into a save image: the rules of a save, which read only the campaign,
// the planet catalog and the contract tables, so that they are tested without an App.
#include <vector>

#include "campaign/campaign.h"
#include "campaign/campaign_records.h"
#include "campaign/contract_tables.h"
#include "campaign/gam_image.h"
#include "gamedata/planet_catalog.h"

// Writes the campaign into a base image of 1816 bytes in the fixed order of its fields; the bytes
// it does not write keep the base image's values. Throws what the block writers throw and "cannot
// save an unknown contract mission/target".
void encodeGamImage(const Campaign& campaign, const std::vector<PlanetRecord>& planets,
                    const ContractTables& tables, GamImage& image);
// The crew words of the image.
void encodeGamPilotFields(const Campaign& campaign, GamImage& image);
// The candidates and the recruit board packed for the save.
RecruitPool recruitPoolOf(const Campaign& campaign);
