#pragma once
// What a battle's hand-over to the campaign recorded: which battle it was, how it ended, where the
// player went next, whether the consequences were committed, and a status word that sums it up. It
// stays after the battle records are cleared; the ending screen marks its extended ending as
// executed.
#include <cstdint>
#include <string>

#include "launch/campaign_battle_outcome.h"
#include "launch/consequence_commit.h"

inline constexpr std::uint8_t kReturnToCampaignMainMenu = 1;

struct PostResultReceipt {
    std::uint8_t valid = 0;
    BattleSourceKind source = kBattleSourceUnknown;
    CampaignBattleResult result = kCampaignUnsupported;
    std::uint8_t destination = 0;  // 1 the campaign's main menu
    std::string status;
    std::string reason;
    std::uint8_t acknowledged = 0;
    std::uint8_t combinedFlag = 0;  // campaign unchanged, or settlement committed
    std::uint8_t campaignUnchanged = 0;
    std::uint8_t settlement = 0;
    std::uint8_t persistenceDeferred = 0;
    std::uint64_t commitId = 0;
    std::uint8_t verified = 0;
    std::uint8_t extendedEndingExecuted = 0;
    std::uint8_t extendedEndingDeferred = 0;
    std::uint8_t terminal = 0;
    std::int32_t rawCode = -1;
    std::uint64_t finalDigest = 0;
    std::uint64_t outcomeTick = 0;
    std::uint64_t outcomeElapsedMs = 0;
    std::uint64_t driverTickCount = 0;

    bool operator==(const PostResultReceipt&) const = default;
};

// The receipt of a hand-over: `outcome` as it was before the hand-over reset it, `campaignUnchanged`
// when the fingerprints taken before the commit and after the resets were both valid and equal, and
// the commit's verdict. An invalid outcome gives the defaults with "campaign_battle_outcome_missing".
PostResultReceipt buildPostResultReceipt(const CampaignBattleOutcome& outcome, bool campaignUnchanged,
                                         const ConsequenceCommitResult& commit);

// "campaign_main_menu" for 1, "unsupported" for any other byte.
const char* returnDestinationName(std::uint8_t destination);

// The status word of the ending presentation's closing choice.
inline constexpr const char* kVictoryEndingPresented = "oskel_varn_victory_ending_presented";
