#include "platform/x11/player_watch.h"

#include <X11/extensions/XInput2.h>

#include <array>
#include <cstring>
#include <string_view>

namespace platform::x11 {
namespace {

// More events than a drain ever needs: a 1000 Hz mouse between two ticks of
// the slowest speed. What is left waits for the next drain.
constexpr int kMaxEventsPerPoll = 20'000;

void SelectRaw(Display* display, bool on) {
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    if (on) {
        XISetMask(bits.data(), XI_RawKeyPress);
        XISetMask(bits.data(), XI_RawButtonPress);
        XISetMask(bits.data(), XI_RawMotion);
    }
    XIEventMask mask{};
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = static_cast<int>(bits.size());
    mask.mask = bits.data();
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XFlush(display);
}

}  // namespace

PlayerWatch::PlayerWatch(const std::string& displayName) {
    display_.reset(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()));
    if (!display_) return;
    int event = 0, error = 0;
    if (!XQueryExtension(display_.get(), "XInputExtension", &opcode_, &event, &error)) return;
    int major = 2, minor = 2;
    if (XIQueryVersion(display_.get(), &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) return;
    available_ = true;
}

void PlayerWatch::FindXTestDevices() {
    xtestDevices_.clear();
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display_.get(), XIAllDevices, &count);
    if (!devices) return;
    for (int i = 0; i < count; ++i) {
        // The server names them "Virtual core XTEST pointer" and "... keyboard",
        // and so for every master it makes.
        const std::string_view name = devices[i].name ? devices[i].name : "";
        if (name.find("XTEST") != std::string_view::npos) xtestDevices_.insert(devices[i].deviceid);
    }
    XIFreeDeviceInfo(devices);
}

void PlayerWatch::Watch(bool on) {
    if (!available_ || on == watching_) return;
    watching_ = on;
    Display* d = display_.get();
    ErrorTrap trap(d);
    if (on) FindXTestDevices();
    SelectRaw(d, on);
    // What came before belongs to no watch.
    XSync(d, True);
    ownKeyPresses_ = 0;
    ownButtonPresses_ = 0;
}

bool PlayerWatch::Poll() {
    if (!available_ || !watching_) return false;
    Display* d = display_.get();
    bool player = false;
    for (int handled = 0; handled < kMaxEventsPerPoll && XPending(d) > 0; ++handled) {
        XEvent event;
        XNextEvent(d, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != opcode_ || !XGetEventData(d, cookie)) continue;
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        const bool xtest = FromXTest(raw->sourceid);
        switch (cookie->evtype) {
        case XI_RawMotion:
            if (!xtest) player = true;
            break;
        case XI_RawKeyPress:
            if (xtest && ownKeyPresses_ > 0) {
                --ownKeyPresses_;
            } else {
                player = true;
            }
            break;
        case XI_RawButtonPress:
            if (xtest && ownButtonPresses_ > 0) {
                --ownButtonPresses_;
            } else {
                player = true;
            }
            break;
        default:
            break;
        }
        XFreeEventData(d, cookie);
    }
    return player;
}

}  // namespace platform::x11
