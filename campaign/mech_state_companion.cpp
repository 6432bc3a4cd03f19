/*
 * Packs a roster of walkers into a little-endian byte buffer and unpacks it again under strict
 * checks. Writing appends to one growing vector: a header tied to the save block, then for each
 * walker an identity, a presence flag and the optional damage record, and last a digest of all
 * that precedes it. Reading checks the digest first, then moves one cursor through the same fields
 * in the same order. Fields carry no names or tags, so the writing and reading functions must
 * change together.
 */
#include "campaign/mech_state_companion.h"

#include <stdexcept>

#include "campaign/gam_image.h"
#include "gamedata/fnv_digest.h"

namespace {

[[noreturn]] void truncated() {
    throw std::runtime_error("truncated mech-state companion");
}

[[noreturn]] void notThisSave() {
    throw std::runtime_error("mech-state companion does not match this GAM save");
}

// Subtracting after the position test keeps the arithmetic from wrapping. With 10 bytes and
// position 8, a huge count is compared with 2 and fails, whereas position + count could overflow
// to a small number and seem to fit.
bool hasRoom(const CompanionCursor& cursor, std::uint64_t count) {
    return cursor.position <= cursor.bytes.size() && count <= cursor.bytes.size() - cursor.position;
}

std::uint8_t readByte(CompanionCursor& cursor) {
    return static_cast<std::uint8_t>(readCompanionUnsigned(cursor, 1));
}

// The counter limit of 1,000,000,000 lies below the int32 maximum of 2,147,483,647, so the cast
// cannot turn a count negative.
std::int32_t readDamageCount(CompanionCursor& cursor) {
    return static_cast<std::int32_t>(readCompanionCounter(cursor));
}

// The check the writer and the reader share: the record must fit the chassis it is filed under.
bool fitsChassis(const DetailedMechState& detailed, const std::string& identity) {
    ExactMechState probe;
    // The probe is built here, so its outer valid flag has to be set by hand; the record's own
    // valid flag stays as stored and goes in with the copy.
    probe.valid = true;
    probe.detailed = detailed;
    return validateExactMechState(probe, identity);
}

// Negative values go out as their two's complement bits: -1 becomes FF FF FF FF, which
// readDamageCount would refuse as above the counter limit.
void appendSigned32(std::vector<std::uint8_t>& out, std::int32_t value) {
    appendLittleEndian(out, static_cast<std::uint32_t>(value), 4);
}

}  // namespace

// Serves both the save block and the companion's own body. A change to the basis or the mixing
// would make existing companions fail the digest test on reading.
std::uint64_t mechStateChecksum(ByteSpan bytes) {
    qz::FnvDigest hasher(qz::FnvMixing{.basis = qz::kFnvMechStateBasis});
    for (const std::uint8_t byte : bytes)
        hasher.mixByte(byte);
    return hasher.value();
}

// Takes the lowest byte first, so the bytes 34 12 read as 0x1234. byteCount must be at most 8,
// because a ninth byte would shift a 64-bit value by 64, which is undefined. When the read throws,
// the cursor stays where it was.
std::uint64_t readCompanionUnsigned(CompanionCursor& cursor, std::size_t byteCount) {
    if (!hasRoom(cursor, byteCount))
        truncated();
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < byteCount; ++k)
        value |= static_cast<std::uint64_t>(cursor.bytes[cursor.position + k]) << (8 * k);
    cursor.position += byteCount;
    return value;
}

bool readCompanionFlag(CompanionCursor& cursor) {
    const std::uint8_t byte = readByte(cursor);
    // Refusing 2 to 255 leaves one encoding for each flag value, so a read that has slipped out of
    // step can be noticed here instead of passing as true.
    if (byte > 1)
        throw std::runtime_error("invalid saved state flag");
    return byte == 1;
}

std::uint32_t readCompanionCounter(CompanionCursor& cursor) {
    const auto value = static_cast<std::uint32_t>(readCompanionUnsigned(cursor, 4));
    if (value > kCompanionMaxCounter)
        throw std::runtime_error("invalid saved damage counter");
    return value;
}

