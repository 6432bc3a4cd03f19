#pragma once
// A synthetic walker model table: records 0..5 are six boxes standing as a walker in its bind pose
// (arms, legs, torso, cockpit), every further record (walk and death frames) is the box of the
// slot it animates, moved a little per record so frames differ. Built with the model table writer
// and read back with the real reader.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/legacy_model_records.h"
#include "tests/support/model_table_writer.h"

namespace testsupport {

// Bind-pose boxes in output coordinates (x, y up, z): centre and half extents.
struct ChassisBox {
    float centreX, centreY, centreZ;
    float halfX, halfY, halfZ;
};

// Slots in record order 0..5: right arm, left arm, right leg, left leg, torso, cockpit. The legs
// stand on y = 0, the cockpit's centre is at y = 310, x spans -180..180 and z -50..60.
const std::vector<ChassisBox>& chassisBindBoxes();

// The torso record carries a second part, so merged part maps have 7 keys over the bind pose.
inline constexpr std::size_t kChassisTorsoParts = 2;

// A box record at a centre (output coordinates), one part of six quads; `extraParts` adds parts of
// one quad each.
ModelRecordSpec chassisBoxRecord(const ChassisBox& box, std::size_t extraParts = 0);

ModelTableSpec chassisModelTableSpec(std::size_t recordCount = 120);
std::vector<qz::legacy3d::LegacyModelRecord> chassisModelTable(const std::string& stem,
                                                               std::size_t recordCount = 120);

// Writes the table under root/TBL/viewer8/<fileName> and returns its path.
std::filesystem::path writeChassisModelTable(const std::filesystem::path& root, const std::string& fileName,
                                             std::size_t recordCount = 120);

}  // namespace testsupport
