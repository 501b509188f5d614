#pragma once
// Runs a command that shows a modal dialog and drives the dialog while its
// event loop runs.

#include <QDialog>
#include <QTimer>

#include <functional>

namespace quillrush::test {

// Calls `open`, which runs a modal dialog of type T whose parent is `owner`;
// once that dialog's event loop runs, calls `drive` with it. A dialog that
// `drive` leaves open (a failed check returned early) is ended, so a broken
// test never hangs. True when a dialog was found and driven.
template <typename T>
bool RunModal(QObject& owner, const std::function<void()>& open, const std::function<void(T&)>& drive) {
    bool driven = false;
    // A timer of this call alone: if `open` shows no dialog, it dies unfired.
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        T* dialog = owner.findChild<T*>();
        if (!dialog) return;
        driven = true;
        drive(*dialog);
        if (dialog->isVisible()) dialog->done(QDialog::Rejected);
    });
    start.start(0);
    open();
    return driven;
}

// Drives the first dialog of type T that `owner` (or a child of it) shows
// while this object lives, however deep in other modal loops it opens: for a
// dialog that opens after another one closes.
template <typename T>
class WhenShown {
public:
    WhenShown(QObject& owner, std::function<void(T&)> drive) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, &owner, drive = std::move(drive)] {
            T* dialog = owner.findChild<T*>();
            if (!dialog || !dialog->isVisible()) return;
            timer_.stop();
            driven_ = true;
            drive(*dialog);
            if (dialog->isVisible()) dialog->done(QDialog::Rejected);
        });
        timer_.start();
    }
    bool Driven() const { return driven_; }

private:
    QTimer timer_;
    bool driven_ = false;
};

}  // namespace quillrush::test
