#pragma once
// The battle view's last presented frame, kept for automated captures: on Windows the view is a
// child window with a GL context of its own, and a copy of the main window's client area shows it
// black, so a capture puts the kept pixels over the copy where the view stands.
#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "presentation/battle_gl_viewport.h"

// GL's RGBA rows, the bottom row first, as 0xFFRRGGBB rows with the top row first. Empty when the
// size does not match the bytes.
std::vector<std::uint32_t> argbFromGlRows(const std::vector<std::uint8_t>& rgba, std::int32_t width,
                                          std::int32_t height);

// Reads the back buffer of the current context (before the swap) into the viewport's kept frame.
void keepPresentedFrame(BattleGlViewport& viewport);

// The kept frame over a client copy (`size` wide, rows top first) at the view's placed rectangle,
// clipped to the copy; nothing when the view is hidden, draws in the host's paint (SDL, where the
// copy holds it already) or has no kept frame of its size.
void composeViewportPixels(const BattleGlViewport& viewport, std::vector<std::uint32_t>& client,
                           platform::ClientSize size);
