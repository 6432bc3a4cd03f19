#pragma once
// One round of negotiation over an offer's three terms: the employer either walks away or answers
// with counter-terms that move from the first offer towards the request by a step that grows with
// the round, never beyond the caps. How many rounds and how far a request may stray is per house.
#include <cstdint>

#include "campaign/contract_offer.h"

// 3, 4, 3, 3, 4 for houses 0..4; above 4 as house 4.
std::int32_t negotiationRoundLimit(std::uint8_t house);

enum class NegotiationAnswer : std::uint8_t { CounterOffer, WalkAway };

// Counts the round, then either walks away (the offer keeps its terms) or writes the counter-terms
// and clears termsChanged.
NegotiationAnswer negotiateOffer(ContractOffer& offer);

// The player's change of one term: 1 the pay in steps of 10, 2 the salvage, 3 the advance, each held
// within 0..its cap (a value above the cap becomes the cap, else a negative one 0). Any term, even
// none, marks the terms changed.
void stepNegotiationTerm(ContractOffer& offer, std::int32_t term, std::int32_t step);
