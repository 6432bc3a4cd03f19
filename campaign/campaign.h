#pragma once
// The campaign as one value: everything a save carries and everything a failed load puts back, so
// that a load can keep a copy of the whole and compare or restore it at once. The game data read
// at start (planet catalog, tables of the main image) stays beside it in the App; the pilot
// candidates are here because a save carries their skills, experience and hired flags.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "campaign/campaign_message.h"
#include "campaign/campaign_records.h"
#include "campaign/contract_offer.h"
#include "campaign/contract_visits.h"
#include "campaign/gam_image.h"
#include "campaign/mech_record.h"
#include "campaign/pilot_record.h"
#include "campaign/repair_rules.h"
#include "campaign/saved_contract.h"
#include "gamedata/pilot_catalog.h"
#include "platform/wide_string.h"

struct Campaign {
    // The current planet (catalog index), its economy and the planned journey.
    std::int32_t currentPlanet = 0;
    std::uint16_t planetServiceFactor = 0;  // at most 3449
    std::uint16_t housePriceFactor = 0;
    std::int32_t travelDestination = 0;
    std::uint64_t plannedTravelCost = 0;
    std::uint16_t plannedTravelTime = 0;  // half-days
    CampaignDate date;
    std::uint64_t wealth = kStartingWealth;  // S-QUELT
    HouseStanding houseStanding;
    std::uint16_t reputationCounter = 0;
    std::uint8_t reputationRating = 0;  // 0 RISKY, 1 WORTH WATCHING, 2 VETERAN, 3 ELITE
    ContractProgress contractProgress;
    // The story.
    std::array<std::uint8_t, kStoryFlagCount> storyFlags{};  // flags 0..139 are saved
    std::uint8_t finalBattleWon = 0;
    std::array<std::uint16_t, 6> storyPlanetIds{};   // the start planet, then story locations 1..5
    std::array<WideString, 6> storyLocationNames{};  // by location 1..5; entry 0 unused
    std::string startPlanetName;
    // NewsNet: the article texts, built once a campaign, and the article numbers listed now.
    std::vector<std::vector<WideString>> newsArticles;
    std::vector<std::uint64_t> availableNews;
    bool soundEnabled = true;
    std::int32_t gamByte1805 = 0;  // 0..2
    // Walkers, crew and recruits.
    std::array<std::int32_t, kMechAmmunitionKinds> ammoInHold{};
    std::vector<MechRecord> mechs = defaultOwnedMechs();  // at most 12
    CrewSaveMirror crewSaveMirror;
    std::array<PilotRecord, kCrewSlotCount> pilots = defaultPilotSlots(kCommanderName);
    std::vector<PilotCandidate> pilotCandidates;  // read with the game data
    std::array<std::uint16_t, 8> recruitBoard{};  // candidate numbers offered in the bar, 0 none
    // The contract registry's visits, the market and its list's first shown row.
    std::int32_t visitCounter = 0;
    ContractVisitRegistry contractVisits;
    std::optional<MarketStock> marketStock;
    std::vector<MarketOffer> marketOffers;
    std::uint64_t marketScroll = 0;
    // Contracts; the selected offer and the negotiation button are the screen cursors'. The balance
    // is the advance paid at acceptance and the pay still owed.
    std::vector<ContractOffer> contractOffers;  // at most six
    std::uint8_t contractBoardPhase = 0;
    std::int32_t editedTerm = 0;  // 0 none, 1 pay, 2 salvage, 3 advance
    bool negotiationsTerminated = false;
    bool contractsRefused = false;
    ContractOffer activeContract;
    bool contractAccepted = false;
    std::optional<ContractBalance> contractBalance;
    std::uint8_t readinessRefusals = 0;  // the accepted contract's mission starts refused so far
    std::optional<SavedContractRecord> savedContract;
    // The campaign message being shown.
    std::vector<CampaignMessagePage> messagePages;
    std::uint32_t messagePageIndex = 0;
    std::uint32_t messageChoiceIndex = 0;
    // The parts found missing on the current planet, and the base image of the next save.
    RepairAvailability repairAvailability{};
    std::optional<GamImage> loadedSaveImage;

    bool operator==(const Campaign&) const = default;
};
