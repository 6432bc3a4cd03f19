#include "shell/app.h"

// The repair availability matrix arrives with the repair rules.
void App::clearRepairAvailability() {}
