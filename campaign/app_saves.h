#pragma once
// The save operations that read or change the whole App: a load's image applier and the market
// restorer over the App's game data, and the save list. Compiled into the program library with the
// App methods (campaign/app_saves.cpp, campaign/app_load_game.cpp). The rules they adapt are
// campaign/gam_encoder.h and campaign/saved_game.h.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "campaign/campaign_records.h"
#include "campaign/gam_encoder.h"
#include "campaign/gam_image.h"
#include "campaign/saved_game.h"

class App;
class SaveFileOperations;

// The App's side of a load: the campaign record takes the image (campaign/saved_game.h), then the
// screens' cursors, the battle session and the speaker go back to their start.
void applyOriginalSave(App& app, const GamImage& image);
// The stock becomes the market, with its offers rebuilt at the current planet's prices.
void restoreMarketFromSave(App& app, const MarketStock& stock);

// Rebuilds the App's save list from the resource root, after recovering the folder's interrupted
// saves. A recovery refused by the folder sets the status line "Save recovery failed: NAME.GAM"; a
// later list whose recoveries all went through takes that line away.
void listSavedGames(App& app);
void listSavedGames(App& app, SaveFileOperations& files);
// Recovers an interrupted save at the path (campaign/save_recovery.h) and logs what it kept, or why
// it left the files as they are. A recovery that fails is logged and changes nothing more: the
// load's or the save's own refusal of the leftovers then speaks.
void recoverAndLogInterruptedSave(App& app, const std::filesystem::path& savePath);
