/*
 * Works out what a finished contract pays and how it changes reputation and standing, and checks
 * whether the roster can fight. The amount owed in thousands comes from owedThousands, goes
 * through wonContractPayment or garrisonPayment to become full units, and can then be added to the
 * wealth by creditWealth. The functions keep no state and change none of their arguments.
 */
#include "campaign/contract_outcome.h"

#include <algorithm>
#include <limits>

#include "campaign/gam_mech_record.h"

namespace {

// Record bytes whose loss keeps a walker out of battle: engine, gyros, life support and the two leg
// actuators (the sensors and arms do not count).
constexpr std::size_t kReadinessBytes[] = {0, 1, 3, 7, 8};

}  // namespace

std::uint64_t creditWealth(std::uint64_t wealth, std::uint64_t amount) {
    // The first test keeps the subtraction in the second from going below zero, and the second
    // detects the cap before adding, so the sum cannot wrap.
    if (amount >= kContractWealthCap || wealth >= kContractWealthCap - amount)
        return kContractWealthCap;
    return wealth + amount;
}

std::uint64_t owedThousands(const std::optional<ContractBalance>& balance, std::int32_t pay) {
    // A stored balance counts even when it is 0; the pay is used only when there is no balance at
    // all.
    if (balance)
        return balance->balanceK;
    return static_cast<std::uint64_t>(std::max(pay, 0));
}

std::uint64_t wonContractPayment(std::uint64_t owedK) {
    return std::min(owedK * 1000, kContractWealthCap);
}

std::uint64_t garrisonPayment(std::uint64_t owedK, std::uint16_t percent) {
    // The percentage is rounded down to whole thousands before scaling: 155 owed at 50 percent
    // gives 77, so 77000 and not 77500.
    return std::min(owedK * percent / 100 * 1000, kContractWealthCap);
}

std::uint16_t reputationAfterVictory(std::uint16_t counter, std::int32_t heavy, std::int32_t medium,
                                     std::int32_t light) {
    const std::int64_t enemies = std::int64_t{heavy} + medium + light;
    // The counter sticks at its top value: 65530 plus 12 enemies gives 65535 instead of wrapping
    // to a small number.
    return static_cast<std::uint16_t>(
        std::min<std::int64_t>(65535, counter + std::max<std::int64_t>(0, enemies)));
}

std::uint8_t reputationRatingOf(std::uint16_t counter) {
    if (counter > 20)
        return 3;
    if (counter > 10)
        return 2;
    if (counter > 5)
        return 1;
    return 0;
}

std::int32_t addStanding(std::int32_t count, std::int32_t delta) {
    // The sum is formed in 64 bits, so a large count saturates at the top and a negative result
    // becomes 0.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{count} + delta, 0, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t rosterReadiness(const std::vector<MechRecord>& mechs,
                             const std::array<PilotRecord, kCrewSlotCount>& pilots) {
    // Slot 0 is the commander's. An empty walker list also ends here.
    if (std::none_of(mechs.begin(), mechs.end(), [](const MechRecord& mech) { return mech.pilotSlot == 0; }))
        return kRosterNoCommanderMech;
    for (std::size_t slot = 0; slot < kCrewSlotCount; ++slot) {
        if (!pilots[slot].engaged)
            continue;
        const auto mech = std::find_if(mechs.begin(), mechs.end(), [&](const MechRecord& m) {
            return m.pilotSlot == static_cast<std::int32_t>(slot);
        });
        // An engaged pilot without a walker does not make the roster unready.
        if (mech == mechs.end())
            continue;
        const GamMechRecord record = gamMechRecordOf(*mech);
        for (const std::size_t byte : kReadinessBytes) {
            if (record[byte] > 2)
                return kRosterMechNotFunctional;
        }
    }
    return kRosterReady;
}
