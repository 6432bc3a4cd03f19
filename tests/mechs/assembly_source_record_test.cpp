/*
 * These tests cover the lookup of a model record by id and the repair it can make to records 2 and
 * 3 of one table. The repair is made only when the flag is set, the table's stem matches and both
 * records have the expected fingerprints; otherwise the record comes back as it is. limbTable
 * builds a small table with two distinguishable limb records, fingerprintsOf gives the values that
 * switch the repair on, and sameRecord tells whether a result was changed. The later tests check
 * that the battle profile uses the repair, what shape it needs, and what the fingerprint covers.
 */
#include <gtest/gtest.h>

#include "tests/support/error_text.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/legacy_model_table.h"
#include "mechs/assembly_source_record.h"
#include "mechs/battle_model_profile.h"
#include "tests/support/chassis_model_fixture.h"

namespace {

using namespace mech3d;
using qz::legacy3d::LegacyModelRecord;
using testsupport::ModelRecordSpec;

using testsupport::errorOf;

// A limb record of 40 vertices and three parts; the third part anchors at vertex 35 and draws
// polygons over both halves of the vertex list.
ModelRecordSpec limbRecord(std::int16_t shift) {
    ModelRecordSpec record;
    for (std::int16_t v = 0; v < 40; ++v) {
        // The shift keeps the two limbs apart: vertex 30 has x = 90 with shift 0 and x = 85 with
        // shift -5, so a test can see which record a vertex came from.
        record.vertices.push_back(
            {static_cast<std::int16_t>(v * 3 + shift), static_cast<std::int16_t>(v), 7});
    }
    for (int p = 0; p < 3; ++p) {
        testsupport::ModelCommandSpec draw;
        draw.code = static_cast<std::uint8_t>(p);
        draw.primitives.push_back({0x81, {1, 1, 1, 1}, 0, {static_cast<std::uint8_t>(p), 31, 32, 33}});
        // The repeated first index describes a triangle in four slots. The parsed record keeps all
        // four in rawIndices and three in indices, and a repair has to keep the two in step.
        draw.primitives.push_back({0x81, {2, 2, 2, 2}, 0, {36, 36, 37, 38}});
        record.parts.push_back({static_cast<std::uint8_t>(p == 2 ? 35 : p), {{{draw}}}});
    }
    return record;
}

// Six records, with box shapes everywhere except at 2 and 3. The stem is a parameter because the
// repair depends on it.
ModelTable limbTable(const std::string& stem) {
    testsupport::ModelTableSpec recipe;
    for (std::size_t r = 0; r < 6; ++r)
        recipe.records.push_back(testsupport::chassisBoxRecord(testsupport::chassisBindBoxes()[r]));
    recipe.records[2] = limbRecord(0);
    recipe.records[3] = limbRecord(-5);
    return qz::legacy3d::parseLegacyModelRecords(testsupport::writeModelTable(recipe).bytes, stem);
}

// Reads by position, so records 2 and 3 must still be at positions 2 and 3 of the table.
LimbCorrectionFingerprints fingerprintsOf(const ModelTable& table) {
    return {modelRecordFingerprint(table[2]), modelRecordFingerprint(table[3])};
}

// The fingerprint already covers vertices and commands; comparing the vertices directly as well
// means the check does not rest on the hash alone.
bool sameRecord(const LegacyModelRecord& a, const LegacyModelRecord& b) {
    return modelRecordFingerprint(a) == modelRecordFingerprint(b) && a.vertices == b.vertices &&
           a.parts.size() == b.parts.size();
}

TEST(AssemblySourceRecord, FindsRecordsByIdAndRefusesMissingOnes) {
    const ModelTable table = testsupport::chassisModelTable("KESPCK", 6);
    EXPECT_EQ(assemblySourceRecord(table, 4, 0).index, 4u);
    EXPECT_EQ(errorOf([&] { assemblySourceRecord(table, 7, 0); }), "assembly source record not found: 7");
    EXPECT_EQ(errorOf([&] { assemblySourceRecord(table, -1, 1); }), "assembly source record not found: -1");
}

TEST(AssemblySourceRecord, TheCorrectionStaysInactiveWithoutKnownFingerprints) {
    const ModelTable table = limbTable("CZTPCK");
    EXPECT_TRUE(sameRecord(assemblySourceRecord(table, 2, 1), table[2]));
    EXPECT_TRUE(sameRecord(assemblySourceRecord(table, 3, 1), table[3]));
    LimbCorrectionFingerprints one = fingerprintsOf(table);
    // With one of the two values missing, the pair does not count as known and even record 2,
    // whose own value is present, stays unrepaired.
    one.record3.reset();
    EXPECT_FALSE(one.known());
    EXPECT_TRUE(sameRecord(assemblySourceRecord(table, 2, 1, one), table[2]));
}

// What make-expected-files prints for a known-good copy is what the repair recognises.
TEST(AssemblySourceRecord, TheTablesOwnFingerprintsAreThoseTheRepairRecognises) {
    const ModelTable table = limbTable("CZTPCK");
    EXPECT_EQ(tableLimbFingerprints(table), fingerprintsOf(table));
    EXPECT_FALSE(sameRecord(assemblySourceRecord(table, 2, 1, tableLimbFingerprints(table)), table[2]));
    ModelTable alone = table;
    // Record 4 now sits at position 3. The missing record3 value shows that records are found by
    // their stored index and not by position.
    alone.erase(alone.begin() + 3);
    EXPECT_EQ(tableLimbFingerprints(alone).record2, fingerprintsOf(table).record2);
    EXPECT_FALSE(tableLimbFingerprints(alone).record3);
}

TEST(AssemblySourceRecord, RecognisedDefectiveLimbsAreRepaired) {
    const ModelTable table = limbTable("CZTPCK");
    const LimbCorrectionFingerprints expected = fingerprintsOf(table);

    const LegacyModelRecord second = assemblySourceRecord(table, 2, 1, expected);
    ASSERT_EQ(second.vertices.size(), 40u);
    // Record 2 keeps its first 30 vertices and takes the last ten from record 3, together with the
    // commands of the third part.
    EXPECT_TRUE(std::equal(second.vertices.begin(), second.vertices.begin() + 30, table[2].vertices.begin()));
    EXPECT_TRUE(
        std::equal(second.vertices.begin() + 30, second.vertices.end(), table[3].vertices.begin() + 30));
    EXPECT_EQ(second.parts[2].commands.size(), table[3].parts[2].commands.size());
    EXPECT_EQ(second.parts[2].commands[0].primitives[1].rawIndices,
              table[3].parts[2].commands[0].primitives[1].rawIndices);
    EXPECT_EQ(second.parts[2].anchorVertex, 35);
    // The anchor point must be read again after the vertices change: vertex 35 has x = 105 in the
    // old record 2 and 35 * 3 - 5 = 100 after the repair.
    EXPECT_EQ(second.parts[2].anchor, second.vertices[35]);
    for (const auto& part : second.parts)
        EXPECT_EQ(part.vertexCount, 40);
    EXPECT_EQ(second.parts[0].commands[0].code, table[2].parts[0].commands[0].code);

    const LegacyModelRecord third = assemblySourceRecord(table, 3, 1, expected);
    for (std::size_t v = 0; v < 40; ++v) {
        const std::int16_t x = table[3].vertices[v].x;
        // Vertices from 30 on are mirrored in x: vertex 29 stays at 82 while vertex 30 goes from
        // 85 to -85.
        EXPECT_EQ(third.vertices[v].x, v < 30 ? x : -x) << v;
        EXPECT_EQ(third.vertices[v].y, table[3].vertices[v].y);
    }
    const auto& mirrored = third.parts[2].commands[0].primitives[1];
    // Mirroring turns a polygon's facing round, so the vertex order is reversed to turn it back.
    // This applies to the third part only; part 1 keeps its order.
    EXPECT_EQ(mirrored.rawIndices, (std::vector<std::uint8_t>{38, 37, 36, 36}));
    EXPECT_EQ(mirrored.indices, (std::vector<std::uint8_t>{38, 37, 36}));
    EXPECT_EQ(third.parts[1].commands[0].primitives[1].rawIndices,
              table[3].parts[1].commands[0].primitives[1].rawIndices);
    EXPECT_EQ(third.parts[2].anchor, third.vertices[35]);

    // Other records, a clear flag, another stem, another fingerprint: no change.
    EXPECT_TRUE(sameRecord(assemblySourceRecord(table, 4, 1, expected), table[4]));
    EXPECT_TRUE(sameRecord(assemblySourceRecord(table, 3, 0, expected), table[3]));
    const ModelTable renamed = limbTable("CZTPCX");
    EXPECT_TRUE(sameRecord(assemblySourceRecord(renamed, 3, 1, expected), renamed[3]));
    // Flipping one bit of record 3's value also stops the repair of record 2, because that repair
    // copies data from record 3.
    LimbCorrectionFingerprints wrong = expected;
    *wrong.record3 ^= 1;
    EXPECT_TRUE(sameRecord(assemblySourceRecord(table, 2, 1, wrong), table[2]));
}

// The fingerprints passed reach the battle's measurements of the heaviest chassis, whose legs are
// its records 2 and 3.
TEST(AssemblySourceRecord, TheHeaviestChassisBattleProfileTakesTheRepair) {
    testsupport::ModelTableSpec recipe = testsupport::chassisModelTableSpec();
    recipe.records[2] = limbRecord(0);
    recipe.records[3] = limbRecord(-5);
    const ModelTable table =
        qz::legacy3d::parseLegacyModelRecords(testsupport::writeModelTable(recipe).bytes, "CZTPCK");
    const auto profile = [&](const LimbCorrectionFingerprints& fingerprints) {
        return buildBattleModelProfileFromTable(kLimbCorrectionChassisId, table, fingerprints).fingerprint;
    };
    // Both profiles come from the same table and differ only in the fingerprints passed, so a
    // difference in the result can only come from the repair.
    EXPECT_NE(profile(tableLimbFingerprints(table)), profile({}));
}

TEST(AssemblySourceRecord, TheRepairNeedsThePartsAndVerticesItReads) {
    ModelTable shortParts = limbTable("CZTPCK");
    // In this test the fingerprints are taken after the damage where possible, so they match and
    // the refusal is due to the record's shape. Here record 3 lacks the third part that record 2
    // would copy.
    shortParts[3].parts.pop_back();
    EXPECT_TRUE(
        sameRecord(assemblySourceRecord(shortParts, 2, 1, fingerprintsOf(shortParts)), shortParts[2]));
    ModelTable fewVertices = limbTable("CZTPCK");
    // Twenty vertices are fewer than the 30 that record 2 has to keep.
    fewVertices[2].vertices.resize(20);
    EXPECT_TRUE(
        sameRecord(assemblySourceRecord(fewVertices, 2, 1, fingerprintsOf(fewVertices)), fewVertices[2]));
    ModelTable farAnchor = limbTable("CZTPCK");
    // Anchor 200 lies outside the 40 vertices, so the anchor point could not be read again after
    // mirroring.
    farAnchor[3].parts[2].anchorVertex = 200;
    EXPECT_TRUE(sameRecord(assemblySourceRecord(farAnchor, 3, 1, fingerprintsOf(farAnchor)), farAnchor[3]));
    ModelTable alone = limbTable("CZTPCK");
    // Taken before the erase, since afterwards position 3 holds record 4.
    const LimbCorrectionFingerprints expected = fingerprintsOf(alone);
    alone.erase(alone.begin() + 3);
    EXPECT_TRUE(sameRecord(assemblySourceRecord(alone, 2, 1, expected), alone[2]));
}

TEST(AssemblySourceRecord, FingerprintCoversGeometryAndCommands) {
    const ModelTable table = limbTable("CZTPCK");
    // Golden value recorded from this implementation's output; it guards against accidental change.
    EXPECT_EQ(modelRecordFingerprint(table[2]), 0xa4f750774ed66bd6ull);
    // Every value is four bytes: a record without vertices or parts mixes two flag bytes and two
    // counts, sixteen zero bytes.
    std::uint64_t zeros = 0xcbf29ce484222325ull;
    for (int k = 0; k < 16; ++k)
        zeros *= 0x100000001b3ull;
    EXPECT_EQ(modelRecordFingerprint(LegacyModelRecord{}), zeros);
    LegacyModelRecord moved = table[2];
    // A change of one unit, from 7 to 8, in the last vertex must show, so the hash runs to the end
    // of the list.
    moved.vertices[39].z = 8;
    EXPECT_NE(modelRecordFingerprint(moved), modelRecordFingerprint(table[2]));
    LegacyModelRecord reordered = table[2];
    // The same indices in another order must give another value, because order decides which way a
    // polygon faces.
    std::swap(reordered.parts[2].commands[0].primitives[0].indices[1],
              reordered.parts[2].commands[0].primitives[0].indices[2]);
    EXPECT_NE(modelRecordFingerprint(reordered), modelRecordFingerprint(table[2]));
    EXPECT_NE(modelRecordFingerprint(table[2]), modelRecordFingerprint(table[3]));
}

}  // namespace
