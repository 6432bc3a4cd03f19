#pragma once
// The PC-speaker cues of the battle: derived after every tick from the previous and the current
// snapshot, all about the player's own walker, handed in order to the speaker player.
#include <cstdint>
#include <string_view>
#include <vector>

#include "audio/sound_cue.h"
#include "battle/battle_snapshot.h"

// The walk animation is running on the ground: not airborne, not dead, active and not falling or
// standing up.
bool isWalking(const qz::battle::CombatantSnapshot& combatant);

// The speaker program of a weapon's discharge: "qor" 4, "yw5" 2, "tav5" and "qen2/4/6" 3, any other
// 1 (exact comparison).
std::uint16_t weaponFireCueProgram(std::string_view weaponId);

// The cues of the ticks previous.tick <= t < current.tick, in the order footsteps, weapons, jump
// jets, fire events, impact effects, damage without a hit, critical systems, commander killed.
// Pure: nothing is kept between calls.
std::vector<qz::audio::SoundCue> deriveSoundCues(const qz::battle::BattleSnapshot& previous,
                                                 const qz::battle::BattleSnapshot& current);
