/*
 * Answers questions about the contract offers and runs one negotiation round on the selected
 * offer.
 */
#include "campaign/contract_negotiation.h"
#include "shell/app.h"

bool App::hasActiveContract() const {
    return campaign.contractAccepted;
}
std::size_t App::contractOfferCount() const {
    return campaign.contractOffers.size();
}

void App::negotiationRound() {
    if (cursors.selectedOffer >= campaign.contractOffers.size())
        return;
    if (negotiateOffer(campaign.contractOffers[cursors.selectedOffer]) == NegotiationAnswer::WalkAway) {
        // The employer withdraws every offer of the planet.
        campaign.contractOffers.clear();
        cursors.negotiationButton = 2;
        // With the list empty, index 0 is out of range too, so another round returns at the first
        // check.
        cursors.selectedOffer = 0;
        campaign.editedTerm = 0;
        campaign.negotiationsTerminated = true;
        return;
    }
    campaign.editedTerm = 0;
    cursors.negotiationButton = 0;
}
