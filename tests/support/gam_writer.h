#pragma once
// The writer of the save block: a block of 1816 bytes built field by field at the places of the
// format, from plain values, so that every reader test can start from a valid block and change one
// thing. It writes whatever it is told, wrong counts and sizes included.
#include <array>
#include <cstdint>
#include <vector>

namespace testsupport {

using GamBytes = std::vector<std::uint8_t>;

struct GamWalker {
    std::uint16_t chassis = 0xFFFF;
    std::array<std::uint8_t, 29> record{};
    std::array<std::uint16_t, 3> ammoCounts{};
    std::array<std::uint16_t, 3> ammoKinds{};
};

// The thirteen words of a board offer in their array order, and the mission type byte.
struct GamOffer {
    std::uint16_t dataPointer = 0;
    std::uint16_t targetPlanetIndex = 0;
    std::uint16_t targetSlot = 0;
    std::uint16_t category = 1;
    std::uint16_t heavy = 0;
    std::uint16_t medium = 0;
    std::uint16_t light = 1;
    std::uint16_t pay = 100;
    std::uint16_t salvage = 0;
    std::uint16_t advance = 0;
    std::uint16_t payCap = 100;
    std::uint16_t salvageCap = 0;
    std::uint16_t advanceCap = 0;
    std::uint16_t missionTypeWord = 0;  // low byte the type; a high byte is wrong on purpose
};

struct GamCrewSlot {
    std::uint16_t recruitId = 0;  // candidate index + 1
    std::uint16_t wageClass = 0;  // slots 1..3 (slot 0 holds the rating)
    std::uint16_t gunnery = 0;
    std::uint16_t piloting = 0;
    std::uint16_t kept = 0;  // the row the engine keeps as read
    std::uint16_t walkerSlot = 0xFFFF;
    std::uint16_t portrait = 0;
};

class GamWriter {
  public:
    // 1816 zero bytes with every walker and market slot empty.
    GamWriter();

    GamWriter& byte(std::size_t offset, std::uint8_t value);
    GamWriter& u16(std::size_t offset, std::uint16_t value);
    GamWriter& u32(std::size_t offset, std::uint32_t value);
    GamWriter& fill(std::size_t offset, std::size_t count, std::uint8_t value);

    GamWriter& walkerCount(std::uint16_t count);
    GamWriter& walker(std::size_t slot, const GamWalker& walker);
    // The count word is written as the number of filled slots unless given.
    GamWriter& market(const std::array<GamWalker, 12>& slots, std::uint16_t stampA, std::uint16_t stampB);
    GamWriter& marketCount(std::uint16_t count);
    GamWriter& offers(const std::vector<GamOffer>& offers, std::uint8_t dateByte);
    GamWriter& offerCount(std::uint16_t count);
    GamWriter& recruit(std::size_t index, std::uint8_t gunnery, std::uint8_t piloting,
                       std::uint8_t experience, std::uint8_t hired);
    GamWriter& recruitBoard(const std::array<std::uint16_t, 8>& ids);
    // The crew count at 109 and the seven rows of each given slot.
    GamWriter& crew(std::uint16_t count, const std::array<GamCrewSlot, 4>& slots);
    // The accepted-contract fields: the eight bytes, the four words, the class word and the pending
    // byte 32.
    GamWriter& savedContract(const std::array<std::uint8_t, 8>& bytes, std::uint16_t payK,
                             std::uint16_t salvage, std::uint16_t advance, std::uint16_t balanceK,
                             std::uint16_t targetClass, bool pending);
    // Another length on purpose.
    GamWriter& resize(std::size_t size);

    const GamBytes& bytes() const { return bytes_; }

  private:
    GamBytes bytes_;
};

}  // namespace testsupport
