#pragma once
// A key chord that reaches the program whatever window has the focus: the
// player's way to stop auto-play while the browser covers Quillrush. The
// chord comes from the settings as Qt's portable key-sequence text
// ("Ctrl+Alt+Shift+S") and is parsed here, without Qt, into an X keysym and
// modifiers; a backend grabs it. No Xlib header: keysyms are plain numbers.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/wayland/backend_choice.h"

namespace platform {

// Modifier bits of a chord (not X's masks: the backend maps them).
enum ChordModifier : std::uint32_t {
    kChordShift = 1u << 0,
    kChordControl = 1u << 1,
    kChordAlt = 1u << 2,
    kChordMeta = 1u << 3,  // the Super ("Windows") key, as Qt names it
};

struct KeyChord {
    std::uint32_t keysym = 0;     // X keysym; letters as their lower-case keysym
    std::uint32_t modifiers = 0;  // ChordModifier bits
    bool operator==(const KeyChord&) const = default;
};

struct ChordParse {
    enum class Kind {
        Off,      // empty text: no stop key
        Chord,    // `chord` holds it
        Invalid,  // `problem` says why, in a few words
    };
    Kind kind = Kind::Off;
    KeyChord chord;
    std::string problem;
};

// Qt's portable text of one chord: modifiers Ctrl, Alt, Shift and Meta (any
// case, any order) joined by "+" to one key: a printable ASCII character,
// F1 to F35, or one of Qt's key names (Space, Esc, Tab, Backspace, Return,
// Enter, Ins, Del, Pause, Print, SysReq, Home, End, Left, Up, Right, Down,
// PgUp, PgDown, Menu, Help). A chord needs Ctrl, Alt or Meta: a grab of a
// plain or shifted key would take that key from every program. Ctrl+Alt+F1
// to F12 are refused: they switch consoles.
ChordParse ParseKeyChord(std::string_view text);

// What a grab came to. (Not "None": X.h makes that a macro.)
enum class HotkeyResult {
    Bound,      // the chord is grabbed
    NoDisplay,  // no X server to grab on
    NoSuchKey,  // the keyboard has no key for the keysym
    Taken,      // another client holds the chord (BadAccess)
};

// A chord grabbed for the whole desktop. One chord at a time; the grab ends
// with the object and on every new Bind.
class GlobalHotkey {
public:
    virtual ~GlobalHotkey() = default;
    // Grabs `chord` in place of the chord grabbed so far. On failure nothing
    // is grabbed.
    virtual HotkeyResult Bind(const KeyChord& chord) = 0;
    virtual void Unbind() = 0;
    // A descriptor that turns readable when events may be waiting (for the
    // app's socket notifier); -1 when there is none.
    virtual int EventDescriptor() const = 0;
    // Reads every waiting event; true when the grabbed chord was pressed
    // among them.
    virtual bool TakePressed() = 0;
};

// Where a grab of the X root window sees the chord.
enum class HotkeyReach {
    Everywhere,     // an X11 session: the grab wins over any focused window, fullscreen ones included
    XFocusOnly,     // a Wayland session: only while an X window (Xwayland) has the focus
};

// Wayland gives an ordinary client no global grab (neither sway nor the
// portal offers one), so there the X grab on Xwayland is all there is.
HotkeyReach StopKeyReachFor(const wayland::DesktopFacts& facts);

}  // namespace platform
