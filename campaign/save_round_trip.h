#pragma once
// Whether the campaign as it stands survives a save and a load unchanged, proved in memory: the
// save image and the mech-state companion are written exactly as a save writes them, read back with
// the loaders' own readers and compared with the campaign field by field. No file is touched.
#include <vector>

#include "campaign/campaign.h"
#include "campaign/contract_tables.h"
#include "campaign/gam_image.h"
#include "campaign/mech_state_companion.h"
#include "gamedata/planet_catalog.h"

// One companion entry per walker in order: its chassis identifier (empty for the two market-only
// chassis) and a copy of its detailed state when it has one.
std::vector<CompanionRosterEntry> companionRosterOf(const std::vector<MechRecord>& mechs);

// True when every check holds: the saved contract record, the market block read and written again,
// each walker rebuilt from its save record and companion entry (same exact-state digest, same
// ammunition), the recruit board, the crew words, the candidates, and the campaign words (final
// battle, saved story flags, wealth below 2^32, reputation, contract progress, date, standing). A
// base image that is not 1816 bytes long is replaced by zeros, as a save does. Any error of the
// writers or readers gives false; nothing is thrown.
//
// The commander's slot is checked as the crew writer stores it: its recruit id (0 without one)
// and, since the writer gives slot 0 no portrait word, the mirror's word there.
bool verifySaveRoundTrip(const Campaign& campaign, const std::vector<PlanetRecord>& planets,
                         const ContractTables& tables, GamImage image);
