#include "shell/app.h"

// The contract menu and the negotiation draw and act once their screens exist.
void App::drawContractMenu() {}
void App::selectContractMenuItem(std::uint32_t) {}
void App::drawContractNegotiation() {}
void App::selectNegotiationButton(std::uint32_t) {}
void App::selectNegotiationTerm(std::int32_t) {}
void App::adjustNegotiationTerm(std::int32_t) {}
