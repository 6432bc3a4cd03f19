#include "shell/app.h"

// The campaign records arrive with the campaign rules.
std::size_t App::mechCount() const { return 0; }
