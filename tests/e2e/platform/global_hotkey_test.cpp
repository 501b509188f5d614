// The stop key's grab against a real X server: the chord pressed through
// XTest (as a keyboard would, so passive grabs apply) reaches the grab
// whatever the lock keys, other chords do not, a chord another client holds
// comes back as Taken, and rebinding or destruction gives the old chord up.
// Waits poll a condition a bounded number of times; nothing is timed.

#include "platform/x11/global_hotkey.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace platform::x11 {
namespace {

struct Closer {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using Connection = std::unique_ptr<Display, Closer>;

constexpr KeyChord kStop{'s', kChordControl | kChordAlt | kChordShift};

class GlobalHotkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run through tests/e2e/run-e2e.sh)";
        keyboard.reset(XOpenDisplay(nullptr));
        ASSERT_TRUE(keyboard);
    }
    void TearDown() override {
        if (keyboard) SetNumLock(false);
    }

    // Presses and releases `keysym` with the modifier keys named by their keysyms, through XTest.
    void Type(unsigned long keysym, std::initializer_list<unsigned long> modifiers) {
        Display* d = keyboard.get();
        for (unsigned long m : modifiers) XTestFakeKeyEvent(d, XKeysymToKeycode(d, m), True, 0);
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), True, 0);
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), False, 0);
        for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m)
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, *m), False, 0);
        XSync(d, False);
    }
    void TypeStop() { Type(XK_s, {XK_Control_L, XK_Alt_L, XK_Shift_L}); }
    void SetNumLock(bool on) {
        Display* d = keyboard.get();
        XkbStateRec state;
        XkbGetState(d, XkbUseCoreKbd, &state);
        const bool lit = (state.locked_mods & Mod2Mask) != 0;
        if (lit != on) Type(XK_Num_Lock, {});
    }

    // Whether the hotkey sees its chord within a bounded wait (on its descriptor, as the app's notifier would).
    static bool Pressed(X11GlobalHotkey& hotkey, int polls = 100) {
        for (int i = 0; i < polls; ++i) {
            pollfd fd{hotkey.EventDescriptor(), POLLIN, 0};
            poll(&fd, 1, 20);
            if (hotkey.TakePressed()) return true;
        }
        return false;
    }

    // A second client's attempt to grab the chord: true when the server let it.
    bool OtherClientCanGrab() {
        Connection other(XOpenDisplay(nullptr));
        Display* d = other.get();
        static bool failed;
        failed = false;
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            failed = true;
            return 0;
        });
        XGrabKey(d, XKeysymToKeycode(d, XK_s), ControlMask | Mod1Mask | ShiftMask, DefaultRootWindow(d), False,
                 GrabModeAsync, GrabModeAsync);
        XSync(d, False);
        XSetErrorHandler(previous);
        return !failed;
    }

    Connection keyboard;
};

TEST_F(GlobalHotkeyTest, TheChordReachesTheGrabWhateverTheLockKeys) {
    X11GlobalHotkey hotkey;
    ASSERT_EQ(hotkey.Bind(kStop), HotkeyResult::Bound);
    ASSERT_GE(hotkey.EventDescriptor(), 0);
    for (bool numLock : {false, true}) {
        SCOPED_TRACE(numLock ? "NumLock on" : "NumLock off");
        SetNumLock(numLock);
        TypeStop();
        EXPECT_TRUE(Pressed(hotkey));
        // Other chords of the same key are not the stop key.
        Type(XK_s, {XK_Control_L, XK_Alt_L});
        Type(XK_s, {XK_Control_L, XK_Alt_L, XK_Shift_L, XK_Super_L});
        EXPECT_FALSE(Pressed(hotkey, 10));
    }
}

TEST_F(GlobalHotkeyTest, AChordAnotherClientHoldsIsTaken) {
    Connection holder(XOpenDisplay(nullptr));
    Display* d = holder.get();
    XGrabKey(d, XKeysymToKeycode(d, XK_s), ControlMask | Mod1Mask | ShiftMask | Mod2Mask, DefaultRootWindow(d),
             False, GrabModeAsync, GrabModeAsync);
    XSync(d, False);
    X11GlobalHotkey hotkey;
    EXPECT_EQ(hotkey.Bind(kStop), HotkeyResult::Taken);
    // All or nothing: the variants it did get were given back.
    holder.reset();
    EXPECT_TRUE(OtherClientCanGrab());
}

TEST_F(GlobalHotkeyTest, RebindingAndTheEndGiveTheChordUp) {
    auto hotkey = std::make_unique<X11GlobalHotkey>();
    ASSERT_EQ(hotkey->Bind(kStop), HotkeyResult::Bound);
    EXPECT_FALSE(OtherClientCanGrab());
    ASSERT_EQ(hotkey->Bind({'k', kChordControl | kChordAlt}), HotkeyResult::Bound);
    EXPECT_TRUE(OtherClientCanGrab());
    TypeStop();
    EXPECT_FALSE(Pressed(*hotkey, 10));
    Type(XK_k, {XK_Control_L, XK_Alt_L});
    EXPECT_TRUE(Pressed(*hotkey));
    ASSERT_EQ(hotkey->Bind(kStop), HotkeyResult::Bound);
    hotkey.reset();
    EXPECT_TRUE(OtherClientCanGrab());
}

TEST_F(GlobalHotkeyTest, NoServerAndNoKeyAreFailuresNotExits) {
    X11GlobalHotkey nowhere(":999");
    EXPECT_EQ(nowhere.Bind(kStop), HotkeyResult::NoDisplay);
    EXPECT_EQ(nowhere.EventDescriptor(), -1);
    EXPECT_FALSE(nowhere.TakePressed());
    X11GlobalHotkey hotkey;
    // A keysym no key of the test server's keyboard carries.
    EXPECT_EQ(hotkey.Bind({0x1002603 /* U+2603 */, kChordControl}), HotkeyResult::NoSuchKey);
}

}  // namespace
}  // namespace platform::x11
