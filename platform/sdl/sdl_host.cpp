/*
 * Runs the portable program on SDL, with one main window and one OpenGL context. runMessageLoop
 * translates SDL events, offers pointer events to the GL view first and passes the rest to the
 * window's sink; the timer and repaints are served by the same loop. Paint requests only set
 * flags, which the loop answers through updateWindow with a Paint event. paintFrame then uploads
 * the frame, draws it, lets the view draw on top and swaps. The methods work on one State, and its
 * SdlGlShared part is also held by the view. A helper thread may load the graphics library early
 * and is joined before the window is created.
 */
#include "platform/sdl/sdl_host.h"

#include <GL/gl.h>
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "platform/automation.h"
#include "platform/keys.h"
#include "platform/gl_viewport_surface.h"
#include "platform/sdl/sdl_gl_viewport.h"
#include "platform/sdl/sdl_keys.h"

#ifndef GL_BGRA
// Core only since OpenGL 1.2, so an older GL header may lack it.
#define GL_BGRA 0x80E1
#endif

namespace platform {

// `window` and `context` are set together and cleared together. The preload thread writes
// `driverPreloaded`, so that field may be read only when the thread has been joined or was never
// started; the other fields are not touched by that thread.
struct SdlHost::State {
    bool videoStarted = false;
    std::set<WideString> classes;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Shared ownership, because a view surface may outlive the window or the host and still look
    // in here.
    std::shared_ptr<SdlGlShared> gl = std::make_shared<SdlGlShared>();
    WindowEventSink* sink = nullptr;
    GLuint texture = 0;
    PixelRect lastLayout;  // of the last paint, for the read-back
    bool lastDrewFrame = false;
    bool painted = false;
    std::uint32_t timerPeriod = 0;
    // A tickCount value that wraps at 32 bits, so it is compared through a signed difference, not
    // with <.
    std::uint32_t nextTimer = 0;
    bool dirty = false;
    bool quit = false;
    int quitCode = 0;
    bool standardOutput = false;
    std::thread driverPreload;
    bool driverPreloaded = false;  // the preload holds a reference to the GL library
};

namespace {

// Text that cannot be converted becomes an empty string.
std::string narrow(WideStringView text) {
    return utf16ToUtf8(text).value_or(std::string());
}

WindowHandle handleOf(SDL_Window* window) {
    return static_cast<WindowHandle>(window);
}

}  // namespace

SdlHost::SdlHost() : state_(std::make_unique<State>()) {}

SdlHost::~SdlHost() {
    finishGraphicsPreload();
    if (state_->window != nullptr) {
        // Without a sink, destroyWindow sends no Destroy event, as the handler may already be gone
        // at this point.
        state_->sink = nullptr;
        destroyWindow(handleOf(state_->window));
    }
    // This gives back the preload's own reference, after the window that used the library and
    // before SDL shuts down.
    if (state_->driverPreloaded)
        SDL_GL_UnloadLibrary();
    if (state_->videoStarted)
        SDL_Quit();
}

// Useful only before createMainWindow; with a window present or a preload already started it does
// nothing. Video is started on the calling thread, and only the slow library load moves to the
// helper. Failure here is silent, because createMainWindow does the same steps again.
void SdlHost::preloadGraphicsDriver() {
    if (state_->driverPreload.joinable() || state_->driverPreloaded || state_->window != nullptr)
        return;
    if (!state_->videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        state_->videoStarted = true;
    }
    try {
        // The raw State pointer stays valid because the destructor joins the thread before State
        // is released.
        state_->driverPreload = std::thread([state = state_.get()] {
            // The same load as the window's creation does, which then finds the library loaded.
            state->driverPreloaded = SDL_GL_LoadLibrary(nullptr) == 0;
        });
    } catch (const std::system_error&) {
        // No thread to spare: the window's creation loads the library itself.
    }
}

// The join also makes the thread's write to `driverPreloaded` visible here. It does nothing when
// no thread is running, so it can be called repeatedly.
void SdlHost::finishGraphicsPreload() {
    if (state_->driverPreload.joinable())
        state_->driverPreload.join();
}

void SdlHost::makeDpiAware() {}

std::filesystem::path SdlHost::executableDirectory() {
    const std::filesystem::path program = executablePath();
    return program.empty() ? currentDirectory() : program.parent_path();
}

std::filesystem::path SdlHost::executablePath() {
    // The buffer grows by doubling, so that a long program path is still found whole.
    std::string buffer(260, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length <= 0)
            return {};
        // readlink cuts a long path without an error and adds no terminator, so a nearly full
        // buffer counts as possibly cut. With 260 bytes, a length of 258 is accepted, while 259
        // leads to another try with 520.
        if (static_cast<std::size_t>(length) + 2 <= buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return std::filesystem::path(buffer);
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
}

std::filesystem::path SdlHost::currentDirectory() {
    std::error_code ec;
    std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : current;
}

std::uint32_t SdlHost::processId() {
    return static_cast<std::uint32_t>(::getpid());
}

std::uint32_t SdlHost::tickCount() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms =
        static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

LocalTime SdlHost::localTime() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm parts{};
    ::localtime_r(&now.tv_sec, &parts);
    LocalTime result;
    result.hour = static_cast<std::uint16_t>(parts.tm_hour);
    result.minute = static_cast<std::uint16_t>(parts.tm_min);
    // The C library may report a leap second as 60; it is shown as 59.
    result.second = static_cast<std::uint16_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
    result.millisecond = static_cast<std::uint16_t>(now.tv_nsec / 1000000);
    return result;
}

void SdlHost::showErrorBox(WideStringView title, WideStringView text) {
    finishGraphicsPreload();
    // When this returns true, no box is opened and nothing waits for a user.
    if (answerMessageBoxForAutomation(title, text))
        return;
    const std::string t = narrow(title);
    const std::string m = narrow(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), state_->window) != 0) {
        // No display to show it on: the text must still reach the player.
        std::fprintf(stderr, "%s\n%s\n", t.c_str(), m.c_str());
    }
}

