/*
 * Applies a finished battle's results to the campaign as one transaction, either kept whole or
 * undone. The commit derives an id from the plan and the returned walkers, turns away the cases
 * that must not be applied, copies the state it may change, runs the numbered steps and checks the
 * result by fingerprint and save round trip. The steps write straight into the App; an exception
 * from them or a failed check puts the copy back. An accepted commit leaves its id in the battle
 * session, so that the same result is not applied twice.
 */
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "campaign/contract_outcome.h"
#include "launch/consequence_commit.h"
#include "shell/app.h"

namespace {

// Indexes into the campaign's story flags; a final victory sets both.
constexpr std::size_t kStoryFlagFinalVictoryA = 114;
constexpr std::size_t kStoryFlagFinalVictoryB = 117;

// Everything the commit's steps and the operations they call may change: the campaign with its
// generator and the unpaid-crew state, and the screens' cursors (crew, market list, selected
// offer). Restored whole, so that a rolled-back commit leaves the campaign exactly as it was.
struct CommitRollback {
    Campaign campaign;
    CampaignRng campaignRng;
    std::uint8_t unpaidCrewNotice = 0;
    ScreenCursors cursors;

    explicit CommitRollback(const App& app)
        : campaign(app.campaign),
          campaignRng(app.campaignRng),
          unpaidCrewNotice(app.unpaidCrewNotice),
          cursors(app.cursors) {}

