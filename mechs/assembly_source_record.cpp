/*
 * Copies one legacy model record out of a table for assembly and, on request, repairs records 2
 * and 3 when they are a recognised pair of limb records. Recognition compares a digest of each
 * record's contents with expected fingerprints, so a pair that differs is handed out as stored.
 * Record 2 takes over the later vertices and the limb part of record 3, while record 3 has its own
 * later vertices mirrored across x. The table is only read, so the order in which records are
 * asked for does not matter.
 */
#include "mechs/assembly_source_record.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "gamedata/fnv_digest.h"

namespace mech3d {
namespace {

using qz::legacy3d::LegacyModelRecord;
using qz::legacy3d::LegacyPart;

// A change to these settings, or to the order of mixing in modelRecordFingerprint, changes the
// digests. Fingerprints taken earlier would then no longer match, and the repair would be skipped
// without an error.
constexpr qz::FnvMixing kRecordFingerprintMixing{qz::kFnvOffsetBasis, 4, 1000.0,
                                                 qz::FnvTextMode::LengthThenBytes};

// The first vertices of both limb records are shared; the defect lies in the rest.
constexpr std::size_t kSharedLimbVertices = 30;
// A zero-based index, so a record needs at least three parts to have this one.
constexpr std::size_t kLimbPart = 2;

// Looks for the record's own index, not its position in the table, and takes the first match. A
// negative id is refused first, because the cast would turn -1 into a huge unsigned number. The
// pointer leads into the table and lasts only as long as the table's records stay in place.
const LegacyModelRecord* findRecord(const ModelTable& table, std::int64_t id) {
    if (id < 0)
        return nullptr;
    for (const LegacyModelRecord& record : table) {
        if (record.index == static_cast<std::uint64_t>(id))
            return &record;
    }
    return nullptr;
}

// The anchor is a copy of a vertex, so it goes stale when vertices or the part change. The limb
// part must exist and its anchorVertex must be below the vertex count.
void setLimbAnchor(LegacyModelRecord& record) {
    LegacyPart& part = record.parts[kLimbPart];
    part.anchor = record.vertices[part.anchorVertex];
}

// Both records exist, carry the table stem, are the recognised pair, and have the parts and
// vertices the repair copies and indexes.
bool isDefectiveLimbPair(const ModelTable& table, const LimbCorrectionFingerprints& expected) {
    // Must come first, since the expected values are dereferenced below.
    if (!expected.known())
        return false;
    const LegacyModelRecord* second = findRecord(table, 2);
    const LegacyModelRecord* third = findRecord(table, 3);
    if (!second || !third)
        return false;
    if (second->name != kLimbCorrectionTableStem || third->name != kLimbCorrectionTableStem)
        return false;
    if (modelRecordFingerprint(*second) != *expected.record2)
        return false;
    if (modelRecordFingerprint(*third) != *expected.record3)
        return false;
    // Matching digests do not replace these size checks: fingerprints taken from the same table
    // match whatever it holds, and the repair indexes part 2 and vertex 30 onward.
    if (second->parts.size() <= kLimbPart || third->parts.size() <= kLimbPart)
        return false;
    if (second->vertices.size() < kSharedLimbVertices || third->vertices.size() < kSharedLimbVertices)
        return false;
    // Checking the third record's anchor is enough, because the repaired second record takes over
    // that part and ends with the same number of vertices.
    return third->parts[kLimbPart].anchorVertex < third->vertices.size();
}

}  // namespace

LegacyModelRecord assemblySourceRecord(const ModelTable& table, std::int32_t recordId,
                                       std::int32_t limbCorrection,
                                       const LimbCorrectionFingerprints& expected) {
    const LegacyModelRecord* found = findRecord(table, recordId);
    if (!found)
        throw std::runtime_error("assembly source record not found: " + std::to_string(recordId));
    LegacyModelRecord copy = *found;
    // Other records are returned as stored even when a correction is asked for.
    if (limbCorrection == 0 || (recordId != 2 && recordId != 3))
        return copy;
    if (!isDefectiveLimbPair(table, expected))
        return copy;

    // Cannot be null here, since the pair check has found it. It is the table's own record, so
    // record 2 receives the half that has not been mirrored.
    const LegacyModelRecord& third = *findRecord(table, 3);
    if (recordId == 2) {
        // Keeps 30 vertices of its own and appends the third record's from number 30 on. If that
        // record has 50, the result has 50 with the same numbering, so the indices in the copied
        // part still fit.
        copy.vertices.resize(kSharedLimbVertices);
        copy.vertices.insert(copy.vertices.end(), third.vertices.begin() + kSharedLimbVertices,
                             third.vertices.end());
        copy.parts[kLimbPart] = third.parts[kLimbPart];
        // The count field takes the low byte only, so 300 vertices would be stored as 44.
        for (LegacyPart& part : copy.parts)
            part.vertexCount = static_cast<std::uint8_t>(copy.vertices.size() & 0xFF);
    } else {
        // The mirrored limb: its own half is flipped across x, which also flips its winding.
        for (std::size_t v = kSharedLimbVertices; v < copy.vertices.size(); ++v) {
            // -(-32768) stays -32768, the 16-bit wrap of the old coordinates.
            copy.vertices[v].x = static_cast<std::int16_t>(-static_cast<std::int32_t>(copy.vertices[v].x));
        }
        // Both index lists are turned round together so that they keep the same order: 30, 31, 32
        // becomes 32, 31, 30. Without this the mirrored faces would point the other way.
        for (auto& command : copy.parts[kLimbPart].commands) {
            for (auto& primitive : command.primitives) {
                std::reverse(primitive.rawIndices.begin(), primitive.rawIndices.end());
                std::reverse(primitive.indices.begin(), primitive.indices.end());
            }
        }
    }
    // Needed in both cases: an anchor at vertex 35 with x 120 must become -120 in record 3, and
    // record 2 must take its anchor from its new vertex list.
    setLimbAnchor(copy);
    return copy;
}

LegacyModelRecord assemblySourceRecord(const ModelTable& table, std::int32_t recordId,
                                       std::int32_t limbCorrection) {
    // Passes fingerprints with nothing filled in, so no pair is recognised and the record comes
    // back as stored, whatever the correction value.
    return assemblySourceRecord(table, recordId, limbCorrection, LimbCorrectionFingerprints{});
}

// A record that is absent leaves its fingerprint unset, which keeps the pair from being recognised
// later.
LimbCorrectionFingerprints tableLimbFingerprints(const ModelTable& table) {
    LimbCorrectionFingerprints fingerprints;
    if (const LegacyModelRecord* second = findRecord(table, 2))
        fingerprints.record2 = modelRecordFingerprint(*second);
    if (const LegacyModelRecord* third = findRecord(table, 3))
        fingerprints.record3 = modelRecordFingerprint(*third);
    return fingerprints;
}

// The record's name and index are not mixed in, so two records with equal contents get the same
// digest; the pair check compares the names separately.
std::uint64_t modelRecordFingerprint(const LegacyModelRecord& record) {
    qz::FnvDigest digest(kRecordFingerprintMixing);
    // Each count goes in ahead of its list, so that items cannot slip between neighbours: lists 1,
    // 2 and 3 mix as 2, 1, 2, 1, 3, but 1 and 2, 3 as 1, 1, 2, 2, 3. The cast to 32 bits keeps the
    // digest the same whatever the width of size_t.
    const auto count = [&](std::size_t n) { digest.mixValue(static_cast<std::uint32_t>(n)); };
    const auto byteList = [&](const std::vector<std::uint8_t>& bytes) {
        count(bytes.size());
        for (const std::uint8_t b : bytes)
            digest.mixValue(b);
    };
    digest.mixValue(record.prefixByte0);
    digest.mixValue(record.prefixByte1);
    count(record.vertices.size());
    for (const auto& vertex : record.vertices) {
        digest.mixValue(vertex.x);
        digest.mixValue(vertex.y);
        digest.mixValue(vertex.z);
    }
    count(record.parts.size());
    for (const LegacyPart& part : record.parts) {
        digest.mixValue(part.index);
        digest.mixValue(part.anchorVertex);
        digest.mixValue(part.vertexCount);
        digest.mixValue(part.vertexTableOffset);
        count(part.commands.size());
        for (const auto& command : part.commands) {
            digest.mixValue(command.variantIndex);
            digest.mixValue(command.commandIndex);
            digest.mixValue(command.code);
            digest.mixValue(command.type);
            digest.mixValue(command.param);
            count(command.primitives.size());
            for (const auto& primitive : command.primitives) {
                digest.mixValue(primitive.type);
                for (const std::uint8_t b : primitive.colorBytes)
                    digest.mixValue(b);
                digest.mixValue(primitive.flags);
                byteList(primitive.rawIndices);
                byteList(primitive.indices);
            }
        }
    }
    return digest.value();
}

}  // namespace mech3d
