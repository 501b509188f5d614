// Records, through the X RECORD extension, every button and key press the X
// server processes, whichever client injected it, so that an end-to-end test
// can count exactly which presses reached which window.
//
//   e2e_press_recorder
//
// Prints "ready" once the server records, then one JSON object per line,
// flushed, in the order of the server's event stream:
//   {"event":"press","device":"button","detail":1,"time":T,"x":X,"y":Y,
//    "window":W,"managed":true,"title":"...","instance":"...","class":"..."}
//   {"event":"press","device":"key","detail":38,"keysym":"a",...same fields}
//   {"event":"release","device":"button"|"key","detail":N,"time":T,"x":X,"y":Y}
//   {"event":"title","time":T,"window":W,"title":"..."}
// T is the server time in milliseconds; X, Y are root coordinates; W is the
// top-level client window (the one with WM_STATE) under X, Y when the press
// is processed, or the root's child there when no managed window is
// ("managed":false), or 0 for the bare root. The title is the one the
// recorder last knew for W: title changes are taken from the PropertyNotify
// events the server delivers (the window manager selects them on the windows
// it manages), so a press that comes after a title change in the server's
// stream carries the new title.
//
// Ends when standard input closes or on SIGTERM, exit status 0; 2 without an
// X display or without the RECORD extension.

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/record.h>
#include <poll.h>
#include <unistd.h>

#include <byteswap.h>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnTerm(int) { stopRequested = 1; }

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct XFreer {
    void operator()(void* data) const {
        if (data) XFree(data);
    }
};
template <typename T>
using XPtr = std::unique_ptr<T, XFreer>;

struct InterceptFreer {
    void operator()(XRecordInterceptData* data) const { XRecordFreeData(data); }
};

struct StringListFreer {
    void operator()(char** list) const {
        if (list) XFreeStringList(list);
    }
};

// The record context: disabled and freed on the control connection, which
// RECORD requires (the data connection is busy with the enabled context).
class RecordContext {
public:
    RecordContext(Display* control, XRecordContext context) : control_(control), context_(context) {}
    RecordContext(const RecordContext&) = delete;
    RecordContext& operator=(const RecordContext&) = delete;
    ~RecordContext() {
        XRecordDisableContext(control_, context_);
        XRecordFreeContext(control_, context_);
        XSync(control_, False);
    }
    XRecordContext get() const { return context_; }

private:
    Display* control_;
    XRecordContext context_;
};

// Windows vanish between two calls; an error about one is no reason to stop.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class ErrorHandlerScope {
public:
    ErrorHandlerScope() : previous_(XSetErrorHandler(IgnoreXError)) {}
    ErrorHandlerScope(const ErrorHandlerScope&) = delete;
    ErrorHandlerScope& operator=(const ErrorHandlerScope&) = delete;
    ~ErrorHandlerScope() { XSetErrorHandler(previous_); }

private:
    XErrorHandler previous_;
};

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string Latin1ToUtf8(const unsigned char* text, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < 0x80) {
            out += static_cast<char>(text[i]);
        } else {
            out += static_cast<char>(0xc0 | (text[i] >> 6));
            out += static_cast<char>(0x80 | (text[i] & 0x3f));
        }
    }
    return out;
}

struct WindowFacts {
    std::string title;
    std::string instance;
    std::string windowClass;
};

class Recorder {
public:
    explicit Recorder(Display* control)
        : control_(control),
          root_(DefaultRootWindow(control)),
          wmState_(XInternAtom(control, "WM_STATE", False)),
          netWmName_(XInternAtom(control, "_NET_WM_NAME", False)),
          utf8String_(XInternAtom(control, "UTF8_STRING", False)) {}

    bool ready() const { return ready_; }
    bool ended() const { return ended_; }

    static void Intercept(XPointer self, XRecordInterceptData* raw) {
        const std::unique_ptr<XRecordInterceptData, InterceptFreer> data(raw);
        reinterpret_cast<Recorder*>(self)->Handle(*data);
    }

private:
    void Handle(const XRecordInterceptData& data) {
        if (data.category == XRecordStartOfData) {
            ready_ = true;
            Emit("ready");
            return;
        }
        if (data.category == XRecordEndOfData) {
            ended_ = true;
            return;
        }
        if (data.category != XRecordFromServer || data.data_len * 4 < sizeof(xEvent)) return;
        xEvent event;
        std::memcpy(&event, data.data, sizeof event);
        const int type = event.u.u.type & 0x7f;
        if (type >= KeyPress && type <= ButtonRelease) {
            Device(event, type, data.client_swapped);
        } else if (type == PropertyNotify) {
            Property(event, data.client_swapped);
        }
    }

