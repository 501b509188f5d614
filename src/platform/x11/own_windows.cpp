#include "platform/x11/own_windows.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "platform/x11/window_tree.h"
#include "platform/x11/x11_support.h"

namespace platform::x11 {
namespace {

bool HasPid(Display* display, Window window, Atom netWmPid, long pid) {
    const auto value = ReadProperty(display, window, netWmPid, XA_CARDINAL, 4);
    return value && !value->Longs().empty() && value->Longs()[0] == pid;
}

}  // namespace

struct OwnWindowsWatch::Impl {
    struct Place {
        Window window = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int mapState = IsUnmapped;
        std::size_t stack = 0;  // among the root's children: a restack changes what lies on top
        bool operator==(const Place&) const = default;
    };

    DisplayPtr display;
    Atom netWmPid = 0;
    long pid = 0;
    std::vector<Window> rootChildren;  // as last seen, bottom to top
    std::vector<Window> own;           // the root's children that are, or frame, ours
    std::optional<std::vector<Place>> last;

    // Which of the root's children are ours: asked again only when the
    // root's children changed, since that takes a request per window.
    void FindOwn() {
        own.clear();
        Display* d = display.get();
        for (const Window child : rootChildren) {
            bool ours = HasPid(d, child, netWmPid, pid);
            if (!ours) {
                // A window manager's frame holds the client one level down.
                for (const Window inner : ChildrenOf(d, child)) {
                    if (HasPid(d, inner, netWmPid, pid)) {
                        ours = true;
                        break;
                    }
                }
            }
            if (ours) own.push_back(child);
        }
    }

    std::vector<Place> Places() {
        Display* d = display.get();
        std::vector<Window> children = ChildrenOf(d, DefaultRootWindow(d));
        if (children != rootChildren) {
            rootChildren = std::move(children);
            FindOwn();
        }
        std::vector<Place> places;
        places.reserve(own.size());
        for (const Window w : own) {
            XWindowAttributes attributes{};
            ErrorTrap trap(d);
            Place place{w};
            for (std::size_t i = 0; i < rootChildren.size(); ++i)
                if (rootChildren[i] == w) place.stack = i;
            if (XGetWindowAttributes(d, w, &attributes) && !trap.Failed()) {
                // A root child's position is already in root coordinates.
                place.x = attributes.x;
                place.y = attributes.y;
                place.width = attributes.width;
                place.height = attributes.height;
                place.mapState = attributes.map_state;
            }
            places.push_back(place);
        }
        return places;
    }
};

std::unique_ptr<OwnWindowsWatch> OwnWindowsWatch::Open() {
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->netWmPid = XInternAtom(display.get(), "_NET_WM_PID", False);
    impl->pid = static_cast<long>(getpid());
    impl->display = std::move(display);
    return std::unique_ptr<OwnWindowsWatch>(new OwnWindowsWatch(std::move(impl)));
}

OwnWindowsWatch::OwnWindowsWatch(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OwnWindowsWatch::~OwnWindowsWatch() = default;

bool OwnWindowsWatch::Changed() {
    auto now = impl_->Places();
    const bool changed = impl_->last && *impl_->last != now;
    impl_->last = std::move(now);
    return changed;
}

}  // namespace platform::x11
