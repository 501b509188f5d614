#include "platform/wayland/sway/wayland_session.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>
#include <functional>
#include <vector>

#include <wayland-client.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace platform::wayland::sway {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPointerSettleMs = 150;
constexpr int kPointerEnterMs = 20;

std::uint32_t NowMs() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

// A whole US keyboard from the system's XKB data; only the zoom chord uses it.
constexpr char kKeymap[] =
    "xkb_keymap {\n"
    "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
    "  xkb_types { include \"complete\" };\n"
    "  xkb_compat { include \"complete\" };\n"
    "  xkb_symbols { include \"pc+us+inet(evdev)\" };\n"
    "};\n";

struct Output {
    wl_output* output = nullptr;
    std::uint32_t name = 0;  // the registry's
    std::string connector;   // e.g. HEADLESS-1, from wl_output 4
};

// A shared-memory file mapped here and offered to the compositor as a pool,
// with one buffer of the current copy's size in it. The file only grows;
// a copy of another size makes a new buffer in the same pages (cheap), not
// new pages (each first touch of a fresh mapping costs a page fault).
struct ShmBuffer {
    int fd = -1;
    void* data = MAP_FAILED;
    std::size_t capacity = 0;
    wl_shm_pool* pool = nullptr;
    wl_buffer* buffer = nullptr;
    std::uint32_t format = 0;
    int width = 0, height = 0, stride = 0;

    void DropBuffer() {
        if (buffer) wl_buffer_destroy(buffer);
        buffer = nullptr;
    }
    void Release() {
        DropBuffer();
        if (pool) wl_shm_pool_destroy(pool);
        if (data != MAP_FAILED) munmap(data, capacity);
        if (fd >= 0) close(fd);
        *this = ShmBuffer{};
    }
    bool Fits(std::uint32_t f, int w, int h, int s) const {
        return buffer && format == f && width == w && height == h && stride == s;
    }
};

struct FrameState {
    bool shmOffered = false;
    bool buffersListed = false;
    bool ready = false;
    bool failed = false;
    std::uint32_t format = 0, width = 0, height = 0, stride = 0, flags = 0;
};

}  // namespace

struct WaylandSession::Impl {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    std::uint32_t screencopyVersion = 0;
    zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager = nullptr;
    zwlr_virtual_pointer_v1* pointer = nullptr;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    std::vector<Output> outputs;
    ShmBuffer buffer;
    int buffersMade = 0;
    std::string problem;

    bool Broken() {
        if (!display) return true;
        if (wl_display_get_error(display) != 0) {
            if (problem.empty()) problem = "The game cannot be read: the connection to the Wayland compositor failed";
            return true;
        }
        return false;
    }

