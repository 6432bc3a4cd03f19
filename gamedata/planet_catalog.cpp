/*
 * Reads the planets of the main image in two passes. The first follows the pointer table and keeps
 * one record per name; the second follows the list-order table and matches its records to the kept
 * ones by name, since the two tables share no number. Any malformed record, in either pass, ends
 * the read with an exception.
 */
#include "gamedata/planet_catalog.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace {

constexpr std::int64_t kPopulationUnit = 1000000;

}  // namespace

PlanetRecord readPlanetRecord(ByteSpan image, std::uint16_t pointer, std::uint16_t id) {
    // The pointer is relative to the data segment and must become a file offset before the image
    // is indexed.
    const std::uint64_t at = dataSegmentOffset(pointer);
    // Room for the header, the population and at least one byte of the name.
    if (at + kPlanetRecordHeaderSize >= image.size())
        throw std::runtime_error("planet record is out of range");
    const std::size_t o = static_cast<std::size_t>(at);

    PlanetRecord planet;
    planet.id = id;
    planet.code = image[o];
    planet.house = image[o + 1];
    planet.planetClass = image[o + 2];
    planet.byte3 = image[o + 3];
    planet.serviceFlag = image[o + 4];
    planet.mapX = image[o + 5];
    planet.mapY = image[o + 6];
    planet.durationByte = image[o + 7];
    // The word counts millions: 25 means 25,000,000. The largest, 65535, exceeds 32 bits, hence
    // the widening before the multiplication.
    planet.population = static_cast<std::int64_t>(readImageU16(image, at + 8)) * kPopulationUnit;
    if (planet.code == 0 || planet.house > 4 || planet.planetClass == 0 || planet.planetClass > 12) {
        throw std::runtime_error("planet record header was not recognized");
    }
    // Classes 1 to 3 give tier 1, 4 to 6 tier 2, and 12 gives tier 4. Class 0 was refused above.
    planet.tier = static_cast<std::uint8_t>((planet.planetClass - 1) / 3 + 1);

    AsciiString name = readAsciiString(image, at + kPlanetRecordHeaderSize);
    // The description has no pointer of its own; it starts where the name's read stopped.
    AsciiString description = readAsciiString(image, name.nextOffset);
    if (name.text.empty() || description.text.empty()) {
        throw std::runtime_error("planet record has an empty name or description");
    }
    planet.name = std::move(name.text);
    planet.description = std::move(description.text);
    return planet;
}

std::vector<PlanetRecord> readPlanetTableFromImage(ByteSpan image) {
    std::vector<PlanetRecord> planets;
    planets.reserve(kPlanetPointerCount);
    std::map<std::string, std::size_t, std::less<>> indexByName;  // names compared byte for byte
    for (std::size_t k = 0; k < kPlanetPointerCount; ++k) {
        const std::uint16_t pointer = readImageU16(image, kPlanetPointerTableOffset + 2 * k);
        PlanetRecord planet = readPlanetRecord(image, pointer, static_cast<std::uint16_t>(k + 1));
        // The size before the push is the index the planet will get. The map copies the name, so
        // the record is still whole when moved.
        if (indexByName.emplace(planet.name, planets.size()).second)
            planets.push_back(std::move(planet));
    }
    // With 146 pointers, exactly one must repeat a name.
    if (planets.size() != kPlanetCount)
        throw std::runtime_error("expected 145 unique planets in QZ_MAIN.EXE");

    std::uint16_t position = 1;
    for (std::size_t m = 0; m < kPlanetListOrderCount; ++m) {
        const std::uint16_t pointer = readImageU16(image, kPlanetListOrderOffset + 2 * m);
        // Only the name is used from this second read, so the id 0 is never stored in the catalog.
        const PlanetRecord listed = readPlanetRecord(image, pointer, 0);
        // A name listed twice takes the later position; a name of no planet leaves the counter.
        const auto found = indexByName.find(listed.name);
        if (found != indexByName.end())
            planets[found->second].listPosition = position++;
    }
    return planets;
}

std::vector<PlanetRecord> readPlanetTable(const std::filesystem::path& mainImageFile) {
    const ByteImage image = loadFileBytes(mainImageFile);
    return readPlanetTableFromImage(image);
}
