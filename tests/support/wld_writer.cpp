/*
 * Entries are appended back to back with no header or count, so an empty list gives no bytes.
 */
#include "tests/support/wld_writer.h"

#include "tests/support/byte_poke.h"

namespace testsupport {

void appendWldEntry(std::vector<std::uint8_t>& bytes, const WldEntrySpec& entry) {
    appendU16(bytes, entry.kind);
    // The cast wraps modulo 2^32, so an x of -1 is passed as 0xFFFFFFFF.
    appendU32(bytes, static_cast<std::uint32_t>(entry.x));
    appendU32(bytes, static_cast<std::uint32_t>(entry.z));
    appendU32(bytes, static_cast<std::uint32_t>(entry.extra));
}

std::vector<std::uint8_t> wldBytes(const std::vector<WldEntrySpec>& entries) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(entries.size() * 14);
    for (const WldEntrySpec& entry : entries)
        appendWldEntry(bytes, entry);
    return bytes;
}

}  // namespace testsupport
