// The window seam over SDL2: the event loop, the window with its OpenGL 4.5
// core context, the surface that shows the renderer's frames, and the UI
// toolkit's SDL2 bridge with the cockpit cursors. Everything above it
// (window_events.cpp, presentation.cpp, the frame) sees only WindowEvent,
// Surface and UiInputBridge. Needs SDL's video subsystem with an OpenGL-capable driver
// (x11 under Xvfb in the tests) and a 4.5 core context from it.
//
// The UI's keys, buttons, wheel and text go through the UI input queue
// (ui_input_queue.hpp), which hands them to the toolkit a frame at a time;
// the toolkit's SDL2 backend keeps the pointer position, the cursor shapes
// and the clipboard.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/app/presentation.hpp"
#include "corvane/app/ui_input_queue.hpp"
#include "corvane/app/window.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/render/world/scenery.hpp"

// The UI toolkit's SDL2 bridge, compiled from the package's backend source.
#include <imgui_impl_sdl.h>

namespace corvane {

// The key codes are the window library's scancodes.
static_assert(kKeyB == SDL_SCANCODE_B && kKeyC == SDL_SCANCODE_C && kKeyF == SDL_SCANCODE_F &&
              kKeyG == SDL_SCANCODE_G && kKeyM == SDL_SCANCODE_M && kKeyO == SDL_SCANCODE_O &&
              kKeyP == SDL_SCANCODE_P && kKeyR == SDL_SCANCODE_R && kKeyU == SDL_SCANCODE_U &&
              kKeyV == SDL_SCANCODE_V && kKeyY == SDL_SCANCODE_Y);
static_assert(kKey1 == SDL_SCANCODE_1 && kKey2 == SDL_SCANCODE_2 && kKey3 == SDL_SCANCODE_3 &&
              kKey4 == SDL_SCANCODE_4 && kKey5 == SDL_SCANCODE_5 && kKey8 == SDL_SCANCODE_8 &&
              kKey9 == SDL_SCANCODE_9);
static_assert(kKeyReturn == SDL_SCANCODE_RETURN && kKeyEscape == SDL_SCANCODE_ESCAPE &&
              kKeySlash == SDL_SCANCODE_SLASH && kKeyKeypad1 == SDL_SCANCODE_KP_1 &&
              kKeyKeypad9 == SDL_SCANCODE_KP_9 && kKeyKeypad0 == SDL_SCANCODE_KP_0);
static_assert(HeldKeys::kKeyCodes == SDL_NUM_SCANCODES, "held keys cover every scancode");

static_assert(kKeyW == SDL_SCANCODE_W && kKeyS == SDL_SCANCODE_S && kKeyA == SDL_SCANCODE_A &&
              kKeyD == SDL_SCANCODE_D && kKeyE == SDL_SCANCODE_E && kKeyQ == SDL_SCANCODE_Q);
static_assert(kKeyUp == SDL_SCANCODE_UP && kKeyDown == SDL_SCANCODE_DOWN && kKeyLeft == SDL_SCANCODE_LEFT &&
              kKeyRight == SDL_SCANCODE_RIGHT);
static_assert(kKeyComma == SDL_SCANCODE_COMMA && kKeyPeriod == SDL_SCANCODE_PERIOD &&
              kKeyMinus == SDL_SCANCODE_MINUS && kKeyEquals == SDL_SCANCODE_EQUALS &&
              kKeyLeftBracket == SDL_SCANCODE_LEFTBRACKET && kKeyRightBracket == SDL_SCANCODE_RIGHTBRACKET);
static_assert(kKeyF1 == SDL_SCANCODE_F1 && kKeyF2 == SDL_SCANCODE_F2 && kKeyF5 == SDL_SCANCODE_F5 &&
              kKeyF6 == SDL_SCANCODE_F6 && kKeyPageUp == SDL_SCANCODE_PAGEUP &&
              kKeyPageDown == SDL_SCANCODE_PAGEDOWN);
static_assert(kKeyLeftShift == SDL_SCANCODE_LSHIFT && kKeyRightShift == SDL_SCANCODE_RSHIFT &&
              kKeyLeftCtrl == SDL_SCANCODE_LCTRL && kKeyRightCtrl == SDL_SCANCODE_RCTRL &&
              kKeyLeftAlt == SDL_SCANCODE_LALT && kKeyRightAlt == SDL_SCANCODE_RALT &&
              kKeyLeftGui == SDL_SCANCODE_LGUI && kKeyRightGui == SDL_SCANCODE_RGUI);
static_assert(kKeyX == SDL_SCANCODE_X && kKeyZ == SDL_SCANCODE_Z && kKeyBackspace == SDL_SCANCODE_BACKSPACE &&
              kKeyTab == SDL_SCANCODE_TAB && kKeySpace == SDL_SCANCODE_SPACE && kKeyInsert == SDL_SCANCODE_INSERT &&
              kKeyHome == SDL_SCANCODE_HOME && kKeyDelete == SDL_SCANCODE_DELETE && kKeyEnd == SDL_SCANCODE_END &&
              kKeyKeypadEnter == SDL_SCANCODE_KP_ENTER);
static_assert(UiInputQueue::kKeyCodes == SDL_NUM_SCANCODES, "the UI's queue covers every scancode");

namespace {

constexpr int kGlMajor = 4;
constexpr int kGlMinor = 5;

// The user event that carries a redraw request; registered with the loop.
Uint32 g_redraw_event = static_cast<Uint32>(-1);
// At most one event loop per process.
bool g_loop_created = false;

std::string sdl_error() {
    const char* e = SDL_GetError();
    return (e && *e) ? std::string(e) : std::string("unknown SDL error");
}

// ---------------------------------------------------------------------------
// Surface: the GL context's default framebuffer
// ---------------------------------------------------------------------------

class SdlGlSurface final : public Surface {
public:
    SdlGlSurface(std::shared_ptr<SDL_Window> window, SDL_GLContext context)
        : window_(std::move(window)), context_(context) {}
    ~SdlGlSurface() override {
        target_.reset();  // its GL objects go while the context lives
        if (context_) SDL_GL_DeleteContext(context_);
    }
    SdlGlSurface(const SdlGlSurface&) = delete;
    SdlGlSurface& operator=(const SdlGlSurface&) = delete;