std::string readCompanionString(CompanionCursor& cursor) {
    const std::uint64_t length = readCompanionUnsigned(cursor, 4);
    // Limit and room are tested before the text is allocated and copied. A string cut short
    // therefore gives this error, while a cut inside its length field gives the truncation error.
    if (length > kCompanionMaxString || !hasRoom(cursor, length))
        throw std::runtime_error("invalid mech-state string");
    const auto* first = reinterpret_cast<const char*>(cursor.bytes.data() + cursor.position);
    std::string text(first, static_cast<std::size_t>(length));
    cursor.position += static_cast<std::size_t>(length);
    return text;
}

std::vector<std::uint32_t> readCompanionComponentList(CompanionCursor& cursor) {
    const std::uint64_t count = readCompanionUnsigned(cursor, 4);
    // Tested before the reserve, so a bad count cannot ask for gigabytes; at most 32 ids, 128
    // bytes, are requested.
    if (count > kCompanionMaxComponents)
        throw std::runtime_error("invalid saved component list");
    std::vector<std::uint32_t> ids;
    ids.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        ids.push_back(readCompanionCounter(cursor));
    return ids;
}

// Mirrors writeDetailedMechState field for field. A change of order or width belongs in both, with
// a new kCompanionVersion so that files in the old layout are refused.
DetailedMechState readDetailedMechState(CompanionCursor& cursor) {
    DetailedMechState d;
    d.valid = readCompanionFlag(cursor);
    d.modelTag = readCompanionString(cursor);
    // No element counts are stored for the section tables: their lengths come from the
    // default-built record, so resizing one changes the file layout. An armor entry takes 1 + 1 +
    // 2 + 2 + 4 = 10 bytes.
    for (ArmorSectionState& armor : d.armor) {
        armor.id = readByte(cursor);
        armor.level = readByte(cursor);
        armor.maximum = static_cast<std::uint16_t>(readCompanionUnsigned(cursor, 2));
        armor.current = static_cast<std::uint16_t>(readCompanionUnsigned(cursor, 2));
        armor.damageTaken = readDamageCount(cursor);
    }
    for (InternalSectionState& internal : d.internal) {
        internal.id = readByte(cursor);
        internal.maximum = static_cast<std::uint16_t>(readCompanionUnsigned(cursor, 2));
        internal.current = static_cast<std::uint16_t>(readCompanionUnsigned(cursor, 2));
        internal.damageTaken = readDamageCount(cursor);
    }
    for (CriticalSystemState& critical : d.criticals) {
        critical.id = readByte(cursor);
        critical.level = readByte(cursor);
        critical.functional = readCompanionFlag(cursor);
        critical.current = readByte(cursor);
        critical.maximum = readByte(cursor);
        critical.hits = readDamageCount(cursor);
    }
    for (WeaponDamageState& weapon : d.weapons) {
        weapon.slot = readByte(cursor);
        weapon.level = readByte(cursor);
        weapon.functional = readCompanionFlag(cursor);
        weapon.hits = readDamageCount(cursor);
    }
    d.cockpitHit = readCompanionFlag(cursor);
    d.jumpJetDamageMask = readByte(cursor);
    // These totals and the three that follow use the full 64 bits and, unlike the 32-bit damage
    // counts, have no upper limit on reading.
    for (std::uint64_t& hits : d.ammunitionCriticalHits)
        hits = readCompanionUnsigned(cursor, 8);
    d.criticalChecks = readCompanionUnsigned(cursor, 8);
    d.criticalsApplied = readCompanionUnsigned(cursor, 8);
    d.spareCounter = readCompanionUnsigned(cursor, 8);
    d.postHitFlag = readCompanionFlag(cursor);
    d.postHitValue = readCompanionCounter(cursor);
    d.destroyed = readCompanionFlag(cursor);
    d.disabled = readCompanionFlag(cursor);
    d.destroyedComponents = readCompanionComponentList(cursor);
    d.hiddenComponents = readCompanionComponentList(cursor);
    d.removedComponents = readCompanionComponentList(cursor);
    return d;
}

