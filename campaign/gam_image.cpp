/*
 * Reads and writes the little-endian fields of a save image at fixed byte offsets, with two ways
 * of treating an image that is too short. The general field functions check the range and then
 * read 0 or write nothing. The record readers and the progress writer throw instead, so that a
 * truncated record is not taken for one full of zeros. Each record's reader and writer must agree
 * on offsets and field order, since the bytes carry no tags.
 */
#include "campaign/gam_image.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Comparing the width with the space left avoids the sum position + width, which could wrap for a
// huge 64-bit position. With 1816 bytes, a word at 1814 fits, but at 1815 only one byte is left.
bool fits(std::size_t size, std::uint64_t position, std::uint64_t width) {
    return position <= size && width <= size - position;
}

// Does no range check of its own, so callers must first make sure that both bytes exist. The low
// byte comes first: bytes 34 12 in hexadecimal give 0x1234.
std::uint16_t wordAt(ByteSpan image, std::size_t position) {
    return static_cast<std::uint16_t>(image[position] | (image[position + 1] << 8));
}

// Reads that are part of a fixed record: a short image is an error, not a zero.
std::uint16_t requiredWord(ByteSpan image, std::size_t position) {
    if (!fits(image.size(), position, 2))
        throw std::out_of_range("GAM field out of range");
    return wordAt(image, position);
}

std::uint8_t requiredByte(ByteSpan image, std::size_t position) {
    if (position >= image.size())
        throw std::out_of_range("GAM field out of range");
    return image[position];
}

}  // namespace

GamImage blankGamImage() {
    GamImage image(kGamImageSize, 0);
    // Fills the 24 bytes of the chassis words, 234 to 257. Two bytes of 0xFF read back as
    // kGamEmptyWalkerSlot, whereas plain zeros would not mark the slots as empty.
    std::fill_n(image.begin() + kGamMechChassisOffset, 2 * kGamWalkerSlots, std::uint8_t{0xFF});
    return image;
}

std::uint16_t readGamU16(ByteSpan image, std::uint64_t position) {
    return fits(image.size(), position, 2) ? wordAt(image, static_cast<std::size_t>(position)) : 0;
}

std::uint32_t readGamU32(ByteSpan image, std::uint64_t position) {
    // All four bytes are checked together, so a value cut off by the end reads as 0 and not as its
    // lower half.
    if (!fits(image.size(), position, 4))
        return 0;
    const auto p = static_cast<std::size_t>(position);
    return static_cast<std::uint32_t>(wordAt(image, p)) |
           (static_cast<std::uint32_t>(wordAt(image, p + 2)) << 16);
}

std::uint8_t readGamByte(ByteSpan image, std::uint64_t position) {
    return position < image.size() ? image[static_cast<std::size_t>(position)] : 0;
}

std::array<std::int32_t, 5> readGamInt16Block(ByteSpan image, std::uint64_t position) {
    std::array<std::int32_t, 5> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int16_t>(readGamU16(image, position + 2 * i));
    return values;
}

void writeGamByte(GamImage& image, std::uint64_t position, std::uint8_t value) {
    if (fits(image.size(), position, 1))
        image[static_cast<std::size_t>(position)] = value;
}

void writeGamU16(GamImage& image, std::uint64_t position, std::uint16_t value) {
    if (!fits(image.size(), position, 2))
        return;
    const auto p = static_cast<std::size_t>(position);
    image[p] = static_cast<std::uint8_t>(value & 0xFF);
    image[p + 1] = static_cast<std::uint8_t>(value >> 8);
}

void writeGamU32(GamImage& image, std::uint64_t position, std::uint32_t value) {
    // Checked for the full width first, because the two word writes below check only themselves
    // and could otherwise store just the lower half.
    if (!fits(image.size(), position, 4))
        return;
    writeGamU16(image, position, static_cast<std::uint16_t>(value & 0xFFFF));
    writeGamU16(image, position + 2, static_cast<std::uint16_t>(value >> 16));
}

