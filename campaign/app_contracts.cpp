#include "shell/app.h"

// Contracts arrive with the campaign rules.
bool App::hasActiveContract() const { return false; }
std::size_t App::contractOfferCount() const { return 0; }
