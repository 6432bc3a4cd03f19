#include "shell/app.h"

// The final story battle's seeding and launch record come with the final battle's launch: until
// then the campaign's generators stay as they are and the record is the default one, which the
// battle start refuses for want of an opposition.
void App::seedFinalBattleMission() {}

qz::battle::BattleLaunchConfig App::buildFinalBattleLaunchConfig() {
    return qz::battle::BattleLaunchConfig{};
}
