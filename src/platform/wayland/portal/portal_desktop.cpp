#include "platform/wayland/portal/portal_desktop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <time.h>

#include "platform/wayland/portal/frame_source.h"
#include "platform/wayland/portal/input_codes.h"
#include "platform/wayland/portal/own_window_change.h"
#include "platform/wayland/portal/portal_client.h"
#include "platform/wayland/portal/reference_pictures.h"
#include "platform/wayland/portal/restore_token.h"
#include "platform/wayland/portal/share_window.h"
#include "platform/x11/own_windows.h"
#include "screen/screen_image.h"

namespace platform::wayland {
namespace {

using Clock = std::chrono::steady_clock;

// The compositor placed injected clicks exactly only with this much time
// between motion, press and release.
constexpr auto kInputGap = std::chrono::milliseconds(20);
// After a refusal or a failure the portal is asked again only after this
// long, so auto-play ticks cannot turn a "no" into a stream of dialogs.
constexpr auto kAskAgainAfter = std::chrono::seconds(10);
constexpr int kAskAgainLongestS = 600;
// How long a new remote-desktop pointer is given before its first click.
constexpr auto kFirstMotionSettle = std::chrono::milliseconds(500);
// The longest a new stream is given for its first frame.
constexpr auto kFirstFrameWait = std::chrono::milliseconds(500);
// The longest the first call waits for a remembered share to come back.
constexpr auto kRestoreWait = std::chrono::milliseconds(1000);
// A read of the board waits, up to this long after our last click, for a
// frame that shows the game done with our presses (a word's chain drawn,
// then cleared: PressedLooks). On a busy machine the browser repaints a few
// hundred milliseconds late, and frames come for other reasons meanwhile
// (our own status line): read before, a board shows the chain of the word
// just played, and the clicks of the next word then find their tiles
// changed ("covered") and cut it short.
constexpr std::int64_t kFrameAfterClickWaitNs = 1'000'000'000;
// Auto-play asks before it reads (LastClicksUnshown), without blocking, for
// up to this long: under load a browser at a fractional scale takes more
// than a second to draw a word and clear it, and mutter sends only a few
// frames a second. A tile whose lit look no frame showed costs all of it.
constexpr std::int64_t kClicksShownLongestNs = 3'000'000'000;
// The longest a click check waits for a frame made after our own window
// moved; beyond it the click is refused, as for a covered point.
constexpr auto kFrameAfterOwnChangeWait = std::chrono::milliseconds(1000);

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::chrono::milliseconds AskAgainFromEnvironment() {
    const char* value = std::getenv("QUILLRUSH_PORTAL_ASK_AGAIN_S");
    if (!value) return kAskAgainAfter;
    char* end = nullptr;
    const long seconds = std::strtol(value, &end, 10);
    if (end == value || *end != '\0' || seconds < 1 || seconds > kAskAgainLongestS) return kAskAgainAfter;
    return std::chrono::seconds(seconds);
}

bool Settled(SessionState state) {
    return state == SessionState::Refused || state == SessionState::Ended || state == SessionState::Failed;
}

class PortalDesktop final : public Desktop {
public:
    explicit PortalDesktop(PortalOptions options) : options_(std::move(options)) {
        if (!options_.pointerSpace) {
            const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
            options_.pointerSpace = PointerSpaceFor(desktop ? desktop : "");
        }
        if (!options_.askAgainAfter) options_.askAgainAfter = AskAgainFromEnvironment();
        // Every frame, not only those a read happens to see: a tile lit
        // and cleared between two reads still counts as drawn.
        frames_.SetWatcher([this](const Frame& frame) { pressedLooks_.Observe(frame); });
    }

    ~PortalDesktop() override {
        // No button stays held behind us.
        for (MouseButton button : {MouseButton::Left, MouseButton::Right})
            if (pressed_[Index(button)]) client_.PointerButton(EvdevButton(button), false);
        frames_.Stop();
    }

    std::string Unavailable() override {
        Refresh();
        const SessionSnapshot pixels = client_.Snapshot(Which::ScreenCast);
        const SessionSnapshot input = client_.Snapshot(Which::RemoteDesktop);
        if (input.state == SessionState::Asking) return kAskingToClick;
        if (Settled(input.state) && !InputMayAsk()) return input.problem;
        if (source_ && !frameSize_) return kWaitingForScreen;
        if (source_ == Which::RemoteDesktop && input.state == SessionState::Running) return {};
        if (askAfterStop_) return kShareEnded;
        switch (pixels.state) {
        case SessionState::Idle: return {};  // nothing asked yet: the first need asks
        // A remembered share asks nothing, but takes longer than the press
        // waits on a busy machine.
        case SessionState::Asking: return restoring_ ? kRestoringShare : kAskingToShare;
        case SessionState::Running: return {};
        case SessionState::Refused:
        case SessionState::Ended:
        case SessionState::Failed: return pixels.problem;
        }
        return {};
    }

