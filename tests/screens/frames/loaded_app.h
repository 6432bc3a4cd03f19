#pragma once
// An App on the fake host that has loaded the synthetic folder, as the program has after start-up.
#include <gtest/gtest.h>

#include <cstdint>

#include "screens/frame_buffer.h"
#include "screens/palette_colors.h"
#include "tests/support/app_fixture.h"
#include "tests/support/synthetic_folder.h"

class LoadedApp : public AppTest {
  protected:
    LoadedApp() {
        testsupport::writeNamedFiles(root, files());
        app->loadGameResources();
    }

    static const std::vector<testsupport::NamedBytes>& files() {
        static const std::vector<testsupport::NamedBytes> all = testsupport::syntheticFolderFiles();
        return all;
    }

    FrameBuffer render() {
        app->renderFrame();
        return app->frame;
    }
    std::uint32_t color(std::uint32_t index) const { return paletteColor(app->pics1Pictures, index); }

    // How many pixels of the rows y0..y1-1 (columns x0..x1-1) have the colour.
    static std::size_t countInRows(const FrameBuffer& frame, int y0, int y1, std::uint32_t value, int x0 = 0,
                                   int x1 = FrameBuffer::width) {
        std::size_t n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                n += frame.at(x, y) == value ? 1 : 0;
        }
        return n;
    }
    // The rows in which two frames differ, as [first, last]; {-1, -1} when they are the same.
    static std::pair<int, int> differingRows(const FrameBuffer& a, const FrameBuffer& b) {
        int first = -1;
        int last = -1;
        for (int y = 0; y < FrameBuffer::height; ++y) {
            for (int x = 0; x < FrameBuffer::width; ++x) {
                if (a.at(x, y) != b.at(x, y)) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
            }
        }
        return {first, last};
    }

    std::filesystem::path root = app->resourceRoot;
};
