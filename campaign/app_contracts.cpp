#include "campaign/contract_negotiation.h"
#include "shell/app.h"

bool App::hasActiveContract() const {
    return contractAccepted;
}
std::size_t App::contractOfferCount() const {
    return contractOffers.size();
}

void App::negotiationRound() {
    if (cursors.selectedOffer >= contractOffers.size())
        return;
    if (negotiateOffer(contractOffers[cursors.selectedOffer]) == NegotiationAnswer::WalkAway) {
        // The employer withdraws every offer of the planet.
        contractOffers.clear();
        cursors.negotiationButton = 2;
        cursors.selectedOffer = 0;
        editedTerm = 0;
        negotiationsTerminated = true;
        return;
    }
    editedTerm = 0;
    cursors.negotiationButton = 0;
}
