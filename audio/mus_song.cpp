/*
 * Parses a format 0 MIDI file into a MusSong in two passes. readTrack checks the track and
 * collects its events, with their bytes gathered in one shared timeline that each event indexes by
 * offset and count. walkDosClock then replays the events against the DOS driver's integer clock,
 * giving each byte its tick and carrying along the exact time worked out in the first pass. The
 * first pass guarantees that the last event is the end marker, on which the second adds
 * all-notes-off for the 16 channels. Malformed input throws, and no partial song comes out.
 */
#include "audio/mus_song.h"

#include <stdexcept>
#include <string>

#include "platform/file_system.h"
#include "platform/wide_string.h"

namespace qz::audio {
namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note
constexpr std::uint32_t kDosTicksPerMinute = 4368;
// 682 x 96 = 65472 still fits in 16 bits, 683 x 96 = 65568 does not.
constexpr std::uint32_t kMaxQuartersPerMinute = 682;  // keeps the driver's rate within 16 bits

[[noreturn]] void fail(const char* message) {
    throw std::runtime_error(message);
}

// One event of the track as read, before the DOS-clock walk.
struct TrackEvent {
    std::uint32_t delta = 0;
    std::uint32_t tempo = 0;  // 0 when the event set no tempo
    bool endOfTrack = false;
    std::uint64_t time = 0;
    std::size_t firstByte = 0;  // into the shared timeline bytes
    std::size_t byteCount = 0;
};

// A read cursor over bytes owned by the caller. byte() and varLen() check for the end themselves;
// copy() and skip() do not, so callers compare the count with left() first.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ >= bytes_.size(); }

    std::uint8_t byte() {
        if (atEnd())
            fail("Truncated MUS resource");
        return bytes_[position_++];
    }

    std::uint32_t bigEndian(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | byte();
        return value;
    }

    std::uint32_t varLen() { return readMusVarLen(bytes_, position_); }

    void copy(std::size_t count, std::vector<std::uint8_t>& out) {
        out.insert(out.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + count));
        position_ += count;
    }

    void skip(std::size_t count) { position_ += count; }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

void expectHeader(bool good) {
    if (!good)
        fail("Unsupported MUS header");
}

// Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
// messages two.
std::uint32_t channelDataCount(std::uint8_t status) {
    return (status >= 0xC0 && status <= 0xDF) ? 1 : 2;
}

std::uint8_t channelData(Reader& reader) {
    const std::uint8_t value = reader.byte();
    if (value >= 0x80)
        fail("Invalid MUS channel data");
    return value;
}

bool isRealTime(std::uint8_t b) {
    return b == 0xF8 || b == 0xFA || b == 0xFB || b == 0xFC || b == 0xFE;
}

void readHeader(Reader& reader, std::size_t size) {
    expectHeader(reader.bigEndian(4) == 0x4D546864u);  // "MThd"
    expectHeader(reader.bigEndian(4) == 6);
    expectHeader(reader.bigEndian(2) == 0);
    expectHeader(reader.bigEndian(2) == 1);
    expectHeader(reader.bigEndian(2) == 96);
    expectHeader(reader.bigEndian(4) == 0x4D54726Bu);  // "MTrk"
    const std::uint64_t trackLength = reader.bigEndian(4);
    // The 22 bytes are the 14-byte header chunk and the 8 bytes of track header. They have been
    // read by now, so the subtraction cannot go below zero.
    if (trackLength != static_cast<std::uint64_t>(size) - 22u)
        fail("MUS track length mismatch");
}

void readTrack(Reader& reader, std::vector<TrackEvent>& events, std::vector<std::uint8_t>& timeline) {
    std::uint32_t tempo = kDefaultTempo;
    std::uint64_t clock = 0;
    std::uint8_t running = 0;  // 0: no channel message has set one
    for (;;) {
        if (reader.atEnd())
            fail("MUS end marker missing");
        TrackEvent event;
        event.delta = reader.varLen();
        if (event.delta > kMusMaxDelta)
            fail("MUS delay exceeds DOS clock range");
        // The delay is charged at the tempo in force before this event, so a tempo event acts from
        // the next one on. 96 ticks at tempo 500000 add 48000000 units, half a second.
        clock += static_cast<std::uint64_t>(event.delta) * tempo;
        event.time = clock;
        event.firstByte = timeline.size();

        const std::uint8_t first = reader.byte();
        if (first >= 0x80 && first <= 0xEF) {
            timeline.push_back(first);
            for (std::uint32_t i = 0; i < channelDataCount(first); ++i)
                timeline.push_back(channelData(reader));
            running = first;
        } else if (first < 0x80) {
            if (running == 0)
                fail("MUS running status without a channel event");
            // The byte just read is already the first data byte, so the stored status is put
            // before it and the loop starts at 1. After 0x90 60 64, the bytes 62 64 become 0x90 62
            // 64.
            timeline.push_back(running);
            timeline.push_back(first);
            for (std::uint32_t i = 1; i < channelDataCount(running); ++i)
                timeline.push_back(channelData(reader));
        } else if (first == 0xF0 || first == 0xF7) {
            const std::uint32_t length = reader.varLen();
            if (length > reader.left())
                fail("Truncated MUS SysEx");
            // In the file the length stands between 0xF0 and the message body, so the status byte
            // is added back; a 0xF7 event contributes just its bytes.
            if (first == 0xF0)
                timeline.push_back(0xF0);
            reader.copy(length, timeline);
            running = 0;
        } else if (isRealTime(first)) {
            timeline.push_back(first);
        } else if (first == 0xFF) {
            const std::uint8_t type = reader.byte();
            const std::uint32_t length = reader.varLen();
            if (type == 0x51) {
                if (length != 3)
                    fail("Invalid MUS tempo length");
                if (length > reader.left())
                    fail("Truncated MUS meta event");
                const std::uint32_t value = reader.bigEndian(3);
                // The quotient is a whole number: 87848 gives 682 and passes, 87847 gives 683 and
                // fails. Zero is tested first to avoid dividing by it.
                if (value == 0 || 60000000u / value > kMaxQuartersPerMinute)
                    fail("MUS tempo exceeds DOS clock range");
                tempo = value;
                event.tempo = value;
            } else if (type == 0x2F) {
                if (length != 0 || !reader.atEnd())
                    fail("Invalid MUS end marker");
                event.endOfTrack = true;
            } else {
                if (length > reader.left())
                    fail("Truncated MUS meta event");
                reader.skip(length);
            }
        } else {
            fail("Unsupported MUS system event");
        }
        // Tempo and other meta events have no bytes but are still stored, because their delays
        // count in the clock walk.
        event.byteCount = timeline.size() - event.firstByte;
        events.push_back(event);
        if (event.endOfTrack)
            return;
    }
}

