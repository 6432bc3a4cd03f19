/*
 * Draws a contract board from the tables, one offer after another, with the campaign generator as
 * the only source of chance. The request is screened first, then the date decides whether there
 * may be a quiet day and how many offers are wanted. One OfferDraw makes the offers in turn: force
 * and pay, then slot and mission, then the target planet. It sees the offers already made through
 * a reference, which keeps missions from repeating. Adding, removing or reordering a draw changes
 * all later results for the same generator state.
 */
#include "campaign/contract_generation.h"

#include <algorithm>
#include <optional>

#include "campaign/contract_terms.h"

namespace {

struct DatePhase {
    std::uint8_t threshold = 0;  // draws of 0..100 at or above it force category 4; 0 never
    bool busy = false;           // no quiet days, at least three offers
};

// Three periods: from 3030 the threshold is 75 without the busy rules; from half-day 40 of month 7
// in 3028 to the end of 3029 it is 50 and busy; earlier dates have neither.
DatePhase datePhaseOf(const ContractGenerationRequest& request) {
    if (request.year >= 3030)
        return {75, false};
    const bool busy = request.year == 3029 || (request.year == 3028 && request.month > 7) ||
                      (request.year == 3028 && request.month == 7 && request.halfDay >= 40);
    return busy ? DatePhase{50, true} : DatePhase{0, false};
}

// One offer of the board; none means the whole generation ends in state 3.
class OfferDraw {
  public:
    // Apart from the phase, the arguments are held by reference, so they must outlive this object.
    OfferDraw(const ContractTables& tables, const ContractGenerationRequest& request, CampaignRng& rng,
              DatePhase phase, const std::vector<GeneratedOffer>& made)
        : tables_(tables),
          request_(request),
          rng_(rng),
          phase_(phase),
          made_(made),
          house_(std::min<std::size_t>(request.employerHouse, 4)) {}

    std::optional<GeneratedOffer> draw(std::size_t number) {
        GeneratedOffer offer;
        std::int32_t force = request_.forceBand;
        // Offers cycle through full, one and a half times and half the force: a band of 100 gives
        // 100, 150, 50, then 100 again.
        if (number % 3 == 1)
            force = request_.forceBand + request_.forceBand / 2;
        else if (number % 3 == 2)
            force = request_.forceBand / 2;

        ForceCounts counts = splitForceCounts(force, 0);
        // The roll is drawn only when the first split gives four heavies, so the number of draws
        // per offer varies with the force.
        if (counts.heavy == 4)
            counts = splitForceCounts(force, rng_.next(10));
        std::int32_t payCap = contractAmountByHouse(force, request_.employerHouse, rng_.next(9));
        std::int32_t pay = contractPayScale(payCap);
        const ContractShares shares =
            contractShares(request_.employerHouse, request_.positiveStanding, request_.negativeStanding);

        // Each offer starts with a full budget, which the slot and mission searches then share.
        budget_ = kContractOfferBudget;
        std::uint8_t slot = 0;
        std::uint8_t category = 0;
        std::uint64_t descriptor = 0;
        if (!chooseMission(slot, category, descriptor))
            return std::nullopt;

        offer.descriptorIndex = descriptor;
        offer.targetSlot = slot;
        offer.category = category;
        std::int32_t heavy = counts.heavy;
        std::int32_t medium = counts.medium;
        std::int32_t light = counts.light;
        // An extended mission triples the opposition and the pay cap, and the pay is derived anew
        // from the cap: a cap of 150 becomes 450, and 450 / 40 * 10 gives 110.
        if (tables_.missions.at(descriptor).extended != 0) {
            heavy *= 3;
            medium *= 3;
            light *= 3;
            payCap = static_cast<std::uint16_t>(payCap * 3);
            pay = payCap / 40 * 10;
        }

        const std::optional<std::uint16_t> planet = targetPlanet(slot, category);
        if (!planet)
            return std::nullopt;
        offer.targetPlanetIndex = *planet;

        // The last gate before values are narrowed to 16 bits. Since tripled counts must still
        // total at most 12, an extended mission passes only if its estimate was 4 or fewer.
        const bool consistent = descriptor < kMissionCount && *planet < kContractPlanetCount && slot < 8 &&
                                category == tables_.missions.at(descriptor).category &&
                                heavy + medium + light <= 12 && shares.salvage <= 100 &&
                                shares.advance <= 100 && shares.salvageCap <= 100 && shares.advanceCap <= 100;
        if (!consistent)
            return std::nullopt;
        offer.heavyCount = static_cast<std::uint16_t>(heavy);
        offer.mediumCount = static_cast<std::uint16_t>(medium);
        offer.lightCount = static_cast<std::uint16_t>(light);
        offer.pay = static_cast<std::uint16_t>(pay);
        offer.payCap = static_cast<std::uint16_t>(payCap);
        offer.salvage = static_cast<std::uint16_t>(shares.salvage);
        offer.advance = static_cast<std::uint16_t>(shares.advance);
        offer.salvageCap = static_cast<std::uint16_t>(shares.salvageCap);
        offer.advanceCap = static_cast<std::uint16_t>(shares.advanceCap);
        return offer;
    }

  private:
    // The k-th open slot of the employer's row, counting cyclically from slot 0.
    std::optional<std::uint8_t> chooseSlot() {
        if (budget_ == 0)
            return std::nullopt;
        // k is 1..11 and may go round the row more than once. With slots 0, 2 and 5 open, k = 4
        // passes 0, 2 and 5 and lands on 0 again.
        std::uint32_t k = std::uint32_t{rng_.next(10)} + 1;
        for (std::size_t s = 0;; s = (s + 1) % 8) {
            // Closed slots cost budget too, which is what ends the walk when the whole row is
            // closed.
            if (--budget_ == 0)
                return std::nullopt;
            if (tables_.classTable[house_][s] != 0 && --k == 0)
                return static_cast<std::uint8_t>(s);
        }
    }

