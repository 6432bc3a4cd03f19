// The cockpit resource cache: what is read when, what is kept after a failure, and its keys.
#include "presentation/cockpit_resource_cache.h"

#include <gtest/gtest.h>

#include "tests/support/cockpit_writer.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/temp_folder.h"

namespace {

// Gives each test its own temporary folder of synthetic cockpit files, a scene that points at them
// and empty caches. The tests change paths in the scene or delete files, then call the cache
// functions again and look at what was reloaded. No terrain or WLD path is set here, so a minimap
// test must supply its own.
class CockpitCache : public ::testing::Test {
  protected:
    CockpitCache() {
        std::vector<testsupport::NamedBytes> files;
        for (const testsupport::CockpitFile& f : testsupport::syntheticCockpitFiles())
            files.push_back({f.name, std::vector<std::uint8_t>(f.bytes.begin(), f.bytes.end())});
        testsupport::writeNamedFiles(folder.path(), files);
        scene.cockpit = paths("HEAVY.SCR");
        // The scene carries a palette path of its own beside the cockpit's. The palette cache
        // follows this one, as the failure test shows by changing it alone.
        scene.palettePath = scene.cockpit.palettePath;
    }
    // Two results differ in the screen file alone, so swapping the screen leaves the inputs of the
    // other caches unchanged.
    CockpitResourcePaths paths(const char* screen) const {
        CockpitResourcePaths p;
        p.enabled = true;
        p.weightClass = CockpitWeightClass::Heavy;
        p.screenPath = folder / screen;
        p.palettePath = folder / "DESERT.PAL";
        p.strutsPath = folder / "STRUTS.BMP";
        p.cockpitPath = folder / "COCKPIT.BMP";
        p.hudDigitsPath = folder / "HUD_NUMS.BMP";
        p.hudFontPath = folder / "6X6B.FNT";
        p.statusSpritePath = folder / "SM_MECHS.BMP";
        return p;
    }

    testsupport::TempFolder folder;
    BattleRenderScene scene;
    CockpitCaches caches;
};

TEST_F(CockpitCache, ReadsOnlyWhenTheSceneNamesOtherFiles) {
    const CockpitCacheResult first = cacheCockpitBackdrop(caches, scene);
    EXPECT_TRUE(first.ok);
    EXPECT_TRUE(first.reloaded);
    EXPECT_TRUE(cacheCockpitLayers(caches, scene).reloaded);
    EXPECT_TRUE(cacheCockpitPalette(caches, scene).ok);
    EXPECT_TRUE(cacheSpriteArchive(caches, scene).ok);
    // The files are gone: the kept copies serve the next frames.
    std::filesystem::remove(folder / "HEAVY.SCR");
    // With the files deleted, a cache that went back to the disk would fail, so the passing calls
    // below prove the kept copies are used.
    std::filesystem::remove(folder / "STRUTS.BMP");
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(cacheCockpitBackdrop(caches, scene).reloaded, false);
        EXPECT_TRUE(cacheCockpitBackdrop(caches, scene).ok);
        EXPECT_FALSE(cacheCockpitLayers(caches, scene).reloaded);
        EXPECT_FALSE(cacheCockpitPalette(caches, scene).reloaded);
        EXPECT_FALSE(cacheSpriteArchive(caches, scene).reloaded);
    }

    // To the command map and back: the backdrop twice, nothing else.
    scene.cockpit.screenPath = folder / "MAP.SCR";
    EXPECT_TRUE(cacheCockpitBackdrop(caches, scene).reloaded);
    // The screen path belongs to the backdrop's key and not to the layers' key, although both live
    // in scene.cockpit.
    EXPECT_FALSE(cacheCockpitLayers(caches, scene).reloaded);
    scene.cockpit.screenPath = folder / "HEAVY.SCR";
    // The backdrop cache holds one screen: loading the map replaced the heavy one, so going back
    // reads the disk again. The reloaded flag means a read was tried, not that it worked.
    const CockpitCacheResult back = cacheCockpitBackdrop(caches, scene);
    EXPECT_TRUE(back.reloaded);
    EXPECT_FALSE(back.ok);  // read again, and now missing
    EXPECT_FALSE(cacheCockpitLayers(caches, scene).reloaded);
}