    tl::expected<void, SurfaceError> acquire() override {
        if (glGetGraphicsResetStatus() != GL_NO_ERROR) return tl::unexpected(SurfaceError::Lost);
        bool out_of_memory = false;
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
            if (e == GL_OUT_OF_MEMORY) out_of_memory = true;
        if (out_of_memory) return tl::unexpected(SurfaceError::OutOfMemory);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_.get(), &w, &h);
        if (static_cast<std::uint32_t>(std::max(w, 1)) != width_ || static_cast<std::uint32_t>(std::max(h, 1)) != height_)
            return tl::unexpected(SurfaceError::Outdated);
        return {};
    }

    void present(const gl::FrameTarget& frame) override {
        frame.blit_to_window(width_, height_);
        SDL_GL_SwapWindow(window_.get());
    }

    void configure(std::uint32_t width, std::uint32_t height) override {
        width_ = std::max<std::uint32_t>(width, 1);
        height_ = std::max<std::uint32_t>(height, 1);
        SDL_GL_SetSwapInterval(1);
    }

    gl::FrameTarget* frame_target(const SurfaceConfig& config) override {
        const std::uint32_t w = std::max<std::uint32_t>(config.width, 1);
        const std::uint32_t h = std::max<std::uint32_t>(config.height, 1);
        if (!target_ || target_->width() != w || target_->height() != h || target_format_ != config.format) {
            target_.reset();
            auto made = gl::FrameTarget::create(w, h, config.format, "window_frame");
            if (!made) {
                logger_for("corvane").warn("Surface error: {}", made.error().text);
                return nullptr;
            }
            target_ = std::move(*made);
            target_format_ = config.format;
        }
        return &*target_;
    }

private:
    std::shared_ptr<SDL_Window> window_;
    SDL_GLContext context_ = nullptr;
    std::uint32_t width_ = 1, height_ = 1;
    std::optional<gl::FrameTarget> target_;
    gl::TextureFormat target_format_ = gl::TextureFormat::Rgba8UnormSrgb;
};

// ---------------------------------------------------------------------------
// The UI toolkit's SDL2 bridge
// ---------------------------------------------------------------------------

// The cockpit cursors, made once per bridge: the window library's system
// cursors, and the open and closed hands drawn here from 16 × 16 pictures
// ('#' outline, '.' fill, ' ' clear) with the hot spot at their centre.
constexpr int kHandSize = 16;
using HandPicture = std::array<std::string_view, kHandSize>;
constexpr HandPicture kOpenHand{
    "      ##        ",
    "   ## #..###    ",
    "  #..##..#..#   ",
    "  #..##..#..# # ",
    "   #..#..#..##.#",
    "   #..#..#..#..#",
    " ## #.......#..#",
    "#..##..........#",
    "#...#.........# ",
    " #............# ",
    "  #...........# ",
    "  #..........#  ",
    "   #.........#  ",
    "    #.......#   ",
    "     #......#   ",
    "     ########   ",
};
constexpr HandPicture kClosedHand{
    "                ",
    "                ",
    "                ",
    "     ## ## ##   ",
    "    #..#..#..## ",
    "    #........#.#",
    "   ###.........#",
    "  #..#.........#",
    "  #............#",
    "   #..........# ",
    "   #..........# ",
    "    #.........# ",
    "     #.......#  ",
    "      #......#  ",
    "      ########  ",
    "                ",
};
static_assert(std::ranges::all_of(kOpenHand, [](std::string_view row) { return row.size() == kHandSize; }) &&
              std::ranges::all_of(kClosedHand, [](std::string_view row) { return row.size() == kHandSize; }));

SDL_Cursor* make_hand_cursor(const HandPicture& picture) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kHandSize, kHandSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < kHandSize; ++y) {
        for (int x = 0; x < kHandSize; ++x) {
            const char c = picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const std::uint8_t level = c == '.' ? 255 : 0;
            std::uint8_t* px = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch + 4 * x;
            px[0] = px[1] = px[2] = level;
            px[3] = c == ' ' ? 0 : 255;
        }
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, kHandSize / 2, kHandSize / 2);
    SDL_FreeSurface(surface);
    return cursor;
}

