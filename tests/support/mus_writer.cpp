/*
 * Builds a song track in memory and frames it as a file. Each event call appends a variable-length
 * delta and then the event's bytes to the track's one buffer, so calls must come in song order.
 * The framing step puts the header fields in front, most significant byte first, and copies the
 * track without checking that the two agree.
 */
#include "tests/support/mus_writer.h"

namespace testsupport {
namespace {

void putBigEndian(Bytes& out, std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

// The loop counts seven-bit groups and stops at 5, which covers 32 bits and keeps its shift at 28
// or less. For example, 200 gives 0x81 0x48, and with a width of 3 it gives 0x80 0x81 0x48.
Bytes musVarLen(std::uint32_t value, int width) {
    int needed = 1;
    while (needed < 5 && (value >> (7 * needed)) != 0)
        ++needed;
    const int count = width > needed ? width : needed;
    Bytes out;
    for (int i = count - 1; i >= 0; --i) {
        // Groups beyond the fifth are zero without a shift, since shifting a 32-bit value by 35 is
        // undefined.
        const auto group = static_cast<std::uint8_t>(i < 5 ? (value >> (7 * i)) & 0x7F : 0);
        out.push_back(static_cast<std::uint8_t>(group | (i > 0 ? 0x80 : 0)));
    }
    return out;
}

MusTrack& MusTrack::raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

MusTrack& MusTrack::event(std::uint32_t delta, std::initializer_list<std::uint8_t> body) {
    raw(musVarLen(delta));
    return raw(Bytes(body));
}

MusTrack& MusTrack::noteOn(std::uint32_t delta, std::uint8_t channel, std::uint8_t note,
                           std::uint8_t velocity) {
    return event(delta, {static_cast<std::uint8_t>(0x90 | channel), note, velocity});
}

MusTrack& MusTrack::noteOff(std::uint32_t delta, std::uint8_t channel, std::uint8_t note) {
    return event(delta, {static_cast<std::uint8_t>(0x80 | channel), note, 0});
}

// Only the low 24 bits are stored: 400000 becomes 06 1A 80.
MusTrack& MusTrack::tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
    Bytes data;
    putBigEndian(data, microsecondsPerQuarter, 3);
    return meta(delta, 0x51, data);
}

MusTrack& MusTrack::sysEx(std::uint32_t delta, std::uint8_t kind, const Bytes& data) {
    raw(musVarLen(delta));
    bytes_.push_back(kind);
    raw(musVarLen(static_cast<std::uint32_t>(data.size())));
    return raw(data);
}

MusTrack& MusTrack::meta(std::uint32_t delta, std::uint8_t type, const Bytes& data) {
    raw(musVarLen(delta));
    bytes_.push_back(0xFF);
    bytes_.push_back(type);
    raw(musVarLen(static_cast<std::uint32_t>(data.size())));
    return raw(data);
}

MusTrack& MusTrack::end(std::uint32_t delta) {
    return meta(delta, 0x2F, {});
}

Bytes writeMusFile(const Bytes& track, const MusHeader& header) {
    Bytes out;
    putText(out, header.headerId);
    putBigEndian(out, header.headerLength, 4);
    putBigEndian(out, header.format, 2);
    putBigEndian(out, header.trackCount, 2);
    putBigEndian(out, header.division, 2);
    putText(out, header.trackId);
    putBigEndian(out, header.trackLength.value_or(static_cast<std::uint32_t>(track.size())), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

Bytes inventedMusSong(int variant) {
    // Only the low three bits count, so variant 8 repeats variant 0.
    const auto v = static_cast<std::uint8_t>(variant & 7);
    MusTrack track;
    track.tempo(0, 400000 + 25000u * v);
    track.event(0, {0xC0, static_cast<std::uint8_t>(v * 3)});
    const std::uint8_t steps[] = {0, 4, 7, 12, 7, 4};
    for (std::uint8_t step : steps) {
        const auto note = static_cast<std::uint8_t>(48 + v + step);
        // Each note ends before the next starts at delta 0; 48 ticks are half a quarter note at
        // the default division of 96.
        track.noteOn(0, 0, note, 90);
        track.noteOff(48, 0, note);
    }
    track.end(96);
    return writeMusFile(track);
}

}  // namespace testsupport
