#pragma once
// A campaign on the synthetic folder, started with contracts on the board, seen through a client
// exactly one frame big (client and frame points are the same), for the hub, contract and starmap
// screens: keys and clicks go through the App's own routing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/keys.h"
#include "screens/frame_buffer.h"
#include "screens/palette_colors.h"
#include "tests/support/app_fixture.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/png_golden.h"
#include "tests/support/synthetic_story_values.h"

// A planet with the contract office open, of house 4 like the board's employers.
inline constexpr std::int32_t kOfficePlanet = 9;

class CampaignScreensApp : public AppTest {
  protected:
    CampaignScreensApp() {
        host.client = {320, 200};
        openLog();
        testsupport::writeNamedFiles(app->resourceRoot, testsupport::syntheticFolderFiles());
        app->storyValues = testsupport::syntheticStoryValues();
        app->seedCampaignRng(0x00424242);
        app->loadGameResources();
    }

    static std::filesystem::path golden(const std::string& name) {
        return std::filesystem::path(QZ_SOURCE_DIR) / "tests" / "screens" / "frames" / "golden" /
               (name + ".png");
    }

    void press(std::uint32_t virtualKey) { app->handleKeyMessage(virtualKey, false); }
    void type(std::uint32_t character) { app->handleChar(character); }
    void click(std::int32_t x, std::int32_t y) { app->handleMouseClick(x, y, false); }
    void rightClick(std::int32_t x, std::int32_t y) { app->handleMouseClick(x, y, true); }
    void enter(ScreenId id) { app->setScreen(id, true); }

    FrameBuffer render() {
        app->renderFrame();
        return app->frame;
    }
    std::uint32_t color(std::uint32_t index) const { return paletteColor(app->pics1Pictures, index); }
    // The rows in which two frames differ, as [first, last]; {-1, -1} when they are the same.
    static std::pair<int, int> differingRows(const FrameBuffer& a, const FrameBuffer& b) {
        int first = -1;
        int last = -1;
        for (int y = 0; y < FrameBuffer::height; ++y) {
            for (int x = 0; x < FrameBuffer::width; ++x) {
                if (a.at(x, y) != b.at(x, y)) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        return {first, last};
    }
    // Whether any pixel of the box has the palette colour.
    bool shows(const FrameBuffer& frame, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height, std::uint32_t index) const {
        const std::uint32_t value = color(index);
        for (std::int32_t row = y; row < y + height; ++row) {
            for (std::int32_t column = x; column < x + width; ++column) {
                if (frame.at(column, row) == value)
                    return true;
            }
        }
        return false;
    }
};
