/*
 * Feeds small songs built in memory to the parser and checks the resulting timeline byte by byte.
 * Each event carries one MIDI byte, a tick of the DOS clock and an exact time in 1/96
 * microseconds. The expected ticks follow a 16-bit remainder calculation that rounds, while the
 * exact times do not, so the two are checked separately. Bad input is checked through the
 * exception text. The closing all-notes-off adds 48 events to each song that parses.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "audio/mus_song.h"
#include "tests/support/mus_writer.h"
#include "tests/support/temp_folder.h"

namespace {

using qz::audio::MusEvent;
using qz::audio::MusSong;
using qz::audio::parseMus;
using testsupport::Bytes;
using testsupport::MusHeader;
using testsupport::MusTrack;
using testsupport::musVarLen;
using testsupport::writeMusFile;

MusSong parse(const Bytes& bytes) {
    return parseMus(bytes);
}
MusSong parse(const MusTrack& track) {
    return parse(writeMusFile(track));
}

// A song that parses yields "no error", so an expected failure that does not happen shows up as a
// text mismatch.
std::string errorOf(const Bytes& bytes) {
    try {
        parse(bytes);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

// The events of the song's first `count` timeline bytes, as (tick, byte) pairs.
std::vector<std::pair<std::uint32_t, int>> ticksAndBytes(const MusSong& song, std::size_t count) {
    std::vector<std::pair<std::uint32_t, int>> out;
    // Stops at the end of a short song, so a wrong length fails the comparison instead of reading
    // out of range.
    for (std::size_t i = 0; i < count && i < song.events.size(); ++i) {
        out.emplace_back(song.events[i].dosTick, song.events[i].byte);
    }
    return out;
}

TEST(MusSong, SmallestSongIsAllNotesOffOnEveryChannel) {
    const Bytes file = writeMusFile(MusTrack().end());
    // 14 bytes of file header, 8 of track header and 4 for the end marker with its delay.
    ASSERT_EQ(file.size(), 26u);
    const MusSong song = parse(file);
    // 16 channels with three bytes each.
    ASSERT_EQ(song.events.size(), 48u);
    for (std::size_t i = 0; i < 48; ++i) {
        // Three bytes share a channel, and channels run downwards: bytes 0 to 2 are for channel
        // 15, bytes 45 to 47 for channel 0.
        const int channel = 15 - static_cast<int>(i / 3);
        const int expected[3] = {0xB0 + channel, 123, 0};
        EXPECT_EQ(song.events[i].byte, expected[i % 3]) << i;
        // The DOS clock counts from 1, so events without a delay fall on tick 1, while the exact
        // time starts at 0.
        EXPECT_EQ(song.events[i].dosTick, 1u);
        EXPECT_EQ(song.events[i].time, 0u);
    }
    EXPECT_EQ(song.dosLength, 1u);
    EXPECT_EQ(song.totalTime, 0u);
}

TEST(MusSong, DosClockAtTheDefaultTempo) {
    // 11520 MIDI ticks a minute on a 4368-tick clock: a quarter note (96) ends on tick 37.
    const MusSong song =
        parse(MusTrack().noteOn(0, 0, 60, 100).noteOn(1, 0, 64, 100).noteOff(95, 0, 60).end());
    // Each DOS tick adds 11520 and yields one MIDI tick per 4368. After 36 DOS ticks that is 94
    // MIDI ticks, after 37 it is 97, so tick 96 is reached on 37. The second note, one MIDI tick
    // in, still falls on DOS tick 1 because that tick already yields two.
    EXPECT_EQ(
        ticksAndBytes(song, 9),
        (std::vector<std::pair<std::uint32_t, int>>{
            {1, 0x90}, {1, 60}, {1, 100}, {1, 0x90}, {1, 64}, {1, 100}, {37, 0x80}, {37, 60}, {37, 0}}));
    // One MIDI tick lasts tempo / 96 microseconds, which is exactly the tempo value in these
    // units. No rounding enters, even though both notes share a DOS tick.
    EXPECT_EQ(song.events[3].time, 500000u);
    EXPECT_EQ(song.events[6].time, 96u * 500000u);  // half a second in 1/96 microseconds
    EXPECT_EQ(song.dosLength, 37u);
    EXPECT_EQ(song.totalTime, 96u * 500000u);
}

TEST(MusSong, TempoChangesTheClockRateAndClearsTheRemainder) {
    // 240 quarters a minute: 23040 MIDI ticks a minute from the tick after the tempo event.
    const MusSong song = parse(MusTrack().tempo(0, 250000).noteOn(96, 0, 60, 100).end());
    // DOS tick 1 still runs at the default tempo and yields 2 MIDI ticks. The next 18 ticks yield
    // 18 * 23040 / 4368, rounded down to 94, which makes 96 on tick 19.
    EXPECT_EQ(song.events[0].dosTick, 19u);
    // The exact time uses the new tempo for the whole delay, since the tempo event stands at its
    // start.
    EXPECT_EQ(song.events[0].time, 96u * 250000u);
}

TEST(MusSong, RemainderSumWrapsAtSixteenBitsAbove637QuartersAMinute) {
    // At 666 quarters a minute the rate is 63936: the second tick after the tempo adds nothing.
    const MusSong song = parse(MusTrack().tempo(0, 90000).noteOn(14, 0, 60, 1).noteOn(3, 0, 61, 1).end());
    // Tick 1 yields 2 MIDI ticks at the default tempo. Tick 2 yields 63936 / 4368 = 14 and leaves
    // 2784, so 16 have passed and the note at 14 is due.
    EXPECT_EQ(song.events[0].dosTick, 2u);
    // On tick 3 the sum 2784 + 63936 = 66720 wraps to 1184, which yields nothing. Tick 4 adds up
    // to 65120 and yields 14 more, passing the note at 17.
    EXPECT_EQ(song.events[3].dosTick, 4u);
}

TEST(MusSong, RunningStatusSurvivesMetaAndRealTimeBytesButNotSysEx) {
    const MusSong song = parse(MusTrack()
                                   .noteOn(0, 2, 60, 100)
                                   .tempo(0, 500000)
                                   .event(0, {61, 101})
                                   .event(0, {0xF8})
                                   .event(0, {62, 102})
                                   .end());
    // The timeline spells out the status byte that the file leaves out, so each note is complete.
    // The tempo event leaves no bytes, and 0xF8 passes through as a single byte.
    EXPECT_EQ(ticksAndBytes(song, 10), (std::vector<std::pair<std::uint32_t, int>>{{1, 0x92},
                                                                                   {1, 60},
                                                                                   {1, 100},
                                                                                   {1, 0x92},
                                                                                   {1, 61},
                                                                                   {1, 101},
                                                                                   {1, 0xF8},
                                                                                   {1, 0x92},
                                                                                   {1, 62},
                                                                                   {1, 102}}));
    MusTrack afterSysEx;
    // The SysEx clears the running status, so the data byte 61 that follows has no status to
    // belong to.
    afterSysEx.noteOn(0, 0, 60, 100).sysEx(0, 0xF0, {1, 2, 0xF7}).event(0, {61, 100}).end();
    EXPECT_EQ(errorOf(writeMusFile(afterSysEx)), "MUS running status without a channel event");
}

TEST(MusSong, SysExBodies) {
    const Bytes data = {0x41, 0x10, 0x16, 0x12, 0xF7};
    const MusSong f0 = parse(MusTrack().sysEx(0, 0xF0, data).end());
    const MusSong f7 = parse(MusTrack().sysEx(0, 0xF7, data).end());
    // Type F0 puts its own status byte in front of the five data bytes; type F7 passes the data on
    // unchanged, hence five below.
    ASSERT_EQ(f0.events.size(), 6u + 48u);
    EXPECT_EQ(f0.events[0].byte, 0xF0);
    EXPECT_EQ(f0.events[5].byte, 0xF7);
    ASSERT_EQ(f7.events.size(), 5u + 48u);
    EXPECT_EQ(f7.events[0].byte, 0x41);
}

TEST(MusSong, ProgramChangeTakesOneDataByteAndOtherMetaEventsAreSkippedButTimed) {
    const MusSong song =
        parse(MusTrack().event(0, {0xC3, 5}).meta(96, 0x01, {'h', 'i'}).noteOn(0, 0, 60, 1).end());
    // The status byte at index 2 proves that the program change consumed just one data byte.
    EXPECT_EQ(song.events[0].byte, 0xC3);
    EXPECT_EQ(song.events[1].byte, 5);
    EXPECT_EQ(song.events[2].byte, 0x90);
    // The text event adds no bytes, but its delay of 96 ticks still moves the note after it to DOS
    // tick 37.
    EXPECT_EQ(song.events[2].dosTick, 37u);
    EXPECT_EQ(song.events[2].time, 96u * 500000u);
}

TEST(MusSong, LimitsOfTheDosDriver) {
    // 60,000,000 / 87848 is 682 in whole numbers, and 682 * 96 = 65472 fits in 16 bits. One
    // microsecond less gives 683 * 96 = 65568, which does not.
    EXPECT_NO_THROW(parse(MusTrack().tempo(0, 87848).end()));
    EXPECT_EQ(errorOf(writeMusFile(MusTrack().tempo(0, 87847).end())), "MUS tempo exceeds DOS clock range");
    // 32767 is the largest value of a signed 16-bit number, and it is still accepted.
    EXPECT_NO_THROW(parse(MusTrack().noteOn(32767, 0, 60, 1).end()));
    EXPECT_EQ(errorOf(writeMusFile(MusTrack().noteOn(32768, 0, 60, 1).end())),
              "MUS delay exceeds DOS clock range");
    // Four bytes of variable length are read; a fifth is refused.
    EXPECT_NO_THROW(parse(MusTrack().raw(musVarLen(5, 4)).raw({0x90, 60, 1}).end()));
    EXPECT_EQ(errorOf(writeMusFile(MusTrack().raw(musVarLen(5, 5)).raw({0x90, 60, 1}).end())),
              "Oversized MUS delta/length");

    // The slowest tempo advances 288 MIDI ticks a minute: two full delays fit in a million DOS
    // ticks, three do not.
    MusTrack two;
    // The tempo 0xFFFFFF gives 3 quarters a minute in whole numbers. A delay of 32767 then takes
    // about 32767 * 4368 / 288 = 496,966 DOS ticks: two make about 993,932 and three about
    // 1,490,899.
    two.tempo(0, 0xFFFFFF).noteOn(32767, 0, 60, 1).noteOff(32767, 0, 60).end();
    const MusSong song = parse(two);
    EXPECT_GT(song.dosLength, 990000u);
    EXPECT_LE(song.dosLength, 1000000u);
    MusTrack three;
    three.tempo(0, 0xFFFFFF).noteOn(32767, 0, 60, 1).noteOff(32767, 0, 60).noteOn(32767, 0, 60, 1).end();
    EXPECT_EQ(errorOf(writeMusFile(three)), "MUS duration exceeds supported limit");
}

// One row of the error table: a label printed when the check fails, the file's bytes and the
// expected exception text.
struct BadSong {
    const char* what;
    Bytes bytes;
    const char* message;
};

// The bytes are the track body as it stands. No end marker is added, so a row must bring its own
// unless its absence is the point.
Bytes withTrack(std::initializer_list<std::uint8_t> track) {
    return writeMusFile(Bytes(track));
}
// The track is valid, so a changed header field is the one thing wrong with the file.
Bytes withHeader(MusHeader header) {
    return writeMusFile(MusTrack().end(), header);
}
Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TEST(MusSong, ErrorTable) {
    MusHeader longTrack;
    // The real track body is four bytes long.
    longTrack.trackLength = 5;
    MusHeader format1;
    format1.format = 1;
    MusHeader twoTracks;
    twoTracks.trackCount = 2;
    MusHeader division;
    division.division = 120;
    MusHeader headerLength;
    headerLength.headerLength = 7;
    MusHeader headerId;
    headerId.headerId = "RIFF";
    MusHeader trackId;
    trackId.trackId = "MTrX";
    // Rows carry one fault each and are otherwise well formed, so the message points to the check
    // under test. The tempo with length 4 brings all four bytes, for example, so its length is
    // refused and not a truncation. In the channel rows a data byte has its top bit set, once
    // after a written status and once under running status.
    const BadSong cases[] = {
        {"empty file", {}, "Truncated MUS resource"},
        {"header cut short", cut(writeMusFile(MusTrack().end()), 12), "Truncated MUS resource"},
        {"header id", withHeader(headerId), "Unsupported MUS header"},
        {"header length", withHeader(headerLength), "Unsupported MUS header"},
        {"format", withHeader(format1), "Unsupported MUS header"},
        {"track count", withHeader(twoTracks), "Unsupported MUS header"},
        {"division", withHeader(division), "Unsupported MUS header"},
        {"track id", withHeader(trackId), "Unsupported MUS header"},
        {"track length", withHeader(longTrack), "MUS track length mismatch"},
        {"empty track", withTrack({}), "MUS end marker missing"},
        {"no end marker", withTrack({0x00, 0x90, 60, 1}), "MUS end marker missing"},
        {"delta cut", withTrack({0x81}), "Truncated MUS resource"},
        {"body cut", withTrack({0x00, 0x90, 60}), "Truncated MUS resource"},
        {"running status first", withTrack({0x00, 60, 1, 0x00, 0xFF, 0x2F, 0x00}),
         "MUS running status without a channel event"},
        {"channel data", withTrack({0x00, 0x90, 0x80, 1, 0x00, 0xFF, 0x2F, 0x00}),
         "Invalid MUS channel data"},
        {"running data", withTrack({0x00, 0x90, 60, 1, 0x00, 61, 0x81, 0x00, 0xFF, 0x2F, 0x00}),
         "Invalid MUS channel data"},
        {"sysex length", withTrack({0x00, 0xF0, 0x05, 1, 2}), "Truncated MUS SysEx"},
        {"meta length", withTrack({0x00, 0xFF, 0x01, 0x05, 1, 2}), "Truncated MUS meta event"},
        {"tempo cut", withTrack({0x00, 0xFF, 0x51, 0x03, 0x07}), "Truncated MUS meta event"},
        {"tempo length with its bytes",
         withTrack({0x00, 0xFF, 0x51, 0x04, 0, 7, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00}),
         "Invalid MUS tempo length"},
        {"tempo zero", withTrack({0x00, 0xFF, 0x51, 0x03, 0, 0, 0, 0x00, 0xFF, 0x2F, 0x00}),
         "MUS tempo exceeds DOS clock range"},
        {"end marker length", withTrack({0x00, 0xFF, 0x2F, 0x01, 0x00}), "Invalid MUS end marker"},
        {"byte after end marker", withTrack({0x00, 0xFF, 0x2F, 0x00, 0x00}), "Invalid MUS end marker"},
        {"song position", withTrack({0x00, 0xF2, 0, 0, 0x00, 0xFF, 0x2F, 0x00}),
         "Unsupported MUS system event"},
        {"undefined system byte", withTrack({0x00, 0xF9, 0x00, 0xFF, 0x2F, 0x00}),
         "Unsupported MUS system event"},
        {"undefined 0xFD", withTrack({0x00, 0xFD, 0x00, 0xFF, 0x2F, 0x00}), "Unsupported MUS system event"},
    };
    for (const BadSong& bad : cases)
        EXPECT_EQ(errorOf(bad.bytes), bad.message) << bad.what;
}

TEST(MusSong, ScaleTimeRoundsDownWithoutOverflow) {
    using qz::audio::scaleTime96MHz;
    // At 48000 Hz one sample is 2000 units, at 32000 Hz it is 3000. Values one unit below a
    // boundary must give the lower sample.
    EXPECT_EQ(scaleTime96MHz(96000000, 48000), 48000u);
    EXPECT_EQ(scaleTime96MHz(95999999, 48000), 47999u);
    EXPECT_EQ(scaleTime96MHz(3000, 32000), 1u);
    EXPECT_EQ(scaleTime96MHz(2999, 32000), 0u);
    // Multiplying this largest 64-bit value by the rate before dividing would overflow, so a plain
    // product fails here.
    const std::uint64_t huge = ~std::uint64_t{0};
    EXPECT_EQ(scaleTime96MHz(huge, 48000), huge / 2000);  // 48000 / 96000000 is exactly 1 / 2000
}

TEST(MusSong, ReadsFilesAndNamesTheOneItCannotOpen) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "SONG.MUS", testsupport::bytesAsString(testsupport::inventedMusSong(2)));
    // More than 48 events means that the song's own events were read, not just the closing
    // all-notes-off.
    EXPECT_GT(qz::audio::readMusFile(folder / "SONG.MUS").events.size(), 48u);
    const std::filesystem::path missing = folder / "NONE.MUS";
    try {
        qz::audio::readMusFile(missing);
        // Reached only when no exception came; without it a silent success would pass the test.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open MUS resource: " + missing.string());
    }
}

}  // namespace
