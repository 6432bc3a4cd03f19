/*
 * Runs the OpenGL view of a battle on a surface supplied by the host. In a tick the App calls
 * initialize if it has not tried yet, then setViewParameters and submitScene, and on success
 * moveWindow, show and renderNow. Failures are kept as a status text which the App logs. Events of
 * the surface's window arrive in windowProc, which reads the mode from the last accepted scene and
 * either forwards pointer input, turns the orbit camera or repaints. Teardown runs in the reverse
 * order of creation, because textures need their context and the context needs its window.
 */
#include "presentation/battle_gl_viewport.h"

#include <algorithm>
#include <exception>

#include "presentation/cockpit_layout.h"
#include "presentation/frame_render.h"

namespace {

// A client area can shrink to nothing. Holding each side at 1 keeps a ratio of the two from
// dividing by zero.
std::int32_t atLeastOne(std::int32_t value) {
    return std::max<std::int32_t>(1, value);
}

}  // namespace

BattleGlViewport::~BattleGlViewport() {
    destroy();
}

// Each step depends on the one before: the class, the window, its pixel format, then the context.
// A failed step records its text and returns, leaving what was made for destroy to take down.
bool BattleGlViewport::initialize(platform::Host& host, platform::WindowHandle parentWindow,
                                  const std::optional<ViewportWindowRect>& placed) {
    try {
        if (surface != nullptr && surface->hasWindow())
            return true;
        instance = &host;
        parent = parentWindow;
        // The surface object outlives a failed attempt and a call to destroy, so it is asked of
        // the host only when there is none.
        if (surface == nullptr)
            surface = host.createGlViewportSurface();
        if (surface == nullptr || !surface->registerWindowClass()) {
            status = kViewportClassFailed;
            return false;
        }
        if (!surface->createWindow(parent, this)) {
            status = kViewportWindowFailed;
            return false;
        }
        if (placed)
            moveWindow(*placed);
        if (!surface->setPixelFormat()) {
            status = kViewportPixelFormatFailed;
            return false;
        }
        if (!surface->createContext()) {
            // A context that could not be made current is of no use, and must not make the
            // viewport look ready.
            surface->releaseCurrent();
            surface->deleteContext();
            status = kViewportContextFailed;
            return false;
        }
        // Depth state is stored in the context, so setting it once here is enough for later frames
        // as long as no pass changes it. With less-or-equal, something drawn later at the same
        // depth still shows.
        const platform::GlFunctions& gl = surface->gl();
        gl.enable(platform::gl::kDepthTest);
        gl.depthFunc(platform::gl::kLequal);
        gl.disable(platform::gl::kCullFace);
        // The context is not left current, so code that issues GL calls later has to make it
        // current first.
        surface->releaseCurrent();
        const platform::ClientSize size = surface->clientSize();
        width = atLeastOne(size.width);
        height = atLeastOne(size.height);
        status.clear();
        return true;
    } catch (const std::exception& error) {
        // An exception becomes a status text like the other failures, so the caller has only the
        // return value to check.
        status = error.what();
        return false;
    }
}

bool BattleGlViewport::isReady() const {
    return surface != nullptr && surface->hasWindow() && surface->hasDeviceContext() && surface->hasContext();
}

// The App calls this before submitScene, so the new scene is drawn with the parameters of the same
// tick. A zoom of 0 becomes 1 and a zoom of 5 becomes 3.
void BattleGlViewport::setViewParameters(const BattleViewParameters& parameters) {
    zoom = std::clamp(parameters.zoom, kMinimumZoom, kMaximumZoom);
    retreatPromptOpen = parameters.retreatPromptOpen;
    hudColour = parameters.hudColour;
    commandMapView = parameters.commandMapView;
    engagedOpponentIds = parameters.engagedOpponentIds;
}