    // Moves the copies out, so one CommitRollback can serve for a single restore.
    void restore(App& app) {
        app.campaign = std::move(campaign);
        app.campaignRng = campaignRng;
        app.unpaidCrewNotice = unpaidCrewNotice;
        app.cursors = std::move(cursors);
    }
};

// A test build can make the commit fail before any of its applying steps.
void probeStep([[maybe_unused]] const App& app, [[maybe_unused]] int step) {
#ifdef QZ_TEST_HOOKS
    // The calls all sit inside the commit's try block, so a probe that throws a standard exception
    // takes the same rollback path as a real failure.
    if (app.consequenceCommitProbe)
        app.consequenceCommitProbe(step);
#endif
}

bool anyReturnPending(const CampaignConsequencePlan& plan) {
    return std::any_of(plan.returnPending.begin(), plan.returnPending.end(),
                       [](bool pending) { return pending; });
}

std::size_t engagedSlots(const Campaign& campaign) {
    return static_cast<std::size_t>(std::count_if(campaign.pilots.begin(), campaign.pilots.end(),
                                                  [](const PilotRecord& pilot) { return pilot.engaged; }));
}

// Must run before the fallen are dismissed, so that the count of engaged pilots still includes
// them. The killed flags stay zero unless the returned states are ready.
void recordBattleInContract(App& app, const CampaignConsequencePlan& plan, bool finalVictory) {
    const ExactMechStateReturn& returned = app.battle.mechStateReturn;
    std::array<std::uint8_t, 4> killed{};
    for (std::size_t slot = 0; slot < killed.size(); ++slot)
        killed[slot] = returned.ready && returned.crewCasualty[slot] ? 1 : 0;
    // After a final victory no crew is dismissed, and the flags stay indexed by crew slot.
    if (!finalVictory)
        killed = compactKilledFlags(killed, engagedSlots(app.campaign));
    recordContractProgress(app.campaign.contractProgress, plan.defeatedOpponents, app.battle.outcome.rawCode,
                           app.battle.missionSequence.salvageSlots, killed);
}

// Entries are checked and applied one at a time, so a throw can leave earlier walkers already
// changed; the commit's rollback undoes them.
void applyReturnedStates(App& app) {
    for (const ExactMechStateReturnEntry& entry : app.battle.mechStateReturn.entries) {
        if (entry.mechIndex < 0 || static_cast<std::size_t>(entry.mechIndex) >= app.campaign.mechs.size())
            throw std::out_of_range("returned mech index out of range");
        MechRecord& walker = app.campaign.mechs[static_cast<std::size_t>(entry.mechIndex)];
        // The casualty must still match the campaign: a crew slot from 1 to 3, its pilot engaged
        // and this walker assigned to him. A slot of 0 or -1 throws, as does a pilot moved to
        // another walker since the battle.
        if (entry.casualty) {
            const bool slotKnown =
                entry.crewSlot >= 1 && entry.crewSlot < static_cast<std::int32_t>(kCrewSlotCount);
            if (!slotKnown || !app.campaign.pilots[static_cast<std::size_t>(entry.crewSlot)].engaged ||
                walker.pilotSlot != entry.crewSlot)
                throw std::runtime_error("pilot casualty binding changed");
        }
        applyExactMechState(walker, entry.state);
        // An untracked entry skips this copy; a tracked zero does overwrite the walker's count.
        if (entry.ammunitionTracked) {
            for (std::size_t kind = 0; kind < walker.ammunition.size(); ++kind)
                walker.ammunition[kind] = static_cast<std::int32_t>(entry.ammunition[kind]);
        }
        app.refreshMechCondition(walker);
    }
}

// Crew slots 1..3 in order, each fallen pilot at its slot less the number dismissed before it, so
// that each dismissal removes the pilot it names.
void dismissFallenCrew(App& app) {
    std::uint64_t dismissed = 0;
    for (std::uint64_t slot = 1; slot < kCrewSlotCount; ++slot) {
        if (!app.battle.mechStateReturn.crewCasualty[slot])
            continue;
        // With slots 1 and 3 fallen the calls name 1 and then 2, because the first dismissal has
        // moved the later pilots down by one.
        app.dismissCrewMember(slot - dismissed, true);
        ++dismissed;
    }
}

void regenerateAndStand(App& app, const CampaignConsequencePlan& plan) {
    const BattleSourceKind source = app.battle.outcome.source;
    // This function runs only without a final victory, so a final source here means the last
    // battle was not won: the boards are made anew, but house standing stays as it was.
    if (source == kBattleSourceFinal || source == kBattleSourceContract) {
        app.generateRecruitBoard();
        app.refreshMarket();
        app.generateContractBoard();
    }
    if (source != kBattleSourceFinal)
        addHouseDeltas(app.campaign.houseStanding, plan.positiveHouseDeltas, plan.negativeHouseDeltas);
}

// Steps 7 to 16 of the commit, in order.
void applyConsequences(App& app, const CampaignConsequencePlan& plan, bool finalVictory) {
    Campaign& campaign = app.campaign;
    const ExactMechStateReturn& returned = app.battle.mechStateReturn;
    probeStep(app, 7);
    // The finaliser copies the hold into this snapshot at the first stage result it applies and
    // works on the copy through the stages. Without a snapshot the hold is left alone.
    if (app.battle.missionSequence.ammunitionSnapshot)
        campaign.ammoInHold = *app.battle.missionSequence.ammunitionSnapshot;
    probeStep(app, 8);
    campaign.contractProgress.outcome[0] = plan.defeatedOpponents;
    probeStep(app, 9);
    recordBattleInContract(app, plan, finalVictory);
    probeStep(app, 10);
    if (returned.ready)
        applyReturnedStates(app);
    probeStep(app, 11);
    campaign.wealth = commitWealth(campaign.wealth, plan.payment, plan.salvage);
    probeStep(app, 12);
    // The rating is computed from the counter, so the counter must be updated first.
    if (!finalVictory) {
        campaign.reputationCounter = commitReputation(campaign.reputationCounter, plan.reputationGain);
        campaign.reputationRating = reputationRatingOf(campaign.reputationCounter);
    }
    probeStep(app, 13);
    if (plan.survivorExperience != 0)
        app.advancePilotSkills();
    probeStep(app, 14);
    // Must follow steps 9 and 10, which count the engaged pilots and match casualties by crew
    // slot; an earlier dismissal would shift the slots under them.
    if (returned.ready && !finalVictory)
        dismissFallenCrew(app);
    probeStep(app, 15);
    if (plan.dateTicks != 0)
        app.advanceCalendar(static_cast<std::int32_t>(plan.dateTicks));
    probeStep(app, 16);
    if (finalVictory) {
        campaign.finalBattleWon = 1;
        campaign.storyFlags[kStoryFlagFinalVictoryA] = 1;
        campaign.storyFlags[kStoryFlagFinalVictoryB] = 1;
    } else {
        regenerateAndStand(app, plan);
    }
}

}  // namespace

