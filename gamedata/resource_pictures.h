#pragma once
// The pictures that the start-up load takes from the whole-file decode of the large picture file,
// by decoded offset: the menu, bar, message and travel backdrops, the house emblems, the house
// picture tables and the mission debrief pictures. The chassis pictures come from the chassis
// table's descriptors instead.
#include <array>
#include <cstdint>
#include <filesystem>

#include "gamedata/picture_set.h"
#include "gamedata/raw_pictures.h"

// A picture read with its own 4-byte header, or as bare pixels of the given size from the nibble
// phase (skipping the 4 bytes at the offset).
struct RawPictureRef {
    std::int32_t index = 0;
    std::uint32_t decodedOffset = 0;
    std::int32_t width = 0;   // bare pixels only
    std::int32_t height = 0;  // bare pixels only
    std::uint8_t phase = 0;   // bare pixels only
    bool ownHeader = true;

    friend bool operator==(const RawPictureRef&, const RawPictureRef&) = default;
};

constexpr RawPictureRef headedPicture(std::int32_t index, std::uint32_t offset) {
    return {index, offset, 0, 0, 0, true};
}
constexpr RawPictureRef barePicture(std::int32_t index, std::uint32_t offset, std::int32_t width,
                                    std::int32_t height, std::uint8_t phase) {
    return {index, offset, width, height, phase, false};
}
// A row of the house tables: phase 0 is a picture with its own header, phase 1 bare pixels.
constexpr RawPictureRef housePicture(std::int32_t index, std::uint32_t offset, std::int32_t width,
                                     std::int32_t height, std::uint8_t phase) {
    return {index, offset, width, height, phase, phase == 0};
}

inline constexpr std::array<RawPictureRef, 3> kMenuBackdropPictures = {
    headedPicture(1, 640), headedPicture(2, 32649), headedPicture(3, 64658)};
inline constexpr RawPictureRef kTravelBackdropPicture = headedPicture(63, 426197);
inline constexpr RawPictureRef kBarBackdropPicture = barePicture(2, 96667, 320, 200, 1);
inline constexpr std::array<RawPictureRef, 2> kBarPictures = {barePicture(5, 160686, 161, 70, 1),
                                                              headedPicture(6, 166366)};
inline constexpr RawPictureRef kMessageBackdropPicture = headedPicture(4, 128677);

inline constexpr std::array<RawPictureRef, 5> kHouseEmblemPictures = {
    headedPicture(0, 288643), headedPicture(1, 290302), barePicture(2, 291961, 60, 55, 1),
    headedPicture(3, 293621), barePicture(4, 295280, 60, 55, 1)};

inline constexpr std::array<RawPictureRef, 3> kDebriefPictures = {
    barePicture(0, 416662, 149, 127, 1), headedPicture(1, 458228), headedPicture(2, 489212)};

inline constexpr std::array<RawPictureRef, 5> kHouseWidePictures = {
    housePicture(0, 276896, 129, 36, 0), housePicture(1, 279245, 130, 36, 1),
    housePicture(2, 281595, 129, 36, 0), housePicture(3, 283944, 129, 36, 1),
    housePicture(4, 286294, 129, 36, 0)};

inline constexpr std::array<RawPictureRef, 5> kHouseSmallPictures = {
    housePicture(0, 296939, 55, 49, 1), housePicture(1, 298320, 55, 49, 1),
    housePicture(2, 299702, 55, 49, 0), housePicture(3, 301083, 55, 49, 0),
    housePicture(4, 302464, 55, 49, 0)};

// House h's picture n has index h x 5 + n; house 2 has four, so index 14 does not exist.
inline constexpr std::array<RawPictureRef, 24> kHousePlanetPictures = {
    housePicture(0, 303845, 90, 104, 0),  housePicture(1, 308534, 90, 104, 0),
    housePicture(2, 313223, 90, 104, 0),  housePicture(3, 317912, 90, 104, 1),
    housePicture(4, 322601, 90, 104, 1),  housePicture(5, 327291, 90, 104, 0),
    housePicture(6, 331980, 90, 104, 0),  housePicture(7, 336669, 90, 104, 1),
    housePicture(8, 341359, 90, 104, 0),  housePicture(9, 346048, 90, 104, 0),
    housePicture(10, 350737, 90, 104, 0), housePicture(11, 355426, 90, 104, 1),
    housePicture(12, 360115, 90, 104, 1), housePicture(13, 364804, 90, 104, 1),
    housePicture(15, 369505, 90, 104, 1), housePicture(16, 374194, 90, 104, 1),
    housePicture(17, 378884, 90, 104, 0), housePicture(18, 383573, 90, 104, 0),
    housePicture(19, 388262, 90, 104, 0), housePicture(20, 392951, 90, 104, 0),
    housePicture(21, 397640, 91, 104, 0), housePicture(22, 402433, 90, 104, 1),
    housePicture(23, 407122, 91, 104, 1), housePicture(24, 411869, 91, 104, 1)};

// The picture from the file's whole-file decode (rawPicsImageFrom or rawPicsPixelsFrom with skip 1
// and their errors); a set of the one picture with egaPalette.
PictureSet rawPictureFrom(const PicsFileContents& picsFile, const RawPictureRef& ref);
