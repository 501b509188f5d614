#include "platform/global_hotkey.h"

#include <array>
#include <cctype>

namespace platform {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

struct NamedKey {
    const char* name;  // lower case
    std::uint32_t keysym;
};

// Qt's portable names of the keys a chord may end with, and their X keysyms.
constexpr std::array kNamedKeys = {
    NamedKey{"space", 0x0020},  NamedKey{"esc", 0xff1b},     NamedKey{"tab", 0xff09},
    NamedKey{"backspace", 0xff08}, NamedKey{"return", 0xff0d}, NamedKey{"enter", 0xff8d},
    NamedKey{"ins", 0xff63},    NamedKey{"del", 0xffff},     NamedKey{"pause", 0xff13},
    NamedKey{"print", 0xff61},  NamedKey{"sysreq", 0xff15},  NamedKey{"home", 0xff50},
    NamedKey{"end", 0xff57},    NamedKey{"left", 0xff51},    NamedKey{"up", 0xff52},
    NamedKey{"right", 0xff53},  NamedKey{"down", 0xff54},    NamedKey{"pgup", 0xff55},
    NamedKey{"pgdown", 0xff56}, NamedKey{"menu", 0xff67},    NamedKey{"help", 0xff6a},
};

constexpr std::uint32_t kKeysymF1 = 0xffbe;  // F2 to F35 follow it

// The keysym of a chord's last part; 0 when it names no key.
std::uint32_t KeysymFor(std::string_view key) {
    if (key.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(key.front());
        if (c < 0x21 || c > 0x7e) return 0;
        // A letter's key is found by its lower-case keysym, as the keyboard map lists it first.
        return static_cast<std::uint32_t>(std::tolower(c));
    }
    const std::string name = Lower(key);
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int number = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
            number = number * 10 + (name[i] - '0');
        }
        if (name[1] == '0' || number < 1 || number > 35) return 0;
        return kKeysymF1 + static_cast<std::uint32_t>(number - 1);
    }
    for (const NamedKey& named : kNamedKeys)
        if (name == named.name) return named.keysym;
    return 0;
}

std::uint32_t ModifierFor(std::string_view part) {
    const std::string name = Lower(Trim(part));
    if (name == "ctrl") return kChordControl;
    if (name == "alt") return kChordAlt;
    if (name == "shift") return kChordShift;
    if (name == "meta") return kChordMeta;
    return 0;
}

ChordParse Invalid(std::string problem) {
    ChordParse parse;
    parse.kind = ChordParse::Kind::Invalid;
    parse.problem = std::move(problem);
    return parse;
}

}  // namespace

ChordParse ParseKeyChord(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return {};
    // Qt writes a sequence of chords with ", " between them; "Ctrl+," is one chord.
    if (text.find(", ") != std::string_view::npos) return Invalid("one chord only");

    // The key is the part after the last "+", or "+" itself ("Ctrl++").
    std::string_view key;
    std::string_view rest;
    if (text.back() == '+') {
        key = text.substr(text.size() - 1);
        rest = text.substr(0, text.size() - 1);
        if (!rest.empty()) {
            if (rest.back() != '+') return Invalid("no key after the modifiers");
            rest.remove_suffix(1);
        }
    } else {
        const std::size_t plus = text.rfind('+');
        key = plus == std::string_view::npos ? text : text.substr(plus + 1);
        rest = plus == std::string_view::npos ? std::string_view{} : text.substr(0, plus);
    }
    key = Trim(key);

    ChordParse parse;
    parse.kind = ChordParse::Kind::Chord;
    while (!rest.empty()) {
        const std::size_t plus = rest.find('+');
        const std::string_view part = rest.substr(0, plus);
        const std::uint32_t modifier = ModifierFor(part);
        if (modifier == 0) return Invalid("\"" + std::string(Trim(part)) + "\" is not Ctrl, Alt, Shift or Meta");
        parse.chord.modifiers |= modifier;
        if (plus == std::string_view::npos) break;
        rest.remove_prefix(plus + 1);
    }
    if (ModifierFor(key) != 0) return Invalid("no key after the modifiers");
    parse.chord.keysym = KeysymFor(key);
    if (parse.chord.keysym == 0) return Invalid("\"" + std::string(key) + "\" is not a key that can be bound");
    if ((parse.chord.modifiers & (kChordControl | kChordAlt | kChordMeta)) == 0)
        return Invalid("it needs Ctrl, Alt or Meta");
    // The X server's keyboard map turns these into console switches: they never arrive.
    const bool ctrlAlt = (parse.chord.modifiers & (kChordControl | kChordAlt)) == (kChordControl | kChordAlt);
    if (ctrlAlt && parse.chord.keysym >= kKeysymF1 && parse.chord.keysym < kKeysymF1 + 12)
        return Invalid("Ctrl+Alt+F1 to F12 switch consoles");
    return parse;
}

HotkeyReach StopKeyReachFor(const wayland::DesktopFacts& facts) {
    const bool wayland = !facts.waylandDisplay.empty() || Lower(facts.sessionType) == "wayland";
    return wayland ? HotkeyReach::XFocusOnly : HotkeyReach::Everywhere;
}

}  // namespace platform