void BattleGlViewport::moveWindow(const ViewportWindowRect& rect) {
    if (surface == nullptr || !surface->hasWindow())
        return;
    // Remembered as given, while the surface gets a position and a size. A rectangle from 300 to
    // 280 is passed on with width 0, not -20.
    placedRect = rect;
    surface->moveWindow(platform::PixelRect{rect.left, rect.top, std::max(0, rect.right - rect.left),
                                            std::max(0, rect.bottom - rect.top)});
}

// The wish is recorded even when there is no window yet to apply it to.
void BattleGlViewport::show(bool visible) {
    shown = visible;
    if (surface != nullptr && surface->hasWindow())
        surface->show(visible);
}

// An unready scene only clears the ready flag and sets the status. The last accepted scene stays,
// and with it the mode that windowProc goes by.
bool BattleGlViewport::submitScene(const BattleRenderScene& renderScene) {
    if (!renderScene.ready) {
        sceneReady = false;
        status = renderScene.status;
        return false;
    }
    return rebuildBattleScene(*this, renderScene);
}

// The pointer leads into the cache's own vector, so it must not be kept across a rebuild of the
// scene.
const MechRenderRecord* BattleGlViewport::playerMechRecord() const {
    const auto found = std::find_if(cache.mechs.begin(), cache.mechs.end(),
                                    [](const MechRenderRecord& r) { return r.visual.isPlayer; });
    return found == cache.mechs.end() ? nullptr : &*found;
}

void BattleGlViewport::deleteTextures() {
    if (surface != nullptr && surface->hasContext()) {
        const platform::GlFunctions& gl = surface->gl();
        // The sets are visited by pointer to avoid copying them. A texture name of 0 means there
        // is nothing to delete.
        for (const std::vector<HudSprite>* set : {&strutsTextures, &cockpitTextures, &hudNumberTextures}) {
            for (const HudSprite& sprite : *set) {
                if (sprite.texture != 0)
                    gl.deleteTextures(1, &sprite.texture);
            }
        }
    }
    strutsTextures.clear();
    cockpitTextures.clear();
    hudNumberTextures.clear();
}

void BattleGlViewport::destroy() {
    shown = false;
    sceneReady = false;
    if (surface == nullptr) {
        parent = nullptr;
        return;
    }
    if (surface->hasContext()) {
        // The textures belong to the context: deleted only while it is current.
        if (surface->hasDeviceContext() && surface->makeCurrent())
            deleteTextures();
        surface->releaseCurrent();
        surface->deleteContext();
    }
    // Repeated for the case where the context could not be made current: the names die with the
    // context, and stale ones must not stay in the sets.
    strutsTextures.clear();
    cockpitTextures.clear();
    hudNumberTextures.clear();
    if (surface->hasDeviceContext() && surface->hasWindow())
        surface->releaseDeviceContext();
    surface->destroyWindow();
    parent = nullptr;
}

