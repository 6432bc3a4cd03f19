/*
 * Compares the mission and chassis catalogs with literal expected values, so a moved row or
 * changed kind fails at a known id. Contract titles are read from a built image and passed into
 * the catalog functions, then compared with the same table. Catalog ids, mission numbers and
 * sequence stages are tied together through conversions and fixed stage lists. The last test goes
 * through the application object, whose title table is replaced by each load.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "campaign/chassis_catalog.h"
#include "campaign/mission_catalog.h"
#include "tests/campaign/app_fixture.h"
#include "tests/support/main_image_builder.h"

namespace {

ContractTitleTable syntheticTitles() {
    return readContractTitleTable(testsupport::MainImageBuilder().placeContractTitles().image());
}

TEST(MissionCatalog, KindsExtendedFlagsAndTitles) {
    const ContractTitleTable titles = syntheticTitles();
    // Indexed by catalog id. Kind 5 stands at ids 14, 15 and 17, the same three ids that the loop
    // expects to be extended.
    const std::int32_t kinds[34] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 5, 5, 1,
                                    5, 2, 1, 1, 2, 4, 4, 4, 4, 4, 1, 4, 4, 1, 4, 3, 3};
    for (std::uint64_t id = 0; id < 34; ++id) {
        const std::optional<MissionCatalogEntry> entry = missionCatalogEntry(id, titles);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->catalogId, static_cast<std::int32_t>(id));
        EXPECT_EQ(entry->kind, kinds[id]) << id;
        EXPECT_EQ(entry->extended, id == 14 || id == 15 || id == 17 ? 1 : 0) << id;
        EXPECT_EQ(entry->title, titles[id].title);
    }
    EXPECT_FALSE(missionCatalogEntry(34, titles));
    // A title table with no rows still yields an entry for a known id, with an empty title. An
    // unknown id such as 34 gives no entry at all.
    EXPECT_EQ(missionCatalogEntry(5, {})->title, "");

    const MissionLaunchParameters defaults = defaultMissionLaunchParameters(titles);
    EXPECT_TRUE(defaults.valid);
    EXPECT_EQ(defaults.missionId, 10);
    EXPECT_EQ(defaults.kind, 3);
    EXPECT_EQ(defaults.extended, 0);
    EXPECT_EQ(defaults.title, titles[10].title);
    EXPECT_EQ(missionLaunchParameters(*missionCatalogEntry(15, titles)),
              (MissionLaunchParameters{true, 15, 5, 1, titles[15].title}));
}

TEST(MissionCatalog, TitleNormalisationAndLookup) {
    EXPECT_EQ(normaliseMissionTitle("  a-b,,c  d "), "A B C D");
    EXPECT_EQ(normaliseMissionTitle(""), "");
    EXPECT_EQ(normaliseMissionTitle("-,.;!"), "");
    // The byte 0xE9 is outside ASCII and separates words as punctuation does. The escape ends
    // before y because y is not a hexadecimal digit.
    EXPECT_EQ(normaliseMissionTitle("x\xE9y 2\t"), "X Y 2");

    const ContractTitleTable titles = syntheticTitles();
    // Case, hyphens and spacing are normalised, so this text is looked up as RECOVER THE ENVOY.
    // The added S further down shows that a shared beginning is not enough for a match.
    const std::optional<MissionCatalogEntry> found = findMissionByTitle("  recover   the-envoy!", titles);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->catalogId, 10);
    EXPECT_FALSE(findMissionByTitle("RECOVER THE ENVOYS", titles));
    EXPECT_FALSE(findMissionByTitle("...", titles));
    EXPECT_FALSE(findMissionByTitle("", ContractTitleTable(34)));  // empty titles match nothing
    // The first of two rows with one title.
    ContractTitleTable twice = titles;
    twice[20].title = twice[30].title;
    EXPECT_EQ(findMissionByTitle(titles[30].title, twice)->catalogId, 20);
}

TEST(MissionCatalog, Semantics) {
    // Id 8 is in the catalog but has no semantics, so the result is an object with valid false and
    // empty fields, not an exception.
    const MissionSemantics none = missionObjectiveSemantics(8);
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(none.intentType, 0);
    EXPECT_TRUE(none.semanticsTag.empty());
    EXPECT_TRUE(none.structureName.empty());
    const MissionSemantics disable = missionObjectiveSemantics(23);
    EXPECT_TRUE(disable.valid);
    EXPECT_EQ(disable.intentType, 3);
    EXPECT_EQ(disable.structureName, "weapons_factory");
    EXPECT_EQ(disable.semanticsTag, "qz_main_exact_mission_title:wiki_scenario_semantics");
    EXPECT_EQ(missionObjectiveSemantics(0).structureName, "garrison_structure");
    EXPECT_EQ(missionObjectiveSemantics(13).intentType, 4);
    EXPECT_EQ(missionObjectiveSemantics(31).structureName, "port_facilities");
    EXPECT_EQ(missionObjectiveSemantics(33).structureName, "hostage_raid");
    std::size_t withSemantics = 0;
    for (std::uint64_t id = 0; id < 40; ++id)
        withSemantics += missionObjectiveSemantics(id).valid ? 1 : 0;
    EXPECT_EQ(withSemantics, 22u);
}

TEST(MissionCatalog, NumbersAndSequences) {
    // Numbers 27 and 28 have no catalog id. Number 26 equals its id, but past the gap the id lies
    // two lower: 29 gives 27 and 35 gives 33.
    EXPECT_FALSE(missionNumberToCatalogId(27));
    EXPECT_FALSE(missionNumberToCatalogId(28));
    EXPECT_EQ(missionNumberToCatalogId(26), 26u);
    EXPECT_EQ(missionNumberToCatalogId(29), 27u);
    EXPECT_EQ(missionNumberToCatalogId(35), 33u);
    EXPECT_FALSE(missionNumberToCatalogId(36));
    EXPECT_EQ(catalogIdToMissionNumber(26), 26u);
    EXPECT_EQ(catalogIdToMissionNumber(27), 29u);
    EXPECT_EQ(catalogIdToMissionNumber(33), 35u);
    try {
        catalogIdToMissionNumber(34);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "battle mission catalog id is out of range");
    }
    for (std::uint64_t id = 0; id < 34; ++id)
        EXPECT_EQ(missionNumberToCatalogId(catalogIdToMissionNumber(id)), id);

    // The third stage of sequence 8 is filler, since its stageCount is 2. Zero is also a real
    // catalog id, so a reader of stageCatalogIds must stop at stageCount and not look for a zero.
    const std::array<std::array<std::uint8_t, 3>, 9> stages = {{{20, 25, 5},
                                                                {19, 26, 18},
                                                                {32, 29, 6},
                                                                {16, 7, 27},
                                                                {27, 27, 27},
                                                                {7, 7, 7},
                                                                {25, 24, 13},
                                                                {21, 30, 4},
                                                                {16, 12, 0}}};
    for (std::uint64_t n = 0; n < 9; ++n) {
        const MissionSequence sequence = originalMissionSequence(n);
        EXPECT_TRUE(sequence.valid);
        EXPECT_EQ(sequence.sequenceNumber, n);
        EXPECT_EQ(sequence.stageCount, n == 8 ? 2u : 3u);
        EXPECT_EQ(sequence.stageCatalogIds, stages[n]) << n;
        EXPECT_FALSE(sequence.provenanceTag.empty());
    }
    EXPECT_FALSE(originalMissionSequence(9).valid);
    EXPECT_EQ(originalMissionSequence(9).stageCount, 0u);
    EXPECT_EQ(lastOriginalMissionSequence().stageCatalogIds, stages[8]);

    // The second argument steers the result: with 19 and 7 around it, 4 and 5 return 19 but 3
    // returns 6. A first argument of 45 comes back as 5, so it is not always passed through
    // unchanged.
    EXPECT_EQ(scenarioIndex(19, 4, 7), 19u);
    EXPECT_EQ(scenarioIndex(19, 5, 7), 19u);
    EXPECT_EQ(scenarioIndex(19, 3, 7), 6u);
    EXPECT_EQ(scenarioIndex(2, 0, 0), 2u);
    EXPECT_EQ(scenarioIndex(45, 4, 3), 5u);
}

TEST(ChassisCatalog, Rows) {
    struct Row {
        std::uint16_t typeCode;
        const char* name;
        const char* id;
    };
    // Row order matters, because the row number serves as the chassis type id in opposing lances.
    // In these codes the low byte is the row and the high byte falls from 2 to 0: 258 is 1 * 256 +
    // 2, row 2.
    const Row rows[] = {{512, "KESTRIN", "kestrin"},   {513, "TALVEK", "talvek"},
                        {258, "OSTREVAN", "ostrevan"}, {259, "DRAVELIN", "dravelin"},
                        {4, "TESSARIN", "tessarin"},   {5, "MORDAKEL", "mordakel"},
                        {6, "SKELLION", "skellion"},   {7, "CASTOVANE", "castovane"}};
    for (std::uint64_t row = 0; row < 8; ++row) {
        EXPECT_EQ(chassisCatalogEntry(row),
                  (ChassisCatalogEntry{rows[row].typeCode, rows[row].name, rows[row].id}));
    }
    EXPECT_FALSE(chassisCatalogEntry(8));
}

TEST_F(CampaignAppTest, TitlesAreReadWithTheGameData) {
    app->mainImage = testsupport::completeCampaignImage();
    app->loadContractTitles();
    ASSERT_EQ(app->contractTitles.size(), 34u);
    EXPECT_EQ(app->contractTitles[10].title, testsupport::defaultContractTitles().titles[10]);

    // An image without the table leaves the missions untitled.
    app->mainImage = testsupport::completeMainImage();
    // The table still holds 34 titles from the first load, so the empty result shows that a load
    // without titles clears the old ones.
    app->loadContractTitles();
    EXPECT_TRUE(app->contractTitles.empty());
}

}  // namespace
