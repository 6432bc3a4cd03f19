#pragma once
// Reader of the legacy model tables (.TBL): a far-pointer table of model records, each a vertex
// table and per part the command lists whose drawing commands name polygons and lines by vertex
// index. The reader interprets nothing; it checks every read against the data and keeps fields as
// stored. Throws ParseError; a table either parses whole or not at all.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/legacy3d_reads.h"
#include "gamedata/legacy_model_records.h"

namespace qz::legacy3d {

// Records, parts, variants, commands and lists may share tables, so a small file can name an
// enormous output. The parsed records (counted by their storage, index entries at 8 bytes each to
// cover the meshes built from them) may not exceed this; real tables stay far below a megabyte.
inline constexpr std::uint64_t kModelTableOutputLimit = 64ull * 1024 * 1024;

// Reads, decodes (container) and parses the table at `path`; every record is named by the path's
// stem. Reads the whole file anew on every call.
std::vector<LegacyModelRecord> parseLegacyModelTable(const std::filesystem::path& path);

// The parse of already decoded table bytes.
std::vector<LegacyModelRecord> parseLegacyModelRecords(ByteSpan decoded, const std::string& name);

// The far pointers from byte 0, 4 bytes each, up to and including the first (0, 0) entry or until
// fewer than 4 bytes remain. Throws "empty pointer table" when not even one entry fits.
std::vector<LegacyPointerEntry> readPointerTable(ByteSpan decoded);

// The primitives of the type-0 command at commandPosition of the record with this base.
std::vector<LegacyPrimitive> readPrimitiveList(ByteSpan decoded, std::uint32_t base,
                                               std::uint32_t commandPosition, std::uint32_t partIndex,
                                               std::uint32_t commandIndex);

}  // namespace qz::legacy3d
