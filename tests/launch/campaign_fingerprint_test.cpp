/*
 * Checks the campaign fingerprint against a second implementation: referenceHash walks the records
 * by itself and must arrive at the hash campaignFingerprint gives. populatedCampaign supplies the
 * base that the field tests copy, change in one place and hash again; a covered field must move
 * the hash, an uncovered one must not. Further tests take the summary values, the skill words, the
 * guard that compares a launch fingerprint with a finalisation one, and the App method that feeds
 * in its own campaign. A change to the mixing order has to reach the engine, referenceHash and the
 * recorded constant together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "launch/campaign_fingerprint.h"
#include "mechs/mech_state_digest.h"
#include "tests/launch/reference_fingerprint.h"
#include "tests/support/app_fixture.h"

namespace {

using testsupport::ReferenceFingerprint;

// Matches whole words exactly. Any other word, the empty one included, counts as 0, so two unknown
// words cannot be told apart in the hash.
std::uint64_t referenceSkill(const WideString& word) {
    if (word == u"AVERAGE")
        return 1;
    if (word == u"GOOD")
        return 2;
    if (word == u"EXCELLENT")
        return 3;
    return 0;
}

// The campaign hash written out value by value, in the fingerprint's order, with its own walk of the
// records: the progress block and the saved contract byte by byte, the skill words by name.
std::uint64_t referenceHash(const Campaign& c, std::uint8_t unpaidCrewState) {
    // The hash depends on the order of the calls as well as on the values, so no block below can
    // be moved without changing the result. signedValue takes the fields that can be negative,
    // such as a pilotSlot of -1.
    ReferenceFingerprint r;
    r.value(c.planetServiceFactor);
    r.value(c.housePriceFactor);
    r.value(c.wealth);
    r.value(c.reputationCounter);
    r.value(c.reputationRating);
    // The 24-byte contract progress block as the save lays it out.
    for (const std::uint8_t b : c.contractProgress.killedFlags)
        r.value(b);
    // Each word goes in as four separate values, low byte first: 0x01020304 mixes 4, 3, 2, 1. With
    // the 4 flags before and the 3 outcome bytes and the pending byte after, the block makes 24
    // values.
    for (const std::uint32_t w : c.contractProgress.lanceSlots) {
        r.value(w & 0xFF);
        r.value((w >> 8) & 0xFF);
        r.value((w >> 16) & 0xFF);
        r.value(w >> 24);
    }
    for (const std::uint8_t b : c.contractProgress.outcome)
        r.value(b);
    r.value(c.contractProgress.pending);
    // Nothing marks an absent contract; its values are simply left out. A present one adds 18: the
    // 8 raw bytes and two for each of the five words.
    if (c.savedContract) {
        for (const std::uint8_t b : c.savedContract->gamBytes)
            r.value(b);
        for (const std::uint16_t w :
             {c.savedContract->payK, c.savedContract->salvagePercent, c.savedContract->advancePercent,
              c.savedContract->balanceK, c.savedContract->targetClass}) {
            // Low byte first here too, so a targetClass of 0x0102 mixes 2 and then 1.
            r.value(w & 0xFF);
            r.value(w >> 8);
        }
    }
    r.signedValue(c.date.year);
    r.signedValue(c.date.month);
    r.signedValue(c.date.dayOfMonth);
    r.signedValue(c.date.halfDay);
    r.signedValue(c.date.weekCounter);
    // The walker count is mixed here, well ahead of the walker records themselves, so the two
    // steps have to be kept in step when either changes.
    r.value(c.mechs.size());
    for (const std::int32_t n : c.ammoInHold)
        r.signedValue(n);
    // Goes row by row: all positive standings, then all negative ones, then all attitudes, not the
    // three values of one house together.
    for (const auto* row :
         {&c.houseStanding.positive, &c.houseStanding.negative, &c.houseStanding.attitude}) {
        for (const std::int32_t n : *row)
            r.signedValue(n);
    }
    for (const std::uint8_t flag : c.storyFlags)
        r.value(flag);
    r.value(c.finalBattleWon);
    // All crew slots are walked, engaged or not, so a change in an empty slot still counts. The
    // name is not mixed.
    for (const PilotRecord& p : c.pilots) {
        r.value(p.engaged ? 1 : 0);
        r.signedValue(p.recruitIndex);
        r.value(referenceSkill(p.gunneryWord));
        r.value(referenceSkill(p.pilotingWord));
        r.value(p.experience);
        // The wage enters as an unsigned 32-bit number, unlike the recruit index and portrait,
        // which go in as signed ones. The repair cost of a walker is treated the same way.
        r.value(static_cast<std::uint32_t>(p.wage));
        r.signedValue(p.portrait);
    }
    // No count is mixed for the candidates. A removed one shows because its four values are
    // missing from the sequence.
    for (const PilotCandidate& p : c.pilotCandidates) {
        r.value(p.gunnery);
        r.value(p.piloting);
        r.value(p.experience);
        r.value(p.hired);
    }
    for (const std::uint16_t id : c.recruitBoard)
        r.value(id);
    for (const MechRecord& m : c.mechs) {
        r.value(m.chassisType);
        r.signedValue(m.pilotSlot);
        r.signedValue(m.status);
        r.value(static_cast<std::uint32_t>(m.repairCost));
        for (const std::int32_t n :
             {m.heatSinks, m.heatSinksMax, m.jumpJets, m.jumpJetsMax, m.conditionPercent})
            r.signedValue(n);
        for (const std::int32_t n : m.armorLevels)
            r.signedValue(n);
        for (const std::int32_t n : m.ammunition)
            r.signedValue(n);
        for (const std::int32_t n : m.systemLevels)
            r.signedValue(n);
        // Of a weapon, just its state is mixed; nothing else in the weapon record can move the
        // hash.
        for (const MechWeapon& w : m.weapons)
            r.signedValue(w.state);
        // A detailed state adds one value, its digest, and a missing one adds nothing. Gaining or
        // losing it therefore changes the length of the sequence.
        if (m.detailedState)
            r.value(detailedMechStateDigest(*m.detailedState));
    }
    // An absent market is walked as a default one, so the number of values stays the same. The
    // flag mixed next is what separates "no market" from a market that exists but holds default
    // values.
    const MarketStock stock = c.marketStock.value_or(MarketStock{});
    r.value(c.marketStock ? 1 : 0);
    r.value(stock.stampA);
    r.value(stock.stampB);
    for (const MarketSlot& slot : stock.slots) {
        r.value(slot.chassis);
        for (const std::uint8_t b : slot.record)
            r.value(b);
        for (const std::uint16_t k : slot.ammoKinds)
            r.value(k);
        for (const std::uint16_t n : slot.ammoCounts)
            r.value(n);
    }
    // For a walker on sale, the slot, the price and the digest of its detailed state count. The
    // other fields of its record are not mixed, and neither is the number of offers.
    for (const MarketOffer& offer : c.marketOffers) {
        r.value(offer.slot);
        r.value(offer.price);
        if (offer.mech.detailedState)
            r.value(detailedMechStateDigest(*offer.mech.detailedState));
    }
    r.value(c.contractBoardPhase);
    r.value(c.contractOffers.size());
    for (const ContractOffer& o : c.contractOffers) {
        // The mission type is read as a signed byte, so a stored 0xFF counts as -1 and not as 255.
        r.signedValue(static_cast<std::int8_t>(o.missionType));
        r.value(o.targetSlot);
        r.value(o.category);
        r.value(o.targetPlanetId);
        // These are the counts, base terms and caps. The terms being asked for (pay, salvage,
        // advance) and the negotiation round stay out, so haggling does not change the
        // fingerprint.
        for (const std::int32_t n : {o.heavyCount, o.mediumCount, o.lightCount, o.payBase, o.salvageBase,
                                     o.advanceBase, o.payCap, o.salvageCap, o.advanceCap})
            r.signedValue(n);
    }
    for (std::size_t row = 0; row < 7; ++row) {
        for (std::size_t slot = 0; slot < 4; ++slot) {
            // The fifth row counts for all four slots, and the other rows count only where the
            // slot has no engaged crew. The commander's word in the last row is the exception and
            // counts as well. In populatedCampaign, rows[0][1] is skipped because pilots[1] is
            // engaged, while rows[0][2] is mixed.
            if (row == 4 || !c.pilots[slot].engaged || (row == 6 && slot == 0))
                r.value(c.crewSaveMirror.rows[row][slot]);
        }
    }
    r.value(c.crewSaveMirror.word28);
    r.value(c.crewSaveMirror.unpaidWages);
    // This value comes in as an argument because it is held outside the Campaign record. It is
    // mixed last.
    r.value(unpaidCrewState);
    return r.state;
}

// The armour value is the only part that varies, so two details with different arguments differ in
// exactly one field.
DetailedMechState someDetail(std::uint16_t armour) {
    DetailedMechState d;
    d.valid = true;
    d.modelTag = "detail";
    d.armor[0].maximum = 30;
    d.armor[0].current = armour;
    return d;
}

// A campaign with something in every covered block: two crew, two candidates, a detailed walker, a
// market with one walker for sale, two offers and the saved contract.
Campaign populatedCampaign() {
    // Starts from a default campaign, which already has one walker and the commander; the code
    // below adds to these and does not replace them.
    Campaign c;
    c.planetServiceFactor = 1200;
    c.housePriceFactor = 90;
    c.wealth = 4321000;
    c.reputationCounter = 12;
    c.reputationRating = 2;
    // Four different bytes in the first word, so mixing them in the wrong order would give a
    // different hash.
    c.contractProgress.lanceSlots = {0x01020304, 5, kNoLanceSlot, kNoLanceSlot};
    c.contractProgress.pending = 1;
    c.savedContract = SavedContractRecord{{1, 2, 3, 4, 5, 6, 7, 8}, 300, 20, 10, 240, 0x0102};
    // The negative amount makes sure that signed values are mixed alike on both sides.
    c.ammoInHold = {1, 0, -2, 0, 0, 9};
    c.houseStanding.positive = {1, 2, 3, 4, 5};
    c.houseStanding.negative = {0, 1, 0, 1, 0};
    c.houseStanding.attitude = {1, 1, 3, 3, 5};
    c.storyFlags[3] = 1;
    c.pilots[1].engaged = true;
    c.pilots[1].name = u"VESK";
    c.pilots[1].gunneryWord = u"GOOD";
    c.pilots[1].pilotingWord = u"EXCELLENT";
    c.pilots[1].wage = 700;
    c.pilots[1].portrait = 4;
    c.pilots[1].recruitIndex = 1;
    c.pilots[1].experience = 3;
    c.pilotCandidates.resize(2);
    c.pilotCandidates[1].gunnery = 2;
    c.pilotCandidates[1].hired = 1;
    c.recruitBoard = {3, 0, 7, 0, 0, 0, 0, 0};
    // Becomes mechs[1], the walker with the detailed state; mechs[0] keeps none, so both branches
    // of the walker step are taken.
    c.mechs.push_back(makeMechFromChassis(4, 1));
    c.mechs[1].detailedState = someDetail(20);
    c.mechs[1].repairCost = 5500;
    c.marketStock = MarketStock{};
    c.marketStock->stampA = 3;
    c.marketStock->slots[2].chassis = 6;
    c.marketStock->slots[2].record[28] = 0x44;
    c.marketStock->slots[2].ammoKinds = {1, 2, 0};
    c.marketStock->slots[2].ammoCounts = {10, 20, 0};
    MarketOffer offer;
    offer.mech.detailedState = someDetail(30);
    offer.price = 880000;
    // The offer refers to the market slot filled above, the only one with a chassis set here.
    offer.slot = 2;
    c.marketOffers.push_back(offer);
    c.contractBoardPhase = 50;
    c.contractOffers.resize(2);
    c.contractOffers[0].missionType = 3;
    c.contractOffers[0].targetSlot = 5;
    c.contractOffers[0].targetPlanetId = 77;
    c.contractOffers[1].payBase = 250;
    c.contractOffers[1].payCap = 400;
    // Each mirror word has its own non-zero value, so taking a word from the wrong row or slot
    // would alter the hash.
    c.crewSaveMirror.rows[0] = {11, 12, 13, 14};
    c.crewSaveMirror.rows[4] = {41, 42, 43, 44};
    c.crewSaveMirror.rows[6] = {61, 62, 63, 64};
    c.crewSaveMirror.word28 = 280;
    c.crewSaveMirror.unpaidWages = 290;
    return c;
}

// One row of the tables below: change receives a copy of the base campaign and alters it, and name
// identifies the row in a failure message.
struct FieldCase {
    const char* name;
    std::function<void(Campaign&)> change;
};

TEST(CampaignFingerprint, HashMixesTheCampaignInOrder) {
    const Campaign c = populatedCampaign();
    const CampaignFingerprint fingerprint = campaignFingerprint(c, 1);
    EXPECT_TRUE(fingerprint.valid);
    EXPECT_EQ(fingerprint.hash, referenceHash(c, 1));
    // Recorded from the engine once it matched the sequence above; the same on both builds.
    EXPECT_EQ(fingerprint.hash, 0x813f34c0f2d64956ull);

    // A new App's campaign: one walker, the commander alone, no market, offers or saved contract.
    const Campaign plain;
    EXPECT_EQ(campaignFingerprint(plain, 0).hash, referenceHash(plain, 0));
    // No walkers: a count of 0 and nothing of the walker step.
    Campaign empty;
    // The default campaign owns a walker, so it must be removed to reach the case of none.
    empty.mechs.clear();
    EXPECT_EQ(campaignFingerprint(empty, 0).hash, referenceHash(empty, 0));
    EXPECT_NE(campaignFingerprint(empty, 0).hash, campaignFingerprint(plain, 0).hash);
}

TEST(CampaignFingerprint, SummaryValuesAndStability) {
    const Campaign c = populatedCampaign();
    const CampaignFingerprint a = campaignFingerprint(c, 0);
    // Hashing the same campaign twice must give equal fingerprints in all their fields, since the
    // guard depends on comparing them later.
    EXPECT_EQ(a, campaignFingerprint(c, 0));
    EXPECT_EQ(a.wealth, 4321000u);
    EXPECT_EQ(a.reputation, 12);
    EXPECT_EQ(a.reputationLevel, 2);
    EXPECT_EQ(a.year, c.date.year);
    EXPECT_EQ(a.month, c.date.month);
    EXPECT_EQ(a.day, c.date.dayOfMonth);
    EXPECT_EQ(a.walkerCount, 2u);
    // A default fingerprint is not valid and has hash 0; the guard tests use it for "none was
    // taken".
    const CampaignFingerprint none;
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(none.hash, 0u);
}

TEST(CampaignFingerprint, EveryCoveredFieldChangesTheHash) {
    // Each row must set a value that differs from the one in populatedCampaign, or the inequality
    // below fails although the field is covered. The reputation level, for example, goes from 2 to
    // 3. A newly covered field needs a row here as well as a step in referenceHash.
    const FieldCase cases[] = {
        {"service factor", [](Campaign& c) { c.planetServiceFactor += 1; }},
        {"house price factor", [](Campaign& c) { c.housePriceFactor += 1; }},
        {"wealth", [](Campaign& c) { c.wealth += 1; }},
        {"reputation", [](Campaign& c) { c.reputationCounter += 1; }},
        {"reputation level", [](Campaign& c) { c.reputationRating = 3; }},
        {"saved contract byte", [](Campaign& c) { c.savedContract->gamBytes[7] = 9; }},
        {"saved contract word high byte", [](Campaign& c) { c.savedContract->targetClass = 0x0202; }},
        {"saved contract present", [](Campaign& c) { c.savedContract.reset(); }},
        {"year", [](Campaign& c) { c.date.year += 1; }},
        {"month", [](Campaign& c) { c.date.month += 1; }},
        {"day of month", [](Campaign& c) { c.date.dayOfMonth += 1; }},
        {"half-day", [](Campaign& c) { c.date.halfDay += 1; }},
        {"weekly counter", [](Campaign& c) { c.date.weekCounter += 1; }},
        {"ammunition in the hold", [](Campaign& c) { c.ammoInHold[5] = 10; }},
        {"positive standing", [](Campaign& c) { c.houseStanding.positive[4] = 6; }},
        {"negative standing", [](Campaign& c) { c.houseStanding.negative[0] = 1; }},
        {"attitude", [](Campaign& c) { c.houseStanding.attitude[2] = -1; }},
        {"first story flag", [](Campaign& c) { c.storyFlags[0] = 1; }},
        {"last story flag", [](Campaign& c) { c.storyFlags[255] = 1; }},
        {"final battle won", [](Campaign& c) { c.finalBattleWon = 1; }},
        {"crew engaged", [](Campaign& c) { c.pilots[2].engaged = true; }},
        {"crew recruit index", [](Campaign& c) { c.pilots[1].recruitIndex = 2; }},
        {"crew gunnery word", [](Campaign& c) { c.pilots[1].gunneryWord = u"AVERAGE"; }},
        {"crew piloting word", [](Campaign& c) { c.pilots[0].pilotingWord = u"GOOD"; }},
        {"crew experience", [](Campaign& c) { c.pilots[1].experience = 4; }},
        {"crew wage", [](Campaign& c) { c.pilots[1].wage = 701; }},
        {"crew portrait", [](Campaign& c) { c.pilots[1].portrait = 5; }},
        {"candidate gunnery", [](Campaign& c) { c.pilotCandidates[0].gunnery = 1; }},
        {"candidate piloting", [](Campaign& c) { c.pilotCandidates[0].piloting = 1; }},
        {"candidate experience", [](Campaign& c) { c.pilotCandidates[1].experience = 9; }},
        {"candidate hired", [](Campaign& c) { c.pilotCandidates[0].hired = 1; }},
        {"candidate count", [](Campaign& c) { c.pilotCandidates.pop_back(); }},
        {"recruit board", [](Campaign& c) { c.recruitBoard[7] = 1; }},
        {"walker count", [](Campaign& c) { c.mechs.push_back(makeMechFromChassis(2, -1)); }},
        {"walker chassis", [](Campaign& c) { c.mechs[0].chassisType = 5; }},
        {"walker pilot slot", [](Campaign& c) { c.mechs[1].pilotSlot = -1; }},
        {"walker status", [](Campaign& c) { c.mechs[0].status = 3; }},
        {"walker repair cost", [](Campaign& c) { c.mechs[1].repairCost = 5600; }},
        {"walker heat sinks", [](Campaign& c) { c.mechs[0].heatSinks -= 1; }},
        {"walker heat sinks maximum", [](Campaign& c) { c.mechs[0].heatSinksMax += 1; }},
        {"walker jump jets", [](Campaign& c) { c.mechs[0].jumpJets += 1; }},
        {"walker jump jets maximum", [](Campaign& c) { c.mechs[0].jumpJetsMax += 1; }},
        {"walker condition", [](Campaign& c) { c.mechs[0].conditionPercent = 80; }},
        {"walker armour level", [](Campaign& c) { c.mechs[0].armorLevels[8] = 1; }},
        {"walker ammunition", [](Campaign& c) { c.mechs[0].ammunition[0] += 1; }},
        {"walker system level", [](Campaign& c) { c.mechs[0].systemLevels[7] = 2; }},
        {"walker weapon level", [](Campaign& c) { c.mechs[0].weapons[9].state = 3; }},
        {"walker detailed state", [](Campaign& c) { c.mechs[1].detailedState->armor[0].current = 19; }},
        {"walker gains a detailed state", [](Campaign& c) { c.mechs[0].detailedState = someDetail(30); }},
        {"market initialised", [](Campaign& c) { c.marketStock.reset(); }},
        {"market first stamp", [](Campaign& c) { c.marketStock->stampA = 4; }},
        {"market second stamp", [](Campaign& c) { c.marketStock->stampB = 1; }},
        {"market slot chassis", [](Campaign& c) { c.marketStock->slots[11].chassis = 1; }},
        {"market slot record byte", [](Campaign& c) { c.marketStock->slots[2].record[0] = 1; }},
        {"market slot ammunition kind", [](Campaign& c) { c.marketStock->slots[2].ammoKinds[2] = 5; }},
        {"market slot ammunition count", [](Campaign& c) { c.marketStock->slots[2].ammoCounts[0] = 11; }},
        {"walker for sale slot", [](Campaign& c) { c.marketOffers[0].slot = 3; }},
        {"walker for sale price", [](Campaign& c) { c.marketOffers[0].price += 1; }},
        {"walker for sale damage",
         [](Campaign& c) { c.marketOffers[0].mech.detailedState->armor[0].current = 1; }},
        {"contract board flag", [](Campaign& c) { c.contractBoardPhase = 75; }},
        {"offer count", [](Campaign& c) { c.contractOffers.pop_back(); }},
        {"offer mission type", [](Campaign& c) { c.contractOffers[0].missionType = 4; }},
        {"offer class", [](Campaign& c) { c.contractOffers[0].targetSlot = 6; }},
        {"offer category", [](Campaign& c) { c.contractOffers[1].category = 2; }},
        {"offer target planet", [](Campaign& c) { c.contractOffers[0].targetPlanetId = 78; }},
        {"offer heavy count", [](Campaign& c) { c.contractOffers[1].heavyCount = 1; }},
        {"offer medium count", [](Campaign& c) { c.contractOffers[1].mediumCount = 1; }},
        {"offer light count", [](Campaign& c) { c.contractOffers[1].lightCount = 2; }},
        {"offer base pay", [](Campaign& c) { c.contractOffers[1].payBase = 251; }},
        {"offer base salvage", [](Campaign& c) { c.contractOffers[1].salvageBase = 5; }},
        {"offer base advance", [](Campaign& c) { c.contractOffers[1].advanceBase = 5; }},
        {"offer pay cap", [](Campaign& c) { c.contractOffers[1].payCap = 401; }},
        {"offer salvage cap", [](Campaign& c) { c.contractOffers[1].salvageCap = 5; }},
        {"offer advance cap", [](Campaign& c) { c.contractOffers[1].advanceCap = 5; }},
        {"crew mirror fifth row", [](Campaign& c) { c.crewSaveMirror.rows[4][1] = 1; }},
        {"crew mirror word of an empty slot", [](Campaign& c) { c.crewSaveMirror.rows[0][2] = 1; }},
        {"crew mirror commander's last row", [](Campaign& c) { c.crewSaveMirror.rows[6][0] = 1; }},
        {"first unpaid-wage word", [](Campaign& c) { c.crewSaveMirror.word28 = 1; }},
        {"second unpaid-wage word", [](Campaign& c) { c.crewSaveMirror.unpaidWages = 1; }},
    };
    const Campaign base = populatedCampaign();
    const std::uint64_t baseHash = campaignFingerprint(base, 0).hash;
    for (const FieldCase& row : cases) {
        // A fresh copy for each row keeps the changes apart; otherwise an earlier change could
        // hide that a later field is not covered.
        Campaign changed = base;
        row.change(changed);
        const std::uint64_t hash = campaignFingerprint(changed, 0).hash;
        // The inequality shows that the field is covered at all. The comparison with the reference
        // after it shows that the changed value is also mixed at the right place and in the right
        // form.
        EXPECT_NE(hash, baseHash) << row.name;
        EXPECT_EQ(hash, referenceHash(changed, 0)) << row.name;
    }
    // Each of the 24 bytes of the contract progress block.
    for (std::size_t i = 0; i < 24; ++i) {
        Campaign changed = base;
        ContractProgress& p = changed.contractProgress;
        // Bytes 0 to 3 are flags, 4 to 19 the four lance words, 20 to 22 the outcome, 23 pending.
        // For i = 9, (9 - 4) / 4 picks word 1 and (9 - 4) % 4 its second byte, so bit 8 is flipped
        // and 5 becomes 0x105. Pending is 1 in the base, so 0 is the change there.
        if (i < 4)
            p.killedFlags[i] = 1;
        else if (i < 20)
            p.lanceSlots[(i - 4) / 4] ^= 1u << (8 * ((i - 4) % 4));
        else if (i < 23)
            p.outcome[i - 20] = 7;
        else
            p.pending = 0;
        EXPECT_NE(campaignFingerprint(changed, 0).hash, baseHash) << "progress byte " << i;
    }
    // The campaign is the same as for baseHash; only the second argument differs, so it must count
    // by itself.
    EXPECT_NE(campaignFingerprint(base, 1).hash, baseHash) << "unpaid-crew state";
}

TEST(CampaignFingerprint, UncoveredFieldsLeaveTheHash) {
    // These fields may change between two fingerprints without the campaign counting as changed.
    // The mirror row works because pilots[1] is engaged in the base; for an empty slot the same
    // word would count. If one of these fields is ever mixed, its row belongs in the table of
    // covered fields.
    const FieldCase cases[] = {
        {"walker name", [](Campaign& c) { c.mechs[0].chassisName = u"RENAMED"; }},
        {"selected negotiation term", [](Campaign& c) { c.editedTerm = 2; }},
        {"negotiation bytes", [](Campaign& c) { c.negotiationsTerminated = c.contractsRefused = true; }},
        {"requested pay", [](Campaign& c) { c.contractOffers[1].pay = 399; }},
        {"requested salvage", [](Campaign& c) { c.contractOffers[1].salvage = 30; }},
        {"requested advance", [](Campaign& c) { c.contractOffers[1].advance = 30; }},
        {"negotiation rounds", [](Campaign& c) { c.contractOffers[0].round = 2; }},
        {"market list scroll", [](Campaign& c) { c.marketScroll = 3; }},
        {"crew mirror word of an engaged slot", [](Campaign& c) { c.crewSaveMirror.rows[0][1] = 99; }},
        {"crew name", [](Campaign& c) { c.pilots[1].name = u"OTHER"; }},
        {"candidate name", [](Campaign& c) { c.pilotCandidates[1].name = u"OTHER"; }},
    };
    const Campaign base = populatedCampaign();
    const std::uint64_t baseHash = campaignFingerprint(base, 0).hash;
    for (const FieldCase& row : cases) {
        Campaign changed = base;
        row.change(changed);
        EXPECT_EQ(campaignFingerprint(changed, 0).hash, baseHash) << row.name;
    }
}

TEST(CampaignFingerprint, SkillWordsCountAsLevels) {
    Campaign c = populatedCampaign();
    // Captures the campaign by reference, so each call overwrites the word left by the one before.
    // The hash is taken after the write, so results do not depend on the order of the calls.
    const auto hashWith = [&c](const char16_t* word) {
        c.pilots[1].gunneryWord = word;
        return campaignFingerprint(c, 0).hash;
    };
    const std::uint64_t poor = hashWith(u"POOR");
    EXPECT_EQ(hashWith(u"ROOKIE"), poor);
    EXPECT_EQ(hashWith(u""), poor);
    // Lower case, or a known word with a letter added, falls to level 0 like any unknown word.
    EXPECT_EQ(hashWith(u"good"), poor);  // whole words, in capitals
    EXPECT_EQ(hashWith(u"GOODS"), poor);
    EXPECT_NE(hashWith(u"AVERAGE"), poor);
    EXPECT_NE(hashWith(u"GOOD"), hashWith(u"EXCELLENT"));
}

TEST(PersistentStateGuard, BothValidUnchangedAndTheExpectedHash) {
    const CampaignFingerprint none;
    CampaignFingerprint a;
    a.valid = true;
    a.hash = 0x1234;
    // Copied first, so b is valid and differs from a in the hash alone.
    CampaignFingerprint b = a;
    b.hash = 0x5678;
    struct Case {
        const char* name;
        CampaignFingerprint launch;
        CampaignFingerprint finalisation;
        bool bothValid;
        bool unchanged;
        std::uint64_t expected;
    };
    // An expected hash is given only when both fingerprints are valid and equal. In the other rows
    // it is 0, the value that stands for "none", and a missing fingerprint also makes unchanged
    // false.
    const Case cases[] = {
        {"unchanged", a, a, true, true, 0x1234},
        {"changed during the battle", a, b, true, false, 0},
        {"no launch fingerprint", none, a, false, false, 0},
        {"no finalisation fingerprint", a, none, false, false, 0},
    };
    for (const Case& c : cases) {
        const PersistentStateGuard guard = guardPersistentState(c.launch, c.finalisation);
        EXPECT_EQ(guard.bothValid, c.bothValid) << c.name;
        EXPECT_EQ(guard.unchanged, c.unchanged) << c.name;
        // The guard keeps both fingerprints as they were given, even when one is not valid.
        EXPECT_EQ(guard.launchFingerprint, c.launch) << c.name;
        EXPECT_EQ(guard.finalisationFingerprint, c.finalisation) << c.name;
        EXPECT_EQ(expectedCommitHash(guard), c.expected) << c.name;
    }
    // A guard that was never filled must behave like a failed one and give no hash.
    EXPECT_EQ(expectedCommitHash(PersistentStateGuard{}), 0u);
}

using AppCampaignFingerprintTest = AppTest;

TEST_F(AppCampaignFingerprintTest, FingerprintsTheAppsCampaignAndUnpaidCrewState) {
    const CampaignFingerprint before = app->campaignFingerprint();
    EXPECT_TRUE(before.valid);
    EXPECT_EQ(before.hash, referenceHash(app->campaign, app->unpaidCrewNotice));
    // Taking a fingerprint must not alter the App, so a second one is equal to the first.
    EXPECT_EQ(app->campaignFingerprint(), before);

    // Cursors and the battle's records are no part of it.
    app->cursors.mainMenuCursor = 2;
    app->cursors.statusCursor = 3;
    // These writes touch the battle's lance, outcome and plan records, which can therefore change
    // while a battle is being settled without disturbing the comparison of campaign hashes.
    app->battle.lance.push_back(LanceEntry{});
    app->battle.outcome.valid = true;
    app->battle.lastCommittedPlanId = 77;
    app->battle.plan.valid = true;
    EXPECT_EQ(app->campaignFingerprint().hash, before.hash);

    app->unpaidCrewNotice = 2;
    EXPECT_NE(app->campaignFingerprint().hash, before.hash);
    // Moved off 2 before the wealth changes, so that the last comparison does not rest on that
    // value of the notice.
    app->unpaidCrewNotice = 0;
    app->campaign.wealth += 1000;
    const CampaignFingerprint after = app->campaignFingerprint();
    EXPECT_NE(after.hash, before.hash);
    // The summary must follow the live campaign as the hash does, and not keep values from the
    // earlier call.
    EXPECT_EQ(after.wealth, before.wealth + 1000);
}

}  // namespace
