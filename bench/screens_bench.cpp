// The 2D primitives on a busy synthetic frame: a full-screen picture, framed panels of both styles,
// buttons and a page of text, drawn as a screen draws them every 16 ms tick. The whole frame should
// stay well under 100 microseconds.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/number_text.h"
#include "screens/picture_drawing.h"
#include "screens/text_drawing.h"
#include "tests/screens/screen_art.h"
#include "tests/support/fnt_writer.h"
#include "tests/support/pics_writer.h"

namespace {

// Holds the synthetic art, fonts and strings the benchmarks draw from. It is built before the
// timed loop, so making pictures and formatting lines stays out of the measured time; panels and
// text are const and change only the frame handed to them.
struct BusyScreen {
    PictureSet interfacePictures = screentest::setWithOwnPalette();
    PictureSet backdrops = screentest::setOf({testsupport::inventedPicture(1, 320, 200, "FULL SCREEN")});
    PictureSet chrome = screentest::inventedChromeSet();
    FntFont small = testsupport::inventedFont(6, 6);
    FntFont eight = testsupport::inventedFont(8, 8);
    std::vector<WideString> lines;

    BusyScreen() {
        // The number grows with the row, from 0 in the first line to 21 * 98765 = 2074065 in the
        // last, so the lines differ in digits and length.
        for (int i = 0; i < 22; ++i)
            lines.push_back(u"LINE " + formatGroupedNumber(static_cast<std::uint64_t>(i) * 98765) +
                            u" OF A PAGE OF TEXT, FULL");
    }

    void panels(FrameBuffer& frame) const {
        drawFilledFramePanel(frame, interfacePictures, chrome, 8, 8, 150, 120, 8);
        drawFilledFramePanelA(frame, interfacePictures, chrome, 162, 8, 150, 120);
        // The buttons come after this panel because they start at y 150, within its span from 132
        // to 132 + 60 = 192.
        drawFramePanel(frame, chrome, 8, 132, 304, 60);
        drawButton(frame, interfacePictures, chrome, small, 10, 150, 145, u"PLANET NAME");
        drawButton(frame, interfacePictures, chrome, small, 165, 150, 145, u"DATE OF TODAY");
    }

    void text(FrameBuffer& frame) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Rows step by the font's 8 pixels, so the last of the 22 starts at 12 + 21 * 8 = 180
            // and its small text at 182, both inside the 200-line frame.
            const std::int32_t y = 12 + static_cast<std::int32_t>(i) * 8;
            drawCompactText(frame, interfacePictures, eight, 14, y, lines[i], 7, 290);
            drawSmallText(frame, interfacePictures, small, 170, y + 2, lines[i], 14);
        }
        drawCaption(frame, interfacePictures, eight, {0, 0, 320, 10}, u"THE TITLE OF THE SCREEN", true, 0);
    }
};

void BM_BusyFrame(benchmark::State& state) {
    const BusyScreen screen;
    FrameBuffer frame;
    for (auto _ : state) {
        // Back to front: the picture goes over the cleared frame, the panels over the picture and
        // the text over the panels.
        frame.clear();
        drawCenteredPicture(frame, screen.backdrops, 1);
        screen.panels(frame);
        screen.text(frame);
        // DoNotOptimize lets the pixel pointer escape and ClobberMemory makes the compiler assume
        // that memory is read, so the drawing can't be dropped as unused work.
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

void BM_FullScreenPicture(benchmark::State& state) {
    const BusyScreen screen;
    FrameBuffer frame;
    const bool transparent = state.range(0) != 0;
    for (auto _ : state) {
        drawPicture(frame, screen.backdrops.pictures.front(), screen.backdrops, 0, 0, transparent);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
    // One item is one pixel: 320 * 200 = 64000 per iteration, so the report gives pixels per
    // second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 64000);
}
BENCHMARK(BM_FullScreenPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PanelsAndButtons(benchmark::State& state) {
    const BusyScreen screen;
    FrameBuffer frame;
    for (auto _ : state) {
        screen.panels(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PanelsAndButtons)->Unit(benchmark::kMicrosecond);

void BM_PageOfText(benchmark::State& state) {
    const BusyScreen screen;
    FrameBuffer frame;
    for (auto _ : state) {
        screen.text(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PageOfText)->Unit(benchmark::kMicrosecond);

void BM_ClearAndFill(benchmark::State& state) {
    const BusyScreen screen;
    FrameBuffer frame;
    for (auto _ : state) {
        frame.clear();
        // The fill spans the whole 320 by 200 frame just cleared, so the time is the sum of both
        // passes.
        fillRectColorIndex(frame, screen.interfacePictures, 0, 0, 320, 200, 1);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearAndFill)->Unit(benchmark::kMicrosecond);

}  // namespace