// Only a terminal counts as standard output. With output redirected to a file or a pipe this
// returns false, and writeStandardOutput then drops its lines.
bool SdlHost::attachStandardOutput(WideStringView consoleTitle) {
    state_->standardOutput = ::isatty(STDOUT_FILENO) == 1;
    if (state_->standardOutput) {
        // The first escape sequence sets the title up to the \007; the second resets the
        // attributes and selects grey (37) on black (40).
        std::printf("\033]0;%s\007\033[0;37;40m", narrow(consoleTitle).c_str());
        std::fflush(stdout);
    }
    return state_->standardOutput;
}

void SdlHost::writeStandardOutput(WideStringView line) {
    if (!state_->standardOutput)
        return;
    const std::string text = narrow(line);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputs("\r\n", stdout);
    std::fflush(stdout);
}

// SDL has no window classes, so a set of names stands in for them. createMainWindow refuses a name
// that was not registered here.
RegisterResult SdlHost::registerMainWindowClass(WideStringView className, int) {
    return state_->classes.insert(WideString(className)).second ? RegisterResult::Registered
                                                                : RegisterResult::AlreadyExists;
}

// Returns null for an unregistered class, for a second window or when SDL fails, and then leaves
// no window behind. The window starts hidden until showWindow. State is filled in before the
// Create event goes out, so the handler can already use the host with this window.
WindowHandle SdlHost::createMainWindow(WideStringView className, WideStringView title,
                                       std::int32_t clientWidth, std::int32_t clientHeight,
                                       WindowEventSink* sink) {
    finishGraphicsPreload();
    if (state_->classes.count(WideString(className)) == 0 || state_->window != nullptr)
        return nullptr;
    if (!state_->videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return nullptr;
        state_->videoStarted = true;
    }
    // SDL reads these attributes while it creates the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The battle view draws into this context too, and needs the depth of its own window's (SDL
    // asks for 16 bits by default).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow(narrow(title).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, clientWidth,
                         clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window == nullptr)
        return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    state_->window = window;
    state_->context = context;
    state_->gl->window = window;
    state_->gl->context = context;
    state_->sink = sink;
    // What the main window's handler gets, from the loop and from the view alike.
    state_->gl->deliverToMain = [state = state_.get()](WindowEvent event) -> EventResult {
        // After detach() the sink is null, and events get the default answer instead of reaching a
        // destroyed object.
        if (state->sink == nullptr)
            return EventResult::byDefault();
        event.window = handleOf(state->window);
        return state->sink->windowProc(event);
    };
    SDL_StartTextInput();
    glGenTextures(1, &state_->texture);
    glBindTexture(GL_TEXTURE_2D, state_->texture);
    // The default minifying filter expects mipmaps, and with only one level uploaded the texture
    // would count as incomplete. Nearest filtering avoids that and keeps the enlarged pixels
    // sharp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    WindowEvent created;
    created.type = EventType::Create;
    created.window = handleOf(window);
    if (state_->sink != nullptr)
        state_->sink->windowProc(created);
    return handleOf(window);
}

