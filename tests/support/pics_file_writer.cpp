/*
 * Lays out a file whose entries can be reached through a raw directory and also at chosen places
 * in one run-length decode of the whole file. Each entry is encoded alone, then the entries with a
 * decoded offset are sorted by it and joined by filler, while a small model of the decoder tracks
 * how much has been emitted. The directory comes last, because its own bytes are decoded too and
 * its offsets depend on the filler behind it; the layout is repeated until both agree. Positions
 * in the encoded stream and in its decode are both counted in nibbles.
 */
#include "tests/support/pics_file_writer.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "gamedata/nibble_rle.h"
#include "gamedata/raw_pictures.h"
#include "tests/support/pics_writer.h"

namespace testsupport {
namespace {

using Nibbles = std::vector<std::uint8_t>;

// Where the run-length decoder stands after some nibbles: how many it has emitted and whether it
// is in the middle of an escape.
struct DecodeState {
    std::uint64_t emitted = 0;
    int pending = 0;  // 0 none, 1 after the escape, 2 after the escape and its count
    // Holds the copies minus one, and has a meaning only while pending is 2.
    std::uint8_t count = 0;
};

// Follows the decoder without producing data: only the number of emitted nibbles matters here, so
// the repeated value itself is dropped.
void feed(DecodeState& state, std::uint8_t nibble) {
    switch (state.pending) {
        case 0:
            if (nibble == kNibbleRunEscape) {
                state.pending = 1;
            } else {
                ++state.emitted;
            }
            break;
        case 1:
            state.count = nibble;
            state.pending = 2;
            break;
        default:
            state.emitted += static_cast<std::uint64_t>(state.count) + 1;
            state.pending = 0;
            break;
    }
}

void feedAll(DecodeState& state, const Nibbles& nibbles) {
    for (const std::uint8_t nibble : nibbles)
        feed(state, nibble);
}

// Exactly `length` nibbles from a clean state that emit exactly `emit` zero nibbles: escapes of
// 1..16 copies (three nibbles each) and single literals.
std::optional<Nibbles> cleanFiller(std::uint64_t length, std::uint64_t emit) {
    // With e escapes, the other length - 3e nibbles are literals, so the output can be anything
    // from length - 2e to length + 13e. The test uses the largest possible e: six nibbles can emit
    // 2 to 32.
    const std::uint64_t most = length / 3;
    if (emit + 2 * most < length || emit > length + 13 * most)
        return std::nullopt;
    std::uint64_t escapes = 0;
    // Both divisions round up to the fewest escapes that reach the wanted count. Length 6 with
    // emit 3 needs (6 - 3 + 1) / 2 = 2 escapes; length 6 with emit 30 needs (24 + 12) / 13 = 2.
    if (length > emit)
        escapes = (length - emit + 1) / 2;
    if (emit > length)
        escapes = std::max(escapes, (emit - length + 12) / 13);
    const std::uint64_t literals = length - 3 * escapes;
    std::uint64_t remaining = emit - literals;  // between escapes and 16 x escapes
    Nibbles out;
    for (std::uint64_t j = 0; j < escapes; ++j) {
        // One copy is held back for each later escape, so none is left with zero copies, which the
        // count nibble cannot express. For 30 copies in two escapes this gives 16 and 14.
        const std::uint64_t copies = std::min<std::uint64_t>(16, remaining - (escapes - j - 1));
        out.insert(out.end(), {kNibbleRunEscape, static_cast<std::uint8_t>(copies - 1), 0});
        remaining -= copies;
    }
    out.insert(out.end(), static_cast<std::size_t>(literals), 0);
    return out;
}

// Exactly `length` nibbles that take the decoder from `state` to `emit` more nibbles emitted,
// ending clean.
std::optional<Nibbles> filler(const DecodeState& state, std::uint64_t length, std::int64_t emit) {
    // A negative count means the decoder has already passed the wanted position, and filler cannot
    // take output back.
    if (emit < 0)
        return std::nullopt;
    const std::uint64_t wanted = static_cast<std::uint64_t>(emit);
    if (state.pending == 0)
        return cleanFiller(length, wanted);
    // The decoder is waiting for the value of a run, so the first filler nibble is taken as that
    // value and emits the whole run at once. Its copies must fit within the wanted count.
    if (state.pending == 2) {
        const std::uint64_t copies = static_cast<std::uint64_t>(state.count) + 1;
        if (length < 1 || wanted < copies)
            return std::nullopt;
        std::optional<Nibbles> rest = cleanFiller(length - 1, wanted - copies);
        if (rest)
            rest->insert(rest->begin(), 0);
        return rest;
    }
    // After a lone escape the first two filler nibbles become its count and value. The run length
    // is therefore free, and each one from 1 to 16 is tried until the rest can be filled cleanly.
    if (length < 2)
        return std::nullopt;
    for (std::uint64_t copies = 1; copies <= 16 && copies <= wanted; ++copies) {
        std::optional<Nibbles> rest = cleanFiller(length - 2, wanted - copies);
        if (rest) {
            rest->insert(rest->begin(), {static_cast<std::uint8_t>(copies - 1), 0});
            return rest;
        }
    }
    return std::nullopt;
}

// The shortest filler of an even length, starting from `from` nibbles or more.
std::optional<Nibbles> shortestEvenFiller(const DecodeState& state, std::int64_t emit,
                                          std::uint64_t from = 0) {
    if (emit < 0)
        return std::nullopt;
    // Three nibbles emit at most 16, so the search starts near the densest packing. From a clean
    // state, emit 100 starts at length 18, which reaches only 96; 20 reaches 98, and 22 is the
    // first that works.
    const std::uint64_t lowest = std::max<std::uint64_t>(from, 3 * (static_cast<std::uint64_t>(emit) / 16));
    for (std::uint64_t length = lowest & ~std::uint64_t{1}; length < lowest + 64; length += 2) {
        if (std::optional<Nibbles> nibbles = filler(state, length, emit))
            return nibbles;
    }
    return std::nullopt;
}

// Decoded bytes hold their first nibble in the high half, the opposite of the encoded stream that
// rawNibbles splits.
Nibbles decodedNibbles(const ByteImage& bytes) {
    Nibbles out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        out.push_back(static_cast<std::uint8_t>(byte >> 4));
        out.push_back(static_cast<std::uint8_t>(byte & 0x0F));
    }
    return out;
}

// Low half first, the order in which packEncodedNibbles stores the stream; the directory must be
// read this way to predict its decode.
Nibbles rawNibbles(const ByteImage& bytes) {
    Nibbles out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        out.push_back(static_cast<std::uint8_t>(byte & 0x0F));
        out.push_back(static_cast<std::uint8_t>(byte >> 4));
    }
    return out;
}

