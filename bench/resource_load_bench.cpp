// The start-up load of the game data on the synthetic resource folder (verification excluded): the
// whole App::loadGameResources, and beside it two of its parts. "QZ_PICS.BIN" is read and
// run-length decoded once per load, and the seventy pictures the load takes from it (the menu, bar,
// message and travel backdrops, twenty chassis pictures and icons, and the forty-five house and
// debrief pictures) are cut from that one decode; the status bitmaps with their exhaustive
// placement search are the largest part left, and the archives, fonts, texts, catalogs and the new
// campaign together take a few milliseconds. Measured on a release build (15-core build machine)
// before the decode was shared: the load about 40 ms, one decode about 0.45 ms, the registration
// about 5.5 ms.
#include <benchmark/benchmark.h>

#include <array>

#include "gamedata/game_file_bytes.h"
#include "gamedata/nibble_rle.h"
#include "gamedata/raw_pictures.h"
#include "gamedata/status_pictures.h"
#include "shell/app.h"
#include "tests/support/fake_host.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/temp_folder.h"

namespace {

struct Folder {
    testsupport::TempFolder folder;
    std::filesystem::path root = folder / "Original";
    Folder() { testsupport::writeSyntheticFolder(root); }
};

const Folder& syntheticFolder() {
    static const Folder folder;
    return folder;
}

void BM_LoadGameResources(benchmark::State& state) {
    const Folder& folder = syntheticFolder();
    testsupport::FakeHost host;
    host.exeDir = folder.folder.path();
    App app(host, folder.root);
    for (auto _ : state) {
        // The same campaign every time: the load starts a new campaign from the generator.
        app.seedCampaignRng(0);
        app.loadGameResources();
        benchmark::DoNotOptimize(app.statusLine.data());
    }
    if (!app.statusLine.starts_with(u"Loaded PICS: "))
        state.SkipWithError(platform::utf16ToUtf8(app.statusLine).value_or("the load failed").c_str());
}
BENCHMARK(BM_LoadGameResources)->Unit(benchmark::kMillisecond);

// One read of the large picture file with its whole-file decode, as the load does it once.
void BM_ReadAndDecodePicsFile(benchmark::State& state) {
    const std::filesystem::path file = syntheticFolder().root / "QZ_PICS.BIN";
    std::size_t decoded = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = decodeNibbleRle(loadGameFileBytes(file));
        decoded = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["decoded_bytes"] = static_cast<double>(decoded);
}
BENCHMARK(BM_ReadAndDecodePicsFile)->Unit(benchmark::kMicrosecond);

// The eight status bitmaps read and registered against the chassis pictures.
void BM_RegisterStatusPictures(benchmark::State& state) {
    const Folder& folder = syntheticFolder();
    PictureSet chassis;
    chassis.pictures = testsupport::syntheticChassisPictures();
    constexpr std::array<std::int32_t, 10> kPictureIndex = {7, 7, 8, 9, 10, 10, 11, 12, 13, 14};
    PictureSet pictures;
    StatusRegistrations registrations;
    for (auto _ : state) {
        registerStatusPictures(folder.root, chassis, kPictureIndex, pictures, registrations);
        benchmark::DoNotOptimize(registrations.data());
    }
}
BENCHMARK(BM_RegisterStatusPictures)->Unit(benchmark::kMillisecond);

}  // namespace