    static std::uint32_t Card32(std::uint32_t value, bool swapped) { return swapped ? bswap_32(value) : value; }
    static std::int16_t Int16(std::int16_t value, bool swapped) {
        return swapped ? static_cast<std::int16_t>(bswap_16(static_cast<std::uint16_t>(value))) : value;
    }

    void Device(const xEvent& event, int type, bool swapped) {
        const bool key = type == KeyPress || type == KeyRelease;
        const bool press = type == KeyPress || type == ButtonPress;
        const unsigned detail = event.u.u.detail;
        const auto time = Card32(event.u.keyButtonPointer.time, swapped);
        const int x = Int16(event.u.keyButtonPointer.rootX, swapped);
        const int y = Int16(event.u.keyButtonPointer.rootY, swapped);
        std::string line = std::string("{\"event\":\"") + (press ? "press" : "release") + "\",\"device\":\"" +
                           (key ? "key" : "button") + "\",\"detail\":" + std::to_string(detail);
        if (key && press) {
            const KeySym keysym = XkbKeycodeToKeysym(control_, static_cast<KeyCode>(detail), 0, 0);
            const char* name = keysym != NoSymbol ? XKeysymToString(keysym) : nullptr;
            line += ",\"keysym\":";
            AppendJsonString(line, name ? name : "");
        }
        line += ",\"time\":" + std::to_string(time) + ",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y);
        if (press) {
            bool managed = false;
            const Window window = TopLevelAt(x, y, managed);
            const WindowFacts& facts = Facts(window);
            line += ",\"window\":" + std::to_string(window) + ",\"managed\":" + (managed ? "true" : "false");
            line += ",\"title\":";
            AppendJsonString(line, facts.title);
            line += ",\"instance\":";
            AppendJsonString(line, facts.instance);
            line += ",\"class\":";
            AppendJsonString(line, facts.windowClass);
        }
        line += '}';
        Emit(line);
    }

    void Property(const xEvent& event, bool swapped) {
        const Window window = Card32(event.u.property.window, swapped);
        const Atom atom = Card32(event.u.property.atom, swapped);
        if (atom != XA_WM_NAME && atom != netWmName_) return;
        // Each client that selected the change gets its own copy, and both
        // names usually change together: report only a new title.
        std::string title = ReadTitle(window);
        auto known = facts_.find(window);
        if (known != facts_.end() && known->second.title == title) return;
        if (known == facts_.end()) {
            known = facts_.emplace(window, ReadFacts(window)).first;
        }
        known->second.title = title;
        std::string line = "{\"event\":\"title\",\"time\":" +
                           std::to_string(Card32(event.u.property.time, swapped)) +
                           ",\"window\":" + std::to_string(window) + ",\"title\":";
        AppendJsonString(line, title);
        line += '}';
        Emit(line);
    }

    const WindowFacts& Facts(Window window) {
        auto known = facts_.find(window);
        if (known == facts_.end()) {
            known = facts_.emplace(window, ReadFacts(window)).first;
        } else if (known->second.windowClass.empty()) {
            // A client names its window before it sets the class (Xt does),
            // and a title change read then found none: look again. The title
            // stays the one the event stream gave, in its order.
            WindowFacts now = ReadFacts(window);
            known->second.instance = std::move(now.instance);
            known->second.windowClass = std::move(now.windowClass);
        }
        return known->second;
    }

    WindowFacts ReadFacts(Window window) {
        WindowFacts facts;
        if (window == None) return facts;
        facts.title = ReadTitle(window);
        XClassHint hint{};
        if (XGetClassHint(control_, window, &hint)) {
            const XPtr<char> name(hint.res_name);
            const XPtr<char> windowClass(hint.res_class);
            if (name) facts.instance = name.get();
            if (windowClass) facts.windowClass = windowClass.get();
        }
        return facts;
    }