class CockpitCursorSet {
public:
    CockpitCursorSet() {
        at(CockpitCursor::Arrow) = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        at(CockpitCursor::ResizeUpDown) = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENS);
        at(CockpitCursor::ResizeLeftRight) = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE);
        at(CockpitCursor::Move) = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEALL);
        at(CockpitCursor::PointingHand) = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        at(CockpitCursor::OpenHand) = make_hand_cursor(kOpenHand);
        at(CockpitCursor::ClosedHand) = make_hand_cursor(kClosedHand);
    }
    ~CockpitCursorSet() {
        for (SDL_Cursor* c : cursors_)
            if (c) SDL_FreeCursor(c);
    }
    CockpitCursorSet(const CockpitCursorSet&) = delete;
    CockpitCursorSet& operator=(const CockpitCursorSet&) = delete;

    // The cursor of `kind`; null for None and for one SDL could not make.
    SDL_Cursor* get(CockpitCursor kind) const { return cursors_[static_cast<std::size_t>(kind)]; }

private:
    SDL_Cursor*& at(CockpitCursor kind) { return cursors_[static_cast<std::size_t>(kind)]; }
    std::array<SDL_Cursor*, static_cast<std::size_t>(CockpitCursor::PointingHand) + 1> cursors_{};
};

class SdlUiBridge final : public WindowUiBridge {
public:
    SdlUiBridge(ImGuiContext* ctx, SDL_Window* window, SDL_GLContext gl_context) : ctx_(ctx), window_(window) {
        ImGui::SetCurrentContext(ctx_);
        ImGui_ImplSDL2_InitForOpenGL(window_, gl_context);
    }
    ~SdlUiBridge() override {
        ImGui::SetCurrentContext(ctx_);
        ImGui_ImplSDL2_Shutdown();
    }
    SdlUiBridge(const SdlUiBridge&) = delete;
    SdlUiBridge& operator=(const SdlUiBridge&) = delete;

