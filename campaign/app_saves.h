#pragma once
// The save operations that read or change the App's campaign as a whole: the image writer, the
// image applier of a load and the restorers it calls. Compiled into the program library with the
// App methods (campaign/app_saves.cpp, campaign/app_load_game.cpp, campaign/app_contract_board.cpp).
#include <cstdint>
#include <vector>

#include "campaign/campaign_records.h"
#include "campaign/contract_generation.h"
#include "campaign/contract_offer.h"
#include "campaign/contract_tables.h"
#include "campaign/gam_image.h"

class App;

// Writes the campaign into a base image of 1816 bytes in the fixed order of its fields; the bytes
// it does not write keep the base image's values. Throws what the block writers throw and "cannot
// save an unknown contract mission/target".
void encodeGamImage(const App& app, GamImage& image);
// The crew words of the image.
void encodeGamPilotFields(const App& app, GamImage& image);

// Applies an image to the campaign. Every check comes before the first change; a failure after it
// leaves the campaign partly replaced, so App::loadGame restores what it held.
void applyOriginalSave(App& app, const GamImage& image);
// The crew from the image (whose walker words already name the loaded walkers).
void restorePilotRoster(App& app, const GamImage& image, bool fallback);
// The candidates' skills, experience and hired flags and the recruit board. Throws "recruit
// catalog is not initialized" unless the catalog holds 42 candidates.
void restoreRecruitCatalog(App& app, const RecruitPool& pool);
// The story planets and the names of the story locations.
void restoreStoryLocations(App& app, const GamImage& image);
// The market walkers for sale of a stock, at the current planet's prices. Throws "unsupported saved
// market chassis" and "saved market ammunition type differs from chassis".
std::vector<MarketOffer> marketOffersFromStock(const App& app, const MarketStock& stock);
// The stock becomes the market, with its offers rebuilt.
void restoreMarketFromSave(App& app, const MarketStock& stock);

// One generated offer as a board offer at a position. Throws "contract target planet is
// unavailable" and std::out_of_range for a descriptor past the tables.
ContractOffer contractOfferFromOriginal(const App& app, const ContractTables& tables,
                                        const GeneratedOffer& offer, std::uint64_t position);

// Rebuilds the App's save list from the resource root.
void listSavedGames(App& app);
