#pragma once
// The rules of accepting a contract: the five house names, the advance paid at once, the extra
// opposing walker some employers add to the estimate, and the accepted contract in the save's form.
#include <array>
#include <cstdint>
#include <string_view>

#include "campaign/campaign_records.h"
#include "campaign/contract_offer.h"
#include "campaign/contract_terms.h"
#include "campaign/saved_contract.h"

inline constexpr std::array<std::string_view, 5> kHouseNames = {"KARVESH", "BRANNIC", "VORMAK", "YEVRA",
                                                                "CASTREL"};
// The name of a house index; an index above 4 reads as 4.
std::string_view houseNameOf(std::uint8_t house);

// The advance on the low 16 bits of the pay (thousands) and of the percent, rounded down: paid in
// S-QUELT, and the thousands still owed.
ContractBalance contractAdvance(std::int32_t payK, std::int32_t advancePercent);

// Per employer 0..4, the highest roll (0..100) that adds a walker.
inline constexpr std::array<std::uint16_t, 5> kExtraWalkerChance = {20, 15, 40, 30, 10};

// The offer's counts on their low bytes, with one walker more when the employer is 0..4, the roll is
// at most its chance and the three bytes sum (as a signed byte) to less than 4: to the heavy count
// when it is not 0, else the medium, else the light.
ForceCounts withExtraOpposingWalker(const ContractOffer& offer, std::uint16_t roll);

// The base image's record with the accepted contract in the save's layout: byte 1 its category
// (mission kind 1..4), byte 2 its terrain type (0 without one), bytes 3..5 its counts, byte 6 the low
// byte of its target planet id, byte 7 its mission type, the four term words and, last, its target
// slot, as the loader reads them back; save byte 8 stays the base's.
SavedContractRecord acceptedContractRecord(const SavedContractRecord& base, const ContractOffer& offer,
                                           std::uint16_t remainingPayK);