// The DOS driver's clock: 4368 ticks a minute, the MIDI tick rate in a 16-bit register, a 16-bit
// remainder and a signed balance of MIDI ticks owed.
MusSong walkDosClock(const std::vector<TrackEvent>& events, const std::vector<std::uint8_t>& timeline) {
    MusSong song;
    // The extra 48 is 16 channels of 3 bytes for the closing all-notes-off.
    song.events.reserve(timeline.size() + 48);
    std::uint32_t tick = 0;
    std::uint32_t rate = 120 * 96;
    std::uint16_t remainder = 0;
    // An event is due once the balance reaches zero, so the walk starts owing the first delay.
    // front() is valid because readTrack stores at least the end marker.
    std::int32_t balance = -static_cast<std::int32_t>(events.front().delta);
    std::size_t next = 0;
    while (next < events.size()) {
        ++tick;
        if (tick > kMusMaxDosTicks)
            fail("MUS duration exceeds supported limit");
        // The register sum wraps at 16 bits as the driver's did (only above 637 quarters a minute).
        remainder = static_cast<std::uint16_t>(remainder + rate);
        // At the starting rate of 11520, tick 1 yields 11520 / 4368 = 2 MIDI ticks and keeps 2784;
        // tick 2 has 14304, yields 3 and keeps 1200.
        balance += static_cast<std::int32_t>(remainder / kDosTicksPerMinute);
        remainder = static_cast<std::uint16_t>(remainder % kDosTicksPerMinute);
        while (balance >= 0 && next < events.size()) {
            const TrackEvent& event = events[next];
            for (std::size_t i = 0; i < event.byteCount; ++i) {
                song.events.push_back(MusEvent{tick, timeline[event.firstByte + i], event.time});
            }
            if (event.endOfTrack) {
                for (int channel = 15; channel >= 0; --channel) {
                    for (std::uint8_t b :
                         {static_cast<std::uint8_t>(0xB0 + channel), std::uint8_t{123}, std::uint8_t{0}}) {
                        song.events.push_back(MusEvent{tick, b, event.time});
                    }
                }
            }
            // Fractions of a quarter per minute are lost: tempo 700000 gives 85 x 96 = 8160, so
            // DOS ticks can drift from the exact time.
            if (event.tempo != 0)
                rate = (60000000u / event.tempo) * 96u;
            ++next;
            if (next < events.size())
                balance -= static_cast<std::int32_t>(events[next].delta);
            // The fraction gathered at the old rate is dropped, while the whole ticks in the
            // balance are kept.
            if (event.tempo != 0)
                remainder = 0;
        }
    }
    song.dosLength = tick;
    song.totalTime = events.back().time;
    return song;
}

}  // namespace

std::uint32_t readMusVarLen(std::span<const std::uint8_t> bytes, std::size_t& position) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        if (position >= bytes.size())
            fail("Truncated MUS resource");
        const std::uint8_t b = bytes[position++];
        // For example, 0x81 0x48 gives 1 x 128 + 72 = 200.
        value = (value << 7) | (b & 0x7Fu);
        if ((b & 0x80u) == 0)
            return value;
    }
    fail("Oversized MUS delta/length");
}

std::uint64_t scaleTime96MHz(std::uint64_t time, std::uint64_t rate) {
    constexpr std::uint64_t kUnitsPerSecond = 96000000;
    // Whole seconds and the rest are scaled apart to keep the products small: 144000000 at 48000
    // is 48000 + 24000 = 72000.
    return rate * (time / kUnitsPerSecond) + (rate * (time % kUnitsPerSecond)) / kUnitsPerSecond;
}

MusSong parseMus(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    readHeader(reader, bytes.size());
    std::vector<TrackEvent> events;
    std::vector<std::uint8_t> timeline;
    readTrack(reader, events, timeline);
    return walkDosClock(events, timeline);
}

MusSong readMusFile(const std::filesystem::path& path) {
    platform::ReadFailure readFailure = platform::ReadFailure::None;
    const std::optional<std::vector<std::uint8_t>> bytes = platform::readFileBytes(path, readFailure);
    if (!bytes)
        throw std::runtime_error("Cannot open MUS resource: " + platform::pathNarrow(path));
    return parseMus(*bytes);
}

}  // namespace qz::audio