ConsequenceCommitResult App::commitBattleConsequences() {
    ConsequenceCommitResult result;
    const CampaignBattleOutcome& outcome = battle.outcome;
    const ExactMechStateReturn& returned = battle.mechStateReturn;
    const bool finalVictory = outcome.isFinalVictory();

    // A copy, so that battle.plan stays as the finaliser built it. Ready walker states make the
    // copy eligible even if the plan alone was not, and their digest is mixed into the id, so that
    // it depends on the returned states as well as on the plan.
    CampaignConsequencePlan plan = battle.plan;
    std::uint64_t idStart = plan.planId;
    if (returned.ready) {
        plan.valid = true;
        plan.commitEligible = true;
        idStart ^= returned.bindingDigest;
    }
    result.commitId = consequenceCommitId(idStart, battle.missionSequence.ammunitionSnapshot,
                                          battle.missionSequence.salvageSlots, outcome.rawCode);
    plan.planId = result.commitId;
    result.planPresent = plan.valid;
    result.persistenceDeferred = plan.salvagePending || plan.datePending || plan.experiencePending ||
                                 (!returned.ready && anyReturnPending(plan));

    // This refusal and the next count as handled although nothing in the campaign has changed.
    if (returned.commanderFell()) {
        result.handled = true;
        result.status = "campaign_commander_killed_no_continue";
        return result;
    }
    if (battle.binding.participantCount > 0 && !returned.ready) {
        result.handled = true;
        result.status = returned.status;
        return result;
    }
    // Reached only when no states are ready and no participants were bound; handled stays false
    // here, unlike in the refusals above.
    if (!plan.commitEligible) {
        result.status = plan.status;
        return result;
    }

    result.handled = true;
    const CampaignFingerprint before = campaignFingerprint();
    result.fingerprintBefore = before.hash;
    // Battle start resets the last committed id to 0, so 0 means nothing committed and must not
    // match as a duplicate.
    if (result.commitId != 0 && result.commitId == battle.lastCommittedPlanId) {
        result.duplicate = true;
        result.status = "campaign_consequence_duplicate_plan";
        return result;
    }
    // The gate gets the hash expected by the state guard, which was formed when the battle closed,
    // beside the hash of the campaign as it stands now.
    const CommitGateResult gate = evaluateCommitGate(plan, expectedCommitHash(battle.stateGuard),
                                                     result.fingerprintBefore, battle.lastCommittedPlanId);
    result.duplicate = gate.duplicate;
    if (!gate.applyAllowed) {
        result.status = gate.status;
        return result;
    }

    // Has to be copied before the first step writes anything.
    CommitRollback rollback(*this);
    const std::uint16_t reputationBefore = campaign.reputationCounter;
    bool accepted = false;
    try {
        applyConsequences(*this, plan, finalVictory);
        probeStep(*this, 17);
        const CampaignFingerprint after = campaignFingerprint();
        result.fingerprintAfter = after.hash;
        result.verified = verifySaveRoundTrip();
        // The reputation counter may not drop: one that went from 65535 round to 2 would be
        // refused. An unchanged hash passes only when walker states were returned, since those may
        // equal what the campaign already holds.
        accepted = campaign.reputationCounter >= reputationBefore && after.valid &&
                   (after.hash != before.hash || returned.ready) && result.verified;
        if (!accepted)
            result.status = "campaign_consequence_commit_verification_failed";
    } catch (const std::exception& error) {
        result.status = std::string("campaign_mech_commit_failed: ") + error.what();
    }
    if (accepted) {
        result.consequencesCommitted = true;
        result.mechStateCommitted = true;
        result.status = "campaign_consequences_and_mech_state_committed";
        battle.lastCommittedPlanId = result.commitId;
        return result;
    }
    // Exceptions and failed checks both end here. The hash is taken again after the restore, so
    // that the result describes the campaign as put back, not the abandoned changes.
    rollback.restore(*this);
    result.fingerprintAfter = campaignFingerprint().hash;
    result.verified = false;
    return result;
}
