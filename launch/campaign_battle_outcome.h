#pragma once
// A finished battle as the campaign sees it.

struct CampaignBattleOutcome {
    bool valid = false;
    bool isFinalVictory() const { return false; }
};