// 0x1234 in four bytes gives 34 12 00 00. Widths above eight are padded with zeros, since a shift
// by 64 or more is undefined; a width too small for the value drops its high bytes without notice.
void appendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t byteCount) {
    for (std::size_t k = 0; k < byteCount; ++k)
        out.push_back(static_cast<std::uint8_t>(k < 8 ? value >> (8 * k) : 0));
}

void writeCompanionString(std::vector<std::uint8_t>& out, std::string_view text) {
    appendLittleEndian(out, text.size(), 4);
    out.insert(out.end(), text.begin(), text.end());
}

void writeCompanionU32List(std::vector<std::uint8_t>& out, const std::vector<std::uint32_t>& values) {
    appendLittleEndian(out, values.size(), 4);
    for (const std::uint32_t value : values)
        appendLittleEndian(out, value, 4);
}

void writeDetailedMechState(std::vector<std::uint8_t>& out, const DetailedMechState& d) {
    appendLittleEndian(out, d.valid ? 1 : 0, 1);
    writeCompanionString(out, d.modelTag);
    for (const ArmorSectionState& armor : d.armor) {
        appendLittleEndian(out, armor.id, 1);
        appendLittleEndian(out, armor.level, 1);
        appendLittleEndian(out, armor.maximum, 2);
        appendLittleEndian(out, armor.current, 2);
        appendSigned32(out, armor.damageTaken);
    }
    for (const InternalSectionState& internal : d.internal) {
        appendLittleEndian(out, internal.id, 1);
        appendLittleEndian(out, internal.maximum, 2);
        appendLittleEndian(out, internal.current, 2);
        appendSigned32(out, internal.damageTaken);
    }
    for (const CriticalSystemState& critical : d.criticals) {
        appendLittleEndian(out, critical.id, 1);
        appendLittleEndian(out, critical.level, 1);
        appendLittleEndian(out, critical.functional ? 1 : 0, 1);
        appendLittleEndian(out, critical.current, 1);
        appendLittleEndian(out, critical.maximum, 1);
        appendSigned32(out, critical.hits);
    }
    for (const WeaponDamageState& weapon : d.weapons) {
        appendLittleEndian(out, weapon.slot, 1);
        appendLittleEndian(out, weapon.level, 1);
        appendLittleEndian(out, weapon.functional ? 1 : 0, 1);
        appendSigned32(out, weapon.hits);
    }
    appendLittleEndian(out, d.cockpitHit ? 1 : 0, 1);
    appendLittleEndian(out, d.jumpJetDamageMask, 1);
    for (const std::uint64_t hits : d.ammunitionCriticalHits)
        appendLittleEndian(out, hits, 8);
    appendLittleEndian(out, d.criticalChecks, 8);
    appendLittleEndian(out, d.criticalsApplied, 8);
    appendLittleEndian(out, d.spareCounter, 8);
    appendLittleEndian(out, d.postHitFlag ? 1 : 0, 1);
    appendLittleEndian(out, d.postHitValue, 4);
    appendLittleEndian(out, d.destroyed ? 1 : 0, 1);
    appendLittleEndian(out, d.disabled ? 1 : 0, 1);
    writeCompanionU32List(out, d.destroyedComponents);
    writeCompanionU32List(out, d.hiddenComponents);
    writeCompanionU32List(out, d.removedComponents);
}