    std::vector<WindowId> TopLevelWindows() override {
        WantPixels();
        if (!Listed()) return {};
        return {kShareWindow};
    }

    bool IsWindow(WindowId window) override { return window == kShareWindow && Listed(); }
    bool IsVisible(WindowId window) override { return IsWindow(window); }
    bool IsMinimized(WindowId) override { return false; }
    std::string WindowTitle(WindowId window) override {
        return IsWindow(window) ? std::string(kShareWindowTitle) : std::string();
    }
    // No class: the keyboard's target is unknown here, so no browser chord.
    std::string WindowClass(WindowId) override { return {}; }
    // The portal does not say which window has the keyboard.
    WindowId ForegroundWindow() override { return kNoWindow; }

    std::optional<Rect> WindowRect(WindowId window) override {
        if (!IsWindow(window)) return std::nullopt;
        return Layout().window;
    }
    std::optional<Rect> ClientRect(WindowId window) override {
        if (!IsWindow(window)) return std::nullopt;
        return Layout().client;
    }
    std::optional<Point> ClientOrigin(WindowId window) override {
        if (!IsWindow(window)) return std::nullopt;
        return Layout().clientOrigin;
    }
    std::optional<Rect> ScreenRect() override {
        Refresh();
        if (!frameSize_) return std::nullopt;
        return Layout().screen;
    }

    bool WindowShownAt(WindowId window, Point screen) override {
        if (!IsWindow(window) || !Layout().screen.Contains(screen)) return false;
        // The stacking order is unknown here: the point counts as the game's
        // only while its pixels are exactly those last read there
        // (reference_pictures.h says why that holds for the game). A window
        // over the marker is also seen by the anchor check that follows.
        // A frame from before our own window last moved may show the board
        // where that window now lies (own_window_change.h).
        if (!OwnChangeShown()) return false;
        // Only the patch is copied under the frame lock.
        Point size{};
        Rect patch{};
        bool copied = false;
        const bool had = frames_.WithLatest([&](const Frame& frame) {
            size = Point{frame.width, frame.height};
            patch = PatchAround(screen, size);
            copied = !patch.empty() && CopyFrameRegion(frame, patch, patch_);
        });
        return had && copied && references_.Unchanged(patch, size, patch_);
    }

    void OwnWindowsChanged() override { NoteOwnChange(); }

    bool CaptureWindowRegion(WindowId window, Rect inWindow, quillrush::ScreenImage& out) override {
        if (!IsWindow(window)) {
            if (inWindow.empty() || !out.Create(inWindow.width(), inWindow.height(), 24)) out.Release();
            return false;
        }
        const Rect outer = Layout().window;
        const Rect region{inWindow.left + outer.left, inWindow.top + outer.top, inWindow.right + outer.left,
                          inWindow.bottom + outer.top};
        // Reads that become references (reference_pictures.h) show the
        // screen after our last click, where it changes within the wait.
        if (clickedAt_ && region.width() >= kReferenceMinSide && region.height() >= kReferenceMinSide) {
            bool shown = false;
            while (!frames_.Failed() && !(shown = ClicksShown()) &&
                   MonotonicNanoseconds() < *clickedAt_ + kFrameAfterClickWaitNs)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Not yet shown: auto-play still waits before its next read.
            if (shown || MonotonicNanoseconds() >= *clickedAt_ + kClicksShownLongestNs) {
                clickedAt_.reset();
                pressedLooks_.Clear();
            }
        }
        bool copied = false;
        Point size{};
        const bool had = frames_.WithLatest([&](const Frame& frame) {
            copied = CopyFrameRegion(frame, region, out);
            size = Point{frame.width, frame.height};
        });
        if (!had && !inWindow.empty() && !out.Create(inWindow.width(), inWindow.height(), 24)) out.Release();
        // Kept after the lock is let go: the copy is the caller's picture.
        if (had && copied) references_.Keep(region, size, out);
        return had && copied;
    }