    std::string ReadTitle(Window window) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* raw = nullptr;
        if (XGetWindowProperty(control_, window, netWmName_, 0, 4096, False, utf8String_, &type, &format, &count,
                               &after, &raw) == Success) {
            const XPtr<unsigned char> value(raw);
            if (value && type == utf8String_ && format == 8 && count > 0) {
                return std::string(reinterpret_cast<const char*>(value.get()), count);
            }
        }
        XTextProperty property{};
        if (!XGetWMName(control_, window, &property)) return {};
        const XPtr<unsigned char> value(property.value);
        if (!value || property.format != 8) return {};
        if (property.encoding == XA_STRING) return Latin1ToUtf8(value.get(), property.nitems);
        if (property.encoding == utf8String_) {
            return std::string(reinterpret_cast<const char*>(value.get()), property.nitems);
        }
        char** list = nullptr;
        int items = 0;
        if (Xutf8TextPropertyToTextList(control_, &property, &list, &items) < Success) return {};
        const std::unique_ptr<char*, StringListFreer> owned(list);
        return items > 0 && list[0] ? std::string(list[0]) : std::string();
    }

    bool HasWmState(Window window) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* raw = nullptr;
        if (XGetWindowProperty(control_, window, wmState_, 0, 0, False, AnyPropertyType, &type, &format, &count,
                               &after, &raw) != Success) {
            return false;
        }
        const XPtr<unsigned char> value(raw);
        return type != None;
    }

    // The window with WM_STATE inside a window manager's frame, searched
    // breadth first (a press on the title bar belongs to the frame's client).
    Window ClientInside(Window frame) {
        std::deque<Window> todo{frame};
        for (int visited = 0; !todo.empty() && visited < 256; ++visited) {
            const Window window = todo.front();
            todo.pop_front();
            if (HasWmState(window)) return window;
            Window rootReturn = None, parent = None;
            Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(control_, window, &rootReturn, &parent, &children, &count)) continue;
            const XPtr<Window> owned(children);
            for (unsigned i = 0; i < count; ++i) todo.push_back(children[i]);
        }
        return None;
    }

    // Down from the root along the windows that contain the point: the
    // first with WM_STATE is the client, as window managers reparent it.
    Window TopLevelAt(int x, int y, bool& managed) {
        managed = false;
        int unusedX = 0, unusedY = 0;
        Window top = None;
        if (!XTranslateCoordinates(control_, root_, root_, x, y, &unusedX, &unusedY, &top) || top == None) {
            return None;
        }
        Window window = top;
        for (int depth = 0; depth < 32 && window != None; ++depth) {
            if (HasWmState(window)) {
                managed = true;
                return window;
            }
            Window child = None;
            if (!XTranslateCoordinates(control_, root_, window, x, y, &unusedX, &unusedY, &child)) break;
            window = child;
        }
        if (const Window client = ClientInside(top); client != None) {
            managed = true;
            return client;
        }
        return top;
    }

    static void Emit(const std::string& line) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

    Display* control_;
    Window root_;
    Atom wmState_;
    Atom netWmName_;
    Atom utf8String_;
    std::map<Window, WindowFacts> facts_;
    bool ready_ = false;
    bool ended_ = false;
};

}  // namespace

int main() {
    const DisplayPtr control(XOpenDisplay(nullptr));
    if (!control) {
        std::fprintf(stderr, "e2e_press_recorder: no X display\n");
        return 2;
    }
    int major = 0, minor = 0;
    if (!XRecordQueryVersion(control.get(), &major, &minor)) {
        std::fprintf(stderr, "e2e_press_recorder: the X server has no RECORD extension\n");
        return 2;
    }
    // RECORD sends the recorded data on a connection of its own.
    const DisplayPtr data(XOpenDisplay(nullptr));
    if (!data) {
        std::fprintf(stderr, "e2e_press_recorder: no second X connection\n");
        return 2;
    }
    const ErrorHandlerScope errors;
    std::signal(SIGTERM, OnTerm);
    std::signal(SIGPIPE, SIG_IGN);

    const XPtr<XRecordRange> range(XRecordAllocRange());
    if (!range) return 2;
    range->device_events.first = KeyPress;
    range->device_events.last = ButtonRelease;
    range->delivered_events.first = PropertyNotify;
    range->delivered_events.last = PropertyNotify;
    XRecordClientSpec clients = XRecordAllClients;
    XRecordRange* ranges[] = {range.get()};
    const XRecordContext id = XRecordCreateContext(control.get(), 0, &clients, 1, ranges, 1);
    if (id == 0) {
        std::fprintf(stderr, "e2e_press_recorder: no record context\n");
        return 2;
    }
    XSync(control.get(), False);
    Recorder recorder(control.get());
    {
        const RecordContext context(control.get(), id);
        if (!XRecordEnableContextAsync(data.get(), context.get(), Recorder::Intercept,
                                       reinterpret_cast<XPointer>(&recorder))) {
            std::fprintf(stderr, "e2e_press_recorder: recording could not be enabled\n");
            return 2;
        }
        pollfd watched[2] = {{ConnectionNumber(data.get()), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        while (!stopRequested && !recorder.ended()) {
            XRecordProcessReplies(data.get());
            // A bounded wait, so that SIGTERM is noticed within a second.
            if (poll(watched, 2, 1000) < 0) continue;
            if (watched[1].revents & (POLLIN | POLLHUP)) {
                char buffer[64];
                if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
            }
            if (watched[0].revents & (POLLHUP | POLLERR)) break;
        }
    }
    return 0;
}
