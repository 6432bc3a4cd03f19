/*
 * Moves an offer's pay, salvage and advance during bargaining, changing the offer in place. The
 * player's steps alter the terms and mark them changed; a negotiation round then weighs how far
 * they exceed the base terms and answers. The round counter lives in the offer, so repeated calls
 * use up the house's patience. Sums are made in 64 bits and cut back to the caps before they are
 * stored.
 */
#include "campaign/contract_negotiation.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::int32_t, 5> kRoundLimit = {3, 4, 3, 3, 4};

// The answer to a raised term, held within 0..cap; a term not above its base is only held there.
std::int32_t counterTerm(std::int64_t asked, std::int64_t base, std::int64_t cap, std::int64_t step) {
    const std::int64_t c = asked > base ? base + std::min(asked - base, step) : asked;
    return static_cast<std::int32_t>(cap < c ? cap : std::max<std::int64_t>(c, 0));
}

std::int32_t steppedTerm(std::int64_t value, std::int64_t delta, std::int64_t cap) {
    const std::int64_t next = value + delta;
    return static_cast<std::int32_t>(next > cap ? cap : std::max<std::int64_t>(next, 0));
}

}  // namespace

std::int32_t negotiationRoundLimit(std::uint8_t house) {
    return kRoundLimit[std::min<std::size_t>(house, 4)];
}

// For house 0, with a limit of 3, the fourth call walks away whatever is asked.
NegotiationAnswer negotiateOffer(ContractOffer& offer) {
    offer.round = static_cast<std::int32_t>(static_cast<std::uint32_t>(offer.round) + 1u);
    const std::int64_t limit = negotiationRoundLimit(offer.employerHouse);
    const std::int64_t round = offer.round;
    if (round > limit)
        return NegotiationAnswer::WalkAway;

    const std::int64_t overPay = std::max<std::int64_t>(std::int64_t{offer.pay} - offer.payBase, 0);
    const std::int64_t overSalvage =
        std::max<std::int64_t>(std::int64_t{offer.salvage} - offer.salvageBase, 0);
    const std::int64_t overAdvance =
        std::max<std::int64_t>(std::int64_t{offer.advance} - offer.advanceBase, 0);
    // With limit 3 the tolerance is 210. Asking 500 more pay, 10 more salvage and 40 more advance
    // weighs 50 + 50 + 120 = 220, and the employer leaves.
    if (overPay / 10 + 5 * overSalvage + 3 * overAdvance > 20 * limit + 150)
        return NegotiationAnswer::WalkAway;

    if (offer.pay > offer.payBase) {
        // The pay may rise by 20 per round and is rounded to the nearest ten: base 200 with 260
        // asked gives 220 in round 1 and 240 in round 2.
        const std::int64_t c = (std::int64_t{offer.payBase} + std::min(overPay, 20 * round) + 5) / 10 * 10;
        offer.pay = static_cast<std::int32_t>(offer.payCap < c ? offer.payCap : std::max<std::int64_t>(c, 0));
    }
    // Salvage and advance rise above their base by at most the round number.
    offer.salvage = counterTerm(offer.salvage, offer.salvageBase, offer.salvageCap, round);
    offer.advance = counterTerm(offer.advance, offer.advanceBase, offer.advanceCap, round);
    offer.termsChanged = false;
    return NegotiationAnswer::CounterOffer;
}

void stepNegotiationTerm(ContractOffer& offer, std::int32_t term, std::int32_t step) {
    if (term == 1) {
        offer.pay = steppedTerm(offer.pay, std::int64_t{10} * step, offer.payCap);
    } else if (term == 2) {
        offer.salvage = steppedTerm(offer.salvage, step, offer.salvageCap);
    } else if (term == 3) {
        offer.advance = steppedTerm(offer.advance, step, offer.advanceCap);
    }
    offer.termsChanged = true;
}
