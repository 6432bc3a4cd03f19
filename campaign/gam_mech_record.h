#pragma once
// The save's 29-byte condition record of one walker, the form in which the save keeps owned walkers
// and the market keeps its stock: system, actuator and weapon damage levels, heat sinks and jump
// jets as the numbers lost, and the nine armour levels.
#include <array>
#include <cstdint>
#include <span>

#include "campaign/mech_record.h"
#include "gamedata/main_image.h"
#include "mechs/exact_mech_state.h"

inline constexpr std::size_t kGamMechRecordSize = 29;
using GamMechRecord = std::array<std::uint8_t, kGamMechRecordSize>;

// Bytes 0..3 engine, gyros, sensors, life support; 4 heat sinks lost; 5..8 the left-arm, right-arm,
// left-leg and right-leg actuators; 9 jump jets lost; 10..19 weapon slots 0..9; 20..28 armour in the
// order right arm, left arm, right leg, left leg, head, centre torso, centre torso rear, left torso,
// right torso.
inline constexpr std::size_t kGamHeatSinksLostByte = 4;
inline constexpr std::size_t kGamJumpJetsLostByte = 9;
inline constexpr std::size_t kGamFirstWeaponByte = 10;
inline constexpr std::size_t kGamFirstArmorByte = 20;
inline constexpr std::size_t kGamArmorByteCount = 9;

// The summary of the state as stored, without clamping: byte 27 takes armour section 8 and byte 28
// section 7. Throws std::runtime_error "GAM mech record out of range" when fewer than 29 bytes
// remain at the offset.
void writeGamMechRecord(std::span<std::uint8_t> image, std::uint64_t offset, const ExactMechState& state);
// The base state (the same walker's, which gives the heat-sink and jump-jet maxima and the source
// tag) with its summary taken from the record: valid, no detailed state, levels at most 3, and the
// condition (2700 - 100 x the nine armour levels) / 27. Same range error.
ExactMechState readGamMechRecord(ByteSpan image, std::uint64_t offset, ExactMechState base);

// The walker's record, from its state tagged "campaign_save".
void encodeGamMechRecord(std::span<std::uint8_t> image, std::uint64_t offset, const MechRecord& mech);
// The record at the offset replaces the walker's levels and drops its detailed state.
void applyGamMechRecord(ByteSpan image, std::uint64_t offset, MechRecord& mech);
// The walker's record on its own.
GamMechRecord gamMechRecordOf(const MechRecord& mech);