    // Reads and dispatches events until `done` or the time is up.
    bool DispatchUntil(const std::function<bool()>& done, int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (Broken()) return false;
            while (wl_display_prepare_read(display) != 0) {
                if (wl_display_dispatch_pending(display) < 0) return false;
                if (done()) return true;
            }
            wl_display_flush(display);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd p{wl_display_get_fd(display), POLLIN, 0};
            const int ready = left > 0 ? poll(&p, 1, static_cast<int>(left)) : 0;
            if (ready <= 0) {
                wl_display_cancel_read(display);
                if (left <= 0) return false;
                continue;
            }
            if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) return false;
        }
        return true;
    }

    bool Roundtrip(int timeoutMs = 1000) {
        bool done = false;
        wl_callback* callback = wl_display_sync(display);
        static const wl_callback_listener listener = {
            [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
        wl_callback_add_listener(callback, &listener, &done);
        const bool ok = DispatchUntil([&] { return done; }, timeoutMs);
        wl_callback_destroy(callback);
        return ok;
    }

    bool Flush() {
        if (Broken()) return false;
        return wl_display_flush(display) >= 0 || errno == EAGAIN;
    }

    bool EnsurePointer() {
        if (pointer) return true;
        if (!pointerManager || Broken()) return false;
        pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointerManager, seat);
        if (!pointer || !Roundtrip()) return false;
        // A seat that had no pointer before (a headless one) now announces
        // one; programs bind it only then, and an event sent before that is
        // lost to them. Give them a moment, once.
        DispatchUntil([] { return false; }, kPointerSettleMs);
        return !Broken();
    }

    bool EnsureKeyboard() {
        if (keyboard) return true;
        if (!keyboardManager || !seat || Broken()) return false;
        const int fd = memfd_create("quillrush-keymap", MFD_CLOEXEC);
        if (fd < 0) return false;
        const std::size_t size = sizeof kKeymap;  // the closing NUL included, as compositors expect
        if (write(fd, kKeymap, size) != static_cast<ssize_t>(size)) {
            close(fd);
            return false;
        }
        keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboardManager, seat);
        // The request carries a duplicate of the descriptor.
        zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
        close(fd);
        // As with the pointer: a seat that had no keyboard announces one, and
        // programs take keys only once they have bound it.
        if (!Roundtrip()) return false;
        DispatchUntil([] { return false; }, kPointerSettleMs);
        return !Broken();
    }

    // Pages made (the file grew) count as a buffer made.
    bool MakeBuffer(std::uint32_t format, int width, int height, int stride) {
        const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
        buffer.DropBuffer();
        if (size > buffer.capacity) {
            buffer.Release();
            buffer.fd = memfd_create("quillrush-capture", MFD_CLOEXEC);
            if (buffer.fd < 0 || ftruncate(buffer.fd, static_cast<off_t>(size)) != 0) {
                buffer.Release();
                return false;
            }
            buffer.data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, buffer.fd, 0);
            if (buffer.data == MAP_FAILED) {
                buffer.Release();
                return false;
            }
            buffer.capacity = size;
            buffer.pool = wl_shm_create_pool(shm, buffer.fd, static_cast<std::int32_t>(size));
            ++buffersMade;
        }
        buffer.buffer = wl_shm_pool_create_buffer(buffer.pool, 0, width, height, stride, format);
        buffer.format = format;
        buffer.width = width;
        buffer.height = height;
        buffer.stride = stride;
        return buffer.buffer != nullptr;
    }

    ~Impl() {
        buffer.Release();
        if (keyboard) zwp_virtual_keyboard_v1_destroy(keyboard);
        if (pointer) zwlr_virtual_pointer_v1_destroy(pointer);
        if (keyboardManager) zwp_virtual_keyboard_manager_v1_destroy(keyboardManager);
        if (pointerManager) zwlr_virtual_pointer_manager_v1_destroy(pointerManager);
        if (screencopy) zwlr_screencopy_manager_v1_destroy(screencopy);
        for (Output& output : outputs) {
            if (wl_output_get_version(output.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
                wl_output_release(output.output);
            else
                wl_output_destroy(output.output);
        }
        if (seat) wl_seat_destroy(seat);
        if (shm) wl_shm_destroy(shm);
        if (registry) wl_registry_destroy(registry);
        if (display) {
            wl_display_flush(display);
            wl_display_disconnect(display);
        }
    }
};

namespace {

void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    const char*, const char*, std::int32_t) {}
void OutputMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
void OutputDone(void*, wl_output*) {}
void OutputScale(void*, wl_output*, std::int32_t) {}
void OutputName(void* data, wl_output* output, const char* name) {
    auto* impl = static_cast<WaylandSession::Impl*>(data);
    for (Output& o : impl->outputs)
        if (o.output == output) o.connector = name ? name : "";
}
void OutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode,      OutputDone,
                                            OutputScale,    OutputName,      OutputDescription};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    auto* impl = static_cast<WaylandSession::Impl*>(data);
    const std::string_view what(interface);
    auto bind = [&](const wl_interface* type, std::uint32_t most) {
        return wl_registry_bind(registry, name, type, std::min(version, most));
    };
    if (what == wl_shm_interface.name && !impl->shm) {
        impl->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (what == wl_seat_interface.name && !impl->seat) {
        impl->seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 1));
    } else if (what == wl_output_interface.name) {
        auto* output = static_cast<wl_output*>(bind(&wl_output_interface, 4));
        impl->outputs.push_back({output, name, {}});
        wl_output_add_listener(output, &kOutputListener, impl);
    } else if (what == zwlr_screencopy_manager_v1_interface.name && !impl->screencopy) {
        impl->screencopyVersion = std::min(version, 3u);
        impl->screencopy = static_cast<zwlr_screencopy_manager_v1*>(bind(&zwlr_screencopy_manager_v1_interface, 3));
    } else if (what == zwlr_virtual_pointer_manager_v1_interface.name && !impl->pointerManager) {
        impl->pointerManager =
            static_cast<zwlr_virtual_pointer_manager_v1*>(bind(&zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (what == zwp_virtual_keyboard_manager_v1_interface.name && !impl->keyboardManager) {
        impl->keyboardManager =
            static_cast<zwp_virtual_keyboard_manager_v1*>(bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

void GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* impl = static_cast<WaylandSession::Impl*>(data);
    for (auto it = impl->outputs.begin(); it != impl->outputs.end(); ++it) {
        if (it->name != name) continue;
        wl_output_destroy(it->output);
        impl->outputs.erase(it);
        return;
    }
}

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

void FrameBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
                 std::uint32_t height, std::uint32_t stride) {
    auto* state = static_cast<FrameState*>(data);
    state->shmOffered = true;
    state->format = format;
    state->width = width;
    state->height = height;
    state->stride = stride;
}
void FrameFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
    static_cast<FrameState*>(data)->flags = flags;
}
void FrameReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
    static_cast<FrameState*>(data)->ready = true;
}
void FrameFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<FrameState*>(data)->failed = true; }
void FrameDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void FrameDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}
void FrameBufferDone(void* data, zwlr_screencopy_frame_v1*) { static_cast<FrameState*>(data)->buffersListed = true; }