platform::EventResult BattleGlViewport::windowProc(const platform::WindowEvent& event) {
    using platform::EventResult;
    using platform::EventType;
    const bool commandMap = scene.mode == kPresentationCommandMap;
    const bool external = scene.mode == kPresentationExternal;
    if (commandMap && parent != nullptr && surface != nullptr &&
        (event.type == EventType::MouseMove || event.type == EventType::LeftButtonDown ||
         event.type == EventType::RightButtonDown)) {
        // The command map takes its pointer input in the main window, which maps frame points.
        return surface->forwardToParent(event);
    }
    switch (event.type) {
        case EventType::Size:
            if (surface != nullptr) {
                const platform::ClientSize size = surface->clientSize();
                width = atLeastOne(size.width);
                height = atLeastOne(size.height);
            }
            return EventResult::handled();
        // The view does not keep the keyboard focus, so key messages go to the main window, where
        // the battle keys are handled.
        case EventType::SetFocus:
            if (parent != nullptr && surface != nullptr)
                surface->focusParent();
            return EventResult::handled();
        case EventType::Paint:
            renderBattleFrame(*this, true);
            return EventResult::handled();
        case EventType::EraseBackground:
            return EventResult::handled(1);  // the frame covers every pixel
        case EventType::MouseActivate:
            return EventResult::handled(commandMap ? platform::kMouseActivate : platform::kMouseNoActivate);
        case EventType::RightButtonDown:
            if (!external)
                break;
            // The press is the starting point of the drag. With a press at x 200, a first move to
            // 210 turns the camera by 10 pixels and not by the distance from some older position.
            lastMouseX = event.x;
            lastMouseY = event.y;
            orbitDragging = true;
            if (surface != nullptr)
                surface->captureMouse();
            return EventResult::handled();
        case EventType::MouseMove:
            if (!external || !orbitDragging)
                break;
            turnOrbitCamera(event.x - lastMouseX, event.y - lastMouseY);
            lastMouseX = event.x;
            lastMouseY = event.y;
            if (surface != nullptr)
                surface->invalidate();
            return EventResult::handled();
        case EventType::MouseWheel:
            if (!external)
                break;
            zoomOrbitCamera(event.wheelDelta);
            if (surface != nullptr)
                surface->invalidate();
            return EventResult::handled();
        // Tests the drag and not the mode, so a drag begun in the external view still ends if the
        // mode has changed meanwhile. The flag is cleared before the mouse is released, because
        // releasing it can bring a CaptureChanged event.
        case EventType::RightButtonUp:
            if (!orbitDragging)
                break;
            orbitDragging = false;
            if (surface != nullptr)
                surface->releaseMouse();
            return EventResult::handled();
        // Capture can be lost without a button release. Without this the camera would go on
        // following the pointer.
        case EventType::CaptureChanged:
            orbitDragging = false;
            break;
        default:
            break;
    }
    return EventResult::byDefault();
}

void BattleGlViewport::turnOrbitCamera(std::int32_t dx, std::int32_t dy) {
    // The yaw is left unwrapped: the camera takes any angle.
    orbitYaw -= static_cast<float>(dx) * 0.28f;
    // From the initial pitch of 28, a drag of 50 pixels down gives 37. One of 200 would give 64
    // and stops at 62.
    orbitPitch =
        std::clamp(orbitPitch + static_cast<float>(dy) * 0.18f, kMinimumOrbitPitch, kMaximumOrbitPitch);
}

void BattleGlViewport::zoomOrbitCamera(std::int32_t wheelDelta) {
    if (wheelDelta == 0)
        return;
    // Only the sign of the wheel counts, not its size. The two factors are not exact inverses:
    // 3200 goes to 2880 and back to 3168.
    orbitDistance = std::clamp(orbitDistance * (wheelDelta > 0 ? 0.9f : 1.1f), kMinimumOrbitDistance,
                               kMaximumOrbitDistance);
}

// Makes only the object. The window and the context wait for initialize.
std::unique_ptr<BattleGlViewport> makeBattleGlViewport() {
    return std::make_unique<BattleGlViewport>();
}

void destroyBattleGlViewport(std::unique_ptr<BattleGlViewport>& viewport) {
    if (viewport)
        viewport->destroy();
    viewport.reset();
}

// Asks whether a scene could be shown, not whether the window is visible: the shown flag plays no
// part.
bool isViewportShowingScene(const BattleGlViewport& viewport) {
    return viewport.isReady() && viewport.sceneReady;
}

// The weight class matters only in the cockpit, whose view opening differs by class.
UiRect viewportRectForMode(BattlePresentationMode mode, CockpitWeightClass weightClass) {
    switch (mode) {
        case kPresentationMissionStatus:
            return missionStatusViewportRect();
        case kPresentationCommandMap:
            return commandMapViewportRect();
        case kPresentationCockpit:
            return cockpitLayout(static_cast<std::uint8_t>(weightClass)).view;
        case kPresentationExternal:
            return UiRect{0, 0, 320, 200};
        default:
            return UiRect{25, 43, 174, 130};
    }
}
