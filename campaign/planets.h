#pragma once
// Questions the campaign asks about the planet catalog: reading an index clamped into the catalog,
// a planet's climate, the per-house picture of a planet, and the lookups that turn a name into a
// catalog index.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/default_planet.h"
#include "gamedata/planet_catalog.h"
#include "platform/wide_string.h"

// Pictures of the per-house planet frame set: house h owns kHousePlanetPictureCounts[h] pictures
// from h x 5 on.
inline constexpr std::uint32_t kHousePlanetPictureStride = 5;
inline constexpr std::uint32_t kHousePlanetPictureCounts[5] = {5, 5, 4, 5, 5};

// A stored index read into 0..count - 1: negative as 0, past the end as the last. count > 0.
std::size_t clampedPlanetIndex(std::size_t count, std::int64_t index);

// The stored house held to 0..4.
std::uint8_t planetHouseOf(const PlanetRecord& planet);
// Class mod 3: 1 gives 0, 2 gives 1, 0 gives 2.
std::int32_t planetClimateOf(const PlanetRecord& planet);

// h x 5 + r mod the house's picture count, where h is the planet's house held to 0..4 and r counts
// the planets of stored house h that come before it in (id, code) order.
std::int32_t planetPictureIndex(const std::vector<PlanetRecord>& planets, std::size_t index);

// The first planet whose name equals the bytes; 0 when none.
std::int32_t planetIndexByExactName(const std::vector<PlanetRecord>& planets, std::string_view name);
// The first planet whose normalised name key equals the query's; -1 for an empty key or no match.
std::int32_t planetIndexByName(const std::vector<PlanetRecord>& planets, WideStringView query);

// The catalog index of the planet with this id (1..146); -1 outside 1..146 or when absent.
std::int32_t planetIndexById(const std::vector<PlanetRecord>& planets, std::int32_t id);
// The planet whose code is the saved code + 1 (compared as a byte), else the default planet's index
// (planetIndexByExactName).
std::int32_t planetIndexByCode(const std::vector<PlanetRecord>& planets, std::uint8_t savedCode);
// The name bytes of the planet at a stored index (clamped into the catalog); the default planet's
// name when the catalog is empty.
std::string planetNameBytesAt(const std::vector<PlanetRecord>& planets, std::int32_t index);
// The economy tier 1..4 of the planet at a stored index (clamped); 1 when the catalog is empty.
std::int32_t planetTierAt(const std::vector<PlanetRecord>& planets, std::int32_t index);
