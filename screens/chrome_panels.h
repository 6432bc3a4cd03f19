#pragma once
// The pieces that frame the screens, all pictures of the chrome set (the set read from
// "QZ_GPICS.BIN"), looked up by id: the screen chrome, framed panels in two styles and the button.
// A piece the set lacks is simply not drawn.
#include <cstdint>

#include "gamedata/fnt_font.h"
#include "gamedata/picture_set.h"
#include "platform/wide_string.h"
#include "screens/frame_buffer.h"

// Chrome picture ids.
inline constexpr std::int32_t kChromeButtonFace = 4;
inline constexpr std::int32_t kChromeScreenTop = 12;
inline constexpr std::int32_t kChromeScreenBottom = 44;
inline constexpr std::int32_t kChromeScreenLeft = 45;
inline constexpr std::int32_t kChromeScreenRight = 46;

// What the screen chrome leaves open.
inline constexpr std::int32_t kChromeInteriorX = 29;
inline constexpr std::int32_t kChromeInteriorY = 23;
inline constexpr std::int32_t kChromeInteriorWidth = 262;
inline constexpr std::int32_t kChromeInteriorHeight = 154;

// The pictures of one panel style: corners top-left, top-right, bottom-left, bottom-right, then the
// edge tiles, and how many rows of the top and bottom tiles show.
struct PanelStyle {
    std::int32_t topLeft = 0;
    std::int32_t topRight = 0;
    std::int32_t bottomLeft = 0;
    std::int32_t bottomRight = 0;
    std::int32_t topEdge = 0;
    std::int32_t bottomEdge = 0;
    std::int32_t leftEdge = 0;
    std::int32_t rightEdge = 0;
    std::int32_t topRows = 4;
    std::int32_t bottomRows = 4;
};

inline constexpr PanelStyle kStandardPanel{18, 19, 20, 21, 22, 23, 24, 25, 4, 4};
inline constexpr PanelStyle kSecondPanel{36, 37, 38, 39, 40, 41, 42, 43, 5, 4};

// Colour 0 over the whole frame and over the interior, then the top (12), left (45), right (46,
// its first 29 columns) and bottom (44) pieces, opaque. Screens that start with it need no clear.
void drawScreenChrome(FrameBuffer& frame, const PictureSet& interfacePictures, const PictureSet& chrome);

// A framed panel of the given style: edge tiles along the sides, then the four corners; the
// interior stays as it was.
void drawPanelFrame(FrameBuffer& frame, const PictureSet& chrome, const PanelStyle& style, std::int32_t x,
                    std::int32_t y, std::int32_t width, std::int32_t height);

// The standard panel (pictures 18-25).
void drawFramePanel(FrameBuffer& frame, const PictureSet& chrome, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height);
// (x + 6, y + 4, width - 12, height - 8) filled with the colour, then the standard panel.
void drawFilledFramePanel(FrameBuffer& frame, const PictureSet& interfacePictures, const PictureSet& chrome,
                          std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::uint32_t colorIndex);
// The second-style panel (pictures 36-43); narrower than 30 or lower than 24 it is a black one-pixel
// outline instead.
void drawFramePanelA(FrameBuffer& frame, const PictureSet& interfacePictures, const PictureSet& chrome,
                     std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
// (x + 6, y + 5, width - 12, height - 9) filled with colour 7, then the second-style panel.
void drawFilledFramePanelA(FrameBuffer& frame, const PictureSet& interfacePictures, const PictureSet& chrome,
                           std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

// The button face (picture 4, nibble 0 transparent; the width is not used), or with an empty chrome
// set a black box 24 high inside a colour-7 outline 2 pixels out; then the caption in the small font
// in colour 15, centred on the face's 110 x 12 caption plate at (x + 17, y + 15).
void drawButton(FrameBuffer& frame, const PictureSet& interfacePictures, const PictureSet& chrome,
                const FntFont& smallFont, std::int32_t x, std::int32_t y, std::int32_t width,
                WideStringView caption);
