/*
 * Every function here reads a planet or a catalog passed in by the caller and keeps nothing
 * between calls. The searches scan from the front and return the first match, but they fail
 * differently: the id and normalised-name searches give -1, while the exact-name and code searches
 * always give an index of 0 or more. The functions that take a stored index clamp it and have an
 * answer ready for an empty catalog.
 */
#include "campaign/planets.h"

#include <algorithm>

#include "gamedata/byte_strings.h"

std::size_t clampedPlanetIndex(std::size_t count, std::int64_t index) {
    if (index <= 0)
        return 0;
    // With a count of 0 the last index would be -1 and turn into a huge std::size_t, which is why
    // planetNameBytesAt and planetTierAt test for an empty catalog first.
    const auto last = static_cast<std::int64_t>(count) - 1;
    return static_cast<std::size_t>(std::min(index, last));
}

std::uint8_t planetHouseOf(const PlanetRecord& planet) {
    return std::min<std::uint8_t>(planet.house, 4);
}

std::int32_t planetClimateOf(const PlanetRecord& planet) {
    switch (planet.planetClass % 3) {
        case 1:
            return 0;
        case 2:
            return 1;
        default:
            return 2;
    }
}

std::int32_t planetPictureIndex(const std::vector<PlanetRecord>& planets, std::size_t index) {
    const PlanetRecord& current = planets.at(index);
    const std::uint8_t house = planetHouseOf(current);
    std::uint32_t before = 0;
    for (const PlanetRecord& planet : planets) {
        // The stored house is compared with the clamped one, so a planet stored with a house above
        // 4 is ranked among those of house 4 without being counted itself. With six planets before
        // it, one of house 2 gets picture 2 x 5 + 6 mod 4 = 12.
        if (planet.house != house)
            continue;
        if (planet.id < current.id || (planet.id == current.id && planet.code < current.code))
            ++before;
    }
    return static_cast<std::int32_t>(house * kHousePlanetPictureStride +
                                     before % kHousePlanetPictureCounts[house]);
}

std::int32_t planetIndexByExactName(const std::vector<PlanetRecord>& planets, std::string_view name) {
    for (std::size_t i = 0; i < planets.size(); ++i) {
        if (planets[i].name == name)
            return static_cast<std::int32_t>(i);
    }
    return 0;
}

std::int32_t planetIndexByName(const std::vector<PlanetRecord>& planets, WideStringView query) {
    // Query and planet names go through the same normalisation, so the keys compare like with
    // like. An empty key is refused before the scan, as it would match a name that also normalises
    // to nothing.
    const std::string key = normalizeNameKey(toAsciiString(query));
    if (key.empty())
        return -1;
    for (std::size_t i = 0; i < planets.size(); ++i) {
        if (normalizeNameKey(planets[i].name) == key)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t planetIndexById(const std::vector<PlanetRecord>& planets, std::int32_t id) {
    if (id < 1 || id > 146)
        return -1;
    for (std::size_t i = 0; i < planets.size(); ++i) {
        if (planets[i].id == id)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t planetIndexByCode(const std::vector<PlanetRecord>& planets, std::uint8_t savedCode) {
    // The code is compared as a byte: 255 + 1 wraps to 0, which no planet has.
    const auto code = static_cast<std::uint8_t>(savedCode + 1);
    for (std::size_t i = 0; i < planets.size(); ++i) {
        if (planets[i].code == code)
            return static_cast<std::int32_t>(i);
    }
    return planetIndexByExactName(planets, kDefaultPlanetName);
}

std::string planetNameBytesAt(const std::vector<PlanetRecord>& planets, std::int32_t index) {
    if (planets.empty())
        return std::string(kDefaultPlanetName);
    return planets[clampedPlanetIndex(planets.size(), index)].name;
}

std::int32_t planetTierAt(const std::vector<PlanetRecord>& planets, std::int32_t index) {
    if (planets.empty())
        return 1;
    return std::clamp<std::int32_t>(planets[clampedPlanetIndex(planets.size(), index)].tier, 1, 4);
}
