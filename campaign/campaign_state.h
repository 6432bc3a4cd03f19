#pragma once
// The campaign records and rules that the App holds members of, in one include.
#include "campaign/campaign_records.h"
#include "campaign/campaign_rng.h"
#include "campaign/contract_offer.h"
#include "campaign/contract_titles.h"
#include "campaign/contract_visits.h"
#include "campaign/drosk_rng.h"
#include "campaign/lance_choices.h"
#include "campaign/mech_record.h"
#include "campaign/pilot_record.h"
