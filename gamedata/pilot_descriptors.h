/*
 * Holds the fixed positions that readPilotTable follows through the main image, so no scanning for
 * records is needed. Each row locates two text blocks, and the three number bytes of a record have
 * no entry of their own: they are reached by stepping back from the name's offset. The row order
 * matters too, since the row number goes into the identifier of a pilot whose name is unusable or
 * already taken. A changed offset therefore moves both the text and the portrait and skill bytes
 * that are read.
 */
#pragma once
// The built-in table of the 42 pilot records of the main image, one row per pilot in file order.
// The records lie back to back from file offset 73335: portrait, gunnery and piloting bytes, the
// name (10 bytes), a NUL, the quote, a NUL. Each quote starts 11 bytes after its name and each next
// name 4 bytes after the previous quote's end. The table holds no names: a pilot's identifier is
// derived from the name read from the player's file (pilot_catalog.h).
#include <array>
#include <cstdint>

#include "gamedata/text_block.h"

// One pilot's pair of text positions. The name's offset does double duty: portrait is read at
// offset - 3, gunnery at offset - 2 and piloting at offset - 1, so it must point exactly at the
// first name byte.
struct PilotDescriptor {
    // The 10 bytes are a fixed field. Shorter names are padded, and readPilotTable strips the
    // trailing blanks.
    TextBlockRef name;   // "qz_main.pilot_name.<offset>", 10 bytes, one line
    // Quotes vary in length, from 36 to 64 bytes in this table, which is why each row carries its
    // own offset and length instead of a computed position.
    TextBlockRef quote;  // "qz_main.pilot_quote.<offset>"
};

// This is 0x011e77, the portrait byte of the first record; the first name follows 3 bytes later at
// 0x011e7a.
inline constexpr std::uint64_t kPilotRecordsOffset = 73335;
// Sets the array size below. A surplus row would not compile, but a missing one would, leaving a
// default-initialized descriptor at the end, so the count and the rows must change together.
inline constexpr std::size_t kPilotCount = 42;

