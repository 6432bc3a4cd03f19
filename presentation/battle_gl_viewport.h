#pragma once
// The OpenGL viewport of battles: the object lives as long as the App; its surface (a child window
// with its own context on Windows, a rectangle of the main window on SDL) is created the first time
// a battle needs it and kept for the program run. It holds the scene cache the frame draws from
// and the view parameters of the current tick. Nothing here throws to its callers: a failure is a
// status text and the battle goes on without a GL view.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/cockpit_palette.h"
#include "gamedata/cockpit_resource_paths.h"
#include "platform/gl_viewport_surface.h"
#include "platform/host.h"
#include "presentation/command_map_view.h"
#include "presentation/hud_sprite.h"
#include "presentation/presentation_mode.h"
#include "presentation/render_scene.h"
#include "presentation/scene_cache.h"
#include "screens/ui_rect.h"

inline constexpr const char* kViewportClassFailed = "could not register campaign OpenGL viewport class";
inline constexpr const char* kViewportWindowFailed = "could not create campaign OpenGL child viewport";
inline constexpr const char* kViewportPixelFormatFailed = "could not set campaign OpenGL pixel format";
inline constexpr const char* kViewportContextFailed = "could not create campaign WGL context";
inline constexpr const char* kViewportActivationFailed = "could not activate campaign WGL context";

inline constexpr std::int32_t kMinimumZoom = 1;
inline constexpr std::int32_t kMaximumZoom = 3;

// The outside view's orbit camera: pitch in degrees, distance in world units.
inline constexpr float kMinimumOrbitPitch = 8.0f;
inline constexpr float kMaximumOrbitPitch = 62.0f;
inline constexpr float kMinimumOrbitDistance = 900.0f;
inline constexpr float kMaximumOrbitDistance = 8500.0f;

// What the App hands the viewport every tick, besides the scene.
struct BattleViewParameters {
    std::int32_t zoom = 1;
    bool retreatPromptOpen = false;
    std::array<float, 3> hudColour{1.0f / 3.0f, 1.0f, 1.0f};
    CommandMapView commandMapView;
    std::vector<std::int32_t> engagedOpponentIds;
};

// Client pixels of the main window.
struct ViewportWindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const ViewportWindowRect&, const ViewportWindowRect&) = default;
};

struct BattleGlViewport final : platform::WindowEventSink {
    // The host makes the surface (on Windows it holds the module instance the class is registered
    // with); the parent is the main window.
    platform::Host* instance = nullptr;
    platform::WindowHandle parent = nullptr;
    std::unique_ptr<platform::GlViewportSurface> surface;  // window, device context, GL context
    std::int32_t width = 1;                                // client size, never below 1
    std::int32_t height = 1;
    bool shown = false;
    bool sceneReady = false;  // the cache holds a complete scene
    std::string status;       // the last failure of creation, activation or scene building
    BattleRenderScene scene;  // the last scene the cache accepted; its mode is the viewport's
    SceneCache cache;
    std::string textureKey;  // of the uploaded cockpit textures; emptied when the layers change
    std::vector<HudSprite> strutsTextures;
    std::vector<HudSprite> cockpitTextures;
    std::vector<HudSprite> hudNumberTextures;
    std::int32_t zoom = 1;
    bool retreatPromptOpen = false;
    std::array<float, 3> hudColour{1.0f / 3.0f, 1.0f, 1.0f};
    CommandMapView commandMapView;
    std::vector<std::int32_t> engagedOpponentIds;
    float orbitYaw = 0.0f;  // degrees
    float orbitPitch = 28.0f;
    float orbitDistance = 3200.0f;  // world units
    std::uint64_t lastCollisionStamp = 0;
    std::int32_t redSkyFrames = 0;
    bool orbitDragging = false;
    std::int32_t lastMouseX = 0;
    std::int32_t lastMouseY = 0;
    CockpitPaletteArgb terrainPalette;  // bank 0 of the terrain PAL file
    ViewportWindowRect placedRect;      // where the window was last moved, in the parent's client
    // Automated captures keep each presented frame (0xFFRRGGBB, top row first) where the system's
    // copy of the main window cannot see the view (presentation/viewport_capture.h).
    bool keepPresentedPixels = false;
    std::vector<std::uint32_t> presentedPixels;
    std::int32_t presentedWidth = 0;
    std::int32_t presentedHeight = 0;

