/*
 * Checks that the generated cockpit files can stand in for a full set: their names match the
 * expected list, and the loaders accept them. The fixture writes the whole set to a temporary
 * folder before each of its tests, and paths() then points a loader at one screen and one palette
 * in it. The status bitmaps are also compared pixel by pixel with generated chassis pictures. The
 * minimap test stands apart, with a folder of its own that holds terrain files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "gamedata/cockpit_backdrop.h"
#include "gamedata/cockpit_layers.h"
#include "gamedata/cockpit_minimap.h"
#include "gamedata/cockpit_palette.h"
#include "gamedata/sprite_archive.h"
#include "shell/verification.h"
#include "tests/gamedata/cockpit/cockpit_test_util.h"
#include "tests/support/cockpit_writer.h"
#include "tests/support/synthetic_terrain.h"

namespace {

// Selects by upper-case ending, apart from fonts, where just this one name counts. A name needs at
// least four characters: for a shorter one size() - 4 wraps round and substr throws.
bool cockpitName(const std::string& name) {
    const std::string ext = name.substr(name.size() - 4);
    return ext == ".SCR" || ext == ".BMP" || ext == ".PAL" || name == "6X6B.FNT";
}

// The test framework builds a new fixture object for each test, so no test sees files changed by
// another.
class SyntheticCockpit : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const testsupport::CockpitFile& file : testsupport::syntheticCockpitFiles())
            cockpittest::writeBytes(folder / file.name, file.bytes);
    }

    // Only the screen and palette vary between callers; the sprite sheets and the font are the
    // same for every request. Nothing is checked here, so a wrong name shows up only when a loader
    // fails.
    CockpitResourcePaths paths(const std::string& screen, const std::string& palette) const {
        CockpitResourcePaths p;
        p.enabled = true;
        p.screenPath = folder / screen;
        p.palettePath = folder / palette;
        p.strutsPath = folder / "STRUTS.BMP";
        p.cockpitPath = folder / "COCKPIT.BMP";
        p.hudDigitsPath = folder / "HUD_NUMS.BMP";
        p.hudFontPath = folder / "6X6B.FNT";
        p.statusSpritePath = folder / "SM_MECHS.BMP";
        return p;
    }

    testsupport::TempFolder folder;
};

TEST_F(SyntheticCockpit, CoversTheExpectedCockpitFiles) {
    std::set<std::string> written;
    // A set would silently swallow a name written twice, so the result of insert is checked.
    for (const testsupport::CockpitFile& file : testsupport::syntheticCockpitFiles())
        EXPECT_TRUE(written.insert(file.name).second) << file.name;
    std::set<std::string> expected;
    for (const ExpectedFile& row : expectedOriginalFiles()) {
        if (cockpitName(row.name))
            expected.insert(row.name);
    }
    // Comparing whole sets catches a file too few as well as one too many.
    EXPECT_EQ(written, expected);
    // The same bytes on every call.
    EXPECT_EQ(testsupport::syntheticCockpitFiles()[3].bytes, testsupport::syntheticCockpitFiles()[3].bytes);
}

TEST_F(SyntheticCockpit, EveryFileLoads) {
    // Five screens with four palettes make 20 pairs, and the message names the pair that failed.
    for (const char* screen : {"LIGHT.SCR", "MEDIUM.SCR", "HEAVY.SCR", "MAP.SCR", "STATUS.SCR"}) {
        for (const char* palette : {"ARCTIC.PAL", "DESERT.PAL", "DMGPAL.PAL", "TROPIC.PAL"}) {
            const CockpitImage image = loadCockpitBackdrop(paths(screen, palette));
            EXPECT_TRUE(image.ok) << screen << " " << palette << ": " << image.status;
        }
    }
    const CockpitDynamicLayers layers = loadCockpitDynamicLayers(paths("HEAVY.SCR", "TROPIC.PAL"));
    EXPECT_TRUE(layers.ok) << layers.status;
    // The prompt carries its own ok and status, so it is checked apart from those of the layers as
    // a whole.
    EXPECT_TRUE(layers.retreatPrompt.ok) << layers.retreatPrompt.status;
    EXPECT_EQ(layers.struts.size(), 12u);  // the sprites the cockpits place, 0..11
    for (const char* sheet : {"HUD_CYAN.BMP", "DIGITS.BMP", "DOTS.BMP", "POINT.BMP", "SM_MECHS.BMP"})
        EXPECT_TRUE(loadIndexedSpriteArchive(folder / sheet).ok) << sheet;
    for (std::uint32_t bank = 0; bank < 4; ++bank)
        EXPECT_TRUE(readCockpitPaletteBank(folder / "ARCTIC.PAL", bank).ok);
}

TEST_F(SyntheticCockpit, StatusBitmapsRegisterOnTheirChassisPictures) {
    for (std::size_t k = 0; k < testsupport::kStatusBitmapNames.size(); ++k) {
        const IndexedSpriteArchive archive =
            loadIndexedSpriteArchive(folder / std::string(testsupport::kStatusBitmapNames[k]));
        ASSERT_TRUE(archive.ok) << archive.status;
        ASSERT_EQ(archive.pictures.size(), 1u);
        const PicsImage& status = archive.pictures[0];
        EXPECT_EQ(status.width, 152);
        EXPECT_EQ(status.height, 193);
        // The white pixels of the chassis picture are the bitmap's only 15s, at one placement, and its
        // purple pixels are black there: the registration is exact and unique.
        const PicsImage chassis = testsupport::inventedChassisPicture(static_cast<std::int32_t>(k));
        // Centres the chassis across the 152 columns and puts its top at row 14. A picture 100
        // wide would start at column (152 - 100) / 2 = 26.
        const std::int32_t x0 = (152 - chassis.width) / 2, y0 = 14;
        std::size_t white = 0, purple = 0, whiteMatched = 0, purpleBlack = 0, fifteens = 0;
        for (std::int32_t y = 0; y < chassis.height; ++y) {
            for (std::int32_t x = 0; x < chassis.width; ++x) {
                // The chassis pixel goes through the palette map before it is compared, while the
                // status pixel is used as stored.
                const std::uint8_t shown = nibblePaletteMap[chassis.nibbleAt(x, y)];
                const std::uint8_t target = status.nibbleAt(x0 + x, y0 + y);
                if (shown == 15) {
                    ++white;
                    // The comparison adds 1 when it holds and 0 when it does not.
                    whiteMatched += target == 15;
                } else if (shown == 5 || shown == 13) {
                    ++purple;
                    purpleBlack += target == 0;
                }
            }
        }
        // Counts over the whole bitmap and not just the chassis area. Only then does an equal
        // count show that no 15 lies outside the white chassis pixels.
        for (std::int32_t y = 0; y < 193; ++y) {
            for (std::int32_t x = 0; x < 152; ++x)
                fifteens += status.nibbleAt(x, y) == 15;
        }
        // Without any white or purple pixels the equalities below would hold as 0 == 0 and prove
        // nothing.
        EXPECT_GT(white, 0u);
        EXPECT_GT(purple, 0u);
        EXPECT_EQ(whiteMatched, white);
        EXPECT_EQ(fifteens, white);
        EXPECT_EQ(purpleBlack, purple);
    }
}

// Uses no fixture, since it reads terrain and not cockpit files.
TEST(SyntheticCockpitMinimap, SyntheticTerrainStaysWithinTheWorkLimit) {
    testsupport::TempFolder folder;
    testsupport::writeSyntheticTerrain(folder.path());
    CockpitMinimapRequest request;
    for (const char* tile : {"TILE0.WLD", "TILE1.WLD", "TILE2.WLD", "TILE3.WLD"})
        request.wldPaths.push_back(folder / tile);
    request.xEnd = 17300.0;
    request.zEnd = 9300.0;
    request.modelTablePath = folder / "TERPCK.TBL";
    const CockpitMinimap minimap = buildCockpitMinimap(request);
    // Stops here on failure, because the cells mean nothing then. The check after it rules out a
    // build that reports success but yields an empty map.
    ASSERT_TRUE(minimap.ok) << minimap.status;
    EXPECT_FALSE(minimap.cells.empty());
}

}  // namespace
