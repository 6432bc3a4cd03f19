#pragma once
// The plain records of the campaign state that the App holds by value: the date, the standing with
// the five houses, the market stock, the recruit pool, the contract progress block and the save's
// words that the engine keeps without modelling them.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "campaign/mech_record.h"

inline constexpr std::size_t kHouseCount = 5;
inline constexpr std::size_t kStoryFlagCount = 256;
inline constexpr std::size_t kSavedStoryFlagCount = 140;  // flags 0..139 go into a save
inline constexpr std::uint64_t kStartingWealth = 1000000;

struct CampaignDate {
    std::int32_t year = 3024;
    std::int32_t month = 3;        // 0..11
    std::int32_t halfDay = 1;      // 0..59, two a day
    std::int32_t weekCounter = 0;  // half-days since the last weekly boards, 0..13
    std::int32_t dayOfMonth = 8;   // 1..31
    bool operator==(const CampaignDate&) const = default;
};

struct HouseStanding {
    std::array<std::int32_t, kHouseCount> positive{};
    std::array<std::int32_t, kHouseCount> negative{};
    std::array<std::int32_t, kHouseCount> attitude{};  // positive - negative
    bool operator==(const HouseStanding&) const = default;
};

inline constexpr std::uint16_t kEmptyMarketSlot = 0xFFFF;

struct MarketSlot {
    std::uint16_t chassis = kEmptyMarketSlot;  // 0..9, 0xFFFF an empty slot
    std::array<std::uint8_t, 29> record{};     // the walker's 29-byte save record
    std::array<std::uint16_t, 3> ammoKinds{};
    std::array<std::uint16_t, 3> ammoCounts{};
    bool operator==(const MarketSlot&) const = default;
};

struct MarketStock {
    std::array<MarketSlot, 12> slots{};
    std::uint16_t stampA = 0;  // walkers the market will buy
    std::uint16_t stampB = 0;  // walkers bought since generation
    bool operator==(const MarketStock&) const = default;
};
MarketStock initMarketStock();

// A walker for sale, built from its market slot.
struct MarketOffer {
    MechRecord mech;
    std::uint32_t price = 0;
    std::uint64_t slot = 0;
    bool operator==(const MarketOffer&) const = default;
};

inline constexpr std::size_t kRecruitCount = 42;

struct RecruitEntry {
    std::uint8_t gunnery = 0;  // SkillLevel
    std::uint8_t piloting = 0;
    std::uint8_t experience = 0;
    std::uint8_t hired = 0;
};

struct RecruitPool {
    std::array<RecruitEntry, kRecruitCount> entries{};
    std::array<std::uint16_t, 8> board{};  // candidate numbers 1..42, 0 none
};
RecruitPool initRecruitPool();

inline constexpr std::uint32_t kNoLanceSlot = 0xFFFF;

// The save's contract block, bytes 9..32 in this order.
struct ContractProgress {
    std::array<std::uint8_t, 4> killedFlags{};  // one per crew slot
    std::array<std::uint32_t, 4> lanceSlots = {kNoLanceSlot, kNoLanceSlot, kNoLanceSlot, kNoLanceSlot};
    std::array<std::uint8_t, 3> outcome{};
    std::uint8_t pending = 0;  // 1 while an accepted contract has not been fought

    // Every byte 0 but the pending byte, before a battle is launched.
    void clear() {
        const std::uint8_t keep = pending;
        *this = ContractProgress{};
        lanceSlots.fill(0);
        pending = keep;
    }
    bool operator==(const ContractProgress&) const = default;
};

// Thirty crew words of the save: seven rows of one word per crew slot, then two single words
// (word 29: the unpaid wages of the last missed month).
struct CrewSaveMirror {
    std::array<std::array<std::uint16_t, 4>, 7> rows{};
    std::uint16_t word28 = 0;
    std::uint16_t unpaidWages = 0;
    bool operator==(const CrewSaveMirror&) const = default;
};

// The accepted contract in the old save's form, kept beside the active contract.
struct SavedContractRecord {
    // Mission kind 1..4, terrain type 0..2, enemy heavy, medium and light counts, target planet id,
    // mission code, and the byte copied from the App's gamByte1805.
    std::array<std::uint8_t, 8> gamBytes{};
    std::uint16_t payK = 0;
    std::uint16_t salvagePercent = 0;
    std::uint16_t advancePercent = 0;
    std::uint16_t balanceK = 0;
    std::uint16_t targetClass = 0;
    bool operator==(const SavedContractRecord&) const = default;
};

// The walker of a new App: a talvek piloted by the commander, with 8 rounds of QEN4.
std::vector<MechRecord> defaultOwnedMechs();
