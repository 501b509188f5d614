#pragma once
// The stop key: the chord of the StopKey setting, grabbed for the whole
// desktop, stops auto-play whatever window is in front. It never starts
// auto-play: a key that starts clicking from anywhere would be a hazard.
// Pressed while auto-play is off it does nothing. What cannot be grabbed
// (a chord another program holds, text that names no chord, no X display)
// is said on the status line when the key is bound and again when
// auto-play starts, so the player knows before the clicking begins.

#include <QObject>

#include <memory>
#include <string>

#include "platform/global_hotkey.h"

class QSocketNotifier;

namespace quillrush {

class CDictionaryDlg;
class PlayEngine;

// The status texts.
std::string StopKeyTakenText(const std::string& chord);
inline constexpr const char* kStopKeyXFocusOnly = "Stop key works only while an X11 window has the focus";

class StopKey final : public QObject {
    Q_OBJECT
public:
    // Binds the chord the dialog's settings name. The dialog and the engine
    // must outlive it.
    StopKey(CDictionaryDlg& dialog, PlayEngine& engine, std::unique_ptr<platform::GlobalHotkey> hotkey,
            platform::HotkeyReach reach);
    ~StopKey() override;

    // Grabs the chord the settings name now, in place of the last one.
    void Rebind();
    // Empty while the chord is grabbed or switched off; else what the status line said.
    const std::string& Problem() const { return problem_; }
    // Handles whatever the grab's connection holds (the notifier calls it).
    void OnEvents();

private:
    void OnAutoPlayShown(bool on);

    CDictionaryDlg& dialog_;
    PlayEngine& engine_;
    std::unique_ptr<platform::GlobalHotkey> hotkey_;
    platform::HotkeyReach reach_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::string problem_;
    bool bound_ = false;
    bool reachTold_ = false;
};

}  // namespace quillrush
