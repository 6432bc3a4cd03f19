#include "launch/campaign_fingerprint.h"
#include "shell/app.h"

// The unpaid-crew state byte is the App's, beside the campaign record.
CampaignFingerprint App::campaignFingerprint() const {
    return ::campaignFingerprint(campaign, unpaidCrewNotice);
}
