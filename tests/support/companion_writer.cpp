/*
 * Serialises mech-state companion files byte by byte and makes the undamaged record that tests
 * start from. A description goes through writeCompanionFile, which writes the header, then each
 * entry with its optional record from serialisedDetailedState, then a checksum over all bytes
 * before it. Optional fields in the description override derived values, so one part can be wrong
 * while the trailer still matches. After editing finished bytes, call resealCompanion to make the
 * trailer match again.
 */
#include "tests/support/companion_writer.h"

#include "mechs/chassis_combat_tables.h"

namespace testsupport {

namespace {

// Writes the lowest byte first and drops whatever lies above count bytes. The count must not
// exceed 8, the size of the value.
void put(CompanionBytes& out, std::uint64_t value, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

// The text has a 32-bit length in front and no terminator: "AB" becomes 02 00 00 00 41 42.
void putText(CompanionBytes& out, std::string_view text) {
    put(out, text.size(), 4);
    out.insert(out.end(), text.begin(), text.end());
}

void putList(CompanionBytes& out, const std::vector<std::uint32_t>& ids) {
    put(out, ids.size(), 4);
    for (const std::uint32_t id : ids)
        put(out, id, 4);
}

// The damage profile lists its values in the old location order; these are the sections they fill.
constexpr std::size_t kArmorOfProfile[] = {1, 0, 3, 2, 5, 6, 8, 7, 4};
// Both tables use each section once, so none is left unfilled, but they part ways from index 5:
// armour value 5 goes to section 6, internal value 5 to section 7.
constexpr std::size_t kInternalOfProfile[] = {1, 0, 3, 2, 5, 7, 6, 4};

}  // namespace

// The xor comes before the multiplication, which wraps at 64 bits. Zero bytes give the basis
// itself. A stock FNV-1a with the usual basis gives other sums.
std::uint64_t companionChecksum(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t h = 0x14650fb0739d0383ull;
    for (std::size_t i = 0; i < count; ++i) {
        h ^= bytes[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// Fields follow one another without padding, names or array lengths, so a reader must know the
// order, the widths and the number of sections. Changing any of these changes the format.
CompanionBytes serialisedDetailedState(const DetailedMechState& d) {
    CompanionBytes out;
    put(out, d.valid, 1);
    putText(out, d.modelTag);
    for (const ArmorSectionState& a : d.armor) {
        put(out, a.id, 1);
        put(out, a.level, 1);
        put(out, a.maximum, 2);
        put(out, a.current, 2);
        put(out, static_cast<std::uint32_t>(a.damageTaken), 4);
    }
    // Unlike an armour section, an internal one has no level byte, so it takes 9 bytes instead of
    // 10.
    for (const InternalSectionState& s : d.internal) {
        put(out, s.id, 1);
        put(out, s.maximum, 2);
        put(out, s.current, 2);
        put(out, static_cast<std::uint32_t>(s.damageTaken), 4);
    }
    for (const CriticalSystemState& c : d.criticals) {
        put(out, c.id, 1);
        put(out, c.level, 1);
        put(out, c.functional, 1);
        put(out, c.current, 1);
        put(out, c.maximum, 1);
        put(out, static_cast<std::uint32_t>(c.hits), 4);
    }
    for (const WeaponDamageState& w : d.weapons) {
        put(out, w.slot, 1);
        put(out, w.level, 1);
        put(out, w.functional, 1);
        put(out, static_cast<std::uint32_t>(w.hits), 4);
    }
    put(out, d.cockpitHit, 1);
    put(out, d.jumpJetDamageMask, 1);
    for (const std::uint64_t hits : d.ammunitionCriticalHits)
        put(out, hits, 8);
    put(out, d.criticalChecks, 8);
    put(out, d.criticalsApplied, 8);
    put(out, d.spareCounter, 8);
    put(out, d.postHitFlag, 1);
    put(out, d.postHitValue, 4);
    put(out, d.destroyed, 1);
    put(out, d.disabled, 1);
    // These lists vary in length, so each is preceded by its count, unlike the arrays above.
    putList(out, d.destroyedComponents);
    putList(out, d.hiddenComponents);
    putList(out, d.removedComponents);
    return out;
}

CompanionBytes writeCompanionFile(const CompanionFileSpec& recipe) {
    CompanionBytes out;
    // A given length changes this field alone; the marker's own bytes are still written in full.
    put(out, recipe.markerLength.value_or(static_cast<std::uint32_t>(recipe.marker.size())), 4);
    out.insert(out.end(), recipe.marker.begin(), recipe.marker.end());
    put(out, recipe.version, 4);
    put(out, recipe.imageChecksum, 8);
    put(out, recipe.count.value_or(static_cast<std::uint32_t>(recipe.entries.size())), 4);
    for (const CompanionEntrySpec& entry : recipe.entries) {
        putText(out, entry.identity);
        // 0xFF means derive the byte, so it cannot itself be written. The record below depends on
        // the entry alone: a presence byte of 0 with a record still writes the record.
        put(out, entry.presenceByte != 0xFF ? entry.presenceByte : (entry.detailed ? 1 : 0), 1);
        if (entry.detailed) {
            const CompanionBytes record = serialisedDetailedState(*entry.detailed);
            out.insert(out.end(), record.begin(), record.end());
        }
    }
    out.insert(out.end(), recipe.extra.begin(), recipe.extra.end());
    // The sum is taken before its own eight bytes are appended, and it covers the extra bytes too.
    put(out, companionChecksum(out.data(), out.size()), 8);
    return out;
}

// The result has no entries; the caller adds them before writing.
CompanionFileSpec companionFor(const std::vector<std::uint8_t>& gamImage) {
    CompanionFileSpec recipe;
    recipe.imageChecksum = companionChecksum(gamImage.data(), gamImage.size());
    return recipe;
}

// The buffer must already end in an 8-byte trailer, which is overwritten in place. With fewer than
// 8 bytes the subtraction would wrap.
void resealCompanion(CompanionBytes& bytes) {
    const std::size_t body = bytes.size() - 8;
    const std::uint64_t sum = companionChecksum(bytes.data(), body);
    for (std::size_t k = 0; k < 8; ++k)
        bytes[body + k] = static_cast<std::uint8_t>(sum >> (8 * k));
}

DetailedMechState intactDetailedState(std::string_view chassisId) {
    const mech3d::MechDamageProfile profile = mech3d::mechDamageProfile(chassisId, false);
    DetailedMechState d;
    d.valid = true;
    d.modelTag = "synthetic_damage_model";
    // The profile's order differs from the record's, so values go through the table: profile value
    // 8 lands in section 4, whose id is also 4.
    for (std::size_t i = 0; i < 9; ++i) {
        ArmorSectionState& a = d.armor[kArmorOfProfile[i]];
        a.id = static_cast<std::uint8_t>(kArmorOfProfile[i]);
        a.maximum = a.current = profile.armour[i];
    }
    for (std::size_t i = 0; i < 8; ++i) {
        InternalSectionState& s = d.internal[kInternalOfProfile[i]];
        s.id = static_cast<std::uint8_t>(kInternalOfProfile[i]);
        s.maximum = s.current = profile.internal[i];
    }
    for (std::uint8_t j = 0; j < 10; ++j) {
        d.criticals[j].id = j;
        d.weapons[j].slot = j;
    }
    // Systems 5 to 8 are the actuator systems. Setting current equal to maximum makes them count
    // as undamaged.
    for (std::size_t j = 5; j <= 8; ++j)
        d.criticals[j].current = d.criticals[j].maximum = 4;
    return d;
}

}  // namespace testsupport