    // The raw event, before the program sees it: the UI's share of it
    // joins the queue.
    void process(const SDL_Event& event) {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            queue_.key(static_cast<KeyCode>(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const auto button = toolkit_button(event.button.button))
                queue_.button(*button, event.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(event.button.x),
                              static_cast<float>(event.button.y));
            break;
        case SDL_MOUSEWHEEL:
            // One step per event, as the toolkit's own backend counts them.
            queue_.wheel(static_cast<float>((event.wheel.x > 0) - (event.wheel.x < 0)),
                         static_cast<float>((event.wheel.y > 0) - (event.wheel.y < 0)));
            break;
        case SDL_TEXTINPUT: queue_.text(event.text.text); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) queue_.focus_lost();
            break;
        default: break;
        }
    }

    // Whether the UI holds a text field (it had one in its last pass).
    bool holds_text_field() const { return io().WantTextInput; }

    UiScreen screen() const override {
        int w = 0, h = 0, logical_w = 0, logical_h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        SDL_GetWindowSize(window_, &logical_w, &logical_h);
        UiScreen s;
        s.width_px = static_cast<std::uint32_t>(std::max(w, 0));
        s.height_px = static_cast<std::uint32_t>(std::max(h, 0));
        s.scale = logical_w > 0 ? static_cast<float>(w) / static_cast<float>(logical_w) : 1.0f;
        return s;
    }

    // The backend's new frame reads the pointer and sets the cursor; the
    // frame's display size and time step are kept.
    void take_input(ImGuiIO& io) override {
        const ImVec2 size = io.DisplaySize;
        const ImVec2 scale = io.DisplayFramebufferScale;
        const float dt = io.DeltaTime;
        ImGui_ImplSDL2_NewFrame();
        io.DisplaySize = size;
        io.DisplayFramebufferScale = scale;
        io.DeltaTime = dt;
        // While the pointer is over the window, its position is the one the
        // window's own motion events gave. The backend reads the global
        // state, which SDL's X11 driver refreshes only from XInput2 raw
        // motion: pointers that send none (xdotool, some remote desktops)
        // would leave it stale.
        if (SDL_GetMouseFocus() == window_) {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
        }
        // Keys, buttons, wheel and text: this frame's share of the queue,
        // over the backend's reading of the buttons.
        queue_.apply(io);
    }
    // A cockpit cursor holds the toolkit's cursor changes off until the
    // pointer leaves the manipulator; then the backend's next frame shows
    // the toolkit's cursor again.
    void apply_output(ImGuiIO& io, CockpitCursor cursor) override {
        SDL_Cursor* shape = cursors_.get(cursor);
        if (!shape) {
            if (shown_cursor_) io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
            shown_cursor_ = nullptr;
            return;
        }
        io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        if (shape == shown_cursor_) return;
        shown_cursor_ = shape;
        SDL_SetCursor(shape);
        SDL_ShowCursor(SDL_TRUE);
    }

    // The keyboard is the UI's while it edits a text field or holds a
    // widget, and while a menu or a drop-down list is open: Escape then
    // closes the menu (the UI pass) and no key flies the aircraft. (The
    // toolkit claims the pointer for an open popup itself, not the keys.)
    bool wants_keyboard() const override {
        return io().WantCaptureKeyboard ||
               ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    }
    bool wants_pointer() const override { return io().WantCaptureMouse; }

private:
    // The toolkit's index of a window library button; none for others.
    static std::optional<std::size_t> toolkit_button(Uint8 button) {
        switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return std::nullopt;
        }
    }
    const ImGuiIO& io() const {
        ImGui::SetCurrentContext(ctx_);
        return ImGui::GetIO();
    }
    ImGuiContext* ctx_;
    SDL_Window* window_;
    UiInputQueue queue_;
    CockpitCursorSet cursors_;
    // The cockpit cursor shown; set while the toolkit's cursor changes are
    // held off.
    SDL_Cursor* shown_cursor_ = nullptr;
};

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

// Window pixels per logical pixel of the event coordinates.
float pixel_scale(SDL_Window* window) {
    int w = 0, h = 0, logical_w = 0, logical_h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    SDL_GetWindowSize(window, &logical_w, &logical_h);
    return logical_w > 0 && w > 0 ? static_cast<float>(w) / static_cast<float>(logical_w) : 1.0f;
}

// The keyboard as SDL reports it (which it resets when the window loses the
// keyboard focus).
WindowEvent keyboard_state() {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    const auto size = static_cast<std::size_t>(std::max(count, 0));
    return WindowEvent::keyboard_state(std::span<const std::uint8_t>(keys, size));
}

