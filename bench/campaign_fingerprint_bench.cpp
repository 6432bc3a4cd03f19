// The campaign fingerprint of a full campaign (twelve walkers with detailed records, a pilot
// catalog of 42, six offers, a market with walkers for sale): every commit takes it twice and the
// hand-over and the finaliser up to twice more.
#include <benchmark/benchmark.h>

#include "launch/campaign_fingerprint.h"

namespace {

Campaign fullCampaign() {
    Campaign c;
    c.mechs.clear();
    for (std::size_t i = 0; i < kMaxOwnedMechs; ++i) {
        MechRecord mech = makeMechFromChassis(i % 10, i < 4 ? static_cast<std::int32_t>(i) : -1);
        DetailedMechState detailed;
        detailed.valid = true;
        detailed.destroyedComponents = {1, 2, 3};
        mech.detailedState = detailed;
        c.mechs.push_back(mech);
    }
    c.pilotCandidates.resize(42);
    c.contractOffers.resize(6);
    c.marketStock = MarketStock{};
    for (std::size_t i = 0; i < 4; ++i) {
        MarketOffer offer;
        offer.mech = c.mechs[i];
        offer.slot = i;
        c.marketOffers.push_back(offer);
    }
    return c;
}

void BM_CampaignFingerprint(benchmark::State& state) {
    const Campaign campaign = fullCampaign();
    for (auto _ : state)
        benchmark::DoNotOptimize(campaignFingerprint(campaign, 0));
}
BENCHMARK(BM_CampaignFingerprint);

}  // namespace
