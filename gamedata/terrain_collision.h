#pragma once
// Reader of the terrain collision set "TERPCK.GI" (optionally inside the compression container):
// a far-pointer table of collision records, each with its footprints, edges and height plane; the
// slice table over the same first 120 bytes; and the quad pool from byte 1328. Throws ParseError;
// a set is read whole or not at all.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "gamedata/legacy3d_reads.h"
#include "gamedata/terrain_collision_records.h"

namespace qz::legacy3d {

inline constexpr std::uint64_t kTerpckQuadPoolStart = 1328;
inline constexpr std::uint64_t kTerpckSliceBase = 120;  // slice offsets count from here
inline constexpr std::size_t kTerpckSliceCount = 30;
inline constexpr std::uint8_t kTerpckEdgeLimit = 32;
inline constexpr std::uint64_t kTerpckRecordBytes = 10;
inline constexpr std::uint64_t kTerpckSubrecordBytes = 16;
inline constexpr std::uint64_t kTerpckEdgeBytes = 8;
inline constexpr std::uint64_t kTerpckPlaneBytes = 8;

// Far pointers may all name one large record, so a small payload can describe an enormous set. The
// parsed records (counted by their storage) may not exceed this; real sets need a few kilobytes.
inline constexpr std::uint64_t kTerpckOutputLimit = 64ull * 1024 * 1024;

// Reads and decodes the file anew and parses it; the set is named by the path's stem.
TerpckCollisionSet readTerpckCollision(const std::filesystem::path& path);

// The same from the file's bytes already read.
TerpckCollisionSet parseTerpckCollision(ByteSpan fileBytes, const std::filesystem::path& path);

// The parse of a decoded payload.
TerpckCollisionSet parseTerpckPayload(ByteSpan decoded, const std::string& name, std::uint64_t fileBytes);

// Passes when the region lies inside the payload (checked in 64-bit arithmetic); otherwise throws
// "TERPCK.GI <name> is out of range".
void requireTerpckRange(ByteSpan payload, std::uint64_t position, std::uint64_t length,
                        std::string_view name);

}  // namespace qz::legacy3d