std::optional<WindowEvent> translate(const SDL_Event& e, SDL_Window* window) {
    if (e.type == g_redraw_event) return WindowEvent::redraw_requested();
    switch (e.type) {
    case SDL_QUIT: return WindowEvent::close_requested();
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return WindowEvent::close_requested();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return keyboard_state();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            return WindowEvent::resized(static_cast<std::uint32_t>(std::max(w, 0)),
                                        static_cast<std::uint32_t>(std::max(h, 0)));
        }
        return std::nullopt;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return WindowEvent::key_event(static_cast<KeyCode>(e.key.keysym.scancode), e.type == SDL_KEYDOWN,
                                      e.key.repeat != 0);
    case SDL_MOUSEMOTION: {
        const float s = pixel_scale(window);
        return WindowEvent::cursor_moved(static_cast<float>(e.motion.x) * s, static_cast<float>(e.motion.y) * s);
    }
    case SDL_MOUSEWHEEL: {
        float lines = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = -lines;
        return WindowEvent::wheel_lines(lines);
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        PointerButton b = PointerButton::Other;
        if (e.button.button == SDL_BUTTON_LEFT) b = PointerButton::Left;
        if (e.button.button == SDL_BUTTON_RIGHT) b = PointerButton::Right;
        if (e.button.button == SDL_BUTTON_MIDDLE) b = PointerButton::Middle;
        return WindowEvent::mouse_button(b, e.type == SDL_MOUSEBUTTONDOWN);
    }
    default: return std::nullopt;
    }
}

// The formats a GL window's default framebuffer can be used as: 8-bit BGRA
// written as is, or the same bytes read as sRGB (the blit copies the
// renderer's encoded bytes without encoding them again).
constexpr std::array<SurfaceFormat, 2> kWindowFormats{SurfaceFormat::Bgra8Unorm, SurfaceFormat::Bgra8UnormSrgb};

}  // namespace

// ---------------------------------------------------------------------------
// Window start-up
// ---------------------------------------------------------------------------

void set_window_title(SDL_Window& window, std::string_view aircraft_name) {
    SDL_SetWindowTitle(&window, window_title(aircraft_name).c_str());
}

Result<void> on_resume(App& app) {
    if (app.window) return {};

    // Window: resizable, visible, 1280 × 800 logical pixels.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (const auto problem = window_driver_problem(driver ? driver : "", requested ? requested : ""))
        return fail("Failed to create window: " + *problem);
    const std::string title = window_title(app.aircraft.name);
    SDL_Window* raw = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWindowWidth,
                                       kWindowHeight,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                           SDL_WINDOW_SHOWN);
    if (!raw) return fail("Failed to create window: " + sdl_error());
    std::shared_ptr<SDL_Window> window(raw, SDL_DestroyWindow);

    // The GPU surface: the window's GL context.
    SDL_GLContext context = SDL_GL_CreateContext(raw);
    if (!context) return fail("Failed to create GPU surface: " + sdl_error());
    auto surface = std::make_unique<SdlGlSurface>(window, context);
    if (SDL_GL_MakeCurrent(raw, context) != 0) return fail("Failed to create GPU surface: " + sdl_error());

    // The adapter: an OpenGL 4.5 core context.
    GLint major = 0, minor = 0, profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    if (major * 10 + minor < kGlMajor * 10 + kGlMinor || (profile & GL_CONTEXT_CORE_PROFILE_BIT) == 0)
        return fail("No suitable GPU adapter found");

    // The device.
    auto device = GpuDevice::adopt_current_context("corvane_device");
    if (!device) return tl::unexpected(device.error());

    // Surface configuration, vertical synchronisation on.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(raw, &w, &h);
    auto config = window_surface_config(kWindowFormats, static_cast<std::uint32_t>(std::max(w, 0)),
                                        static_cast<std::uint32_t>(std::max(h, 0)));
    if (!config) return fail("No suitable GPU adapter found");
    surface->configure(config->width, config->height);

    // Renderer, world, scenery, aircraft model and its manipulators.
    auto renderer = Renderer::create(std::move(*device), *config);
    if (!renderer) return fail("Failed to request GPU device: " + renderer.error().text);
    renderer->build_airport_world(app.scene, app.sim_root);
    const std::size_t scenery =
        renderer->load_scenery(app.scene, app.sim_root, app.scenery_library, kSceneryRadiusM, kSceneryInstanceLimit);
    // Wearing the livery the launcher shows (the profile's last one, when listed).
    load_aircraft_model(app, *renderer);
    app.scenery_object_count = scenery;

    // Sound: a fresh engine with the aircraft's loops (silent without a device).
    app.audio.reset();
    app.audio.emplace(AudioEngine::create(app.profile.audio_muted));
    const std::filesystem::path folder =
        app.aircraft_path.has_parent_path() ? app.aircraft_path.parent_path() : app.sim_root;
    app.audio->load_engine_sounds(folder);

    // UI input for this window, then everything into the App.
    std::unique_ptr<UiInputBridge> ui;
    if (app.ui_ctx) ui = std::make_unique<SdlUiBridge>(app.ui_ctx.get(), raw, context);
    app.window = std::move(window);
    app.surface = std::move(surface);
    app.renderer.emplace(std::move(*renderer));
    app.ui_input = std::move(ui);
    app.last_frame_time = app.now();
    logger_for("corvane").info("Window {}x{} ({}), {} cockpit manipulators", config->width, config->height,
                               app.renderer->device.info().renderer, app.manipulators.size());
    return {};
}

