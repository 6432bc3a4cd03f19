/*
 * Checks how a battle's end becomes the campaign's outcome record, and the naming, tick-limit and
 * hash-mixing helpers beside it. buildCampaignBattleOutcome takes the launch snapshot, the final
 * snapshot, an optional runtime outcome and the driver's tick count, and the tests vary these to
 * see which fields each one feeds. The launch snapshot decides the source, while the runtime
 * result is stored one lower, or as 3 when it has no campaign counterpart. Final victory and
 * contract settlement are then read from the finished record.
 */
#include <gtest/gtest.h>

#include "campaign/opposing_lance.h"
#include "launch/campaign_battle_outcome.h"

namespace {

using qz::battle::BattleOutcome;
using qz::battle::BattleSnapshot;

BattleSnapshot withCombatants(std::size_t count) {
    BattleSnapshot s;
    s.combatants.resize(count);
    return s;
}

// Tick and elapsed time are fixed at values the tests use for nothing else, so a mix-up with the
// driver's tick count would show.
BattleOutcome runtimeOutcome(qz::battle::BattleResult result, const char* reason, std::int32_t code) {
    BattleOutcome o;
    o.valid = true;
    o.result = result;
    o.reason = reason;
    o.code = code;
    o.tick = 151;
    o.elapsedMs = 15100;
    return o;
}

TEST(CampaignBattleOutcome, DefaultIsNotValidAndUnsupported) {
    const CampaignBattleOutcome o;
    EXPECT_FALSE(o.valid);
    EXPECT_EQ(o.result, 3);
    // -1 keeps "no code from the runtime" apart from code 0, which a runtime outcome can carry.
    EXPECT_EQ(o.rawCode, -1);
    EXPECT_FALSE(o.isFinalVictory());
    EXPECT_EQ(o.contractSettlementKind(), 0);
}

TEST(CampaignBattleOutcome, SourceComesFromTheLaunchSnapshot) {
    BattleSnapshot contract;
    contract.campaignSettings.kind = 1;
    contract.opposition = finalOpposingRoster();  // the contract test comes first
    EXPECT_EQ(buildCampaignBattleOutcome(contract, {}, std::nullopt, 0).source, 1);
    BattleSnapshot final;
    final.opposition = finalOpposingRoster();
    EXPECT_EQ(buildCampaignBattleOutcome(final, {}, std::nullopt, 0).source, 2);
    // From here just the selector changes, so it alone moves the source: 12 still counts as the
    // final battle, 14 leaves no known source.
    final.opposition.missionSelector = 12;
    EXPECT_EQ(buildCampaignBattleOutcome(final, {}, std::nullopt, 0).source, 2);
    final.opposition.missionSelector = 14;
    EXPECT_EQ(buildCampaignBattleOutcome(final, {}, std::nullopt, 0).source, 0);
}

TEST(CampaignBattleOutcome, ResultsShiftByOneAndUnsupportedGetsAReason) {
    struct Case {
        qz::battle::BattleResult runtime;
        const char* reason;
        CampaignBattleResult expected;
        const char* expectedReason;
    };
    // Runtime 1, 2 and 3 become 0, 1 and 2, while 0 and 4 both become 3. The fallback reason
    // replaces an empty one only: the last row keeps its own text although its result is
    // unsupported.
    const Case cases[] = {
        {1, "all_opposing_mechs_destroyed", 0, "all_opposing_mechs_destroyed"},
        {2, "commander_killed", 1, "commander_killed"},
        {3, "player_confirmed_retreat", 2, "player_confirmed_retreat"},
        {0, "", 3, "battle_runtime_unsupported_result"},
        {4, "", 3, "battle_runtime_unsupported_result"},
        {4, "objective_depleted", 3, "objective_depleted"},
    };
    // The final snapshot differs from the launch one in combatant count (3 against 2), objective
    // and kind, so the expectations prove which snapshot each field was read from.
    BattleSnapshot finalSnapshot = withCombatants(3);
    finalSnapshot.objective.active = true;
    finalSnapshot.campaignSettings.kind = 1;
    for (const Case& c : cases) {
        const CampaignBattleOutcome o = buildCampaignBattleOutcome(
            withCombatants(2), finalSnapshot, runtimeOutcome(c.runtime, c.reason, 7), 40);
        EXPECT_TRUE(o.valid);
        EXPECT_TRUE(o.terminal);
        EXPECT_EQ(o.result, c.expected);
        EXPECT_EQ(o.reason, c.expectedReason);
        EXPECT_EQ(o.rawCode, 7);
        EXPECT_EQ(o.outcomeTick, 151u);
        EXPECT_EQ(o.outcomeElapsedMs, 15100u);
        EXPECT_EQ(o.driverTickCount, 40u);
        EXPECT_EQ(o.launchCombatantCount, 2u);
        EXPECT_EQ(o.finalCombatantCount, 3u);
        EXPECT_EQ(o.finalObjectiveFlag, 1);
        EXPECT_EQ(o.finalCampaignKind, 1);
    }
}

TEST(CampaignBattleOutcome, NoTerminalResultAfterTheTickLimit) {
    // Without a runtime outcome the record is still valid but not terminal, and the 900 driven
    // ticks do not leak into outcomeTick.
    const CampaignBattleOutcome o = buildCampaignBattleOutcome({}, {}, std::nullopt, 900);
    EXPECT_TRUE(o.valid);
    EXPECT_FALSE(o.terminal);
    EXPECT_EQ(o.result, 3);
    EXPECT_EQ(o.reason, "battle_runtime_no_terminal_result");
    EXPECT_EQ(o.rawCode, -1);
    EXPECT_EQ(o.outcomeTick, 0u);
}

TEST(CampaignBattleOutcome, FinalVictoryAndSettlementKinds) {
    BattleSnapshot final;
    final.opposition = finalOpposingRoster();
    CampaignBattleOutcome o = buildCampaignBattleOutcome(final, {}, runtimeOutcome(1, "won", 0), 1);
    EXPECT_TRUE(o.isFinalVictory());
    // A win of the final battle settles no contract, so the kind is 0 here even though the result
    // is a victory.
    EXPECT_EQ(o.contractSettlementKind(), 0);
    o = buildCampaignBattleOutcome(final, {}, runtimeOutcome(1, "player_allowed_boundary_exit", 3), 1);
    EXPECT_FALSE(o.isFinalVictory());  // a victory with another code
    BattleSnapshot contract;
    contract.campaignSettings.kind = 1;
    // For a contract, victory settles as kind 1, and defeat and withdrawal both as kind 2. An
    // unsupported result or a missing runtime outcome gives 0, so nothing is settled.
    EXPECT_EQ(buildCampaignBattleOutcome(contract, {}, runtimeOutcome(1, "", 0), 1).contractSettlementKind(),
              1);
    EXPECT_EQ(buildCampaignBattleOutcome(contract, {}, runtimeOutcome(2, "", 1), 1).contractSettlementKind(),
              2);
    EXPECT_EQ(buildCampaignBattleOutcome(contract, {}, runtimeOutcome(3, "", 2), 1).contractSettlementKind(),
              2);
    EXPECT_EQ(buildCampaignBattleOutcome(contract, {}, runtimeOutcome(4, "", 2), 1).contractSettlementKind(),
              0);
    EXPECT_EQ(buildCampaignBattleOutcome(contract, {}, std::nullopt, 1).contractSettlementKind(), 0);
}

TEST(CampaignBattleOutcome, NamesAndPredicates) {
    EXPECT_STREQ(battleSourceName(1), "accepted_contract");
    EXPECT_STREQ(battleSourceName(2), "oskel_varn_final");
    EXPECT_STREQ(battleSourceName(7), "unknown");
    EXPECT_STREQ(battleResultName(0), "victory");
    EXPECT_STREQ(battleResultName(2), "withdraw");
    EXPECT_STREQ(battleResultName(9), "unsupported");
    EXPECT_FALSE(isDefeatOrWithdraw(0));
    EXPECT_TRUE(isDefeatOrWithdraw(1));
    EXPECT_TRUE(isDefeatOrWithdraw(2));
    EXPECT_FALSE(isDefeatOrWithdraw(3));
    // A default limit is switched off and is not reached even at 1000 ticks. Once on, the bound is
    // inclusive: 19 is below a limit of 20, and 20 reaches it.
    BattleTickLimit limit;
    EXPECT_FALSE(limit.reached(1000));
    limit = {20, true};
    EXPECT_FALSE(limit.reached(19));
    EXPECT_TRUE(limit.reached(20));
}

TEST(CampaignBattleOutcome, FingerprintMixing) {
    // One byte xored in, then the prime, eight times per value.
    std::uint64_t expected = kOutcomeFingerprintBasis;
    // The low byte goes first. 0x2A fits in it, so the seven later rounds xor in 0, but each still
    // multiplies and changes the hash.
    for (int k = 0; k < 8; ++k) {
        expected ^= k == 0 ? 0x2Au : 0u;
        expected *= 0x100000001b3ull;
    }
    EXPECT_EQ(fnvMix64(kOutcomeFingerprintBasis, 0x2A), expected);
    // Each hash grows from this basis, so altering it would invalidate the recorded values; the
    // check already fails at compile time.
    static_assert(kOutcomeFingerprintBasis == 1469598103934665603ull);
    // A string mixes its length first and then each character as a full 64-bit value. An empty
    // string therefore still changes the hash, by one mixed 0, and "ab" mixes 2, 'a' and 'b'.
    EXPECT_EQ(fnvMixString(kOutcomeFingerprintBasis, ""), fnvMix64(kOutcomeFingerprintBasis, 0));
    const std::uint64_t ab = fnvMix64(fnvMix64(fnvMix64(kOutcomeFingerprintBasis, 2), 'a'), 'b');
    EXPECT_EQ(fnvMixString(kOutcomeFingerprintBasis, "ab"), ab);
}

}  // namespace
