#include "shell/app.h"

// The player's walker in the current snapshot must be active and steady for mouse look. Until the
// runtime exports snapshots there is no live battle, and nothing allows it.
bool App::snapshotAllowsMouselook() const { return false; }
