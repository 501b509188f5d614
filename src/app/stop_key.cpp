#include "app/stop_key.h"

#include <QSocketNotifier>

#include "app/dictionary_dlg.h"
#include "automation/play_engine.h"
#include "common/status.h"

namespace quillrush {

std::string StopKeyTakenText(const std::string& chord) {
    return "Stop key " + chord + " is taken by another program";
}

namespace {

std::string FailureText(const std::string& chord, platform::HotkeyResult failure) {
    switch (failure) {
    case platform::HotkeyResult::Bound: return "";
    case platform::HotkeyResult::Taken: return StopKeyTakenText(chord);
    case platform::HotkeyResult::NoSuchKey: return "Stop key " + chord + ": this keyboard has no such key";
    case platform::HotkeyResult::NoDisplay: return "Stop key " + chord + " cannot work: no X display";
    }
    return "";
}

}  // namespace

StopKey::StopKey(CDictionaryDlg& dialog, PlayEngine& engine, std::unique_ptr<platform::GlobalHotkey> hotkey,
                 platform::HotkeyReach reach)
    : dialog_(dialog), engine_(engine), hotkey_(std::move(hotkey)), reach_(reach) {
    connect(&dialog_, &CDictionaryDlg::AutoPlayShownChanged, this, &StopKey::OnAutoPlayShown);
    connect(&dialog_, &CDictionaryDlg::ProgramOptionsApplied, this, &StopKey::Rebind);
    Rebind();
}

StopKey::~StopKey() {
    notifier_.reset();
    if (hotkey_) hotkey_->Unbind();
}

void StopKey::Rebind() {
    notifier_.reset();
    bound_ = false;
    problem_.clear();
    if (hotkey_) hotkey_->Unbind();
    const std::string& text = dialog_.Settings().StopKey;
    const platform::ChordParse parse = platform::ParseKeyChord(text);
    switch (parse.kind) {
    case platform::ChordParse::Kind::Off: return;
    case platform::ChordParse::Kind::Invalid: problem_ = "Stop key " + text + " is not usable: " + parse.problem; break;
    case platform::ChordParse::Kind::Chord:
        problem_ = hotkey_ ? FailureText(text, hotkey_->Bind(parse.chord)) : FailureText(text, platform::HotkeyResult::NoDisplay);
        break;
    }
    if (!problem_.empty()) {
        ShowStatus(problem_);
        return;
    }
    bound_ = true;
    if (const int fd = hotkey_->EventDescriptor(); fd >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &StopKey::OnEvents);
    }
    // Binding talks to the server, which may have queued events meanwhile
    // that the socket no longer shows.
    OnEvents();
}

void StopKey::OnEvents() {
    if (!hotkey_ || !bound_) return;
    if (!hotkey_->TakePressed()) return;
    // Only ever a stop: while auto-play is off the key does nothing.
    if (engine_.State().autoPlay) engine_.ToggleAutoPlay();
}

void StopKey::OnAutoPlayShown(bool on) {
    if (!on) return;
    // Said when the clicking starts, when the player needs to know it.
    if (!problem_.empty()) {
        ShowStatus(problem_);
        return;
    }
    if (bound_ && reach_ == platform::HotkeyReach::XFocusOnly && !reachTold_) {
        reachTold_ = true;
        ShowStatus(kStopKeyXFocusOnly);
    }
}

}  // namespace quillrush
