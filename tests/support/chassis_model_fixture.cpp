/*
 * Makes an invented walker model out of six boxes. A box becomes a model record, records for the
 * bind pose and the animation frames become a table description, and that is either parsed in
 * memory or written to disk. Both ways use the same description, so they give the same model for
 * the same record count.
 */
#include "tests/support/chassis_model_fixture.h"

#include <cmath>

#include "gamedata/legacy_model_table.h"
#include "tests/support/temp_folder.h"

namespace testsupport {
namespace {

// Rounds to the nearest whole number, halves away from zero. The value must fit 16 signed bits;
// the boxes here stay within about 340.
std::int16_t coordinate(float value) {
    return static_cast<std::int16_t>(std::lround(value));
}

// The slot a record animates: the bind pose, the walk cycle (8 per slot), then death frames.
std::size_t slotOfRecord(std::size_t record) {
    if (record < 6)
        return record;
    // Records 6 to 53: record 13 gives (13 - 6) / 8 = 0 and record 14 gives 1.
    if (record < 54)
        return (record - 6) / 8;
    // Five frames in a row per slot, starting over after 30: records 54 to 58 are slot 0, 59 to 63
    // slot 1, and 84 is slot 0 again.
    return ((record - 54) / 5) % 6;
}

}  // namespace

const std::vector<ChassisBox>& chassisBindBoxes() {
    // Centre, then half sizes. The position in the list is the slot number: right arm, left arm,
    // two legs, torso, head.
    static const std::vector<ChassisBox> boxes = {
        {-150, 220, 0, 30, 60, 30}, {150, 220, 0, 30, 60, 30}, {-60, 80, 0, 30, 80, 30},
        {60, 80, 0, 30, 80, 30},    {0, 220, 0, 100, 60, 50},  {0, 310, 20, 40, 30, 40},
    };
    return boxes;
}

ModelRecordSpec chassisBoxRecord(const ChassisBox& box, std::size_t extraParts) {
    ModelRecordSpec record;
    // The default axis order "xzy" makes the stored z the output y, so output (x, y, z) is
    // stored as (x, z, y).
    for (int k = 0; k < 8; ++k) {
        // The bits of k choose the corner: bit 0 for x, bit 1 for z, bit 2 for y. For the first
        // box k = 5 gives x -120, y 280, z -30, stored as (-120, -30, 280).
        const float x = box.centreX + ((k & 1) ? box.halfX : -box.halfX);
        const float y = box.centreY + ((k & 4) ? box.halfY : -box.halfY);
        const float z = box.centreZ + ((k & 2) ? box.halfZ : -box.halfZ);
        record.vertices.push_back({coordinate(x), coordinate(z), coordinate(y)});
    }
    // Corner numbers in order around each face, so neighbours differ in one bit; renumbering the
    // corners above would break the faces.
    static constexpr std::uint8_t kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    ModelCommandSpec draw;
    for (const auto& face : kFaces) {
        draw.primitives.push_back(
            ModelPrimitiveSpec{0x81, {4, 4, 4, 4}, 0, {face[0], face[1], face[2], face[3]}});
    }
    record.parts.push_back(ModelPartSpec{0, {ModelVariantSpec{{draw}}}});
    // Each extra part is one triangle on the top face. It reuses existing corners, so the part
    // count grows while the box keeps its extent.
    for (std::size_t p = 0; p < extraParts; ++p) {
        ModelCommandSpec extra;
        extra.primitives.push_back(
            ModelPrimitiveSpec{0x81, {6, 6, 6, 6}, 0, {kFaces[1][0], kFaces[1][1], kFaces[1][2]}});
        record.parts.push_back(ModelPartSpec{0, {ModelVariantSpec{{extra}}}});
    }
    return record;
}

ModelTableSpec chassisModelTableSpec(std::size_t recordCount) {
    ModelTableSpec recipe;
    for (std::size_t r = 0; r < recordCount; ++r) {
        ChassisBox box = chassisBindBoxes()[slotOfRecord(r)];
        // Moves animation frames sideways by 0 to 6 units so that neighbouring frames differ;
        // record 13 moves by 6 and record 14 by 0. The bind pose stays exact.
        if (r >= 6)
            box.centreX += static_cast<float>(r % 7);
        // Only the torso of the bind pose gets the extra parts; with the box itself that makes
        // kChassisTorsoParts.
        recipe.records.push_back(chassisBoxRecord(box, r == 4 ? kChassisTorsoParts - 1 : 0));
    }
    return recipe;
}

// Goes through the table writer and the game's parser without touching the disk.
std::vector<qz::legacy3d::LegacyModelRecord> chassisModelTable(const std::string& stem,
                                                               std::size_t recordCount) {
    return qz::legacy3d::parseLegacyModelRecords(writeModelTable(chassisModelTableSpec(recordCount)).bytes,
                                                 stem);
}

std::filesystem::path writeChassisModelTable(const std::filesystem::path& root, const std::string& fileName,
                                             std::size_t recordCount) {
    const std::filesystem::path folder = root / "TBL" / "viewer8";
    std::filesystem::create_directories(folder);
    const std::vector<std::uint8_t> bytes = writeModelTable(chassisModelTableSpec(recordCount)).bytes;
    writeFile(folder / fileName, std::string(bytes.begin(), bytes.end()));
    return folder / fileName;
}

}  // namespace testsupport
