// Test-only helper for the portal end-to-end cases under headless mutter:
// the hands and eyes of a player, through mutter's own D-Bus interfaces
// (org.gnome.Mutter.RemoteDesktop and .ScreenCast), which need no consent.
// The tests answer the portal's dialogs with it and look at the screen.
//
//   mutter_driver [--size WxH] [--at X,Y] shot FILE.bmp
//   mutter_driver [--size WxH] click X Y
//   mutter_driver [--size WxH] key NAME...     (Tab, Return, space, Left, Right, Up, Down, Escape)
//
// The screen cast records the area of the stage (mutter's layout
// coordinates) at --at (0,0 unless given) of size --size; its pictures and
// click positions are in the monitor's pixels (at scale 2 in the logical
// layout, twice the area's size). A shot of a small area comes at once; one
// of a whole large monitor takes mutter seconds.
//
// Exit status 0 on success, 1 on failure (with a line on stderr).

#include <systemd/sd-bus.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/wayland/portal/frame_convert.h"
#include "platform/wayland/portal/frame_source.h"
#include "screen/screen_image.h"

namespace {

using namespace std::chrono_literals;

int Fail(const std::string& what, int r = 0) {
    std::fprintf(stderr, "mutter_driver: %s%s%s\n", what.c_str(), r < 0 ? ": " : "", r < 0 ? std::strerror(-r) : "");
    return 1;
}

struct Bus {
    sd_bus* bus = nullptr;
    ~Bus() { sd_bus_flush_close_unref(bus); }
};


std::uint32_t nodeFound = 0;

int OnStreamAdded(sd_bus_message* m, void*, sd_bus_error*) {
    std::uint32_t node = 0;
    if (sd_bus_message_read(m, "u", &node) >= 0) nodeFound = node;
    return 0;
}

bool Pump(sd_bus* bus, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (sd_bus_process(bus, nullptr) > 0) continue;
        sd_bus_wait(bus, 50000);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1920, height = 1300, left = 0, top = 0;
    int arg = 1;
    for (; arg + 1 < argc; arg += 2) {
        if (std::strcmp(argv[arg], "--size") == 0) {
            if (std::sscanf(argv[arg + 1], "%dx%d", &width, &height) != 2) return Fail("bad --size");
        } else if (std::strcmp(argv[arg], "--at") == 0) {
            if (std::sscanf(argv[arg + 1], "%d,%d", &left, &top) != 2) return Fail("bad --at");
        } else {
            break;
        }
    }
    if (arg >= argc) return Fail("usage: mutter_driver [--size WxH] [--at X,Y] shot FILE | click X Y | key NAME...");
    const std::string command = argv[arg++];

    Bus b;
    int r = sd_bus_open_user(&b.bus);
    if (r < 0) return Fail("no session bus", r);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;

    // A remote-desktop session with a screen cast of the whole monitor in it:
    // the cast gives both the pixels and the stream absolute motion needs.
    r = sd_bus_call_method(b.bus, "org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                           "org.gnome.Mutter.RemoteDesktop", "CreateSession", &error, &reply, "");
    if (r < 0) return Fail(std::string("RemoteDesktop.CreateSession: ") + (error.message ? error.message : ""), r);
    const char* p = nullptr;
    sd_bus_message_read(reply, "o", &p);
    const std::string rdPath = p ? p : "";
    reply = sd_bus_message_unref(reply);
    char* sessionId = nullptr;
    r = sd_bus_get_property_string(b.bus, "org.gnome.Mutter.RemoteDesktop", rdPath.c_str(),
                                   "org.gnome.Mutter.RemoteDesktop.Session", "SessionId", &error, &sessionId);
    if (r < 0) return Fail("SessionId", r);
    r = sd_bus_call_method(b.bus, "org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
                           "org.gnome.Mutter.ScreenCast", "CreateSession", &error, &reply, "a{sv}", 1,
                           "remote-desktop-session-id", "s", sessionId);
    std::free(sessionId);
    if (r < 0) return Fail(std::string("ScreenCast.CreateSession: ") + (error.message ? error.message : ""), r);
    sd_bus_message_read(reply, "o", &p);
    const std::string scPath = p ? p : "";
    reply = sd_bus_message_unref(reply);
    r = sd_bus_call_method(b.bus, "org.gnome.Mutter.ScreenCast", scPath.c_str(), "org.gnome.Mutter.ScreenCast.Session",
                           "RecordArea", &error, &reply, "iiiia{sv}", left, top, width, height, 1, "cursor-mode", "u", 0u);
    if (r < 0) return Fail(std::string("RecordArea: ") + (error.message ? error.message : ""), r);
    sd_bus_message_read(reply, "o", &p);
    const std::string streamPath = p ? p : "";
    reply = sd_bus_message_unref(reply);
    sd_bus_slot* slot = nullptr;
    sd_bus_match_signal(b.bus, &slot, "org.gnome.Mutter.ScreenCast", streamPath.c_str(),
                        "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded", OnStreamAdded, nullptr);
    r = sd_bus_call_method(b.bus, "org.gnome.Mutter.RemoteDesktop", rdPath.c_str(),
                           "org.gnome.Mutter.RemoteDesktop.Session", "Start", &error, nullptr, "");
    if (r < 0) return Fail(std::string("Start: ") + (error.message ? error.message : ""), r);
    if (!Pump(b.bus, [] { return nodeFound != 0; }, 5000ms)) return Fail("no PipeWire stream");

    int status = 0;
    const auto rd = [&](const char* method, const char* types, auto... values) {
        sd_bus_error e = SD_BUS_ERROR_NULL;
        const int rr = sd_bus_call_method(b.bus, "org.gnome.Mutter.RemoteDesktop", rdPath.c_str(),
                                          "org.gnome.Mutter.RemoteDesktop.Session", method, &e, nullptr, types,
                                          values...);
        if (rr < 0) status = Fail(std::string(method) + ": " + (e.message ? e.message : ""), rr);
        sd_bus_error_free(&e);
        std::this_thread::sleep_for(30ms);
    };

    if (command == "shot" && arg < argc) {
        platform::wayland::FrameSource frames;
        if (!frames.Start(-1, nodeFound)) return Fail("PipeWire refused the stream");
        const auto end = std::chrono::steady_clock::now() + 15s;
        quillrush::ScreenImage picture;
        bool got = false;
        while (!got && std::chrono::steady_clock::now() < end) {
            got = frames.WithLatest([&](const platform::wayland::Frame& frame) {
                platform::wayland::CopyFrameRegion(frame, {0, 0, frame.width, frame.height}, picture);
            });
            if (!got) std::this_thread::sleep_for(20ms);
        }
        if (!got) status = Fail("no frame within 15 s");
        else if (!quillrush::WriteBmp(picture, argv[arg])) status = Fail("cannot write the picture");
    } else if (command == "click" && arg + 1 < argc) {
        // Centre of the pixel, then press and release, 30 ms apart each. A
        // new session's pointer drops its first events: move, wait, move again.
        const double x = std::atof(argv[arg]) + 0.5, y = std::atof(argv[arg + 1]) + 0.5;
        rd("NotifyPointerMotionAbsolute", "sdd", streamPath.c_str(), x, y);
        std::this_thread::sleep_for(500ms);
        rd("NotifyPointerMotionAbsolute", "sdd", streamPath.c_str(), x, y);
        rd("NotifyPointerButton", "ib", 0x110, 1);
        rd("NotifyPointerButton", "ib", 0x110, 0);
    } else if (command == "key") {
        const std::map<std::string, std::uint32_t> names = {
            {"Tab", 0xff09}, {"Return", 0xff0d}, {"space", 0x20}, {"Left", 0xff51}, {"Up", 0xff52},
            {"Right", 0xff53}, {"Down", 0xff54}, {"Escape", 0xff1b}, {"Shift", 0xffe1}};
        for (; arg < argc; ++arg) {
            const auto it = names.find(argv[arg]);
            if (it == names.end()) return Fail(std::string("unknown key ") + argv[arg]);
            rd("NotifyKeyboardKeysym", "ub", it->second, 1);
            rd("NotifyKeyboardKeysym", "ub", it->second, 0);
        }
    } else {
        status = Fail("unknown command " + command);
    }
    sd_bus_call_method(b.bus, "org.gnome.Mutter.RemoteDesktop", rdPath.c_str(),
                       "org.gnome.Mutter.RemoteDesktop.Session", "Stop", &error, nullptr, "");
    sd_bus_error_free(&error);
    sd_bus_slot_unref(slot);
    return status;
}
