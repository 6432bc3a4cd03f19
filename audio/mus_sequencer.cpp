/*
 * Turns a song's timed bytes into sound. renderMusic queues the events that fall due soon, renders
 * one fixed block and copies from it, repeating until the request is filled; a partly used block
 * stays in the sequencer for the next call. MusSequencer::reset has to run when the song changes.
 */
#include "audio/mus_sequencer.h"

#include <algorithm>

namespace qz::audio {

void MusSequencer::reset(const MusSong* nextSong) {
    song = nextSong;
    nextEvent = 0;
    started = false;
    framesRendered = 0;
    // Drops what is left of the old song's block.
    undelivered = 0;
}

void renderMusic(MusSequencer& sequencer, Mt32Synth& synth, std::int16_t* samples, std::uint32_t frames) {
    if (!sequencer.started) {
        // The song's time 0 is the emulator's time at the first render after a reset.
        sequencer.baseSampleCount = synth.internalRenderedSampleCount(synth.context);
        sequencer.started = true;
    }
    std::uint32_t delivered = 0;
    while (delivered < frames) {
        if (sequencer.undelivered == 0) {
            if (sequencer.song != nullptr) {
                const std::vector<MusEvent>& events = sequencer.song->events;
                // With nothing rendered yet, an event at time 3008000 is queued, as it scales to
                // 1504 frames; one at 3010000 scales to 1505 and waits.
                while (sequencer.nextEvent < events.size() &&
                       scaleTime96MHz(events[sequencer.nextEvent].time, 48000) <=
                           sequencer.framesRendered + kMusicLookAheadFrames) {
                    const MusEvent& event = events[sequencer.nextEvent];
                    // The emulator's clock is 32-bit and wraps.
                    const auto stamp = static_cast<std::uint32_t>(
                        sequencer.baseSampleCount +
                        static_cast<std::uint32_t>(scaleTime96MHz(event.time, 32000)));
                    // Stamps count the emulator's internal samples at 32000 a second, while the
                    // look-ahead test counts output frames at 48000.
                    synth.parseStreamAt(synth.context, &event.byte, 1, stamp);
                    ++sequencer.nextEvent;
                }
            }
            synth.renderBit16s(synth.context, sequencer.block.data(), kMusicBlockFrames);
            sequencer.framesRendered += kMusicBlockFrames;
            sequencer.undelivered = kMusicBlockFrames;
        }
        const std::uint32_t count = std::min(sequencer.undelivered, frames - delivered);
        // With 180 of 480 frames left, copying starts at sample (480 - 180) x 2 = 600.
        const std::size_t from = static_cast<std::size_t>(kMusicBlockFrames - sequencer.undelivered) * 2;
        std::copy_n(sequencer.block.begin() + static_cast<std::ptrdiff_t>(from),
                    static_cast<std::size_t>(count) * 2, samples + static_cast<std::size_t>(delivered) * 2);
        sequencer.undelivered -= count;
        delivered += count;
    }
}

}  // namespace qz::audio
