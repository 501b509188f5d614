#include "platform/x11/global_hotkey.h"

#include <X11/XKBlib.h>

#include <vector>

#include "platform/x11/x11_support.h"

namespace platform::x11 {
namespace {

constexpr unsigned kChordMask = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

struct ModifierMapFreer {
    void operator()(XModifierKeymap* map) const {
        if (map) XFreeModifiermap(map);
    }
};

// The modifier bit NumLock sets on this server (usually Mod2); 0 when no
// modifier holds it.
unsigned NumLockMask(Display* d) {
    const KeyCode numLock = XKeysymToKeycode(d, XK_Num_Lock);
    if (numLock == 0) return 0;
    const std::unique_ptr<XModifierKeymap, ModifierMapFreer> map(XGetModifierMapping(d));
    if (!map) return 0;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < map->max_keypermod; ++i)
            if (map->modifiermap[modifier * map->max_keypermod + i] == numLock) return 1u << modifier;
    return 0;
}

unsigned XModifiers(std::uint32_t chordModifiers) {
    unsigned mask = 0;
    if (chordModifiers & kChordShift) mask |= ShiftMask;
    if (chordModifiers & kChordControl) mask |= ControlMask;
    if (chordModifiers & kChordAlt) mask |= Mod1Mask;
    if (chordModifiers & kChordMeta) mask |= Mod4Mask;
    return mask;
}

}  // namespace

struct X11GlobalHotkey::Impl {
    DisplayPtr display;
    Window root = 0;
    bool lost = false;
    KeyCode keycode = 0;
    unsigned modifiers = 0;
    std::vector<unsigned> grabbedVariants;

    static void OnConnectionLost(Display*, void* self) { static_cast<Impl*>(self)->lost = true; }

    Display* Usable() const { return (!display || lost) ? nullptr : display.get(); }

    // The chord's modifiers with every combination of the lock modifiers
    // (CapsLock, NumLock): a passive grab matches the exact modifier state,
    // and the player's lock keys must not switch the stop key off.
    std::vector<unsigned> Variants(Display* d, unsigned base) const {
        const unsigned numLock = NumLockMask(d);
        std::vector<unsigned> variants = {base, base | LockMask};
        if (numLock != 0 && (numLock & (base | LockMask)) == 0) {
            variants.push_back(base | numLock);
            variants.push_back(base | numLock | LockMask);
        }
        return variants;
    }

    void Ungrab() {
        Display* d = Usable();
        if (d && keycode != 0 && !grabbedVariants.empty()) {
            ErrorTrap trap(d);
            for (unsigned variant : grabbedVariants) XUngrabKey(d, keycode, variant, root);
            XSync(d, False);
            // Presses of the old chord still queued must not count for the new one.
            while (XPending(d) > 0) {
                XEvent event;
                XNextEvent(d, &event);
            }
        }
        grabbedVariants.clear();
        keycode = 0;
        modifiers = 0;
    }
};

X11GlobalHotkey::X11GlobalHotkey(const std::string& displayName) : impl_(std::make_unique<Impl>()) {
    impl_->display.reset(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()));
    if (!impl_->display) return;
    // A server that goes away marks this connection lost rather than ending
    // the process (where the program's I/O error handler returns).
    XSetIOErrorExitHandler(impl_->display.get(), &Impl::OnConnectionLost, impl_.get());
    impl_->root = DefaultRootWindow(impl_->display.get());
}

X11GlobalHotkey::~X11GlobalHotkey() { impl_->Ungrab(); }

HotkeyResult X11GlobalHotkey::Bind(const KeyChord& chord) {
    impl_->Ungrab();
    Display* d = impl_->Usable();
    if (!d) return HotkeyResult::NoDisplay;
    const KeyCode keycode = XKeysymToKeycode(d, chord.keysym);
    if (keycode == 0) return HotkeyResult::NoSuchKey;
    unsigned modifiers = XModifiers(chord.modifiers);
    // A character on the key's shifted level ("+" on many layouts) is typed with Shift.
    if (XkbKeycodeToKeysym(d, keycode, 0, 0) != chord.keysym && XkbKeycodeToKeysym(d, keycode, 0, 1) == chord.keysym)
        modifiers |= ShiftMask;

    const std::vector<unsigned> variants = impl_->Variants(d, modifiers);
    int error = 0;
    {
        ErrorTrap trap(d);
        for (unsigned variant : variants)
            XGrabKey(d, keycode, variant, impl_->root, False, GrabModeAsync, GrabModeAsync);
        if (trap.Failed()) error = trap.errorCode();
    }
    impl_->keycode = keycode;
    impl_->modifiers = modifiers;
    impl_->grabbedVariants = variants;
    if (error != 0) {
        // All or nothing: a chord that works only with NumLock off is a trap for the player.
        impl_->Ungrab();
        return error == BadAccess ? HotkeyResult::Taken : HotkeyResult::NoSuchKey;
    }
    return HotkeyResult::Bound;
}

void X11GlobalHotkey::Unbind() { impl_->Ungrab(); }

int X11GlobalHotkey::EventDescriptor() const {
    Display* d = impl_->Usable();
    return d ? ConnectionNumber(d) : -1;
}

bool X11GlobalHotkey::TakePressed() {
    Display* d = impl_->Usable();
    if (!d) return false;
    bool pressed = false;
    // XPending reads what the socket holds, so a notifier that fired is
    // answered in full and the queue is left empty.
    while (!impl_->lost && XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type != KeyPress || impl_->keycode == 0) continue;
        if (event.xkey.keycode == impl_->keycode && (event.xkey.state & kChordMask) == impl_->modifiers)
            pressed = true;
    }
    return pressed;
}

}  // namespace platform::x11
