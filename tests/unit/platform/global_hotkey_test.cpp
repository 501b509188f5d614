// The stop key's text (Qt's portable key-sequence text, as the settings
// file holds it) into an X keysym and modifiers, and where a grab reaches.

#include "platform/global_hotkey.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Kind = ChordParse::Kind;

TEST(KeyChordTest, ParsesChordsOffAndRefusals) {
    struct Case {
        const char* text;
        Kind kind;
        std::uint32_t keysym;     // for Chord
        std::uint32_t modifiers;  // for Chord
        const char* problem;      // for Invalid: a part of the reason
    };
    constexpr std::uint32_t CAS = kChordControl | kChordAlt | kChordShift;
    const Case cases[] = {
        {"Ctrl+Alt+Shift+S", Kind::Chord, 's', CAS, ""},
        {"shift+ALT+ctrl+s", Kind::Chord, 's', CAS, ""},
        {" Ctrl+Alt+Shift+S ", Kind::Chord, 's', CAS, ""},
        {"Meta+F9", Kind::Chord, 0xffc6, kChordMeta, ""},
        {"Ctrl+F1", Kind::Chord, 0xffbe, kChordControl, ""},
        {"Alt+F35", Kind::Chord, 0xffe0, kChordAlt, ""},
        {"Ctrl+Alt+F13", Kind::Chord, 0xffca, kChordControl | kChordAlt, ""},
        {"Ctrl+Alt+F1", Kind::Invalid, 0, 0, "switch consoles"},
        {"Ctrl+Alt+Shift+F12", Kind::Invalid, 0, 0, "switch consoles"},
        {"Ctrl+Alt+7", Kind::Chord, '7', kChordControl | kChordAlt, ""},
        {"Ctrl++", Kind::Chord, '+', kChordControl, ""},
        {"Ctrl+Shift++", Kind::Chord, '+', kChordControl | kChordShift, ""},
        {"Ctrl+,", Kind::Chord, ',', kChordControl, ""},
        {"Ctrl+Alt+Space", Kind::Chord, 0x20, kChordControl | kChordAlt, ""},
        {"Ctrl+Alt+Esc", Kind::Chord, 0xff1b, kChordControl | kChordAlt, ""},
        {"Ctrl+Alt+PgDown", Kind::Chord, 0xff56, kChordControl | kChordAlt, ""},
        {"Ctrl+Alt+Del", Kind::Chord, 0xffff, kChordControl | kChordAlt, ""},
        {"", Kind::Off, 0, 0, ""},
        {"   ", Kind::Off, 0, 0, ""},
        {"S", Kind::Invalid, 0, 0, "Ctrl, Alt or Meta"},
        {"Shift+S", Kind::Invalid, 0, 0, "Ctrl, Alt or Meta"},
        {"F5", Kind::Invalid, 0, 0, "Ctrl, Alt or Meta"},
        {"Ctrl+Alt", Kind::Invalid, 0, 0, "no key"},
        {"Ctrl+", Kind::Invalid, 0, 0, "no key"},
        {"Ctrl+Alt+Hyper+S", Kind::Invalid, 0, 0, "\"Hyper\" is not Ctrl"},
        {"Ctrl+Alt+Smile", Kind::Invalid, 0, 0, "\"Smile\" is not a key"},
        {"Ctrl+F0", Kind::Invalid, 0, 0, "is not a key"},
        {"Ctrl+F36", Kind::Invalid, 0, 0, "is not a key"},
        {"Ctrl+F01", Kind::Invalid, 0, 0, "is not a key"},
        {"Ctrl+A, Ctrl+B", Kind::Invalid, 0, 0, "one chord"},
        {"Ctrl+Alt+\xc3\xa9", Kind::Invalid, 0, 0, "is not a key"},
        {"Ctrl++Alt+S", Kind::Invalid, 0, 0, "\"\" is not Ctrl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ChordParse parse = ParseKeyChord(c.text);
        ASSERT_EQ(parse.kind, c.kind) << parse.problem;
        if (c.kind == Kind::Chord) {
            EXPECT_EQ(parse.chord, (KeyChord{c.keysym, c.modifiers}));
            EXPECT_EQ(parse.problem, "");
        }
        if (c.kind == Kind::Invalid) {
            EXPECT_NE(parse.problem.find(c.problem), std::string::npos) << parse.problem;
        }
    }
}

TEST(KeyChordTest, TheGrabReachesEverywhereOnlyOutsideWayland) {
    struct Case {
        const char* name;
        const char* waylandDisplay;
        const char* sessionType;
        const char* currentDesktop;
        const char* requested;
        HotkeyReach reach;
    };
    const Case cases[] = {
        {"X11 session", "", "x11", "", "", HotkeyReach::Everywhere},
        {"no session type", "", "", "", "", HotkeyReach::Everywhere},
        {"x11 asked for in X11", "", "x11", "", "x11", HotkeyReach::Everywhere},
        {"sway", "wayland-1", "wayland", "sway", "", HotkeyReach::XFocusOnly},
        {"GNOME", "wayland-0", "", "GNOME", "", HotkeyReach::XFocusOnly},
        {"KDE by session type only", "", "Wayland", "KDE", "", HotkeyReach::XFocusOnly},
        {"x11 asked for under GNOME", "wayland-0", "wayland", "GNOME", "x11", HotkeyReach::XFocusOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wayland::DesktopFacts facts;
        facts.waylandDisplay = c.waylandDisplay;
        facts.sessionType = c.sessionType;
        facts.currentDesktop = c.currentDesktop;
        facts.requested = c.requested;
        facts.display = ":0";
        EXPECT_EQ(StopKeyReachFor(facts), c.reach);
    }
}

}  // namespace
}  // namespace platform