    std::string LastClicksUnshown() override {
        if (!clickedAt_ || MonotonicNanoseconds() >= *clickedAt_ + kClicksShownLongestNs || frames_.Failed() ||
            ClicksShown())
            return {};
        return kWaitingForLastWord;
    }

    void SendKey(int virtualKey, bool down) override {
        const std::optional<std::uint32_t> keysym = KeysymFor(virtualKey);
        if (!keysym || !InputReady() || !share_ || !share_->keyboard) return;
        Pace();
        client_.Keysym(*keysym, down);
    }

    bool SendMouseButton(MouseButton button, bool down) override {
        bool& held = pressed_[Index(button)];
        // A release is sent only for a press of ours (none held: nothing to
        // do); a press only right after the pointer was put on the shared
        // monitor.
        if (!down && !held) return true;
        if (!InputReady() || (down && !armed_)) return false;
        Pace();
        if (down && cursor_) frames_.WithLatest([&](const Frame& frame) { pressedLooks_.Keep(frame, *cursor_); });
        if (!client_.PointerButton(EvdevButton(button), down)) return false;
        held = down;
        if (!down) clickedAt_ = MonotonicNanoseconds();
        return true;
    }

    std::string InputUnavailable() override {
        if (InputReady()) {
            if (!PointerMap()) return kCannotMapClicks;
            return {};
        }
        // Asked for only when clicking is needed: this is where it first is.
        WantInput();
        const SessionSnapshot input = client_.Snapshot(Which::RemoteDesktop);
        switch (input.state) {
        case SessionState::Idle:
        case SessionState::Asking: return kAskingToClick;
        case SessionState::Running:
            if (share_ && !share_->pointer) return kNoPointerGranted;
            return kWaitingForScreen;  // the click session's own stream is not read yet
        case SessionState::Refused:
        case SessionState::Ended:
        case SessionState::Failed: return input.problem.empty() ? std::string(kAskingToClick) : input.problem;
        }
        return kAskingToClick;
    }

    // Where the player's pointer is the portal does not say, and moving it
    // back to our own last point after a click only puts one more motion
    // just before the next click's: off the share, so nothing is sent.
    Point CursorPos() override { return Point{-1, -1}; }

    bool SetCursorPos(Point screen) override {
        // Until this motion is through, no press may go out: it would land
        // wherever the pointer was before (the last tile, say).
        armed_ = false;
        if (!InputReady() || !frameSize_ || !Layout().screen.Contains(screen)) return false;
        const std::optional<PointerMapping> map = PointerMap();
        if (!map) return false;
        const PointerMove move = map->MoveTo(screen);
        const auto send = [&] {
            Pace();
            if (!client_.MovePointer(share_->stream.node, move.absolute.x, move.absolute.y)) return false;
            if (!move.Relative()) return true;
            Pace();
            return client_.MovePointerBy(move.dx, move.dy);
        };
        if (!send()) return false;
        if (!cursor_) {
            // A new session's pointer loses its first events for a while:
            // move, give it time, move again before any button goes out.
            std::this_thread::sleep_for(kFirstMotionSettle);
            lastInput_ = Clock::now();
            if (!send()) return false;
        }
        cursor_ = screen;
        armed_ = true;
        return true;
    }

    bool ButtonsSwapped() override { return false; }
    // The portal reports no device state.
    bool PhysicalButtonDown(MouseButton) override { return false; }
    bool KeyDown(int) override { return false; }

