#pragma once
// The bar's recruit dialog: which candidate of the recruit board it offers next, and hiring the
// offered candidate into the first free crew slot. Candidates 2k and 2k + 1 count as one pilot, so a
// crew slot holding either of them blocks the other.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "campaign/pilot_record.h"
#include "gamedata/pilot_catalog.h"

inline constexpr std::uint32_t kRecruitBoardSize = 8;

// Whether candidates a and b are the same pilot (they differ at most in the lowest bit).
bool isSamePilot(std::int32_t a, std::int32_t b);
// Whether an engaged crew slot was hired from the candidate or from its pair.
bool crewHoldsPilot(const std::array<PilotRecord, kCrewSlotCount>& pilots, std::int32_t candidate);

// From the board position on: an empty entry is passed over; an entry whose candidate is not in the
// catalog, is hired, or is the same pilot as a crew member is cleared and passed over. Stops at the
// first candidate that can be offered and returns it, the position left on its entry; none when the
// position reached the end of the board.
std::optional<std::int32_t> nextRecruitOffer(std::array<std::uint16_t, kRecruitBoardSize>& board,
                                             std::uint32_t& position,
                                             const std::vector<PilotCandidate>& candidates,
                                             const std::array<PilotRecord, kCrewSlotCount>& pilots);

// Hires the candidate into the first slot of 1..3 that is not engaged: name, both skill words (the
// classes held to EXCELLENT), the fee as wage, portrait, recruit index and experience come from the
// candidate, whose hired flag is set. None, changing nothing, when the candidate is not in the
// catalog, is hired already, is the same pilot as a crew member, or when slots 1..3 are all engaged.
std::optional<std::size_t> hireRecruit(std::array<PilotRecord, kCrewSlotCount>& pilots,
                                       std::vector<PilotCandidate>& candidates, std::int32_t candidate);
