// One campaign saved and loaded: the image writer over its base image and the companion (what a save
// does before the file system), the companion and image readers with the whole load applied to the
// App, and both again through the real files for comparison.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "campaign/app_saves.h"
#include "campaign/mech_state_companion.h"
#include "gamedata/pilot_catalog.h"
#include "gamedata/planet_catalog.h"
#include "shell/app.h"
#include "tests/support/companion_writer.h"
#include "tests/support/fake_host.h"
#include "tests/support/main_image_builder.h"
#include "tests/support/temp_folder.h"

namespace {

// Twelve walkers, half of them with a detailed record, a full contract board and a market.
struct SavedCampaign {
    testsupport::TempFolder folder;
    testsupport::FakeHost host;
    // Declared last and so destroyed first, while the host it was built with and the folder still
    // exist.
    std::unique_ptr<App> app;

    SavedCampaign() {
        host.exeDir = host.curDir = folder.path();
        std::filesystem::create_directories(folder / "Original");
        app = std::make_unique<App>(host, folder / "Original");
        // The planets, pilots, contract titles and contract tables below are all read from this
        // image, so it has to be set before them.
        app->mainImage = testsupport::completeCampaignImage();
        app->loadCampaignTables();
        app->planets = readPlanetTableFromImage(app->mainImage);
        app->campaign.pilotCandidates = readPilotTable(app->mainImage);
        app->contractTitles = readContractTitleTable(app->mainImage);
        const ContractTables tables = readContractTables(app->mainImage);
        app->campaign.mechs.clear();
        // Twelve walkers wrap round these eight indices: walkers 8 to 11 take chassis 0, 2, 3 and
        // 4 again. The detailed records go to even walkers, so the unchecked dereference of
        // chassisIdFromIndex below meets only chassis 0, 3, 6 and 8; a change to this list must
        // keep a valid id at those places.
        const ChassisType modelled[] = {0, 2, 3, 4, 6, 7, 8, 9};
        for (std::size_t i = 0; i < 12; ++i) {
            MechRecord mech = makeMechFromChassis(modelled[i % 8], i < 4 ? static_cast<std::int32_t>(i) : -1);
            if (i % 2 == 0)
                mech.detailedState = testsupport::intactDetailedState(*chassisIdFromIndex(mech.chassisType));
            mechConditionPercent(mech);
            app->campaign.mechs.push_back(std::move(mech));
        }
        ContractGeneration board{kContractOffersMade, 50, {}};
        // The six offers use descriptors 0, 5, 10, 15, 20 and 25 and planets 10 to 15, so the
        // mission table needs at least 26 entries. Each category is copied from the offer's own
        // descriptor to keep the two in agreement.
        for (std::size_t d = 0; d < 6; ++d) {
            GeneratedOffer offer;
            offer.descriptorIndex = d * 5;
            offer.targetPlanetIndex = static_cast<std::uint16_t>(10 + d);
            offer.category = tables.missions[d * 5].category;
            board.offers.push_back(offer);
        }
        app->storeContractBoard(tables, board);
        MarketStock stock = initMarketStock();
        // Slots 0 to 5 get chassis 0 to 5; further slots, if there are some, stay as
        // initMarketStock left them.
        for (std::size_t s = 0; s < 6; ++s)
            stock.slots[s] = app->marketSlotFromMech(makeMechFromChassis(s, -1));
        restoreMarketFromSave(*app, stock);
    }
};

void SaveCampaignInMemory(benchmark::State& state) {
    SavedCampaign saved;
    for (auto _ : state) {
        // The encoder writes into the image it is given, so each iteration starts from a new base
        // image, and making that image is part of the measured time.
        GamImage image = saved.app->gamBaseImage();
        encodeGamImage(saved.app->campaign, saved.app->planets, readContractTables(saved.app->mainImage),
                       image);
        // The companion is written against the encoded image and read back with the same one, so
        // the encoding has to come first.
        const std::vector<std::uint8_t> companion =
            writeMechStateCompanion(image, saved.app->companionRosterFromMechs());
        // The transaction reads the pair back before it touches a file.
        benchmark::DoNotOptimize(readMechStateCompanion(image, companion).size());
    }
}
BENCHMARK(SaveCampaignInMemory)->Unit(benchmark::kMicrosecond);

void LoadCampaignInMemory(benchmark::State& state) {
    SavedCampaign saved;
    // The image and companion are made once before the loop, which leaves only reading and
    // applying them in the timing.
    GamImage image = saved.app->gamBaseImage();
    encodeGamImage(saved.app->campaign, saved.app->planets, readContractTables(saved.app->mainImage), image);
    const std::vector<std::uint8_t> companion =
        writeMechStateCompanion(image, saved.app->companionRosterFromMechs());
    for (auto _ : state) {
        const std::vector<CompanionRosterEntry> entries = readMechStateCompanion(image, companion);
        // The same App takes the load each time, so from the second iteration on it replaces a
        // campaign that was itself loaded from this image.
        applyOriginalSave(*saved.app, image);
        benchmark::DoNotOptimize(entries.size() + saved.app->campaign.mechs.size());
    }
}
BENCHMARK(LoadCampaignInMemory)->Unit(benchmark::kMicrosecond);

void SaveAndLoadThroughFiles(benchmark::State& state) {
    SavedCampaign saved;
    // One iteration is a save and a load together, to be compared with the sum of the two
    // in-memory timings. The path stays the same, so later saves meet the file left by the one
    // before.
    const std::filesystem::path path = saved.app->resourceRoot / "BENCH.GAM";
    for (auto _ : state) {
        if (!saved.app->saveCampaign(path))
            state.SkipWithError("save failed");
        saved.app->loadGame(path);
    }
}
BENCHMARK(SaveAndLoadThroughFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
