/*
 * Drives commitBattleConsequences on a whole app built over a synthetic main image and checks both
 * what a commit writes and what a refused or failed one leaves alone. The fixture builds a
 * campaign first, then a finished battle whose guard holds that campaign's fingerprint. A test
 * edits either side, takes a snapshot, commits, and compares the result record and the campaign
 * with what it expects. Edits to the campaign after the fingerprint is taken make the commit
 * refuse, so tests that want to get past that check call rememberFinalisation or buildBattle
 * again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "campaign/contract_tables.h"
#include "campaign/contract_titles.h"
#include "campaign/gam_encoder.h"
#include "campaign/mech_state_companion.h"
#include "gamedata/pilot_catalog.h"
#include "gamedata/planet_catalog.h"
#include "tests/support/app_fixture.h"
#include "tests/support/companion_writer.h"
#include "tests/support/main_image_builder.h"

namespace {

// What a commit may change and what a rolled-back one must leave exactly as it was.
struct CampaignSide {
    Campaign campaign;
    ScreenCursors cursors;
    CampaignRng rng;
    std::uint8_t unpaidCrewNotice = 0;
    // The encoded save and the companion are kept beside the live objects, so a difference that
    // shows only in the written bytes is found too.
    GamImage image;
    std::vector<std::uint8_t> companion;
};

// A campaign on the synthetic main image after a won contract battle: three walkers piloted by the
// commander and two hired pilots, generated boards and a market, and the finished battle's records
// as the finaliser leaves them (outcome, plan, fingerprints, binding count, a ready return for the
// commander's and the first lance mate's walkers, the ammunition snapshot and a salvage slot).
class ConsequenceCommitTest : public AppTest {
  protected:
    // The order matters: the image must be in place before the tables are read from it, the
    // candidates must be loaded before hire copies their names, and the battle comes last because
    // it reads the walkers and fingerprints the finished campaign.
    ConsequenceCommitTest() : AppTest(std::nullopt) {
        app->mainImage = testsupport::completeCampaignImage();
        app->loadCampaignTables();
        app->planets = readPlanetTableFromImage(app->mainImage);
        app->campaign.pilotCandidates = readPilotTable(app->mainImage);
        app->contractTitles = readContractTitleTable(app->mainImage);
        buildCampaign();
        buildBattle(kCampaignVictory, 0);
    }

    // Fills a crew slot from a pilot candidate and marks that candidate as hired. The recruit
    // index ties the two together, and the slot must not be 0 here, since that one belongs to the
    // commander.
    void hire(std::size_t slot, std::size_t candidate, WideStringView gunnery) {
        PilotRecord& pilot = app->campaign.pilots[slot];
        pilot.engaged = true;
        pilot.name = app->campaign.pilotCandidates[candidate].name;
        pilot.gunneryWord = WideString(gunnery);
        pilot.pilotingWord = u"AVERAGE";
        pilot.wage = 600;
        pilot.portrait = static_cast<std::int32_t>(slot + 3);
        pilot.recruitIndex = static_cast<std::int32_t>(candidate);
        app->campaign.pilotCandidates[candidate].hired = 1;
        app->campaign.pilotCandidates[candidate].gunnery = 1;
        app->campaign.pilotCandidates[candidate].piloting = 1;
    }

    // Sets fixed starting values that the tests count from: wealth 1000000, reputation 8, and
    // house counters that a commit should move. The three walkers are piloted by slots 0, 1 and 2
    // in list order, which is what lets a walker index double as a crew slot in buildBattle.
    void buildCampaign() {
        Campaign& c = app->campaign;
        c.currentPlanet = 12;
        c.date = CampaignDate{3026, 4, 20, 3, 11};
        c.wealth = 1000000;
        c.reputationCounter = 8;
        c.reputationRating = 1;
        c.houseStanding.positive = {4, 0, 32760, 0, 0};
        c.houseStanding.negative = {0, 2, 0, 1, 0};
        c.mechs = {makeMechFromChassis(2, 0), makeMechFromChassis(7, 1), makeMechFromChassis(0, 2)};
        // Only the first walker starts with a detailed state, so commits are tried on one walker
        // that has such a state and on one that gains it from the battle.
        c.mechs[0].detailedState = testsupport::intactDetailedState("talvek");
        for (MechRecord& mech : c.mechs)
            app->refreshMechCondition(mech);
        hire(1, 10, u"GOOD");
        hire(2, 11, u"POOR");
        app->reloadCrewMirrorTemplate();
        // A fixed seed comes before the boards and the market are generated, so each test starts
        // from the same draws and the same generator state.
        app->seedCampaignRng(4242);
        app->generateRecruitBoard();
        app->refreshMarket();
        app->generateContractBoard();
        app->cursors.crewSlotCursor = 2;
        app->cursors.marketCursor = 1;
        app->cursors.selectedOffer = 1;
    }

    // The battle's record of owned walker `mech` (heat sinks and jump jets as it came in) with five
    // points off its centre torso's armour.
    ExactMechState damagedState(std::size_t mech) const {
        const MechRecord& walker = app->campaign.mechs[mech];
        const std::string id = *chassisIdFromIndex(walker.chassisType);
        ExactMechState state = exactStateFromMech(walker, "battle_final");
        state.detailed = testsupport::intactDetailedState(id);
        // The intact state brings its own counts of sinks and jets. They are replaced by the
        // walker's current and maximum values so that the armour is the damage this record adds.
        CriticalSystemState& sinks = state.detailed->criticals[kCriticalHeatSinks];
        sinks.current = state.heatSinksCurrent;
        sinks.maximum = state.heatSinksMaximum;
        CriticalSystemState& jets = state.detailed->criticals[kCriticalJumpJets];
        jets.current = state.jumpJetsCurrent;
        jets.maximum = state.jumpJetsMaximum;
        ArmorSectionState& torso = state.detailed->armor[5];
        // Subtracting from a 16-bit value gives an int, hence the cast back. The section must hold
        // at least 5 points or the result would wrap round to a huge armour value.
        torso.current = static_cast<std::uint16_t>(torso.current - 5);
        torso.damageTaken = 5;
        // The summary is derived from the detailed state, so this has to follow the edits to the
        // criticals and the armour; done earlier it would describe an undamaged walker.
        summaryFromDetailedState(state, id, true);
        return state;
    }

    // Replaces the battle's outcome, settings, plan, guard, binding, return, snapshot and lance,
    // so a test can call it again to undo its own edits to them. It leaves the last committed plan
    // id as it is, and it does not reset the campaign. Edits to the return, such as fallen, must
    // come after it or they are lost.
    void buildBattle(CampaignBattleResult result, std::int32_t rawCode) {
        BattleSession& b = app->battle;
        b.outcome = CampaignBattleOutcome{};
        b.outcome.valid = true;
        b.outcome.terminal = true;
        b.outcome.source = kBattleSourceContract;
        b.outcome.result = result;
        b.outcome.rawCode = rawCode;
        b.outcome.finalCampaignKind = 1;
        b.outcome.finalDigest = 0x77;
        b.launchSettings.kind = 1;
        b.launchSettings.employerHouse = 2;
        b.launchSettings.targetHouse = 3;
        b.launchSettings.targetKnown = 1;
        b.launchSettings.pay = 200;
        SettlementTerms terms;
        terms.defeatedOpponents = 3;
        terms.salvagePayment = 4000;
        terms.durationHalfDays = 6;
        terms.valid = true;
        // The plan is worked out from the outcome, settings and terms as they stand at this
        // moment; later changes to those do not reach it, and a test that needs another plan must
        // build it again or set its fields.
        b.plan = buildConsequencePlan(b.outcome, b.launchSettings, terms);
        rememberFinalisation();

        b.binding = PersistenceBinding{};
        // Two participants match the two return entries below. A bound participant without a ready
        // return makes the commit refuse.
        b.binding.participantCount = 2;
        b.mechStateReturn = ExactMechStateReturn{};
        b.mechStateReturn.ready = true;
        b.mechStateReturn.status = "exact_campaign_mech_state_return_ready";
        b.mechStateReturn.bindingDigest = 0x5eed;
        b.mechStateReturn.entries = {returnEntry(0, 0), returnEntry(1, 1)};
        // Just the second entry tracks its own ammunition, so the first walker shows that an
        // untracked entry gets no such overwrite.
        b.mechStateReturn.entries[1].ammunitionTracked = true;
        b.mechStateReturn.entries[1].ammunition = {0, 0, 0, 0, 3, 0};
        b.missionSequence.ammunitionSnapshot = std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6};
        b.lance.clear();
        for (std::int32_t slot = 0; slot < 2; ++slot) {
            LanceEntry entry;
            entry.crewSlot = slot;
            entry.mechIndex = slot;
            b.lance.push_back(entry);
        }
        // Chassis 7 with the value 64 packs into one word as 0x00400007: 64 is 0x40 in the upper
        // half and 7 sits in the lower.
        b.missionSequence.salvageSlots[0] = SalvageEntry{7, 64};
    }

    // Builds the entry from the walker now on the list, so the index must be in range and the
    // walker must already be in its final state for the test.
    ExactMechStateReturnEntry returnEntry(std::int32_t mech, std::int32_t slot) const {
        ExactMechStateReturnEntry entry;
        entry.mechIndex = mech;
        entry.chassisId =
            *chassisIdFromIndex(app->campaign.mechs[static_cast<std::size_t>(mech)].chassisType);
        entry.state = damagedState(static_cast<std::size_t>(mech));
        entry.crewSlot = slot;
        return entry;
    }

    // The campaign as the finaliser fingerprinted it, unchanged during the battle.
    void rememberFinalisation() {
        // The same fingerprint is given as both the earlier and the later one, which makes the
        // guard report an unchanged campaign. Call this after the last campaign edit that the
        // commit should accept.
        const CampaignFingerprint now = app->campaignFingerprint();
        app->battle.stateGuard = guardPersistentState(now, now);
    }

    // Marks the death in both places the commit reads: the casualty mark on the entry and the list
    // by crew slot. An entry for the slot has to exist already, otherwise only the list is marked.
    void fallen(std::size_t slot) {
        for (ExactMechStateReturnEntry& entry : app->battle.mechStateReturn.entries) {
            if (entry.crewSlot == static_cast<std::int32_t>(slot))
                entry.casualty = true;
        }
        app->battle.mechStateReturn.crewCasualty[slot] = true;
    }

    // Copies the live state and also encodes it afresh over the base image, then writes the
    // companion from that encoded image, so the image must be finished first.
    CampaignSide campaignSide() const {
        CampaignSide side{app->campaign, app->cursors, app->campaignRng, app->unpaidCrewNotice, {}, {}};
        side.image = app->gamBaseImage();
        encodeGamImage(app->campaign, app->planets, readContractTables(app->mainImage), side.image);
        side.companion = writeMechStateCompanion(side.image, app->companionRosterFromMechs());
        return side;
    }

    // Takes a second snapshot and compares part by part with non-fatal checks, so one run names
    // each part that differs. The name tells which case of a loop failed.
    void expectUnchanged(const CampaignSide& before, const std::string& name) const {
        const CampaignSide after = campaignSide();
        EXPECT_TRUE(after.campaign == before.campaign) << name;
        EXPECT_TRUE(after.cursors == before.cursors) << name;
        EXPECT_TRUE(after.rng == before.rng) << name;
        EXPECT_EQ(after.unpaidCrewNotice, before.unpaidCrewNotice) << name;
        EXPECT_TRUE(after.image == before.image) << name;
        EXPECT_TRUE(after.companion == before.companion) << name;
    }
};

// Follows a victory through each part of the campaign it touches, then commits the same records a
// second time.
TEST_F(ConsequenceCommitTest, AWonContractIsAppliedInOneVerifiedTransaction) {
    const CampaignSide before = campaignSide();
    const std::uint64_t fingerprint = app->campaignFingerprint().hash;
    const std::uint64_t planId = app->battle.plan.planId;
    const std::uint16_t commanderExperience = app->campaign.pilots[0].experience;
    const std::int32_t advance = app->campaign.date.halfDay;

    const ConsequenceCommitResult r = app->commitBattleConsequences();
    EXPECT_EQ(r.status, "campaign_consequences_and_mech_state_committed");
    EXPECT_TRUE(r.planPresent);
    EXPECT_TRUE(r.handled);
    EXPECT_TRUE(r.consequencesCommitted);
    EXPECT_TRUE(r.mechStateCommitted);
    EXPECT_TRUE(r.verified);
    EXPECT_FALSE(r.duplicate);
    EXPECT_FALSE(r.persistenceDeferred);
    EXPECT_EQ(r.fingerprintBefore, fingerprint);
    EXPECT_EQ(r.fingerprintAfter, app->campaignFingerprint().hash);
    EXPECT_NE(r.fingerprintAfter, r.fingerprintBefore);
    // The id mixes the plan id, xored with the digest of the return (0x5eed), with the ammunition
    // snapshot, the salvage slots and the raw code 0. The plan id was read before the commit.
    EXPECT_EQ(r.commitId, consequenceCommitId(planId ^ 0x5eed, std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6},
                                              app->battle.missionSequence.salvageSlots, 0));
    EXPECT_EQ(app->battle.lastCommittedPlanId, r.commitId);
    EXPECT_TRUE(app->verifySaveRoundTrip());

    const Campaign& c = app->campaign;
    EXPECT_EQ(c.ammoInHold, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(c.contractProgress.outcome, (std::array<std::uint8_t, 3>{3, 0, 0}));
    EXPECT_EQ(c.contractProgress.lanceSlots[0], 0x00400007u);
    EXPECT_EQ(c.contractProgress.killedFlags, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(c.contractProgress.pending, 0);
    // The walkers take their returned states with their derived values; the third did not fight.
    for (std::size_t i = 0; i < 2; ++i) {
        // The expected walker is rebuilt from the copy taken before the commit, in the order that
        // matters: returned state, then tracked ammunition, then the refresh, which derives the
        // condition from what came before it.
        MechRecord expected = before.campaign.mechs[i];
        applyExactMechState(expected, damagedState(i));
        if (i == 1)
            expected.ammunition = {0, 0, 0, 0, 3, 0};
        app->refreshMechCondition(expected);
        EXPECT_EQ(c.mechs[i], expected) << i;
        EXPECT_LT(c.mechs[i].conditionPercent, 100) << i;
    }
    EXPECT_EQ(c.mechs[2], before.campaign.mechs[2]);
    // Pay then salvage: 200 thousand and 4000.
    EXPECT_EQ(c.wealth, 1000000u + 200000u + 4000u);
    // Three opponents defeated: 8 + 3 = 11, a veteran's rating.
    EXPECT_EQ(c.reputationCounter, 11);
    EXPECT_EQ(c.reputationRating, 2);
    EXPECT_GT(c.pilots[0].experience, commanderExperience);
    EXPECT_TRUE(c.pilots[1].engaged);
    EXPECT_TRUE(c.pilots[2].engaged);
    EXPECT_EQ(c.date.halfDay, advance + 6);
    // The boards were drawn again, and the employer's and the target's counters moved.
    EXPECT_FALSE(app->campaignRng == before.rng);
    // House 2 is the employer and gains 2 on the positive side, 32760 to 32762. House 3 is the
    // target and goes from 1 to 3 on the negative side.
    EXPECT_EQ(c.houseStanding.positive, (std::array<std::int32_t, 5>{4, 0, 32762, 0, 0}));
    EXPECT_EQ(c.houseStanding.negative, (std::array<std::int32_t, 5>{0, 2, 0, 3, 0}));
    EXPECT_EQ(c.houseStanding.attitude, before.campaign.houseStanding.attitude);

    // The same battle once more: a duplicate that changes nothing.
    const CampaignSide committed = campaignSide();
    // The campaign no longer matches the guard after the first commit, yet the answer is a
    // duplicate and not a precondition mismatch: the remembered commit id has to be looked at
    // first.
    const ConsequenceCommitResult again = app->commitBattleConsequences();
    EXPECT_EQ(again.status, "campaign_consequence_duplicate_plan");
    EXPECT_TRUE(again.duplicate);
    EXPECT_TRUE(again.handled);
    EXPECT_FALSE(again.consequencesCommitted);
    EXPECT_EQ(again.commitId, r.commitId);
    expectUnchanged(committed, "duplicate");
}

#ifdef QZ_TEST_HOOKS
TEST_F(ConsequenceCommitTest, AFailureAtAnyStepRollsEverythingBack) {
    // A casualty is added so that the pilot's dismissal is among the changes to be undone.
    fallen(1);
    const CampaignSide before = campaignSide();
    // The same battle records serve all the rounds. That works only because each rollback restores
    // the fingerprint the guard expects and leaves no commit id behind.
    for (int step = 7; step <= 17; ++step) {
        // The probe is called with a step number and throws at the chosen one. The step is
        // captured by value, as the function is kept in the app beyond this statement.
        app->consequenceCommitProbe = [step](int at) {
            if (at == step)
                throw std::runtime_error("injected at " + std::to_string(step));
        };
        const ConsequenceCommitResult r = app->commitBattleConsequences();
        const std::string name = "step " + std::to_string(step);
        EXPECT_EQ(r.status, "campaign_mech_commit_failed: injected at " + std::to_string(step)) << name;
        EXPECT_TRUE(r.handled) << name;
        EXPECT_FALSE(r.consequencesCommitted) << name;
        EXPECT_FALSE(r.verified) << name;
        EXPECT_EQ(r.fingerprintAfter, r.fingerprintBefore) << name;
        // Were the id remembered after a failure, the next try would be answered as a duplicate
        // and the battle's results would be lost.
        EXPECT_EQ(app->battle.lastCommittedPlanId, 0u) << name;
        expectUnchanged(before, name);
    }
    // Without the failure the same records commit.
    app->consequenceCommitProbe = nullptr;
    EXPECT_TRUE(app->commitBattleConsequences().consequencesCommitted);
    // Slot 1 fell, so the pilot of slot 2 moves down into it and slot 2 is left vacant.
    EXPECT_FALSE(app->campaign.pilots[2].engaged);
}
#endif

TEST_F(ConsequenceCommitTest, AWealthAboveTheSaveFieldIsHeldToItAndCommits) {
    // The wealth is set before buildBattle, which fingerprints it. The bound is the largest
    // unsigned 32-bit value, 4294967295, so even the starting sum is too large and is brought
    // down.
    app->campaign.wealth = 5000000000ull;
    buildBattle(kCampaignDefeat, 0);
    const ConsequenceCommitResult r = app->commitBattleConsequences();
    EXPECT_EQ(r.status, "campaign_consequences_and_mech_state_committed");
    EXPECT_EQ(app->campaign.wealth, 4294967295ull);

    // Near the bound pay and salvage fill it and no more.
    app->battle.lastCommittedPlanId = 0;
    app->campaign.wealth = 4294967000ull;
    buildBattle(kCampaignVictory, 0);
    // Only 295 is left below the bound, so the payment alone already passes it and the salvage
    // must not wrap the sum round.
    app->battle.plan.payment = 1000;
    app->battle.plan.salvage = 500;
    EXPECT_TRUE(app->commitBattleConsequences().consequencesCommitted);
    EXPECT_EQ(app->campaign.wealth, 4294967295ull);
}

// These cases stop before anything is changed. Unlike a rolled-back commit, which reports the same
// fingerprint before and after, they leave the later fingerprint at 0.
TEST_F(ConsequenceCommitTest, RefusalsBeforeTheTransaction) {
    struct Case {
        const char* name;
        std::function<void(App&)> change;
        const char* status;
        bool handled;
    };
    const Case cases[] = {
        {"the commander fell", [](App& a) { a.battle.mechStateReturn.crewCasualty[0] = true; },
         "campaign_commander_killed_no_continue", true},
        {"participants bound without a ready return",
         [](App& a) {
             // The binding still counts two participants, so the missing return is the reason for
             // refusal and its own status is passed on.
             a.battle.mechStateReturn = ExactMechStateReturn{};
             a.battle.mechStateReturn.status = "damage_return_roster_incomplete";
         },
         "damage_return_roster_incomplete", true},
        {"a plan that is not commit-eligible",
         [](App& a) {
             a.battle.mechStateReturn = ExactMechStateReturn{};
             // With no participants bound the missing return is no obstacle, and the commit gets
             // as far as the plan's eligibility. Its status is passed on, and this is the one case
             // reported as not handled.
             a.battle.binding.participantCount = 0;
             a.battle.plan.commitEligible = false;
             a.battle.plan.status = "accepted_contract_outcome_not_terminal";
         },
         "accepted_contract_outcome_not_terminal", false},
        {"the campaign changed during the battle", [](App& a) { a.battle.stateGuard.unchanged = false; },
         "campaign_consequence_precondition_mismatch", true},
        {"the campaign changed since the finalisation", [](App& a) { a.campaign.wealth += 1; },
         "campaign_consequence_precondition_mismatch", true},
    };
    for (const Case& c : cases) {
        buildBattle(kCampaignVictory, 0);
        c.change(*app);
        // Taken after the case's edit, so that the edit itself does not count as a change made by
        // the commit.
        const CampaignSide before = campaignSide();
        const ConsequenceCommitResult r = app->commitBattleConsequences();
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.handled, c.handled) << c.name;
        EXPECT_FALSE(r.consequencesCommitted) << c.name;
        EXPECT_EQ(r.fingerprintAfter, 0u) << c.name;
        expectUnchanged(before, c.name);
        // buildBattle does not restore the campaign, so the wealth raised by the last case is put
        // back here.
        app->campaign.wealth = 1000000;
    }
}

TEST_F(ConsequenceCommitTest, AResultTheSaveCannotHoldOrThatChangesNothingIsRolledBack) {
    // A walker that did not fight carries a condition its save record does not give.
    app->campaign.mechs[2].conditionPercent = 55;
    rememberFinalisation();
    CampaignSide before = campaignSide();
    ConsequenceCommitResult r = app->commitBattleConsequences();
    EXPECT_EQ(r.status, "campaign_consequence_commit_verification_failed");
    EXPECT_TRUE(r.handled);
    EXPECT_FALSE(r.verified);
    EXPECT_EQ(r.fingerprintAfter, r.fingerprintBefore);
    expectUnchanged(before, "not saveable");

    // An eligible plan that changes nothing the fingerprint covers, with no return ready.
    app->refreshMechCondition(app->campaign.mechs[2]);
    // The code 300 does not fit in a byte, so the contract record takes no more than the defeated
    // count from it.
    buildBattle(kCampaignDefeat, 300);
    app->battle.outcome.source = kBattleSourceUnknown;
    app->battle.mechStateReturn = ExactMechStateReturn{};
    // Cleared together with the return: participants bound without a ready return would be refused
    // before the transaction starts.
    app->battle.binding.participantCount = 0;
    CampaignConsequencePlan& plan = app->battle.plan;
    plan.defeatedOpponents = 0;
    plan.reputationGain = 0;
    plan.dateTicks = 0;
    plan.survivorExperience = 0;
    plan.positiveHouseDeltas = {};
    plan.negativeHouseDeltas = {};
    // A snapshot would be copied into the ammunition hold and so count as a change.
    app->battle.missionSequence.ammunitionSnapshot.reset();
    rememberFinalisation();
    // Shows that the campaign can be saved as it stands, so the failure below comes from the lack
    // of a change and not from the walker condition used above.
    ASSERT_TRUE(app->verifySaveRoundTrip());
    before = campaignSide();
    r = app->commitBattleConsequences();
    EXPECT_EQ(r.status, "campaign_consequence_commit_verification_failed");
    EXPECT_FALSE(r.verified);  // a rolled-back commit reports no verdict
    EXPECT_EQ(r.fingerprintAfter, r.fingerprintBefore);
    expectUnchanged(before, "no change");
}

TEST_F(ConsequenceCommitTest, AWonFinalBattleSetsTheEndingFlagsAndNothingElseOfTheContract) {
    buildBattle(kCampaignVictory, 0);
    app->battle.outcome.source = kBattleSourceFinal;
    // buildBattle made its plan for a contract, so the plan is built again now that the source is
    // the final battle. The guard stays valid because the campaign has not been touched.
    app->battle.plan =
        buildConsequencePlan(app->battle.outcome, app->battle.launchSettings, SettlementTerms{});
    ASSERT_EQ(app->battle.plan.status, "oskel_varn_victory_original_ending_ready");
    fallen(1);
    const CampaignSide before = campaignSide();
    const ConsequenceCommitResult r = app->commitBattleConsequences();
    EXPECT_EQ(r.status, "campaign_consequences_and_mech_state_committed");
    const Campaign& c = app->campaign;
    EXPECT_EQ(c.finalBattleWon, 1);
    EXPECT_EQ(c.storyFlags[114], 1);
    EXPECT_EQ(c.storyFlags[117], 1);
    EXPECT_EQ(c.reputationCounter, before.campaign.reputationCounter);
    EXPECT_TRUE(c.pilots[1].engaged);  // no one is dismissed
    EXPECT_EQ(c.houseStanding, before.campaign.houseStanding);
    EXPECT_TRUE(app->campaignRng == before.rng);  // no board is drawn
    EXPECT_EQ(c.recruitBoard, before.campaign.recruitBoard);
    // Slot 1 keeps its flag in place because nobody is dismissed and no pilot moves down.
    EXPECT_EQ(c.contractProgress.killedFlags, (std::array<std::uint8_t, 4>{0, 1, 0, 0}));  // not compacted
}

TEST_F(ConsequenceCommitTest, ARawCodeOutsideAByteTouchesOnlyTheDefeatedCount) {
    app->campaign.contractProgress.killedFlags = {1, 2, 3, 4};
    app->campaign.contractProgress.outcome = {9, 8, 7};
    app->campaign.contractProgress.pending = 1;
    rememberFinalisation();
    // The code -1 does not fit in a byte, so the flags, the pending mark and the last two outcome
    // bytes must survive; 9, 8, 7 becomes 3, 8, 7.
    buildBattle(kCampaignDefeat, -1);
    const ContractProgress kept = app->campaign.contractProgress;
    ASSERT_TRUE(app->commitBattleConsequences().consequencesCommitted);
    ContractProgress expected = kept;
    expected.outcome[0] = 3;
    EXPECT_EQ(app->campaign.contractProgress, expected);
}

TEST_F(ConsequenceCommitTest, FallenPilotsAreDismissedInOrderOfTheirSlots) {
    app->campaign.mechs.push_back(makeMechFromChassis(3, 3));
    app->refreshMechCondition(app->campaign.mechs.back());
    hire(3, 12, u"AVERAGE");
    app->reloadCrewMirrorTemplate();
    // Called after the fourth walker and pilot are added, so the fingerprint covers them. The
    // extra entry and both deaths follow, since this call replaces the return.
    buildBattle(kCampaignVictory, 0);
    app->battle.mechStateReturn.entries.push_back(returnEntry(3, 3));
    fallen(1);
    fallen(3);
    // The survivor between the two fallen pilots is known by name, as he changes slot when slot 1
    // is emptied.
    const WideString second = app->campaign.pilots[2].name;
    const ConsequenceCommitResult r = app->commitBattleConsequences();
    ASSERT_EQ(r.status, "campaign_consequences_and_mech_state_committed");
    const Campaign& c = app->campaign;
    EXPECT_EQ(c.pilots[1].name, second);
    EXPECT_FALSE(c.pilots[2].engaged);
    EXPECT_FALSE(c.pilots[3].engaged);
    EXPECT_EQ(c.pilotCandidates[10].hired, 1);  // the fallen stay marked as hired
    EXPECT_EQ(c.pilotCandidates[12].hired, 1);
    // Killed flags 0,1,0,1 over four engaged slots, compacted as the crew moved.
    EXPECT_EQ(c.contractProgress.killedFlags, (std::array<std::uint8_t, 4>{0, 0, 1, 1}));
}

// These mismatches are met inside the transaction, so the status carries the failure prefix and
// the work begun must be undone. The first case marks only the entry, not the list by crew slot,
// and so is not caught as the commander's death.
TEST_F(ConsequenceCommitTest, AReturnThatNoLongerFitsTheCampaignFailsWhole) {
    struct Case {
        const char* name;
        std::function<void(App&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"a casualty in the commander's slot",
         [](App& a) { a.battle.mechStateReturn.entries[0].casualty = true; },
         "pilot casualty binding changed"},
        {"a casualty of a vacant slot",
         [](App& a) {
             a.battle.mechStateReturn.entries[1].casualty = true;
             a.campaign.pilots[1].engaged = false;
         },
         "pilot casualty binding changed"},
        {"a casualty whose slot pilots another walker",
         [](App& a) {
             a.battle.mechStateReturn.entries[1].casualty = true;
             // The pilots of the second and third walkers are swapped, so the entry for crew slot
             // 1 names a walker that slot 2 now pilots.
             a.campaign.mechs[1].pilotSlot = 2;
             a.campaign.mechs[2].pilotSlot = 1;
         },
         "pilot casualty binding changed"},
        {"a walker index past the list", [](App& a) { a.battle.mechStateReturn.entries[1].mechIndex = 3; },
         "returned mech index out of range"},
    };
    for (const Case& c : cases) {
        buildBattle(kCampaignVictory, 0);
        c.change(*app);
        // Some cases edit the campaign, and without a new fingerprint they would be refused for
        // the precondition and never reach the check under test.
        rememberFinalisation();
        const CampaignSide before = campaignSide();
        const ConsequenceCommitResult r = app->commitBattleConsequences();
        EXPECT_EQ(r.status, std::string("campaign_mech_commit_failed: ") + c.message) << c.name;
        EXPECT_TRUE(r.handled) << c.name;
        expectUnchanged(before, c.name);
        // Puts back the crew and pilot links the cases changed; buildBattle at the top of the loop
        // renews only the battle.
        app->campaign.pilots[1].engaged = true;
        app->campaign.mechs[1].pilotSlot = 1;
        app->campaign.mechs[2].pilotSlot = 2;
    }
}

}  // namespace
