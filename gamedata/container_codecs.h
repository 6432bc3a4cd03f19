#pragma once
// The small compression container that may wrap a model table or the terrain collision catalog:
// a codec byte (0 stored, 1 run-length, 2 LZW), a little-endian 32-bit decoded size, the payload.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "gamedata/legacy3d_reads.h"

namespace qz::legacy3d {

inline constexpr std::uint8_t kCodecStored = 0;
inline constexpr std::uint8_t kCodecRunLength = 1;
inline constexpr std::uint8_t kCodecLzw = 2;
inline constexpr std::size_t kContainerHeaderBytes = 5;
// A declared size above this (or 0) means the file is not a container; it also bounds every
// allocation of a decoder.
inline constexpr std::uint32_t kContainerSizeLimit = 67108864;

// Decodes a container, or returns a copy of the input when it is not one. Throws ParseError.
std::vector<std::uint8_t> decodeCodecPayload(ByteSpan bytes);

// decodeCodecPayload with the file's context added to a ParseError's message:
// "<name>: <message> [file_bytes=N, codec=C, declared_bytes=D, path=<path>]".
std::vector<std::uint8_t> decodeResourceFile(ByteSpan bytes, const std::filesystem::path& path);

// Run-length codec: a control byte below 0x80 starts a literal run of that many bytes; a control
// byte c from 0x80 up repeats the 7-bit value c & 0x7F as often as the byte after it says.
std::vector<std::uint8_t> rleDecode(ByteSpan payload, std::uint32_t declaredSize);

}  // namespace qz::legacy3d
