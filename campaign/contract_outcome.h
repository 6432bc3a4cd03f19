#pragma once
// How a contract ends on the campaign's side: the pay owed and credited (capped), the reputation a
// victory earns, the standing changes of a garrison tour, the terms a battle is settled with, and
// whether the lance is fit to fight.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "campaign/mech_record.h"
#include "campaign/pilot_record.h"
#include "campaign/saved_contract.h"
#include "platform/wide_string.h"

// Contract pay, garrison pay, advances and sales never raise the money above this.
inline constexpr std::uint64_t kContractWealthCap = 10000000000ull;

inline constexpr WideStringView kGarrisonDebriefLines[2] = {u"THE CONTRACT AMOUNTED TO AN",
                                                            u"UNEVENTFUL TOUR OF GARRISON DUTY."};

// What the battle outcome settles a contract with. The consequence plan takes salvage, the
// duration and survivor experience only when their supplied flags are set.
struct SettlementTerms {
    std::uint8_t defeatedOpponents = 0;  // counted by the battle's finaliser
    std::uint64_t salvagePayment = 0;    // S-QUELT
    std::uint16_t payoutPercent = 100;
    std::optional<std::uint16_t> balanceK;
    std::int32_t durationHalfDays = 0;
    std::uint8_t survivorExperience = 1;
    std::uint8_t salvageBetaCheck = 0;
    std::uint8_t salvageSupplied = 1;
    std::uint8_t durationSupplied = 1;
    std::uint8_t survivorExperienceSupplied = 1;
    bool valid = false;
};

// min(wealth + amount, the cap), without wrapping.
std::uint64_t creditWealth(std::uint64_t wealth, std::uint64_t amount);

// Thousands still owed: the balance left after the advance, else the pay (0 when negative).
std::uint64_t owedThousands(const std::optional<ContractBalance>& balance, std::int32_t pay);
// min(owed x 1000, the cap).
std::uint64_t wonContractPayment(std::uint64_t owedK);
// min(floor(owed x percent / 100) x 1000, the cap).
std::uint64_t garrisonPayment(std::uint64_t owedK, std::uint16_t percent);

// The counter grows by the enemies of the contract (none when their sum is negative), at most 65535.
std::uint16_t reputationAfterVictory(std::uint16_t counter, std::int32_t heavy, std::int32_t medium,
                                     std::int32_t light);
// 3 ELITE above 20, 2 VETERAN above 10, 1 WORTH WATCHING above 5, else 0 RISKY.
std::uint8_t reputationRatingOf(std::uint16_t counter);

// count + delta, kept within 0..the largest int32.
std::int32_t addStanding(std::int32_t count, std::int32_t delta);

inline constexpr std::int32_t kRosterReady = 0;
inline constexpr std::int32_t kRosterNoCommanderMech = 1;
inline constexpr std::int32_t kRosterMechNotFunctional = 2;
// 1 when no walker is the commander's; 2 when the first walker of an engaged crew slot has its
// engine, gyros, life support or a leg actuator above level 2 in its save record; else 0.
std::int32_t rosterReadiness(const std::vector<MechRecord>& mechs,
                             const std::array<PilotRecord, kCrewSlotCount>& pilots);
