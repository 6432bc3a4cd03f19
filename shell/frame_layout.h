#pragma once
// Where the 320x200 frame lies in the client area: integer scales, the vertical one about 1.2
// times the horizontal one, centred inside black bars.
#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "shell/preferences.h"

using FrameRect = platform::PixelRect;

FrameRect frameLayout(std::int32_t clientWidth, std::int32_t clientHeight, const Preferences& preferences);

// The non-empty black bars around `layout`: top, bottom, left, right.
std::vector<platform::PixelRect> letterboxBars(std::int32_t clientWidth, std::int32_t clientHeight,
                                               const FrameRect& layout);

// A client point in frame coordinates, or false when it lies outside the frame.
bool clientPointToFrame(const FrameRect& layout, std::int32_t cx, std::int32_t cy, std::int32_t& fx,
                        std::int32_t& fy);

// A frame rectangle mapped to client coordinates (the battle viewport's placement).
platform::PixelRect frameRectToClient(const FrameRect& layout, const platform::PixelRect& r);

// The frame back from client pixels painted with `layout` (0xFFRRGGBB, row after row, `size`
// wide): one pixel per frame pixel, the top-left one of its block, which undoes the integer
// scaling exactly. Empty when the layout is empty or does not lie inside the client area.
std::vector<std::uint32_t> sampleFrameFromClient(const std::vector<std::uint32_t>& client,
                                                 platform::ClientSize size, const FrameRect& layout);