void request_next_frame(App& app) {
    if (!app.window || g_redraw_event == static_cast<Uint32>(-1)) return;
    // One redraw waits in the queue at a time.
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, g_redraw_event, g_redraw_event) > 0) return;
    SDL_Event e{};
    e.type = g_redraw_event;
    e.user.windowID = SDL_GetWindowID(app.window.get());
    SDL_PushEvent(&e);
}

// ---------------------------------------------------------------------------
// The event loop
// ---------------------------------------------------------------------------

EventLoop::EventLoop(EventLoop&& other) noexcept : owns_video_(std::exchange(other.owns_video_, false)) {}
EventLoop& EventLoop::operator=(EventLoop&& other) noexcept {
    if (this != &other) {
        if (owns_video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        owns_video_ = std::exchange(other.owns_video_, false);
    }
    return *this;
}
EventLoop::~EventLoop() {
    if (owns_video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Result<EventLoop> create_event_loop() {
    if (g_loop_created) return fail("Failed to create event loop: an event loop exists already in this process");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("Failed to create event loop: " + sdl_error());
    if (g_redraw_event == static_cast<Uint32>(-1)) g_redraw_event = SDL_RegisterEvents(1);
    if (g_redraw_event == static_cast<Uint32>(-1)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("Failed to create event loop: no user event left for redraw requests");
    }
    g_loop_created = true;
    EventLoop loop;
    loop.owns_video_ = true;
    return loop;
}

LoopResult run_event_loop_for(EventLoop& loop, App& app, std::size_t max_passes) {
    if (!loop.valid()) return tl::unexpected(LoopError{false, Error("the event loop was moved away")});
    auto stop = [](std::string text) { return tl::unexpected(LoopError{true, Error(std::move(text))}); };
    EventLoopControl control;
    if (auto resumed = on_resume(app); !resumed) return stop(resumed.error().text);
    const Uint64 started = SDL_GetPerformanceCounter();
    std::size_t frames = 0;
    for (std::size_t pass = 0; pass < max_passes && !control.exit_requested; ++pass) {
        SDL_Event e;
        while (!control.exit_requested && SDL_PollEvent(&e)) {
            auto* bridge = dynamic_cast<SdlUiBridge*>(app.ui_input.get());
            if (bridge) bridge->process(e);
            if (auto event = translate(e, app.window.get())) {
                if (event->kind == WindowEventKind::RedrawRequested) {
                    ++frames;
                    // While a text field has the keyboard the program sees
                    // no key presses, so each frame the held keys follow
                    // the keyboard itself: none stays held that is up.
                    if (bridge && bridge->holds_text_field()) handle_window_event(app, control, keyboard_state());
                }
                handle_window_event(app, control, *event);
            }
        }
        if (control.exit_requested) break;
        request_next_frame(app);
    }
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    logger_for("corvane").debug("Event loop: {} frames in {:.1f} s ({:.1f} frames/s)", frames, seconds,
                                seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0);
    if (control.failure) return stop(*control.failure);
    return {};
}

LoopResult run_event_loop(EventLoop& loop, App& app) {
    return run_event_loop_for(loop, app, static_cast<std::size_t>(-1));
}

}  // namespace corvane