std::vector<std::uint8_t> writeMechStateCompanion(ByteSpan image,
                                                  const std::vector<CompanionRosterEntry>& roster) {
    if (image.size() != kGamImageSize)
        throw std::runtime_error("invalid original GAM save size");
    if (roster.size() > kCompanionMaxEntries)
        throw std::runtime_error("too many saved mechs");
    std::vector<std::uint8_t> out;
    // The 256 bytes per walker are an estimate that saves reallocations, not a limit; the vector
    // grows when records need more.
    out.reserve(kCompanionHeaderSize + 8 + roster.size() * 256);
    writeCompanionString(out, kCompanionMarker);
    appendLittleEndian(out, kCompanionVersion, 4);
    appendLittleEndian(out, mechStateChecksum(image), 8);
    appendLittleEndian(out, roster.size(), 4);
    for (const CompanionRosterEntry& entry : roster) {
        writeCompanionString(out, entry.identity);
        appendLittleEndian(out, entry.detailedState ? 1 : 0, 1);
        // A walker without detailed state ends at its 0 flag; with an empty identity it takes 4 +
        // 1 = 5 bytes.
        if (!entry.detailedState)
            continue;
        // A record that the reader would refuse for its chassis stops the save here, and the
        // exception discards the partly filled buffer.
        if (!fitsChassis(*entry.detailedState, entry.identity))
            throw std::runtime_error("invalid mech state at save");
        writeDetailedMechState(out, *entry.detailedState);
    }
    // The argument is computed before the append begins, so the digest covers all the bytes before
    // it and none of its own, the same span the reader checks.
    appendLittleEndian(out, mechStateChecksum(out), 8);
    return out;
}

std::vector<CompanionRosterEntry> readMechStateCompanion(ByteSpan image, ByteSpan companion) {
    if (image.size() != kGamImageSize)
        throw std::runtime_error("invalid original GAM save size");
    // The lower limit keeps the subtraction of 8 below from wrapping. An empty roster gives 39
    // header bytes and 8 digest bytes, 47 in all, with a bodySize of 39.
    if (companion.size() < kCompanionMinSize || companion.size() > kCompanionMaxSize)
        throw std::runtime_error("invalid mech-state companion size");
    const std::size_t bodySize = companion.size() - 8;
    CompanionCursor trailer{companion, bodySize};
    if (readCompanionUnsigned(trailer, 8) != mechStateChecksum(companion.first(bodySize)))
        throw std::runtime_error("damaged mech-state companion");

    // Reads run over the whole buffer, trailer included: a record that runs into the trailer is
    // caught by the trailing-data check or by a later read.
    CompanionCursor cursor{companion, 0};
    if (readCompanionUnsigned(cursor, 4) != kCompanionMarker.size())
        notThisSave();
    if (!hasRoom(cursor, kCompanionMarker.size()))
        truncated();
    const std::string_view marker(reinterpret_cast<const char*>(companion.data() + cursor.position),
                                  kCompanionMarker.size());
    if (marker != kCompanionMarker)
        notThisSave();
    cursor.position += kCompanionMarker.size();
    if (readCompanionUnsigned(cursor, 4) != kCompanionVersion)
        notThisSave();
    // A companion can be intact and still belong to another save; this comparison detects that,
    // not the trailing digest.
    if (readCompanionUnsigned(cursor, 8) != mechStateChecksum(image))
        notThisSave();

    const std::uint64_t count = readCompanionUnsigned(cursor, 4);
    // The limit comes before the reserve, so the count read from the file cannot force a large
    // allocation.
    if (count > kCompanionMaxEntries)
        throw std::runtime_error("invalid saved mech count");
    std::vector<CompanionRosterEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        CompanionRosterEntry entry;
        entry.identity = readCompanionString(cursor);
        if (readCompanionFlag(cursor)) {
            entry.detailedState = readDetailedMechState(cursor);
            if (!fitsChassis(*entry.detailedState, entry.identity))
                throw std::runtime_error("invalid saved detailed mech state");
        }
        entries.push_back(std::move(entry));
    }
    // The position must land exactly on the digest: a lower one means bytes left over after the
    // last walker, a higher one means the last record took digest bytes as its own.
    if (cursor.position != bodySize)
        throw std::runtime_error("trailing mech-state companion data");
    return entries;
}