void SdlHost::setSmallIcon(WindowHandle, int) {}

void SdlHost::showWindow(WindowHandle window, int) {
    SDL_ShowWindow(static_cast<SDL_Window*>(window));
    state_->dirty = true;
}

void SdlHost::updateWindow(WindowHandle window) {
    if (state_->sink == nullptr)
        return;
    WindowEvent paint;
    paint.type = EventType::Paint;
    paint.window = window;
    // Both requests are cleared before the event, so one made during the paint survives and causes
    // another paint.
    state_->dirty = false;
    state_->gl->repaintRequested = false;
    state_->sink->windowProc(paint);
}

// There is one timer: a new call replaces the period and the due time. The loop takes a period of
// 0 as no timer.
bool SdlHost::startTimer(WindowHandle, std::uint32_t, std::uint32_t periodMs) {
    state_->timerPeriod = periodMs;
    state_->nextTimer = tickCount() + periodMs;
    return true;
}

void SdlHost::invalidate(WindowHandle) {
    state_->dirty = true;
}

// Ignores null, and any window other than the current one, so a repeated call does no harm. The
// Destroy event goes out while the window and its context still exist. The view is then detached
// and the shared pointers are cleared, so a surface that lives on refuses to draw.
void SdlHost::destroyWindow(WindowHandle window) {
    if (window == nullptr || static_cast<SDL_Window*>(window) != state_->window)
        return;
    WindowEvent destroyed;
    destroyed.type = EventType::Destroy;
    destroyed.window = window;
    WindowEventSink* sink = state_->sink;
    state_->timerPeriod = 0;
    if (sink != nullptr)
        sink->windowProc(destroyed);
    if (state_->gl->viewport != nullptr)
        state_->gl->viewport->detachFromHost();
    state_->gl->window = nullptr;
    state_->gl->context = nullptr;
    state_->gl->deliverToMain = nullptr;
    // The texture belongs to this context, which must be current for the delete to reach it.
    // Context and window follow in that order.
    SDL_GL_MakeCurrent(state_->window, state_->context);
    if (state_->texture != 0)
        glDeleteTextures(1, &state_->texture);
    state_->texture = 0;
    SDL_GL_DeleteContext(state_->context);
    SDL_DestroyWindow(state_->window);
    state_->context = nullptr;
    state_->window = nullptr;
    state_->sink = nullptr;
}

// Measures the drawable in pixels, which can differ from the window's own units on a high-DPI
// display. A null or minimized window gives 0 x 0.
ClientSize SdlHost::clientSize(WindowHandle window) {
    ClientSize size;
    if (window == nullptr)
        return size;
    if ((SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & SDL_WINDOW_MINIMIZED) != 0)
        return size;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &size.width, &size.height);
    return size;
}