const zwlr_screencopy_frame_v1_listener kFrameListener = {FrameBuffer, FrameFlags,  FrameReady,     FrameFailed,
                                                          FrameDamage, FrameDmabuf, FrameBufferDone};

}  // namespace

WaylandSession::WaylandSession() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.display = wl_display_connect(nullptr);
    if (!s.display) {
        s.problem = "The game cannot be read: no Wayland compositor answers (WAYLAND_DISPLAY)";
        return;
    }
    s.registry = wl_display_get_registry(s.display);
    wl_registry_add_listener(s.registry, &kRegistryListener, &s);
    // Globals, then the outputs' names.
    if (!s.Roundtrip() || !s.Roundtrip()) {
        if (s.problem.empty()) s.problem = "The game cannot be read: the Wayland compositor does not answer";
        return;
    }
    if (!s.shm || !s.screencopy)
        s.problem = "The game cannot be read: this compositor offers no screen copies (wlr-screencopy)";
    else if (!s.pointerManager)
        s.problem = "The game cannot be played: this compositor offers no virtual pointer (wlr-virtual-pointer)";
    else if (s.outputs.empty())
        s.problem = "The game cannot be read: the compositor shows no output";
}

WaylandSession::~WaylandSession() = default;

std::string WaylandSession::Problem() const {
    impl_->Broken();
    return impl_->problem;
}

int WaylandSession::BuffersMade() const { return impl_->buffersMade; }

