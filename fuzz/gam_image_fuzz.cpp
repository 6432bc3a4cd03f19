// The save block's readers on any input taken as a .GAM file: each block reader alone, then the
// whole load over the synthetic main image's catalogs and tables, and a save of what loaded. A
// reader may throw its error, never crash.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/campaign_game_data.h"
#include "campaign/chassis_table.h"
#include "campaign/contract_offers.h"
#include "campaign/contract_tables.h"
#include "campaign/contract_titles.h"
#include "campaign/gam_block_codecs.h"
#include "campaign/gam_encoder.h"
#include "campaign/gam_image.h"
#include "campaign/gam_mech_record.h"
#include "campaign/gam_walker_slots.h"
#include "campaign/market_tables.h"
#include "campaign/mech_lab_rules.h"
#include "campaign/mech_record.h"
#include "campaign/repair_prices.h"
#include "campaign/saved_game.h"
#include "fuzz/fuzz_seeds.h"
#include "gamedata/pilot_catalog.h"
#include "gamedata/planet_catalog.h"
#include "tests/support/companion_writer.h"
#include "tests/support/gam_writer.h"
#include "tests/support/main_image_builder.h"
#include "tests/support/synthetic_story_values.h"

namespace {

using fuzzseeds::tryRead;

// The game data a load reads beside the image, read once from the synthetic main image.
struct GameData {
    ByteImage mainImage = testsupport::completeCampaignImage();
    std::vector<PlanetRecord> planets = readPlanetTableFromImage(mainImage);
    MarketTables marketTables = readMarketTables(mainImage);
    RepairPriceTable repairPrices = readRepairPriceTable(mainImage);
    ContractTitleTable contractTitles = readContractTitleTable(mainImage);
    ContractTables contractTables = readContractTables(mainImage);
    StoryValues storyValues = testsupport::syntheticStoryValues();
    Campaign fresh;  // a campaign before any load: the catalog's candidates and the default roster

    GameData() { fresh.pilotCandidates = readPilotTable(mainImage); }
    CampaignGameData view() const {
        return {mainImage, planets, marketTables, repairPrices, contractTitles, kCommanderName, storyValues};
    }
};

const GameData& gameData() {
    static const GameData data;
    return data;
}

// A campaign of twelve walkers, half with a detailed record, a market and a full contract board,
// saved by the encoder over a blank block.
GamImage encodedCampaign() {
    const GameData& game = gameData();
    Campaign campaign = game.fresh;
    campaign.mechs.clear();
    const ChassisType modelled[] = {0, 2, 3, 4, 6, 7, 8, 9};
    for (std::size_t i = 0; i < 12; ++i) {
        MechRecord mech = makeMechFromChassis(modelled[i % 8], i < 4 ? static_cast<std::int32_t>(i) : -1);
        if (i % 2 == 0)
            mech.detailedState = testsupport::intactDetailedState(*chassisIdFromIndex(mech.chassisType));
        mechConditionPercent(mech);
        campaign.mechs.push_back(std::move(mech));
    }
    ContractGeneration board{kContractOffersMade, 50, {}};
    for (std::size_t d = 0; d < 6; ++d) {
        GeneratedOffer offer;
        offer.descriptorIndex = d * 5;
        offer.targetPlanetIndex = static_cast<std::uint16_t>(10 + d);
        offer.category = game.contractTables.missions[d * 5].category;
        board.offers.push_back(offer);
    }
    storeContractBoard(campaign, game.view(), game.contractTables, board);
    MarketStock stock = initMarketStock();
    for (std::size_t s = 0; s < 6; ++s)
        stock.slots[s] =
            marketSlotOfMech(game.marketTables, makeMechFromChassis(static_cast<ChassisType>(s), -1));
    restoreMarketFromSave(campaign, game.view(), stock);
    GamImage image = blankGamImage();
    encodeGamImage(campaign, game.planets, game.contractTables, image);
    return image;
}

void writeSeeds(const std::function<void(const std::vector<std::uint8_t>&)>& seed) {
    const GameData& game = gameData();
    GamImage fresh = blankGamImage();
    encodeGamImage(game.fresh, game.planets, game.contractTables, fresh);
    seed(fresh);
    const GamImage full = encodedCampaign();
    seed(full);
    for (const std::size_t size : {std::size_t{0}, std::size_t{33}, std::size_t{760}, kGamImageSize - 1}) {
        seed(GamImage(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size)));
    }
    GamImage longer = full;
    longer.push_back(0);
    seed(longer);

    // The writer's blocks one at a time, and the counts it can give wrong.
    testsupport::GamWalker walker;
    walker.chassis = 3;
    walker.ammoCounts = {20, 10, 0};
    walker.ammoKinds = {2, 5, 0};
    seed(testsupport::GamWriter().walkerCount(1).walker(0, walker).bytes());
    seed(testsupport::GamWriter().walkerCount(13).walker(11, walker).bytes());
    std::array<testsupport::GamWalker, 12> market{};
    market[0] = walker;
    market[5] = walker;
    seed(testsupport::GamWriter().market(market, 3, 9).bytes());
    seed(testsupport::GamWriter().market(market, 3, 9).marketCount(7).bytes());
    testsupport::GamOffer offer;
    seed(testsupport::GamWriter().offers({offer, offer}, 2).bytes());
    seed(testsupport::GamWriter().offers({offer}, 2).offerCount(7).bytes());
    seed(testsupport::GamWriter().recruit(0, 2, 3, 40, 1).recruitBoard({1, 2, 43, 0, 0, 0, 0, 0}).bytes());
    seed(testsupport::GamWriter()
             .crew(2, {testsupport::GamCrewSlot{0, 0, 4, 5, 0, 0, 0},
                       testsupport::GamCrewSlot{3, 1, 3, 3, 0, 1, 2}})
             .savedContract({1, 2, 3, 1, 0, 40, 7, 2}, 300, 20, 30, 100, 2, true)
             .bytes());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::writeSeedsIfAsked(writeSeeds);
    gameData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GameData& game = gameData();
    const ByteSpan image(data, size);
    tryRead([&] { readGamContractRecord(image); });
    tryRead([&] { readGamContractProgress(image); });
    tryRead([&] { readGamCrewMirror(image); });
    tryRead([&] { readGamContractOffers(image, game.contractTables); });
    tryRead([&] { readGamMarket(image); });
    tryRead([&] { readGamRecruitPool(image); });
    std::array<std::uint16_t, 12> slotMap{};
    tryRead([&] { readGamWalkers(image, slotMap); });
    const MechRecord model = makeMechFromChassis(3, 0);
    const ExactMechState base = exactStateFromMech(model, "fuzz_base");
    for (std::uint64_t slot = 0; slot <= kGamWalkerSlots; ++slot) {
        tryRead([&] { readGamMechAmmunition(image, slot, {0, 0, 20, 0, 0, 200}); });
        tryRead([&] { readGamMechRecord(image, kGamMechRecordsOffset + kGamMechRecordSize * slot, base); });
    }

    // The whole load, then a save of what it loaded over the same block.
    GamImage bytes(data, data + size);
    Campaign campaign = game.fresh;
    bool loaded = false;
    tryRead([&] {
        applyOriginalSave(campaign, game.view(), bytes);
        loaded = true;
    });
    if (loaded)
        tryRead([&] { encodeGamImage(campaign, game.planets, game.contractTables, bytes); });
    return 0;
}
