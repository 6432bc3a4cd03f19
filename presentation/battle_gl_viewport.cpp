#include "presentation/battle_gl_viewport.h"

#include <algorithm>
#include <exception>

#include "presentation/cockpit_layout.h"
#include "presentation/frame_render.h"

namespace {

std::int32_t atLeastOne(std::int32_t value) {
    return std::max<std::int32_t>(1, value);
}

}  // namespace

BattleGlViewport::~BattleGlViewport() {
    destroy();
}

bool BattleGlViewport::initialize(platform::Host& host, platform::WindowHandle parentWindow) {
    try {
        if (surface != nullptr && surface->hasWindow())
            return true;
        instance = &host;
        parent = parentWindow;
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
        const platform::GlFunctions& gl = surface->gl();
        gl.enable(platform::gl::kDepthTest);
        gl.depthFunc(platform::gl::kLequal);
        gl.disable(platform::gl::kCullFace);
        surface->releaseCurrent();
        const platform::ClientSize size = surface->clientSize();
        width = atLeastOne(size.width);
        height = atLeastOne(size.height);
        status.clear();
        return true;
    } catch (const std::exception& error) {
        status = error.what();
        return false;
    }
}

bool BattleGlViewport::isReady() const {
    return surface != nullptr && surface->hasWindow() && surface->hasDeviceContext() && surface->hasContext();
}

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
    surface->moveWindow(platform::PixelRect{rect.left, rect.top, std::max(0, rect.right - rect.left),
                                            std::max(0, rect.bottom - rect.top)});
}

void BattleGlViewport::show(bool visible) {
    shown = visible;
    if (surface != nullptr && surface->hasWindow())
        surface->show(visible);
}

bool BattleGlViewport::submitScene(const BattleRenderScene& renderScene) {
    if (!renderScene.ready) {
        sceneReady = false;
        status = renderScene.status;
        return false;
    }
    return rebuildBattleScene(*this, renderScene);
}

const MechRenderRecord* BattleGlViewport::playerMechRecord() const {
    const auto found = std::find_if(cache.mechs.begin(), cache.mechs.end(),
                                    [](const MechRenderRecord& r) { return r.visual.isPlayer; });
    return found == cache.mechs.end() ? nullptr : &*found;
}

void BattleGlViewport::deleteTextures() {
    if (surface != nullptr && surface->hasContext()) {
        const platform::GlFunctions& gl = surface->gl();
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
    strutsTextures.clear();
    cockpitTextures.clear();
    hudNumberTextures.clear();
    if (surface->hasDeviceContext() && surface->hasWindow())
        surface->releaseDeviceContext();
    surface->destroyWindow();
    parent = nullptr;
}

platform::EventResult BattleGlViewport::windowProc(const platform::WindowEvent& event) {
    switch (event.type) {
        case platform::EventType::Size:
            if (surface != nullptr) {
                const platform::ClientSize size = surface->clientSize();
                width = atLeastOne(size.width);
                height = atLeastOne(size.height);
            }
            return platform::EventResult::handled();
        case platform::EventType::Paint:
            renderBattleFrame(*this, true);
            return platform::EventResult::handled();
        case platform::EventType::EraseBackground:
            return platform::EventResult::handled(1);  // the frame covers every pixel
        default:
            return platform::EventResult::byDefault();
    }
}

std::unique_ptr<BattleGlViewport> makeBattleGlViewport() {
    return std::make_unique<BattleGlViewport>();
}

void destroyBattleGlViewport(std::unique_ptr<BattleGlViewport>& viewport) {
    if (viewport)
        viewport->destroy();
    viewport.reset();
}

bool isViewportShowingScene(const BattleGlViewport& viewport) {
    return viewport.isReady() && viewport.sceneReady;
}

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