bool WaylandSession::Capture(const std::string& outputName, int x, int y, int width, int height,
                             CapturedFrame& frame, int timeoutMs) {
    Impl& s = *impl_;
    if (!s.problem.empty() || s.Broken() || width <= 0 || height <= 0) return false;
    wl_output* output = nullptr;
    for (const Output& o : s.outputs)
        if (o.connector == outputName) output = o.output;
    if (!output && s.outputs.size() == 1) output = s.outputs.front().output;
    if (!output) return false;

    FrameState state;
    zwlr_screencopy_frame_v1* request =
        zwlr_screencopy_manager_v1_capture_output_region(s.screencopy, 0, output, x, y, width, height);
    zwlr_screencopy_frame_v1_add_listener(request, &kFrameListener, &state);
    const bool listed = s.DispatchUntil(
        [&] { return state.failed || (s.screencopyVersion >= 3 ? state.buffersListed : state.shmOffered); },
        timeoutMs);
    bool ok = listed && !state.failed && state.shmOffered && state.width > 0 && state.height > 0 &&
              state.stride >= state.width * 4 && state.height < (1u << 15) && state.stride < (1u << 18);
    if (ok) {
        const int w = static_cast<int>(state.width), h = static_cast<int>(state.height),
                  stride = static_cast<int>(state.stride);
        if (!s.buffer.Fits(state.format, w, h, stride)) ok = s.MakeBuffer(state.format, w, h, stride);
    }
    if (ok) {
        zwlr_screencopy_frame_v1_copy(request, s.buffer.buffer);
        ok = s.DispatchUntil([&] { return state.ready || state.failed; }, timeoutMs) && state.ready;
    }
    zwlr_screencopy_frame_v1_destroy(request);
    s.Flush();
    if (!ok) return false;
    frame.pixels = static_cast<const unsigned char*>(s.buffer.data);
    frame.width = s.buffer.width;
    frame.height = s.buffer.height;
    frame.stride = s.buffer.stride;
    frame.format = s.buffer.format;
    frame.yInverted = (state.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
    return true;
}

bool WaylandSession::PrepareInput() {
    Impl& s = *impl_;
    if (!s.problem.empty() || !s.EnsurePointer()) return false;
    // Without the keyboard protocol only the zoom chord is lost.
    if (s.keyboardManager) s.EnsureKeyboard();
    return true;
}

bool WaylandSession::MovePointer(std::uint32_t x, std::uint32_t y, std::uint32_t xExtent, std::uint32_t yExtent,
                                 std::uint32_t nudge) {
    Impl& s = *impl_;
    if (!s.problem.empty() || !s.EnsurePointer()) return false;
    // Two moves, the first `nudge` beside the target: Xwayland takes a
    // pointer that enters one of its windows as being there only from the
    // next motion on, and drops a button that comes before it. Each move is
    // given to the compositor (round trip) and the program under the pointer
    // a moment to take it.
    for (const std::uint32_t atX : {x >= nudge ? x - nudge : x + nudge, x}) {
        zwlr_virtual_pointer_v1_motion_absolute(s.pointer, NowMs(), atX, y, xExtent, yExtent);
        zwlr_virtual_pointer_v1_frame(s.pointer);
        if (!s.Roundtrip()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPointerEnterMs));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPointerEnterMs));
    return true;
}

bool WaylandSession::PointerButton(std::uint32_t button, bool down) {
    Impl& s = *impl_;
    if (!s.problem.empty() || !s.EnsurePointer()) return false;
    zwlr_virtual_pointer_v1_button(s.pointer, NowMs(), button,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(s.pointer);
    return s.Flush();
}

bool WaylandSession::Key(std::uint32_t key, bool down, std::uint32_t depressedModifiers) {
    Impl& s = *impl_;
    if (!s.problem.empty() || !s.EnsureKeyboard()) return false;
    zwp_virtual_keyboard_v1_key(s.keyboard, NowMs(), key,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    // The compositor takes the modifier state from this request, not from the keys.
    zwp_virtual_keyboard_v1_modifiers(s.keyboard, depressedModifiers, 0, 0, 0);
    return s.Flush();
}

}  // namespace platform::wayland::sway
