// The real program on a real X display with a window manager: its window
// appears with its title, and a close request through the window manager
// ends the program. Needs DISPLAY (tests/e2e/run-e2e.sh provides Xvfb and
// openbox).

// GoogleTest before Xlib: Xlib's macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace quillrush {
namespace {

constexpr const char* kTitle = "Quillrush 4.3 - Lumo Version";

// The program, started from a private copy so that its settings and
// dictionary are the ones beside it; killed on the way out unless it ended.
class Program {
public:
    explicit Program(const std::string& executable) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = executable;
        char* argv[] = {path.data(), nullptr};
        if (::posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) pid_ = -1;
    }
    ~Program() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t Pid() const { return pid_; }

    // The exit status once the program ended within `timeout`.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

std::vector<unsigned char> Property(Display* d, Window w, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> bytes;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1 << 16, False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data) {
        const std::size_t size = format == 32 ? count * sizeof(long) : count * static_cast<std::size_t>(format / 8);
        bytes.assign(data, data + size);
    }
    if (data) XFree(data);
    return bytes;
}

std::vector<long> LongsProperty(Display* d, Window w, const char* name, Atom type) {
    const std::vector<unsigned char> bytes = Property(d, w, name, type);
    std::vector<long> values(bytes.size() / sizeof(long));
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(long));
    return values;
}

// A window in the client list can be gone by the time its properties are
// read (another program's window closing): an empty answer, not a reason for
// Xlib's default handler to end the test with the program still running.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

struct IgnoredErrors {
    XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
    ~IgnoredErrors() { XSetErrorHandler(previous); }
};

// The managed window of process `pid`, as the window manager lists it.
Window FindWindowOf(Display* d, pid_t pid) {
    const IgnoredErrors errors;
    for (const long w : LongsProperty(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const std::vector<long> owner = LongsProperty(d, static_cast<Window>(w), "_NET_WM_PID", XA_CARDINAL);
        if (!owner.empty() && owner.front() == pid) return static_cast<Window>(w);
    }
    return None;
}

TEST(MainWindowOnX11, OpensWithItsTitleAndClosesThroughTheWindowManager) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run under tests/e2e/run-e2e.sh";
    DisplayPtr d(XOpenDisplay(nullptr));
    ASSERT_TRUE(d) << "cannot open " << display;

    test::TempDir dir;
    const std::string program = dir.File("quillrush");
    std::filesystem::copy_file(QUILLRUSH_PROGRAM, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    dir.Write("Glyphmoor.ini", "[GENERAL]\nAlwaysHint:=1\nAlwaysOnTop:=1\n");
    dir.Write("dictionary.dat", "gly\r\nhm\r\nmoyl\r\nOmro\r\n");

    Program quillrush(program);
    ASSERT_GT(quillrush.Pid(), 0);

    Window window = None;
    for (int i = 0; i < 400 && window == None; ++i) {  // up to 20 s
        window = FindWindowOf(d.get(), quillrush.Pid());
        if (window == None) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (window == None) {
        const std::optional<int> ended = quillrush.WaitForExit(std::chrono::milliseconds(0));
        FAIL() << "no window of the program appeared; "
               << (ended ? "it ended with status " + std::to_string(*ended) : std::string("it is still running"));
    }

    const std::vector<unsigned char> name =
        Property(d.get(), window, "_NET_WM_NAME", XInternAtom(d.get(), "UTF8_STRING", False));
    EXPECT_EQ(std::string(name.begin(), name.end()), kTitle);

    bool viewable = false;
    for (int i = 0; i < 200 && !viewable; ++i) {  // up to 10 s
        XWindowAttributes attributes{};
        viewable = XGetWindowAttributes(d.get(), window, &attributes) && attributes.map_state == IsViewable;
        if (!viewable) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(viewable);

    // AlwaysOnTop: the window manager keeps it above others.
    const Atom above = XInternAtom(d.get(), "_NET_WM_STATE_ABOVE", False);
    bool isAbove = false;
    for (int i = 0; i < 200 && !isAbove; ++i) {
        for (const long state : LongsProperty(d.get(), window, "_NET_WM_STATE", XA_ATOM))
            isAbove = isAbove || static_cast<Atom>(state) == above;
        if (!isAbove) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(isAbove);

    // Ask the window manager to close it, as its close box does.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(d.get(), "_NET_CLOSE_WINDOW", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = CurrentTime;
    close.xclient.data.l[1] = 2;  // from a pager or tool
    XSendEvent(d.get(), DefaultRootWindow(d.get()), False, SubstructureRedirectMask | SubstructureNotifyMask, &close);
    XFlush(d.get());

    const std::optional<int> status = quillrush.WaitForExit(std::chrono::seconds(20));
    ASSERT_TRUE(status.has_value()) << "the program did not end after the close request";
    EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace quillrush