void writeClampedInt16Block(GamImage& image, std::uint64_t position,
                            const std::array<std::int32_t, 5>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Clamping comes before the narrowing, so 40000 is saved as 32767 and does not turn
        // negative. The cast to unsigned then keeps the bit pattern: -5 is written as 0xFFFB.
        const std::int32_t clamped = std::clamp<std::int32_t>(values[i], -32768, 32767);
        writeGamU16(image, position + 2 * i, static_cast<std::uint16_t>(static_cast<std::int16_t>(clamped)));
    }
}

// The record is scattered over three places in the image. It is built in a local value, so a throw
// hands nothing half-read to the caller.
SavedContractRecord readGamContractRecord(ByteSpan image) {
    SavedContractRecord record;
    for (std::size_t i = 0; i < record.gamBytes.size(); ++i)
        record.gamBytes[i] = requiredByte(image, kGamContractBytesOffset + i);
    record.payK = requiredWord(image, kGamContractWordsOffset);
    record.salvagePercent = requiredWord(image, kGamContractWordsOffset + 2);
    record.advancePercent = requiredWord(image, kGamContractWordsOffset + 4);
    record.balanceK = requiredWord(image, kGamContractWordsOffset + 6);
    record.targetClass = requiredWord(image, kGamContractClassOffset);
    return record;
}

ContractProgress readGamContractProgress(ByteSpan image) {
    ContractProgress progress;
    // One running position goes through flags, lance slots and outcome, so the sizes of those
    // arrays decide where each later field lies. Changing one of them moves everything after it,
    // here and in writeGamContractProgress.
    std::size_t p = kGamContractProgressOffset;
    for (std::uint8_t& flag : progress.killedFlags)
        flag = requiredByte(image, p++);
    for (std::uint32_t& slot : progress.lanceSlots) {
        slot = static_cast<std::uint32_t>(requiredWord(image, p)) |
               (static_cast<std::uint32_t>(requiredWord(image, p + 2)) << 16);
        p += 4;
    }
    for (std::uint8_t& byte : progress.outcome)
        byte = requiredByte(image, p++);
    progress.pending = requiredByte(image, p);
    return progress;
}

// Takes in whole rows, including words the campaign also models, such as the rating at 162.
// writeGamCrewFields puts these rows back first and then writes the modelled values over them.
CrewSaveMirror readGamCrewMirror(ByteSpan image) {
    CrewSaveMirror mirror;
    for (std::size_t row = 0; row < kGamCrewRowOffsets.size(); ++row) {
        for (std::size_t slot = 0; slot < 4; ++slot)
            mirror.rows[row][slot] = requiredWord(image, kGamCrewRowOffsets[row] + 2 * slot);
    }
    mirror.word28 = requiredWord(image, kGamUnpaidWordsOffset);
    mirror.unpaidWages = requiredWord(image, kGamUnpaidWordsOffset + 2);
    return mirror;
}

void writeGamContractRecord(GamImage& image, const SavedContractRecord& record) {
    for (std::size_t i = 0; i < record.gamBytes.size(); ++i)
        writeGamByte(image, kGamContractBytesOffset + i, record.gamBytes[i]);
    writeGamU16(image, kGamContractWordsOffset, record.payK);
    writeGamU16(image, kGamContractWordsOffset + 2, record.salvagePercent);
    writeGamU16(image, kGamContractWordsOffset + 4, record.advancePercent);
    writeGamU16(image, kGamContractWordsOffset + 6, record.balanceK);
    writeGamU16(image, kGamContractClassOffset, record.targetClass);
}

void writeGamContractProgress(GamImage& image, const ContractProgress& progress) {
    std::size_t p = kGamContractProgressOffset;
    for (const std::uint8_t flag : progress.killedFlags)
        image.at(p++) = flag;
    for (const std::uint32_t slot : progress.lanceSlots) {
        // Shifts out the lowest byte first, matching the reader: 0x01020304 is stored as 04 03 02
        // 01. A short image throws at the first byte that does not fit, after the earlier ones
        // have been changed.
        for (std::size_t k = 0; k < 4; ++k)
            image.at(p++) = static_cast<std::uint8_t>(slot >> (8 * k));
    }
    for (const std::uint8_t byte : progress.outcome)
        image.at(p++) = byte;
    image.at(p) = progress.pending;
}