// In each block the numbers are offset, byte length and line count, and the hexadecimal suffix of
// the string repeats the offset. The first row can be checked by hand: the name at 0x011e7a plus
// 11 gives the quote at 0x011e85, 52 bytes more end it at 0x011eb9, and 4 more (the NUL and the
// next record's three number bytes) give the second name at 0x011ebd.
inline constexpr std::array<PilotDescriptor, kPilotCount> kPilotDescriptors = {{
    {{"qz_main.pilot_name.011e7a", 0x011e7a, 10, 1}, {"qz_main.pilot_quote.011e85", 0x011e85, 52, 3}},
    {{"qz_main.pilot_name.011ebd", 0x011ebd, 10, 1}, {"qz_main.pilot_quote.011ec8", 0x011ec8, 52, 3}},
    {{"qz_main.pilot_name.011f00", 0x011f00, 10, 1}, {"qz_main.pilot_quote.011f0b", 0x011f0b, 45, 3}},
    {{"qz_main.pilot_name.011f3c", 0x011f3c, 10, 1}, {"qz_main.pilot_quote.011f47", 0x011f47, 49, 3}},
    {{"qz_main.pilot_name.011f7c", 0x011f7c, 10, 1}, {"qz_main.pilot_quote.011f87", 0x011f87, 47, 3}},
    {{"qz_main.pilot_name.011fba", 0x011fba, 10, 1}, {"qz_main.pilot_quote.011fc5", 0x011fc5, 45, 3}},
    {{"qz_main.pilot_name.011ff6", 0x011ff6, 10, 1}, {"qz_main.pilot_quote.012001", 0x012001, 58, 3}},
    {{"qz_main.pilot_name.01203f", 0x01203f, 10, 1}, {"qz_main.pilot_quote.01204a", 0x01204a, 56, 4}},
    {{"qz_main.pilot_name.012086", 0x012086, 10, 1}, {"qz_main.pilot_quote.012091", 0x012091, 61, 4}},
    {{"qz_main.pilot_name.0120d2", 0x0120d2, 10, 1}, {"qz_main.pilot_quote.0120dd", 0x0120dd, 59, 4}},
    {{"qz_main.pilot_name.01211c", 0x01211c, 10, 1}, {"qz_main.pilot_quote.012127", 0x012127, 47, 3}},
    {{"qz_main.pilot_name.01215a", 0x01215a, 10, 1}, {"qz_main.pilot_quote.012165", 0x012165, 55, 4}},
    {{"qz_main.pilot_name.0121a0", 0x0121a0, 10, 1}, {"qz_main.pilot_quote.0121ab", 0x0121ab, 62, 4}},
    {{"qz_main.pilot_name.0121ed", 0x0121ed, 10, 1}, {"qz_main.pilot_quote.0121f8", 0x0121f8, 55, 3}},
    {{"qz_main.pilot_name.012233", 0x012233, 10, 1}, {"qz_main.pilot_quote.01223e", 0x01223e, 36, 3}},
    {{"qz_main.pilot_name.012266", 0x012266, 10, 1}, {"qz_main.pilot_quote.012271", 0x012271, 60, 4}},
    {{"qz_main.pilot_name.0122b1", 0x0122b1, 10, 1}, {"qz_main.pilot_quote.0122bc", 0x0122bc, 64, 4}},
    {{"qz_main.pilot_name.012300", 0x012300, 10, 1}, {"qz_main.pilot_quote.01230b", 0x01230b, 41, 3}},
    {{"qz_main.pilot_name.012338", 0x012338, 10, 1}, {"qz_main.pilot_quote.012343", 0x012343, 61, 4}},
    {{"qz_main.pilot_name.012384", 0x012384, 10, 1}, {"qz_main.pilot_quote.01238f", 0x01238f, 52, 3}},
    {{"qz_main.pilot_name.0123c7", 0x0123c7, 10, 1}, {"qz_main.pilot_quote.0123d2", 0x0123d2, 40, 3}},
    {{"qz_main.pilot_name.0123fe", 0x0123fe, 10, 1}, {"qz_main.pilot_quote.012409", 0x012409, 49, 3}},
    {{"qz_main.pilot_name.01243e", 0x01243e, 10, 1}, {"qz_main.pilot_quote.012449", 0x012449, 44, 3}},
    {{"qz_main.pilot_name.012479", 0x012479, 10, 1}, {"qz_main.pilot_quote.012484", 0x012484, 52, 3}},
    {{"qz_main.pilot_name.0124bc", 0x0124bc, 10, 1}, {"qz_main.pilot_quote.0124c7", 0x0124c7, 37, 2}},
    {{"qz_main.pilot_name.0124f0", 0x0124f0, 10, 1}, {"qz_main.pilot_quote.0124fb", 0x0124fb, 43, 3}},
    {{"qz_main.pilot_name.01252a", 0x01252a, 10, 1}, {"qz_main.pilot_quote.012535", 0x012535, 41, 3}},
    {{"qz_main.pilot_name.012562", 0x012562, 10, 1}, {"qz_main.pilot_quote.01256d", 0x01256d, 45, 3}},
    {{"qz_main.pilot_name.01259e", 0x01259e, 10, 1}, {"qz_main.pilot_quote.0125a9", 0x0125a9, 45, 3}},
    {{"qz_main.pilot_name.0125da", 0x0125da, 10, 1}, {"qz_main.pilot_quote.0125e5", 0x0125e5, 55, 3}},
    {{"qz_main.pilot_name.012620", 0x012620, 10, 1}, {"qz_main.pilot_quote.01262b", 0x01262b, 54, 4}},
    {{"qz_main.pilot_name.012665", 0x012665, 10, 1}, {"qz_main.pilot_quote.012670", 0x012670, 57, 4}},
    {{"qz_main.pilot_name.0126ad", 0x0126ad, 10, 1}, {"qz_main.pilot_quote.0126b8", 0x0126b8, 54, 3}},
    {{"qz_main.pilot_name.0126f2", 0x0126f2, 10, 1}, {"qz_main.pilot_quote.0126fd", 0x0126fd, 62, 4}},
    {{"qz_main.pilot_name.01273f", 0x01273f, 10, 1}, {"qz_main.pilot_quote.01274a", 0x01274a, 47, 3}},
    {{"qz_main.pilot_name.01277d", 0x01277d, 10, 1}, {"qz_main.pilot_quote.012788", 0x012788, 52, 3}},
    {{"qz_main.pilot_name.0127c0", 0x0127c0, 10, 1}, {"qz_main.pilot_quote.0127cb", 0x0127cb, 49, 3}},
    {{"qz_main.pilot_name.012800", 0x012800, 10, 1}, {"qz_main.pilot_quote.01280b", 0x01280b, 48, 3}},
    {{"qz_main.pilot_name.01283f", 0x01283f, 10, 1}, {"qz_main.pilot_quote.01284a", 0x01284a, 52, 3}},
    {{"qz_main.pilot_name.012882", 0x012882, 10, 1}, {"qz_main.pilot_quote.01288d", 0x01288d, 50, 3}},
    {{"qz_main.pilot_name.0128c3", 0x0128c3, 10, 1}, {"qz_main.pilot_quote.0128ce", 0x0128ce, 43, 3}},
    {{"qz_main.pilot_name.0128fd", 0x0128fd, 10, 1}, {"qz_main.pilot_quote.012908", 0x012908, 48, 3}},
}};
