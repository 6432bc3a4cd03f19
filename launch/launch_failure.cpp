/*
 * Chooses the source a failed launch is charged to, with a pending final battle winning over an
 * accepted contract, and adds or strips the exception prefix.
 */
#include "launch/launch_failure.h"

BattleSourceKind battleLaunchSource(bool finalBattlePending, bool contractAccepted) {
    if (finalBattlePending)
        return kBattleSourceFinal;
    return contractAccepted ? kBattleSourceContract : kBattleSourceUnknown;
}

std::string launchExceptionReason(std::string_view message) {
    std::string reason(kLaunchExceptionPrefix);
    reason += message;
    return reason;
}

std::string_view battleReasonText(std::string_view reason) {
    if (reason.starts_with(kLaunchExceptionPrefix))
        reason.remove_prefix(kLaunchExceptionPrefix.size());
    return reason;
}
