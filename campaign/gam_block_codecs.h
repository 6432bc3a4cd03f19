#pragma once
// The four structured blocks of the save block: the owned walkers' ammunition, the contract board,
// the market and the recruit pool. Each reader validates its block; each writer checks its input
// before it touches the image. A failure leaves the image or the result partly written or unbuilt;
// the callers discard both.
#include <array>
#include <cstdint>

#include "campaign/campaign_records.h"
#include "campaign/contract_generation.h"
#include "campaign/contract_tables.h"
#include "campaign/gam_image.h"

inline constexpr std::size_t kGamAmmunitionRows = 3;
inline constexpr std::size_t kGamOwnedAmmoCountOffset = 606;
inline constexpr std::size_t kGamMarketAmmoCountOffset = 678;
inline constexpr std::size_t kGamOwnedAmmoKindOffset = 762;
inline constexpr std::size_t kGamMarketAmmoKindOffset = 834;
inline constexpr std::size_t kGamAmmoRowStride = 24;

inline constexpr std::size_t kGamMarketCountOffset = 906;
inline constexpr std::size_t kGamMarketChassisOffset = 908;
inline constexpr std::size_t kGamMarketRecordsOffset = 932;
inline constexpr std::size_t kGamMarketStampAOffset = 1806;
inline constexpr std::size_t kGamMarketStampBOffset = 1808;

inline constexpr std::size_t kGamOfferCountOffset = 1280;
inline constexpr std::size_t kGamOfferArraysOffset = 1282;  // 13 arrays of six words
inline constexpr std::size_t kGamOfferMissionTypeOffset = 1507;
inline constexpr std::size_t kGamBoardDateOffset = 1802;
inline constexpr std::size_t kGamMaxOffers = 6;

inline constexpr std::size_t kGamRecruitGunneryOffset = 1520;
inline constexpr std::size_t kGamRecruitPilotingOffset = 1563;
inline constexpr std::size_t kGamRecruitExperienceOffset = 1606;
inline constexpr std::size_t kGamRecruitHiredOffset = 119;
inline constexpr std::size_t kGamRecruitBoardCountOffset = 214;
inline constexpr std::size_t kGamRecruitBoardOffset = 216;

using AmmunitionCounts = std::array<std::int32_t, 6>;

// For each kind with a positive capacity, in ascending kind order, the next count word of the slot
// held to the capacity; other kinds 0. Throws ".GAM ammunition index is out of range" for a slot
// above 11 or a fourth used kind, ".GAM ammunition read exceeds save data" past the image.
AmmunitionCounts readGamMechAmmunition(ByteSpan image, std::uint64_t slot,
                                       const AmmunitionCounts& capacities);
// The slot's counts (and, when the chassis changed, its kind words) from the capacities and the
// current counts. Throws "invalid GAM owned ammunition layout" for a slot above 11, more than three
// used kinds or an image shorter than 834 bytes.
void writeGamMechAmmunition(GamImage& image, std::uint64_t slot, const AmmunitionCounts& capacities,
                            const AmmunitionCounts& current, bool sameChassis);

// Throws "invalid original contract save size/count", "invalid original contract date phase",
// "unknown saved original mission descriptor", "invalid saved original mission category/class" or
// "invalid saved original contract offer".
ContractGeneration readGamContractOffers(ByteSpan image, const ContractTables& tables);
// Throws "invalid original contract save size/count" or "invalid original contract offer" before
// anything is written.
void writeGamContractOffers(GamImage& image, const ContractTables& tables, const ContractGeneration& board);

// Throws "invalid GAM market save size", "invalid market chassis" or "inconsistent GAM market count".
MarketStock readGamMarket(ByteSpan image);
// Throws "invalid GAM market save size" or "invalid market chassis".
void writeGamMarket(GamImage& image, const MarketStock& stock);

// Throws "invalid recruitment GAM size", "invalid recruit skills" or "invalid recruit board ID".
RecruitPool readGamRecruitPool(ByteSpan image);
void writeGamRecruitPool(GamImage& image, const RecruitPool& pool);
// Skill classes at most 3 ("invalid recruit skills"), board ids at most 42 ("invalid recruit board
// ID").
void validateRecruitPool(const RecruitPool& pool);