// The entry must have a decoded offset. Offset 2000 in phase 1 is nibble 4001.
std::uint64_t targetNibble(const PicsFileEntry& entry) {
    return 2 * static_cast<std::uint64_t>(*entry.decodedOffset) + (entry.phase & 1u);
}

}  // namespace

WrittenPicsFile writePicsFile(const PicsFileLayout& layout) {
    const std::size_t count = layout.entries.size();
    std::set<std::int32_t> slots;
    std::vector<Nibbles> encoded(count);
    for (std::size_t i = 0; i < count; ++i) {
        const PicsFileEntry& entry = layout.entries[i];
        // An even count makes the entry fill whole bytes, as its directory offset and length
        // require. In the decode of the whole file the padding escape stays open, and the next
        // filler has to complete it.
        encoded[i] = encodeNibbles(decodedNibbles(entry.bytes));
        if (encoded[i].size() % 2 != 0)
            encoded[i].push_back(kNibbleRunEscape);  // cut short at the end of the entry: no output
        // The insertion also records the slot, so a second use fails here. Entries with slot -1
        // skip it and may be repeated.
        if (entry.slot < -1 || entry.slot >= static_cast<std::int32_t>(kPicsDirectorySlots) ||
            (entry.slot >= 0 && !slots.insert(entry.slot).second)) {
            throw std::invalid_argument("pics file: directory slot out of range or used twice");
        }
        if (entry.slot >= 0 && encoded[i].size() / 2 > 0xFFFF)
            throw std::invalid_argument("pics file: entry too long for its 16-bit length");
    }

    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < count; ++i) {
        if (layout.entries[i].decodedOffset)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return targetNibble(layout.entries[a]) < targetNibble(layout.entries[b]);
    });
    const bool anyTarget = !order.empty();
    const std::uint64_t firstTarget = anyTarget ? targetNibble(layout.entries[order.front()]) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!layout.entries[i].decodedOffset)
            order.push_back(i);
    }

    // Everything after the directory and the first filler, laid out once: from the first target on,
    // where the decoder stands no longer depends on the directory.
    Nibbles body;
    // Byte offsets from the start of the body, indexed by layout position and not by writing
    // order.
    std::vector<std::uint64_t> bodyOffsets(count, 0);
    // Assumes a clean decoder exactly at the first target; the filler behind the directory is
    // later built to make this true.
    DecodeState state{firstTarget, 0, 0};
    for (std::size_t k = 0; k < order.size(); ++k) {
        const PicsFileEntry& entry = layout.entries[order[k]];
        if (entry.decodedOffset && k > 0) {
            const std::int64_t gap =
                static_cast<std::int64_t>(targetNibble(entry)) - static_cast<std::int64_t>(state.emitted);
            const std::optional<Nibbles> gapFiller = shortestEvenFiller(state, gap);
            // Gaps can fail even without an overlap: after a clean entry a gap of one nibble takes
            // one or three encoded nibbles, never an even number. A gap of zero works with empty
            // filler.
            if (!gapFiller)
                throw std::invalid_argument("pics file: decoded offsets overlap or lie too close");
            body.insert(body.end(), gapFiller->begin(), gapFiller->end());
            feedAll(state, *gapFiller);
        }
        // The division is exact, because the fillers and encoded entries so far all have even
        // lengths.
        bodyOffsets[order[k]] = body.size() / 2;
        body.insert(body.end(), encoded[order[k]].begin(), encoded[order[k]].end());
        feedAll(state, encoded[order[k]]);
    }
    // Decoded bytes after the last entry: a read of bare pixels in the odd phase reaches one byte on.
    body.insert(body.end(), 8, 0);

    std::uint64_t firstFiller = 0;  // nibbles, even
    // Each pass writes the directory for the current filler length and then checks whether a
    // filler of just that length reaches the first target. If not, a new length is chosen, which
    // changes the offsets and so the directory's decode.
    for (int attempt = 0; attempt < 64; ++attempt) {
        WrittenPicsFile written;
        ByteImage directory(static_cast<std::size_t>(kPicsDirectorySize), 0);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t offset = kPicsDirectorySize + firstFiller / 2 + bodyOffsets[i];
            if (offset > 0xFFFFFFFFu)
                throw std::invalid_argument("pics file: entry offset beyond 32 bits");
            written.rawOffsets.push_back(offset);
            written.rawLengths.push_back(encoded[i].size() / 2);
            const PicsFileEntry& entry = layout.entries[i];
            if (entry.slot < 0)
                continue;
            putHighWordFirstU32(directory, 4 * static_cast<std::uint64_t>(entry.slot),
                                static_cast<std::uint32_t>(offset));
            putLittleU16(directory, kPicsDirectoryLengthsOffset + 2 * static_cast<std::uint64_t>(entry.slot),
                         static_cast<std::uint16_t>(encoded[i].size() / 2));
        }
        const Nibbles head = rawNibbles(directory);
        // The directory may end inside an escape, so the state is carried into the filler along
        // with the count.
        DecodeState afterDirectory;
        feedAll(afterDirectory, head);
        const std::int64_t emit =
            static_cast<std::int64_t>(firstTarget) - static_cast<std::int64_t>(afterDirectory.emitted);
        // Without any target no filler is needed, and the first pass succeeds with length 0.
        std::optional<Nibbles> first = anyTarget ? filler(afterDirectory, firstFiller, emit) : Nibbles{};
        if (first) {
            Nibbles all = head;
            all.insert(all.end(), first->begin(), first->end());
            all.insert(all.end(), body.begin(), body.end());
            written.bytes = packEncodedNibbles(all);
            return written;
        }
        if (emit < 0)
            throw std::invalid_argument(
                "pics file: the directory's decode reaches past the first decoded offset");
        // Room for the emission to change a little with the directory's bytes: aim at a length whose
        // range holds the wanted count well inside.
        const std::optional<Nibbles> shortest =
            shortestEvenFiller(afterDirectory, emit, 3 * static_cast<std::uint64_t>(emit) / 8);
        // The first search starts at twice the densest length: for emit 800 that is 300 nibbles,
        // able to emit 100 to 1600. This second one starts from the lower bound.
        const std::optional<Nibbles> fallback = shortestEvenFiller(afterDirectory, emit);
        if (!fallback)
            throw std::invalid_argument("pics file: the first decoded offset cannot be met");
        firstFiller = (shortest ? shortest : fallback)->size();
    }
    throw std::invalid_argument("pics file: no stable layout of the directory");
}

// Each offset must leave room for the decoded bytes of the entry before it, and the first must lie
// beyond the directory's own decode.
std::vector<PlacedPicture> inventedPicsFilePictures() {
    return {
        {inventedPicture(1, 64, 40, "MENU 1"), 640, 0},
        {inventedPicture(5, 61, 20, "BAR 5"), 2000, 1},
        {inventedPicture(7, 33, 17, "ODD 7"), 2700, 1},
        {inventedPicture(15, 68, 68, "ICON 15"), 3400, 0},
        {inventedPicture(9, 40, 25, "PAIR 9"), 5800, 1},
        {inventedPicture(kEndingBackgroundEntry, kEndingBackgroundWidth, kEndingBackgroundHeight, "THE END"),
         6400, 0},
    };
}

PicsFileLayout inventedPicsFile() {
    PicsFileLayout layout;
    for (const PlacedPicture& placed : inventedPicsFilePictures()) {
        // The picture's index serves as its directory slot, so indices must differ and stay within
        // the slot range.
        layout.entries.push_back(
            {placed.picture.index, pictureEntryBytes(placed.picture), placed.decodedOffset, placed.phase});
    }
    return layout;
}

}  // namespace testsupport
