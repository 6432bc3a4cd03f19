#pragma once
// The old game's save block: 1816 bytes of little-endian fields. A save never builds it from
// nothing; it patches a base block so that every byte the engine gives no meaning survives a load
// and a save unchanged. Here: the block's size and places, the field readers and writers every
// part of the save shares, and the small record readers of the contract and crew words.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "campaign/campaign_records.h"
#include "gamedata/main_image.h"

using GamImage = std::vector<std::uint8_t>;

inline constexpr std::size_t kGamImageSize = 1816;

// Places in the block (byte offsets).
inline constexpr std::size_t kGamContractBytesOffset = 1;     // 8 bytes of the saved contract
inline constexpr std::size_t kGamContractProgressOffset = 9;  // 24 bytes
inline constexpr std::size_t kGamContractPendingOffset = 32;  // last byte of the progress block
inline constexpr std::size_t kGamPlanetCodeOffset = 33;
inline constexpr std::size_t kGamServiceFactorOffset = 47;
inline constexpr std::size_t kGamHalfDayOffset = 49;
inline constexpr std::size_t kGamMonthOffset = 51;
inline constexpr std::size_t kGamYearOffset = 53;
inline constexpr std::size_t kGamWeekCounterOffset = 55;
inline constexpr std::size_t kGamWealthOffset = 73;
inline constexpr std::size_t kGamAttitudeOffset = 77;
inline constexpr std::size_t kGamPositiveOffset = 87;
inline constexpr std::size_t kGamNegativeOffset = 97;
inline constexpr std::size_t kGamReputationOffset = 107;
inline constexpr std::size_t kGamCrewCountOffset = 109;
inline constexpr std::size_t kGamRatingOffset = 162;
inline constexpr std::size_t kGamUnpaidWordsOffset = 210;  // two words: 210 and 212
inline constexpr std::size_t kGamMechCountOffset = 232;
inline constexpr std::size_t kGamMechChassisOffset = 234;  // 12 words
inline constexpr std::size_t kGamMechRecordsOffset = 258;  // 12 records of 29 bytes
inline constexpr std::size_t kGamHoldAmmunitionOffset = 750;
inline constexpr std::size_t kGamHousePriceFactorOffset = 1438;
inline constexpr std::size_t kGamContractWordsOffset = 1458;  // four words
inline constexpr std::size_t kGamSoundOffOffset = 1506;
inline constexpr std::size_t kGamStoryFlagsOffset = 1650;      // 140 bytes
inline constexpr std::size_t kGamStoryLocationsOffset = 1790;  // six words
inline constexpr std::size_t kGamContractClassOffset = 1803;
inline constexpr std::size_t kGamByte1805Offset = 1805;
inline constexpr std::size_t kGamCommanderExperienceOffset = 1810;
inline constexpr std::size_t kGamFinalBattleOffset = 1812;

inline constexpr std::size_t kGamWalkerSlots = 12;
inline constexpr std::uint16_t kGamEmptyWalkerSlot = 0xFFFF;

// The crew mirror's rows, one word per crew slot, in the mirror's row order.
inline constexpr std::array<std::size_t, 7> kGamCrewRowOffsets = {111, 162, 170, 178, 186, 194, 202};

// 1816 zero bytes whose twelve walker slots are empty: the base of a save when nothing better is
// known.
GamImage blankGamImage();

// A field that does not lie wholly inside the image reads as 0.
std::uint16_t readGamU16(ByteSpan image, std::uint64_t position);
std::uint32_t readGamU32(ByteSpan image, std::uint64_t position);
std::uint8_t readGamByte(ByteSpan image, std::uint64_t position);
// Five i16 at position, +2, ..., +8, sign-extended.
std::array<std::int32_t, 5> readGamInt16Block(ByteSpan image, std::uint64_t position);

// Single-field writes; a field that does not fit in the image is skipped.
void writeGamByte(GamImage& image, std::uint64_t position, std::uint8_t value);
void writeGamU16(GamImage& image, std::uint64_t position, std::uint16_t value);
void writeGamU32(GamImage& image, std::uint64_t position, std::uint32_t value);
// Each value clamped to -32768..32767; a value whose two bytes would lie past the end is skipped.
void writeClampedInt16Block(GamImage& image, std::uint64_t position,
                            const std::array<std::int32_t, 5>& values);

// Bytes 1..8, the words at 1458..1465 and the word at 1803. std::out_of_range for a shorter image.
SavedContractRecord readGamContractRecord(ByteSpan image);
// Bytes 9..32. std::out_of_range for a shorter image.
ContractProgress readGamContractProgress(ByteSpan image);
// The seven crew rows and the words at 210 and 212. std::out_of_range for a shorter image.
CrewSaveMirror readGamCrewMirror(ByteSpan image);

// The inverses: single fields, skipped when the image is too short.
void writeGamContractRecord(GamImage& image, const SavedContractRecord& record);
// A loop over the fixed range: std::out_of_range for a shorter image.
void writeGamContractProgress(GamImage& image, const ContractProgress& progress);
