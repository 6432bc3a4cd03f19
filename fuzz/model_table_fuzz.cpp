// The model-table reader on any file content, and the mesh builder on every record it returns
// under a few option sets. Readers may throw ParseError, never crash, hang or run away in memory.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamedata/container_codecs.h"
#include "gamedata/legacy3d_parse_error.h"
#include "gamedata/legacy_mesh.h"
#include "gamedata/legacy_model_table.h"
#include "tests/support/container_writer.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/model_table_writer.h"

namespace {

using namespace testsupport;

void writeSeeds(const std::filesystem::path& folder) {
    int count = 0;
    const auto seed = [&](const Bytes& bytes) {
        std::ofstream file(folder / ("seed_" + std::to_string(count++)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    ModelRecordSpec mixed = boxModelRecord(8, 12, 20, 9);
    // A command that carries parameters but no primitives, placed before one that draws.
    ModelCommandSpec setup;
    setup.type = 1;
    setup.param = 0x1234;
    setup.paramBytes = {1, 2, 3, 4};
    ModelCommandSpec lines;
    // Index lists of three, four and one entries; the second repeats index 3, and the last is too
    // short for an edge.
    lines.primitives = {ModelPrimitiveSpec{0x80, {1, 2, 3, 4}, 0, {0, 1, 2}},
                        ModelPrimitiveSpec{0x00, {5, 6, 7, 40}, 0x80, {3, 3, 4, 5}},
                        ModelPrimitiveSpec{0x81, {0, 0, 0, 0}, 0, {7}}};
    // The second variant is left empty, so the reader also meets a variant without commands.
    mixed.parts.push_back(ModelPartSpec{3, {ModelVariantSpec{{setup, lines}}, ModelVariantSpec{}}});
    mixed.pointerOffset = 0x30;
    const std::vector<ModelTableSpec> tables = {
        {{boxModelRecord(10, 10, 10, 4)}, true},
        {{mixed, boxModelRecord(1, 2, 3, 60)}, true},
        {{layeredModelRecord(12, 20)}, true},
        {{mixed}, false},
    };
    for (const ModelTableSpec& table : tables) {
        const ModelTableImage image = writeModelTable(table);
        // The same table goes through each of the three container kinds, so the fuzzer starts with
        // a way to the record parser through every decoder.
        seed(storedContainer(image.bytes));
        seed(rleContainer(image.bytes));
        seed(lzwContainer(image.bytes));
        // The cut is made before wrapping: the container itself stays whole and decodes, and the
        // record parser is what meets the missing third. An image of 900 bytes keeps 600.
        Bytes cut = image.bytes;
        cut.resize(cut.size() - cut.size() / 3);
        seed(storedContainer(cut));
    }
}

void buildMeshes(const qz::legacy3d::LegacyModelRecord& record) {
    using qz::legacy3d::LegacyMeshOptions;
    // Counted over the whole record, because one mesh is built from all its parts. Exactly 65536
    // indices are still built.
    std::size_t indexCount = 0;
    for (const auto& part : record.parts) {
        for (const auto& command : part.commands) {
            for (const auto& primitive : command.primitives)
                indexCount += primitive.indices.size();
        }
    }
    if (indexCount > 65536)
        return;  // a mesh grows linearly with its indices; keep runs fast
    LegacyMeshOptions slots;
    slots.indexMode = "minus1";
    slots.useSlotColors = true;
    slots.egaHighNibble = true;
    for (std::size_t i = 0; i < slots.slotColors.size(); ++i)
        slots.slotColors[i] = static_cast<std::uint8_t>(i * 37);
    LegacyMeshOptions lit;
    lit.shadeMode = "lit";
    lit.axisOrder = "zyx";
    lit.scale = -0.5f;
    lit.includeEdges = false;
    LegacyMeshOptions ega;
    ega.shadeMode = "ega";
    // The default options run first. Each set has its own try, so a ParseError under one does not
    // keep the others from running on the same record.
    for (const LegacyMeshOptions& options : {LegacyMeshOptions{}, slots, lit, ega}) {
        try {
            (void)qz::legacy3d::buildLegacyMesh(record, options);
        } catch (const qz::legacy3d::ParseError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::writeSeedsToFolderIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        // Input that is not a container comes back unchanged, so raw table bytes reach the parser
        // as well.
        const std::vector<std::uint8_t> decoded =
            qz::legacy3d::decodeResourceFile(qz::legacy3d::ByteSpan(data, size), "FUZZ.TBL");
        // The records are all parsed before the first mesh is built; a ParseError in parsing means
        // no mesh for this input.
        for (const auto& record : qz::legacy3d::parseLegacyModelRecords(decoded, "FUZZ"))
            buildMeshes(record);
    } catch (const qz::legacy3d::ParseError&) {
    }
    return 0;
}