    std::uint32_t TickCount() override {
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
    }
    void Sleep(int milliseconds) override {
        if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

private:
    static int Index(MouseButton button) { return button == MouseButton::Right ? 1 : 0; }

    ShareLayout Layout() const { return frameSize_ ? LayoutForShare(frameSize_->x, frameSize_->y) : ShareLayout{}; }

    bool Listed() {
        Refresh();
        if (!frameSize_) return false;
        // While the player answers the click dialog, or after a "no", the
        // board is not offered: the status line says why instead.
        const SessionState input = client_.Snapshot(Which::RemoteDesktop).state;
        if (input == SessionState::Asking) return false;
        if (Settled(input) && !InputMayAsk()) return false;
        return true;
    }

    bool InputReady() {
        Refresh();
        return source_ == Which::RemoteDesktop && share_ && share_->pointer && frameSize_ &&
               client_.Snapshot(Which::RemoteDesktop).state == SessionState::Running;
    }

    // How frame pixels become the stream's pointer positions now; nothing
    // when the sizes at hand fit no layout this program knows.
    std::optional<PointerMapping> PointerMap() const {
        if (!frameSize_ || !share_ || !share_->stream.width || !share_->stream.height) return std::nullopt;
        return PointerMapping::For(*frameSize_, Point{*share_->stream.width, *share_->stream.height},
                                   *options_.pointerSpace);
    }

    // Whether the newest frame, made after our last click, shows the game
    // done with our presses.
    bool ClicksShown() {
        bool done = false;
        frames_.WithLatest([&](const Frame& frame) {
            // A stream without frame times: the looks alone tell.
            const bool after = frame.madeAt == 0 || frame.madeAt > *clickedAt_;
            done = after && pressedLooks_.AllShownAgain(frame, patch_);
        });
        return done;
    }

    void NoteOwnChange() { ownChange_.Changed(MonotonicNanoseconds(), frames_.FramesReceived()); }

    // Whether the newest frame shows our windows' last change, after a
    // bounded wait for one that does: the compositor paints the change
    // within a frame or two, so a word's next tile is seldom refused for it.
    bool OwnChangeShown() {
        // The X server knows of a move of our windows before the toolkit's
        // event loop gets to it (OwnWindowsChanged) and the stream shows it.
        if (ownX_ && ownX_->Changed()) NoteOwnChange();
        const auto until = Clock::now() + kFrameAfterOwnChangeWait;
        for (;;) {
            std::int64_t madeAt = 0;
            frames_.WithLatest([&](const Frame& frame) { madeAt = frame.madeAt; });
            if (ownChange_.Shown(madeAt, frames_.FramesReceived(), MonotonicNanoseconds())) return true;
            if (frames_.Failed() || Clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    bool InputMayAsk() const { return !inputSettledAt_ || Clock::now() - *inputSettledAt_ >= *options_.askAgainAfter; }

    void WantPixels() {
        const SessionSnapshot pixels = client_.Snapshot(Which::ScreenCast);
        if (source_ == Which::RemoteDesktop) return;  // the click session's stream serves
        if (pixels.state == SessionState::Idle && askAfterStop_) {
            if (pixelsSettledAt_ && Clock::now() - *pixelsSettledAt_ < *options_.askAgainAfter) return;
            askAfterStop_ = false;
            pixelsSettledAt_.reset();
            restoring_ = false;
            client_.Start(Which::ScreenCast, std::nullopt);
        } else if (pixels.state == SessionState::Idle) {
            std::optional<std::string> token = StoredToken();
            restoring_ = token.has_value();
            client_.Start(Which::ScreenCast, std::move(token));
            // A remembered share comes back without a dialog within a few
            // tens of milliseconds: wait that long (bounded), so the press
            // that started it already reads the board.
            const auto until = Clock::now() + kRestoreWait;
            while (restoring_ && Clock::now() < until) {
                Refresh();
                if (frameSize_ || Settled(client_.Snapshot(Which::ScreenCast).state)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } else if (Settled(pixels.state)) {
            if (!pixelsSettledAt_) pixelsSettledAt_ = Clock::now();
            if (Clock::now() - *pixelsSettledAt_ < *options_.askAgainAfter) return;
            pixelsSettledAt_.reset();
            // After a "no" or a stop the player is asked again, not restored silently.
            restoring_ = false;
            client_.Start(Which::ScreenCast, std::nullopt);
        }
    }

    void WantInput() {
        const SessionState state = client_.Snapshot(Which::RemoteDesktop).state;
        if (state == SessionState::Idle || (Settled(state) && InputMayAsk())) {
            inputSettledAt_.reset();
            client_.Start(Which::RemoteDesktop);
        }
    }

    std::optional<std::string> StoredToken() const {
        if (options_.restoreTokenPath.empty()) return std::nullopt;
        return LoadRestoreToken(options_.restoreTokenPath);
    }

    // Follows the sessions: connects the frames of whichever runs (the click
    // session's once it runs, so pixels and clicks refer to one stream),
    // keeps a new restore token, lets go of what ended.
    void Refresh() {
        // A stream that failed under its session ends that session: read
        // on, its last frame would be clicked on for ever.
        if (source_ && frames_.Failed()) client_.EndedUnder(*source_);
        const SessionSnapshot pixels = client_.Snapshot(Which::ScreenCast);
        const SessionSnapshot input = client_.Snapshot(Which::RemoteDesktop);
        if (Settled(input.state) && !inputSettledAt_) inputSettledAt_ = Clock::now();

        if (input.state == SessionState::Running && input.share &&
            !(source_ == Which::RemoteDesktop && sourceGeneration_ == input.generation)) {
            Connect(Which::RemoteDesktop, input);
            client_.Close(Which::ScreenCast);
        } else if (source_ == Which::RemoteDesktop && input.state != SessionState::Running) {
            // The player stopped the session that also gave the pixels: the
            // screen is not taken back silently, the next need asks again.
            if (input.state == SessionState::Ended) {
                askAfterStop_ = true;
                pixelsSettledAt_ = Clock::now();
            }
            Disconnect();
        }
        if (!source_ && pixels.state == SessionState::Running && pixels.share) {
            if (pixels.share->restoreToken && !options_.restoreTokenPath.empty() &&
                pixels.share->restoreToken != savedToken_) {
                std::string error;
                if (SaveRestoreToken(options_.restoreTokenPath, *pixels.share->restoreToken, error))
                    savedToken_ = pixels.share->restoreToken;
                else
                    std::fprintf(stderr, "quillrush: the screen-sharing grant was not kept: %s\n", error.c_str());
            }
            Connect(Which::ScreenCast, pixels);
        } else if (source_ == Which::ScreenCast &&
                   (pixels.state != SessionState::Running || pixels.generation != sourceGeneration_)) {
            // A refused restore means the grant is gone.
            if (pixels.state == SessionState::Refused && !options_.restoreTokenPath.empty())
                ForgetRestoreToken(options_.restoreTokenPath);
            Disconnect();
        }

        frameSize_.reset();
        if (source_) {
            frames_.WithLatest([&](const Frame& frame) {
                if (frame.valid()) frameSize_ = Point{frame.width, frame.height};
            });
        }
    }

    void Connect(Which which, const SessionSnapshot& snapshot) {
        Disconnect();
        const int fd = client_.OpenPipeWireRemote(which);
        if (fd < 0 || !frames_.Start(fd, snapshot.share->stream.node)) {
            std::fprintf(stderr, "quillrush: the shared screen's stream could not be opened\n");
            client_.Close(which);
            return;
        }
        source_ = which;
        sourceGeneration_ = snapshot.generation;
        share_ = snapshot.share;
        // The first frame follows within about 0.1 s, and later ones only
        // when the screen changes: wait for it (bounded), so that the call
        // that connected already sees the screen.
        const auto until = Clock::now() + kFirstFrameWait;
        while (frames_.FramesReceived() == 0 && !frames_.Failed() && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    void Disconnect() {
        frames_.Stop();
        references_.Clear();
        source_.reset();
        share_.reset();
        frameSize_.reset();
        cursor_.reset();
        clickedAt_.reset();
        pressedLooks_.Clear();
        armed_ = false;
    }

    PortalOptions options_;
    PortalClient client_;
    FrameSource frames_;
    std::optional<Which> source_;
    std::uint64_t sourceGeneration_ = 0;
    std::optional<StartedShare> share_;
    std::optional<Point> frameSize_;
    std::optional<std::string> savedToken_;
    std::optional<Clock::time_point> pixelsSettledAt_;
    std::optional<Clock::time_point> inputSettledAt_;
    std::optional<Point> cursor_;
    std::optional<std::int64_t> clickedAt_;  // our last release (CLOCK_MONOTONIC ns), until a read sees it shown
    ReferencePictures references_;  // what the last large captures showed
    PressedLooks pressedLooks_;     // our click points before their presses, as long as clickedAt_
    OwnWindowChange ownChange_;     // our windows' last change, until a frame shows it
    std::unique_ptr<x11::OwnWindowsWatch> ownX_ = x11::OwnWindowsWatch::Open();  // none without Xwayland
    quillrush::ScreenImage patch_;   // the pixels around a click point now
    bool askAfterStop_ = false;
    bool restoring_ = false;  // the share asked for last came with a restore token
    bool armed_ = false;  // the last motion went through: a press lands where it put the pointer
    bool pressed_[2] = {false, false};
    Clock::time_point lastInput_{};

    void Pace() {
        const auto due = lastInput_ + kInputGap;
        if (Clock::now() < due) std::this_thread::sleep_until(due);
        lastInput_ = Clock::now();
    }
};

}  // namespace

std::unique_ptr<platform::Desktop> MakePortalDesktop(PortalOptions options) {
    return std::make_unique<PortalDesktop>(std::move(options));
}

}  // namespace platform::wayland
