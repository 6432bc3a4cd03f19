#pragma once
// The file that keeps the walkers' detailed damage beside a save ("<save>.qzstate"). It is bound
// to its save block by a checksum of the block, so a companion written for another save is refused,
// and it ends in a checksum of its own bytes, so damage is caught before anything is parsed. Every
// read is bounded by the buffer and every count and length has a limit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/main_image.h"
#include "mechs/exact_mech_state.h"

inline constexpr std::string_view kCompanionMarker = "QZ_EXACT_MECH_STATE";
inline constexpr std::uint32_t kCompanionVersion = 1;
inline constexpr std::size_t kCompanionMaxEntries = 12;
inline constexpr std::size_t kCompanionMaxString = 4096;
inline constexpr std::size_t kCompanionMaxComponents = 32;
inline constexpr std::uint32_t kCompanionMaxCounter = 1000000000;
inline constexpr std::size_t kCompanionMinSize = 8;
inline constexpr std::size_t kCompanionMaxSize = 1048576;
inline constexpr std::size_t kCompanionHeaderSize = 39;  // marker, version, image checksum, count

// One owned walker: its chassis identifier (empty for the market-only chassis) and its detailed
// state when it has one.
struct CompanionRosterEntry {
    std::string identity;
    std::optional<DetailedMechState> detailedState;
    bool operator==(const CompanionRosterEntry&) const = default;
};

// 64-bit FNV-1a from the companion's own basis; fixed by the file format.
std::uint64_t mechStateChecksum(ByteSpan bytes);

// Throws "invalid original GAM save size", "too many saved mechs" or "invalid mech state at save".
std::vector<std::uint8_t> writeMechStateCompanion(ByteSpan image,
                                                  const std::vector<CompanionRosterEntry>& roster);
// Throws the refusals of the file, the first that applies (see the source for their order).
std::vector<CompanionRosterEntry> readMechStateCompanion(ByteSpan image, ByteSpan companion);

// A read position in a buffer; reads throw "truncated mech-state companion" when the next field
// does not fit.
struct CompanionCursor {
    ByteSpan bytes;
    std::size_t position = 0;
};

std::uint64_t readCompanionUnsigned(CompanionCursor& cursor, std::size_t byteCount);
// One byte, 0 or 1; "invalid saved state flag" above.
bool readCompanionFlag(CompanionCursor& cursor);
// A u32 of at most 1,000,000,000; "invalid saved damage counter" above.
std::uint32_t readCompanionCounter(CompanionCursor& cursor);
// A u32 length then the bytes; "invalid mech-state string" above 4096 or past the buffer.
std::string readCompanionString(CompanionCursor& cursor);
// A u32 count of at most 32 ("invalid saved component list") then counters.
std::vector<std::uint32_t> readCompanionComponentList(CompanionCursor& cursor);
DetailedMechState readDetailedMechState(CompanionCursor& cursor);

void appendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t byteCount);
void writeCompanionString(std::vector<std::uint8_t>& out, std::string_view text);
void writeCompanionU32List(std::vector<std::uint8_t>& out, const std::vector<std::uint32_t>& values);
// Every field as stored; the reader's limits are the reader's.
void writeDetailedMechState(std::vector<std::uint8_t>& out, const DetailedMechState& detailed);
