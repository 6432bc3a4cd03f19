/*
 * Resolves critical hits on a walker's internal sections. rollCriticalHits turns a 2d6 roll into a
 * number of criticals and calls selectCriticalSlot for each, moving inward when a section has
 * nothing to hit. The selection draws a number and subtracts the weight of one item after another
 * until it falls below 1; that item is hit and written into both the damage state and the fire
 * event. Results depend on the order of the draws, so adding or moving a draw changes the ones
 * after it.
 */
#include "battle/criticals.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <string_view>

#include "battle/combatant.h"
#include "battle/damage_model.h"
#include "mechs/chassis_combat_tables.h"

namespace qz::battle {

namespace {

// Critical location codes.
constexpr std::int32_t kCodeCentreTorso = 4;
constexpr std::int32_t kCodeHead = 7;

constexpr std::size_t kCriticalSensors = 2;
constexpr std::size_t kFirstActuator = 5;

// The two-letter names weapons carry as their location, by internal section.
constexpr std::array<std::string_view, 8> kSectionNames = {"RA", "LA", "RL", "LL", "HD", "CT", "RT", "LT"};

// Rows by arc, in the old location codes.
constexpr std::uint8_t kHitLocationCodes[4][11] = {
    {4, 1, 1, 3, 7, 4, 6, 2, 0, 0, 8},
    {5, 1, 1, 3, 7, 5, 6, 2, 0, 0, 8},
    {6, 2, 0, 0, 2, 6, 4, 5, 1, 3, 8},
    {7, 3, 1, 1, 3, 7, 4, 5, 0, 2, 8},
};

void recordCritical(FireEvent& event, std::uint8_t kind, std::uint8_t index, std::uint8_t section) {
    event.criticalKind = kind;
    event.criticalIndex = index;
    event.criticalSection = section;
}

// A system whose level rises by one per hit until it stops counting (the engine at 3; gyros,
// sensors and life support at 2). Each level taken narrows its share of the die by one face.
bool hitLevelledSystem(CriticalSystemState& system, std::uint8_t failLevel, std::int32_t baseWeight,
                       std::int32_t& n) {
    const std::uint8_t level = std::min<std::uint8_t>(system.level, failLevel);
    if (level >= failLevel)
        return false;
    // The reduced n is passed back, so the next item starts from what this one left. With a weight
    // of 6, n = 6 hits a fresh engine (0), but at level 1 it leaves 1 and goes on to the gyros. A
    // failed system returns above without touching n.
    n = n - baseWeight + level;
    if (n >= 1)
        return false;
    system.hits += 1;
    system.level = static_cast<std::uint8_t>(level + 1);
    system.functional = level + 1 < failLevel;
    system.current = system.functional ? 1 : 0;
    return true;
}

}  // namespace

std::uint8_t hitLocationTable(std::uint8_t arc, std::uint8_t roll) {
    if (arc > 3)
        throw std::out_of_range("hit location arc");
    // Arc 0 with roll 4 reads code 7, which the second table turns into an armour section.
    return static_cast<std::uint8_t>(
        kArmourOfLocationCode[kHitLocationCodes[arc][std::min<std::uint8_t>(roll, 10)]]);
}

std::int32_t criticalSectionIndex(std::uint8_t internalIndex) {
    // Internal sections run right before left and the codes left before right, hence the swapped
    // pairs.
    constexpr std::array<std::int32_t, 8> kCodes = {1, 0, 3, 2, 7, 4, 6, 5};
    return internalIndex < kCodes.size() ? kCodes[internalIndex] : kCodeCentreTorso;
}

std::int32_t criticalTransferSection(std::uint8_t internalIndex) {
    // Limbs go to the torso on their own side, and the head and side torsos to the centre. A right
    // arm runs 0, 6, 5 and then stops at -1.
    constexpr std::array<std::int32_t, 8> kInward = {6, 7, 6, 7, 5, -1, 5, 5};
    return internalIndex < kInward.size() ? kInward[internalIndex] : -1;
}

void Combatant::rollCriticalHits(std::uint8_t internalIndex, FireEvent& event, DroskRng& rng) {
    event.criticalRolled = true;
    const std::int32_t first = rng.draw(6);
    std::int32_t roll = first + 2 + rng.draw(6);
    event.criticalRoll = static_cast<std::uint8_t>(roll);
    // Matches the loop below, which spends 2 of the roll for each critical: 8 or 9 gives one, 10
    // or 11 two, and 12 three. It adds to the event because a single hit may roll for several
    // sections.
    if (roll >= 8)
        event.criticalsExpected = static_cast<std::uint8_t>(event.criticalsExpected + (roll - 8) / 2 + 1);

    std::uint8_t section = internalIndex;
    while (roll >= 8) {
        damageState.criticalChecks += 1;
        std::uint8_t result = kCriticalRollAgain;
        for (int calls = 0; result == kCriticalRollAgain; ++calls) {
            if (calls == kCriticalRerollGuard)
                throw std::runtime_error("deterministic critical selection exceeded original reroll guard");
            result = selectCriticalSlot(section, event, rng);
        }
        if (result == kCriticalApplied) {
            event.criticalsApplied += 1;
            damageState.criticalsApplied += 1;
            // The next critical starts again at the section first hit, even if this one was found
            // further inward.
            section = internalIndex;
            roll -= 2;
            continue;
        }
        const std::int32_t inward = criticalTransferSection(section);
        // Past the centre torso there is nowhere left to look, so the criticals still owed are
        // dropped.
        if (inward < 0)
            return;
        section = static_cast<std::uint8_t>(inward);
        event.criticalTransfers += 1;
    }
}

std::uint8_t Combatant::selectCriticalSlot(std::uint8_t internalIndex, FireEvent& event, DroskRng& rng) {
    const std::int32_t code = criticalSectionIndex(internalIndex);
    std::int32_t n = rng.draw(12) + 1;
    // Legs and head use a six-sided die: 1 and 2 become 1, and 11 and 12 become 6.
    if (code == 2 || code == 3 || code == kCodeHead)
        n = (n + 1) / 2;
    const std::int32_t start = n;
    auto done = [&](std::uint8_t kind, std::uint8_t index) {
        recordCritical(event, kind, index, internalIndex);
        return kCriticalApplied;
    };

    std::array<CriticalSystemState, kCriticalSystemCount>& systems = damageState.criticals;
    if (code == kCodeCentreTorso) {
        // On an undamaged centre torso 1 to 6 hits the engine and 7 to 10 the gyros; 11 and 12 go
        // on to weapons, ammunition and jump jets.
        if (hitLevelledSystem(systems[kCriticalEngine], 3, 6, n))
            return done(kCriticalKindEngine, 0);
        if (hitLevelledSystem(systems[kCriticalGyros], 2, 4, n))
            return done(kCriticalKindGyros, 0);
    } else if (code == kCodeHead) {
        // On an undamaged head 1 and 2 hit life support, 3 and 4 the sensors and 5 the cockpit; 6
        // goes on to the items below.
        if (hitLevelledSystem(systems[kCriticalLifeSupport], 2, 2, n))
            return done(kCriticalKindLifeSupport, 0);
        if (hitLevelledSystem(systems[kCriticalSensors], 2, 2, n))
            return done(kCriticalKindSensors, 0);
        if (!damageState.cockpitHit) {
            n -= 1;
            if (n < 1) {
                damageState.cockpitHit = true;
                status = kStatusDisabled;
                return done(kCriticalKindCockpit, 0);
            }
        }
    } else if (code >= 0 && code <= 3) {
        // Left arm, right arm, left leg, right leg actuators.
        const std::size_t k = kFirstActuator + static_cast<std::size_t>(code);
        CriticalSystemState& actuator = systems[k];
        // The weight is what the actuator has left, so each hit makes the next one less likely,
        // and at 0 it takes no share.
        const std::int32_t weight = actuator.current;
        if (weight > 0) {
            n -= weight;
            if (n < 1) {
                actuator.hits += 1;
                actuator.current = static_cast<std::uint8_t>(weight - 1);
                actuator.functional = weight - 1 > 0;
                return done(kCriticalKindActuator, static_cast<std::uint8_t>(k));
            }
        }
    }

    if (internalIndex < kSectionNames.size()) {
        for (CombatantWeapon& weapon : weapons) {
            // Weapons already knocked out give up their share of the die, which shifts the later
            // items towards lower numbers.
            if (!weapon.functional || !weapon.hasCriticalSlots ||
                weapon.location != kSectionNames[internalIndex])
                continue;
            n -= weapon.criticalSlots;
            if (n < 1) {
                // The hit is recorded in the damage state as well, because a weapon's status is
                // recomputed from there.
                if (weapon.slot < damageState.weapons.size()) {
                    damageState.weapons[weapon.slot].hits += 1;
                    damageState.weapons[weapon.slot].functional = false;
                }
                weapon.functional = false;
                return done(kCriticalKindWeapon, weapon.slot);
            }
        }
    }

    const mech3d::MechCriticalProfile profile = mech3d::mechCriticalProfile(presetId);
    for (std::size_t kind = 0; kind < ammunition.size(); ++kind) {
        // Each filled bin in this section weighs 1, whatever its round count; an empty one weighs
        // nothing.
        if (profile.ammunitionLocation[kind] != code || ammunition[kind] == 0)
            continue;
        n -= 1;
        if (n < 1) {
            // The hit empties the whole bin, however many rounds it held.
            ammunition[kind] = 0;
            damageState.ammunitionCriticalHits[kind] += 1;
            return done(kCriticalKindAmmunition, static_cast<std::uint8_t>(kind));
        }
    }

    CriticalSystemState& jets = systems[kCriticalJumpJets];
    std::uint8_t mask = damageState.jumpJetDamageMask;
    // Adding the damaged jets back gives the number of entries to scan. With jet 0 gone and 2
    // left, the limit is 3; the current count alone would stop before jet 2.
    const std::int32_t limit = std::min<std::int32_t>(std::popcount(mask) + jets.current, 3);
    for (std::int32_t i = 0; i < limit; ++i) {
        const mech3d::JumpJetCritical& jet = profile.jumpJets[static_cast<std::size_t>(i)];
        if ((mask & (1u << i)) != 0 || jet.location != code || jet.slots == 0)
            continue;
        n -= jet.slots;
        if (n < 1) {
            mask = static_cast<std::uint8_t>(mask | (1u << i));
            damageState.jumpJetDamageMask = mask;
            if (jets.current > 0)
                jets.current -= 1;
            jets.hits += 1;
            jets.functional = jets.maximum == 0 || jets.current > 0;
            return done(kCriticalKindJumpJet, static_cast<std::uint8_t>(i));
        }
    }
    // An unchanged n means no item here had any weight, so the caller may move on. A reduced n
    // fell past the last item, and the caller draws again in the same section.
    return n == start ? kCriticalNothingToHit : kCriticalRollAgain;
}

// Returns true when the section has nothing to hit and false once a critical has been applied.
// Unlike rollCriticalHits it doesn't look further inward.
bool Combatant::selectCriticalWithRerollGuard(std::uint8_t internalIndex, FireEvent& event, DroskRng& rng) {
    for (int calls = 0; calls < kCriticalRerollGuard; ++calls) {
        const std::uint8_t result = selectCriticalSlot(internalIndex, event, rng);
        if (result != kCriticalRollAgain)
            return result == kCriticalNothingToHit;
    }
    throw std::runtime_error("deterministic critical selection exceeded original reroll guard");
}

}  // namespace qz::battle