    BattleGlViewport() = default;
    ~BattleGlViewport();
    BattleGlViewport(const BattleGlViewport&) = delete;
    BattleGlViewport& operator=(const BattleGlViewport&) = delete;

    // Creates the surface once: class, child window, pixel format, context, then the depth state.
    // True when it exists; a failure leaves its text in the status and what was made in place.
    // With `placed` the window is moved there before its pixel format is set: some systems (wine
    // with an X server) keep a child's GL drawable at the size the window had then.
    bool initialize(platform::Host& host, platform::WindowHandle parentWindow,
                    const std::optional<ViewportWindowRect>& placed = std::nullopt);
    // Window, device context and GL context all present: everything but creation and teardown
    // needs it.
    bool isReady() const;
    const std::string& statusText() const { return status; }
    // Copies every field, the zoom held in 1..3.
    void setViewParameters(const BattleViewParameters& parameters);
    void moveWindow(const ViewportWindowRect& rect);
    void show(bool visible);
    // A ready scene goes to the scene cache; an unready one hides the view with its status.
    bool submitScene(const BattleRenderScene& renderScene);
    // The first walker record of the player, or none.
    const MechRenderRecord* playerMechRecord() const;
    // The walker the view belongs to: the player's first record, else the first of team 0, or none.
    const MechRenderRecord* ownMechRecord() const;
    // The surface's GL table; only with a surface.
    const platform::GlFunctions& gl() const { return surface->gl(); }

    // The frame's passes, with the context current (frame_render.h puts them in order). The world
    // (world_drawing.cpp): the camera, the ground beyond the terrain, projectiles and impacts.
    void applyCamera() const;
    void drawGroundApron() const;
    void drawProjectiles() const;
    void drawNamedObjects() const;
    // The cockpit overlay (cockpit_hud_drawing.cpp); each draws only in the cockpit view.
    void uploadCockpitTextures();
    void drawHudText(std::string_view text, float x, float y) const;
    void drawCockpitHud() const;
    void drawTargetBracket() const;
    void drawCrosshair() const;
    void drawRetreatPrompt() const;
    // The 2D map of the mission status and the command map (map_drawing.cpp).
    void drawMap2d() const;
    // A presented frame now; where the view is drawn inside the host's paint, a paint request.
    bool renderNow();
    // The cockpit textures deleted (the context current) and the three sets emptied.
    void deleteTextures();
    // Teardown: textures, context, device context, window; harmless any number of times.
    void destroy();

    // Events of the surface's window. In the command map the pointer goes on to the main window;
    // in the outside view a right-button drag turns the orbit camera and the wheel moves it.
    platform::EventResult windowProc(const platform::WindowEvent& event) override;
    // A drag of (dx, dy) pixels: yaw -0.28 and pitch +0.18 degrees a pixel, the pitch held in 8..62.
    void turnOrbitCamera(std::int32_t dx, std::int32_t dy);
    // Away from the user 0.9 times the distance, toward the user 1.1 times, held in 900..8500.
    void zoomOrbitCamera(std::int32_t wheelDelta);
};

std::unique_ptr<BattleGlViewport> makeBattleGlViewport();
void destroyBattleGlViewport(std::unique_ptr<BattleGlViewport>& viewport);

// The viewport is made and has a complete scene: the battle pages show it in their GL status line.
bool isViewportShowingScene(const BattleGlViewport& viewport);

// The viewport's rectangle of the 320x200 frame in a presentation mode: the two maps, the 3D view
// of the cockpit of the weight class, the whole frame outside, and 25, 43, 174, 130 otherwise.
UiRect viewportRectForMode(BattlePresentationMode mode, CockpitWeightClass weightClass);
