#pragma once
// The cockpit fonts (.FNT): the glyph layout of the bitmap fonts, either inside an "FNT:" chunk of
// a tagged file or as the whole file.
#include <filesystem>

#include "gamedata/fnt_font.h"
#include "gamedata/main_image.h"

// A file longer than 7 bytes that begins with a known tag gives its "FNT:" chunk; a file without
// tags, or a tagged file without that chunk, is the payload itself. Throws
// "cockpit FNT payload is too small: " or "cockpit FNT payload has unsupported layout: " with the
// path (width 1..8, height 1..16, count >= 1, exactly count x height + 4 bytes), besides the chunk
// search's errors.
FntFont parseCockpitFont(ByteSpan fileBytes, const std::filesystem::path& path);
FntFont readCockpitFont(const std::filesystem::path& path);
