#pragma once
// Writes MUS songs (Standard MIDI Files of format 0 for the old DOS driver): a track built event
// by event, framed by a header whose every field can be set wrong on purpose.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// The smallest variable-length encoding; `width` forces that many bytes (leading 0x80 groups),
// also more than the reader accepts.
Bytes musVarLen(std::uint32_t value, int width = 0);

struct MusHeader {
    std::string headerId = "MThd";
    std::uint32_t headerLength = 6;
    std::uint16_t format = 0;
    std::uint16_t trackCount = 1;
    std::uint16_t division = 96;
    std::string trackId = "MTrk";
    std::optional<std::uint32_t> trackLength;  // the bytes that follow when unset
};

// The events of one track, each a delta followed by a body.
class MusTrack {
  public:
    MusTrack& raw(const Bytes& bytes);
    MusTrack& raw(std::initializer_list<std::uint8_t> bytes) { return raw(Bytes(bytes)); }
    MusTrack& event(std::uint32_t delta, std::initializer_list<std::uint8_t> body);
    MusTrack& noteOn(std::uint32_t delta, std::uint8_t channel, std::uint8_t note, std::uint8_t velocity);
    MusTrack& noteOff(std::uint32_t delta, std::uint8_t channel, std::uint8_t note);
    MusTrack& tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter);
    MusTrack& sysEx(std::uint32_t delta, std::uint8_t kind, const Bytes& data);  // kind 0xF0 or 0xF7
    MusTrack& meta(std::uint32_t delta, std::uint8_t type, const Bytes& data);
    MusTrack& end(std::uint32_t delta = 0);
    const Bytes& bytes() const { return bytes_; }

  private:
    Bytes bytes_;
};

Bytes writeMusFile(const Bytes& track, const MusHeader& header = {});
inline Bytes writeMusFile(const MusTrack& track, const MusHeader& header = {}) {
    return writeMusFile(track.bytes(), header);
}

// A short invented tune for the synthetic resource folder: `variant` changes its notes and tempo.
Bytes inventedMusSong(int variant);

inline std::string bytesAsString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace testsupport