namespace {

// Clears the drawable to black (which covers every bar around the frame at once) and draws the
// texture, which holds the last frame uploaded, into `layout`.
void drawScaledTexture(GLuint texture, const ClientSize& size, const PixelRect& layout, bool drawFrame) {
    glViewport(0, 0, size.width, size.height);
    // The flat frame must appear whatever the depth buffer holds.
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!drawFrame || layout.width <= 0 || layout.height <= 0)
        return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The projection maps one unit to one pixel with y = 0 at the top, as `layout` counts. Texture
    // row 0, the first row uploaded, therefore lands on the layout's top edge.
    glOrtho(0.0, size.width, size.height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const auto x0 = static_cast<GLfloat>(layout.x), y0 = static_cast<GLfloat>(layout.y);
    const auto x1 = static_cast<GLfloat>(layout.x + layout.width);
    const auto y1 = static_cast<GLfloat>(layout.y + layout.height);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f), glVertex2f(x0, y0);
    glTexCoord2f(1.0f, 0.0f), glVertex2f(x1, y0);
    glTexCoord2f(1.0f, 1.0f), glVertex2f(x1, y1);
    glTexCoord2f(0.0f, 1.0f), glVertex2f(x0, y1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

// An empty layout or missing pixels still give a black window with the view drawn on it.
void SdlHost::paintFrame(WindowHandle window, const std::vector<PixelRect>&, const PixelRect& layout,
                         const FramePixels& frame) {
    if (window == nullptr || static_cast<SDL_Window*>(window) != state_->window)
        return;
    const ClientSize size = clientSize(window);
    SDL_GL_MakeCurrent(state_->window, state_->context);
    const bool drawFrame = layout.width > 0 && layout.height > 0 && frame.pixels != nullptr;
    if (drawFrame) {
        glBindTexture(GL_TEXTURE_2D, state_->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // 0xFFRRGGBB in memory order is B, G, R, A.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, frame.width, frame.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     frame.pixels);
    }
    // The view has to come after this call, whose clear would wipe it.
    drawScaledTexture(state_->texture, size, layout, drawFrame);
    if (state_->gl->viewport != nullptr)
        state_->gl->viewport->paintInHost();
    // Together with the uploaded texture, these values let readBackClient repeat the paint after
    // the caller's pixels are gone.
    state_->lastLayout = layout;
    state_->lastDrewFrame = drawFrame;
    state_->painted = true;
    SDL_GL_SwapWindow(state_->window);
}

// Returns nothing before the first paint, for a foreign window or while the client area is empty.
// Redrawing sends the view another Paint event, so its handler runs here too.
std::vector<std::uint32_t> SdlHost::readBackClient(WindowHandle window, ClientSize& size) {
    size = ClientSize{};
    if (window == nullptr || static_cast<SDL_Window*>(window) != state_->window || !state_->painted)
        return {};
    size = clientSize(window);
    if (size.width <= 0 || size.height <= 0)
        return {};
    // The front buffer is not readable everywhere (not with the off-screen driver): the last paint is
    // drawn again, from the texture it uploaded, into the back buffer and read there, unswapped.
    SDL_GL_MakeCurrent(state_->window, state_->context);
    drawScaledTexture(state_->texture, size, state_->lastLayout, state_->lastDrewFrame);
    if (state_->gl->viewport != nullptr)
        state_->gl->viewport->paintInHost();
    glFinish();
    const auto w = static_cast<std::size_t>(size.width), h = static_cast<std::size_t>(size.height);
    std::vector<std::uint32_t> bottomUp(w * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.width, size.height, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR)
        return {};
    // GL delivers the bottom row first, so the rows are turned over: with h = 200, output row 0
    // comes from row 199. The OR forces alpha to 0xFF, whatever the buffer held there.
    std::vector<std::uint32_t> pixels(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x)
            pixels[y * w + x] = bottomUp[(h - 1 - y) * w + x] | 0xFF000000u;
    }
    return pixels;
}

namespace {
SDL_Window* sdlWindow(WindowHandle window) {
    return static_cast<SDL_Window*>(window);
}
// A null window has no flags, so the queries built on this answer false for it.
bool hasFlag(WindowHandle window, Uint32 flag) {
    return window != nullptr && (SDL_GetWindowFlags(sdlWindow(window)) & flag) != 0;
}
PixelRect rectOf(const SDL_Rect& r) {
    return PixelRect{r.x, r.y, r.w, r.h};
}
}  // namespace

bool SdlHost::windowVisible(WindowHandle window) {
    return hasFlag(window, SDL_WINDOW_SHOWN);
}

bool SdlHost::windowMinimized(WindowHandle window) {
    return hasFlag(window, SDL_WINDOW_MINIMIZED);
}

bool SdlHost::windowMaximized(WindowHandle window) {
    return hasFlag(window, SDL_WINDOW_MAXIMIZED);
}

void SdlHost::restoreWindow(WindowHandle window) {
    SDL_RestoreWindow(sdlWindow(window));
}

bool SdlHost::isForegroundRoot(WindowHandle window) {
    return hasFlag(window, SDL_WINDOW_INPUT_FOCUS);
}

bool SdlHost::keyHeld(WindowHandle window, std::uint32_t virtualKey) {
    // SDL clears its keyboard state when the focus leaves, but only once the event was pumped: the
    // focus is checked too.
    if (virtualKey == 0 || !isForegroundRoot(window))
        return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (state == nullptr)
        return false;
    // SDL keeps its state by scancode, while the caller asks for a virtual key. Each held scancode
    // is translated through the current layout until one matches.
    for (int scancode = 0; scancode < count; ++scancode) {
        if (state[scancode] != 0 &&
            virtualKeyFromSdl(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode))) == virtualKey)
            return true;
    }
    return false;
}