TEST_F(CockpitCache, AFailureIsKeptAndReportedOncePerChange) {
    scene.cockpit.screenPath = folder / "NOWHERE.SCR";
    const CockpitCacheResult failed = cacheCockpitBackdrop(caches, scene);
    EXPECT_FALSE(failed.ok);
    // Searching backwards from position 0 can match at the very start alone, so this is a test for
    // the prefix; the size check after it makes sure a reason follows.
    EXPECT_EQ(failed.blocked.rfind("Phase 11 campaign cockpit backdrop blocked: ", 0), 0u);
    EXPECT_GT(failed.blocked.size(), std::string("Phase 11 campaign cockpit backdrop blocked: ").size());
    // The path has not changed, so the failed read is not tried again, and the empty message lets
    // a caller print the failure once, not on every frame.
    const CockpitCacheResult again = cacheCockpitBackdrop(caches, scene);
    EXPECT_FALSE(again.reloaded);
    EXPECT_TRUE(again.blocked.empty());

    scene.cockpit.screenPath = folder / "LIGHT.SCR";
    // A good load in between replaces the remembered failure, so the same missing path counts as a
    // change and is reported again.
    EXPECT_TRUE(cacheCockpitBackdrop(caches, scene).ok);
    scene.cockpit.screenPath = folder / "NOWHERE.SCR";
    EXPECT_FALSE(cacheCockpitBackdrop(caches, scene).blocked.empty());

    scene.cockpit.hudFontPath = folder / "NOFONT.FNT";
    const CockpitCacheResult layers = cacheCockpitLayers(caches, scene);
    EXPECT_FALSE(layers.ok);
    EXPECT_EQ(layers.blocked.rfind("Phase 11 campaign cockpit dynamic layers blocked: ", 0), 0u);
    EXPECT_TRUE(cacheCockpitLayers(caches, scene).blocked.empty());

    // The palette, minimap and archive fail silently; their users draw without them.
    scene.palettePath = folder / "NONE.PAL";
    const CockpitCacheResult palette = cacheCockpitPalette(caches, scene);
    EXPECT_FALSE(palette.ok);
    EXPECT_TRUE(palette.blocked.empty());
    const CockpitCacheResult minimap = cacheCockpitMinimap(caches, scene);
    EXPECT_FALSE(minimap.ok);
    // The scene names no terrain, so the reason lands in the cache's status text, where code that
    // draws the minimap can find it.
    EXPECT_EQ(caches.minimap.status, "campaign cockpit minimap requires TERPCK and four WLD tiles");
}

TEST_F(CockpitCache, KeysCarryPathsInUtf8) {
    // Two folders whose names differ only in a letter outside ASCII never share a key.
    CockpitResourcePaths a = paths("HEAVY.SCR");
    CockpitResourcePaths b = a;
    a.hudFontPath = std::filesystem::path(u8"/spiel/Gel\u00e4nde/6X6B.FNT");
    b.hudFontPath = std::filesystem::path(u8"/spiel/Gel\u00f6nde/6X6B.FNT");
    EXPECT_NE(cockpitLayersKey(a), cockpitLayersKey(b));
    // The letter must appear as its two UTF-8 bytes, C3 A4, whatever encoding the platform uses
    // for paths.
    EXPECT_NE(cockpitLayersKey(a).find("Gel\xc3\xa4nde"), std::string::npos);

    // The minimap's bounds are written with six significant digits: a change in the seventh does
    // not reload it.
    scene.terrainMinX = 0.0;
    scene.terrainMaxX = 86500.01;
    scene.terrainMinZ = -1.5;
    scene.terrainMaxZ = 46500.0;
    scene.terrainModelPath = "TERPCK.TBL";
    scene.wldPaths = {"A.WLD", "B.WLD"};
    const std::string key = cockpitMinimapKey(scene);
    // The key joins the four bounds, the terrain model and the WLD paths with colons; at six
    // digits 86500.01 is written as 86500.
    EXPECT_EQ(key, "0:86500:-1.5:46500:TERPCK.TBL:A.WLD:B.WLD");
    scene.terrainMaxX = 86500.04;
    EXPECT_EQ(cockpitMinimapKey(scene), key);
    // The result is ignored because this call is there to store the key; the next one finds the
    // same key and does not load.
    cacheCockpitMinimap(caches, scene);
    EXPECT_FALSE(cacheCockpitMinimap(caches, scene).reloaded);
    // 86510 differs within the first six digits, so the key changes and the minimap loads again.
    scene.terrainMaxX = 86510.0;
    EXPECT_TRUE(cacheCockpitMinimap(caches, scene).reloaded);
}

}  // namespace
