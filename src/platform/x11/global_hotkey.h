#pragma once
// The stop key on X11: a passive grab of one chord on the root window, on a
// Display connection of its own (Qt's connection and its error handler are
// left alone). A passive grab on the root is checked before the focused
// window gets the key, so the chord reaches this program while the browser
// has the focus, fullscreen or not. Construction never fails: without an X
// server every Bind says NoDisplay.
//
// Use it from one thread (the one that made it).

#include <memory>
#include <string>

#include "platform/global_hotkey.h"

namespace platform::x11 {

class X11GlobalHotkey final : public GlobalHotkey {
public:
    // `displayName` empty: $DISPLAY.
    explicit X11GlobalHotkey(const std::string& displayName = {});
    ~X11GlobalHotkey() override;
    X11GlobalHotkey(const X11GlobalHotkey&) = delete;
    X11GlobalHotkey& operator=(const X11GlobalHotkey&) = delete;

    HotkeyResult Bind(const KeyChord& chord) override;
    void Unbind() override;
    int EventDescriptor() const override;
    bool TakePressed() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::x11