MonitorArea SdlHost::nearestMonitor(WindowHandle window) {
    // SDL reports a failure as -1, which becomes display 0.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(sdlWindow(window)));
    // These numbers remain as the monitor when the bounds query fails and writes nothing.
    SDL_Rect full{0, 0, 1280, 1000};
    SDL_GetDisplayBounds(display, &full);
    SDL_Rect work = full;
    if (SDL_GetDisplayUsableBounds(display, &work) != 0)
        work = full;
    return MonitorArea{rectOf(full), rectOf(work)};
}

// Fullscreen has no borders, so the client size is the outer size. Otherwise the borders are
// added: 960 x 600 with 30 on top and 1 on each other side gives 962 x 631. Borders that SDL
// cannot report count as zero.
ClientSize SdlHost::outerSizeForClient(WindowHandle window, bool fullscreen, std::int32_t clientWidth,
                                       std::int32_t clientHeight) {
    if (fullscreen)
        return ClientSize{clientWidth, clientHeight};
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(sdlWindow(window), &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    return ClientSize{clientWidth + left + right, clientHeight + top + bottom};
}

// Reverses outerSizeForClient, because SDL sizes and places the client area while `outer` includes
// the borders. With the same borders, 962 x 631 at (100, 50) becomes a client of 960 x 600 at
// (101, 80). In fullscreen `outer` is not used: SDL takes the desktop's size.
void SdlHost::setWindowFrame(WindowHandle window, bool fullscreen, const PixelRect& outer) {
    SDL_Window* w = sdlWindow(window);
    if (fullscreen) {
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Fullscreen is left first, so that the borders and the new size apply to the ordinary
        // window.
        SDL_SetWindowFullscreen(w, 0);
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0)
            top = left = bottom = right = 0;
        // SDL rejects a size below 1, which a small `outer` could produce once its borders are
        // subtracted.
        SDL_SetWindowSize(w, std::max(1, outer.width - left - right),
                          std::max(1, outer.height - top - bottom));
        SDL_SetWindowPosition(w, outer.x + left, outer.y + top);
    }
    state_->dirty = true;
}

// Relative mode makes SDL hide the cursor and report movement even where the cursor would have
// stopped at an edge.
bool SdlHost::registerRawMouse(WindowHandle) {
    return SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
}

