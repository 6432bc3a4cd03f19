#pragma once
// Applying a save image to the campaign record: the rules of a load, which read only the image and
// the game data and change only the campaign, so that they are tested without an App. App::loadGame
// (campaign/app_load_game.cpp) adds the cursors, the battle session and the speaker.
#include <vector>

#include "campaign/campaign.h"
#include "campaign/campaign_game_data.h"
#include "campaign/campaign_records.h"
#include "campaign/gam_image.h"
#include "gamedata/main_image.h"
#include "gamedata/planet_catalog.h"
#include "platform/wide_string.h"

// Applies an image to the campaign. Every check comes before the first change; a failure after it
// leaves the campaign partly replaced, so App::loadGame restores what it held.
void applyOriginalSave(Campaign& campaign, const CampaignGameData& data, const GamImage& image);
// The crew from the image (whose walker words already name the loaded walkers).
void restorePilotRoster(Campaign& campaign, WideStringView commanderName, const GamImage& image,
                        bool fallback);
// The candidates' skills, experience and hired flags and the recruit board; a pool that never held
// skills takes them from the main image's catalog. Throws "recruit catalog is not initialized"
// unless the campaign holds 42 candidates.
void restoreRecruitCatalog(Campaign& campaign, const ByteImage& mainImage, const RecruitPool& pool);
// The story planets and the names of the story locations.
void restoreStoryLocations(Campaign& campaign, const std::vector<PlanetRecord>& planets,
                           const GamImage& image);
// The market walkers for sale of a stock, at the current planet's prices. Throws "unsupported saved
// market chassis" and "saved market ammunition type differs from chassis".
std::vector<MarketOffer> marketOffersFromStock(const Campaign& campaign, const CampaignGameData& data,
                                               const MarketStock& stock);
// The stock becomes the market, with its offers rebuilt.
void restoreMarketFromSave(Campaign& campaign, const CampaignGameData& data, const MarketStock& stock);