    bool chooseMission(std::uint8_t& slot, std::uint8_t& category, std::uint64_t& descriptor) {
        for (;;) {
            const std::optional<std::uint8_t> chosen = chooseSlot();
            if (!chosen)
                return false;
            slot = *chosen;
            const std::uint32_t highest = tables_.classTable[house_][slot];
            // The chosen slot is open, so highest is at least 1 and the bound cannot wrap. For
            // highest 3 the draw is 0..8: 0..3 give category 1, 4..7 give 2 and only 8 gives 3,
            // making the top category the rarest.
            std::uint32_t b = std::uint32_t{rng_.next(4 * highest - 4)} / 4 + 1;
            // A mission an earlier offer has already taken sends the search back to the slot choice.
            for (;;) {
                --budget_;
                // This is repeated on every pass, so it can also override the 3 set further down.
                // The draw is spent even if b is already 4.
                if (phase_.threshold != 0 && rng_.next(100) >= phase_.threshold)
                    b = 4;
                const std::vector<std::uint64_t>& list = tables_.missionsByCategory.at(b);
                // Also keeps the bound below from wrapping at length 0.
                if (list.empty())
                    return false;
                const auto length = static_cast<std::uint32_t>(list.size());
                // For three missions the draw is 0..4, halved to 0, 0, 1, 1, 2: the last of the
                // list comes up half as often as the others.
                const std::uint64_t u = list[rng_.next(2 * length - 2) / 2];
                if (std::any_of(made_.begin(), made_.end(),
                                [&](const GeneratedOffer& o) { return o.descriptorIndex == u; }))
                    break;
                const bool needsTwoMechs = tables_.missions.at(u).extended != 0;
                if (needsTwoMechs && (request_.engagedPilots < 2 || request_.mechCount < 2)) {
                    // With too few pilots or walkers the search goes on in category 3 while the
                    // slot stays as chosen.
                    b = 3;
                    if (budget_ > 0)
                        continue;
                    return false;
                }
                category = static_cast<std::uint8_t>(b);
                descriptor = u;
                return true;
            }
        }
    }

    std::optional<std::uint16_t> targetPlanet(std::uint8_t slot, std::uint8_t category) {
        // Categories above 1 in slots 0..4 search the slot's planet range; category 1 and slots
        // 5..7 take a listed target instead.
        if (category != 1 && slot < 5) {
            for (std::uint32_t attempt = 0; attempt < kContractPlanetSearchBudget; ++attempt) {
                const std::uint32_t p =
                    std::uint32_t{rng_.next(tables_.rangeCount[slot])} + tables_.rangeStart[slot];
                if (p >= kContractPlanetCount)
                    return std::nullopt;
                const std::uint8_t level = tables_.planetContractLevel[p];
                // A planet of level 2 serves category 2 but not 3, and level 0 serves none; a
                // refused planet costs one attempt of this search's own budget.
                if (level != 0 && level >= category)
                    return static_cast<std::uint16_t>(p);
            }
            return std::nullopt;
        }
        const std::uint8_t id = tables_.directTargets[house_][slot][rng_.next(7)];
        // Table ids start at 1 and 0 means no target, so id 146 becomes index 145.
        if (id == 0 || id > kContractPlanetCount)
            return std::nullopt;
        return static_cast<std::uint16_t>(id - 1);
    }

    const ContractTables& tables_;
    const ContractGenerationRequest& request_;
    CampaignRng& rng_;
    DatePhase phase_;
    // The same vector that generateContractOffers appends to, so each new offer is seen by the
    // next draw.
    const std::vector<GeneratedOffer>& made_;
    std::size_t house_;
    std::int64_t budget_ = 0;
};

}  // namespace

// Serves both a refused request and a failed draw. The generator is not rewound, so draws already
// made stay spent.
ContractGeneration finishContractGeneration(ContractGeneration partial) {
    partial.offers.clear();
    partial.state = kContractRejected;
    return partial;
}

ContractGeneration generateContractOffers(const ContractTables& tables,
                                          const ContractGenerationRequest& request, CampaignRng& rng) {
    const DatePhase phase = datePhaseOf(request);
    ContractGeneration result;
    result.dateByte = phase.threshold;

    // The cast turns a negative band into a huge one, so one comparison rejects both ends. From a
    // zero state every draw would be 0.
    if (request.employerHouse >= 5 || static_cast<std::uint32_t>(request.forceBand) > 150 ||
        (rng.word0 == 0 && rng.word1 == 0))
        return finishContractGeneration(std::move(result));
    // Draws 0..3 out of 0..100 make a quiet day. In the busy period the draw is not made at all.
    if (!phase.busy && rng.next(100) <= 3) {
        result.state = kContractNoOffersToday;
        return result;
    }
    // Busy dates want 3..6 offers, others 2..6. The draw comes before the refusal test, so it is
    // spent even when the employer refuses.
    const std::size_t wanted = phase.busy ? std::size_t{rng.next(3)} + 3 : std::size_t{rng.next(4)} + 2;
    if (static_cast<std::uint16_t>(request.negativeStanding) >= 8) {
        result.state = kContractEmployerRefuses;
        return result;
    }

    OfferDraw draw(tables, request, rng, phase, result.offers);
    // The board is complete or empty: one failed offer discards those before it.
    while (result.offers.size() < wanted) {
        std::optional<GeneratedOffer> offer = draw.draw(result.offers.size());
        if (!offer)
            return finishContractGeneration(std::move(result));
        result.offers.push_back(*offer);
    }
    result.state = kContractOffersMade;
    return result;
}