void SdlHost::unregisterRawMouse() {
    SDL_SetRelativeMouseMode(SDL_FALSE);
}

bool SdlHost::confineCursorToClient(WindowHandle window) {
    SDL_SetWindowGrab(sdlWindow(window), SDL_TRUE);
    return true;
}

void SdlHost::freeCursor() {
    // After destroyWindow there is no window left to release the grab from.
    if (state_->window != nullptr)
        SDL_SetWindowGrab(state_->window, SDL_FALSE);
}

void SdlHost::setCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Measures display 0, and stays 0 x 0 when the query fails.
ClientSize SdlHost::desktopSize(bool) {
    SDL_Rect full{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &full);
    return ClientSize{full.w, full.h};
}

// The surface holds the shared block rather than a copy of the window pointer, so it may be made
// before the main window and still find it later.
std::unique_ptr<GlViewportSurface> SdlHost::createGlViewportSurface() {
    return std::make_unique<SdlGlViewportSurface>(state_->gl);
}

void SdlHost::detach(WindowEventSink* sink) {
    // Only the current sink is removed, so a late call from an earlier one cannot cut off its
    // successor.
    if (state_->sink == sink)
        state_->sink = nullptr;
}

// Only records the request. The loop acts on it once the running handler returns, so handlers may
// call this.
void SdlHost::postQuit(int exitCode) {
    state_->quit = true;
    state_->quitCode = exitCode;
}

// Each round waits for an event or the timer's due time, drains the queue, sends at most one Timer
// event and then paints if asked. It ends after postQuit or once the window is gone.
int SdlHost::runMessageLoop() {
    // As a child window would, the shown view takes the pointer over its rectangle.
    auto deliver = [this](const WindowEvent& event) -> EventResult {
        // Looked up anew for each event, because a handler may have created or destroyed the view
        // in between.
        SdlGlViewportSurface* view = state_->gl->viewport;
        if (view != nullptr && view->takesPointer(event))
            return view->deliverPointer(event);
        if (!state_->gl->deliverToMain)
            return EventResult::byDefault();
        return state_->gl->deliverToMain(event);
    };
    while (!state_->quit) {
        int timeout = 100;
        if (state_->timerPeriod != 0) {
            // The signed difference stays right across the 32-bit wrap: a due time of 5 seen at
            // 0xFFFFFFFB gives 10 ms. A negative result means the timer is overdue, so the loop
            // does not wait.
            const auto wait = static_cast<std::int32_t>(state_->nextTimer - tickCount());
            timeout = wait < 0 ? 0 : wait;
        }
        SDL_Event sdl;
        if (SDL_WaitEventTimeout(&sdl, timeout) == 1) {
            do {
                for (const WindowEvent& event : translateSdlEvent(sdl)) {
                    const EventResult result = deliver(event);
                    // The default handling of a close request destroys the window.
                    if (event.type == EventType::Close && result.useDefault)
                        destroyWindow(handleOf(state_->window));
                    if (state_->quit)
                        break;
                }
            } while (!state_->quit && SDL_PollEvent(&sdl) == 1);
        }
        if (state_->quit)
            break;
        if (state_->timerPeriod != 0 && static_cast<std::int32_t>(tickCount() - state_->nextTimer) >= 0) {
            // Timer messages merge when a tick takes long: the next one sees a larger elapsed time.
            state_->nextTimer = tickCount() + state_->timerPeriod;
            WindowEvent timer;
            timer.type = EventType::Timer;
            timer.timerId = 1;
            deliver(timer);
        }
        // Painting comes after the timer, so what a tick invalidates is shown in the same round.
        // Several requests collapse into one paint.
        if ((state_->dirty || state_->gl->repaintRequested) && state_->window != nullptr && !state_->quit)
            updateWindow(handleOf(state_->window));
        // A window destroyed without postQuit would otherwise leave the loop running with nothing
        // to serve; `quitCode` is then still 0.
        if (state_->window == nullptr && !state_->quit)
            break;
    }
    return state_->quitCode;
}

}  // namespace platform
