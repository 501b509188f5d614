// What the main dialog sees of every mouse and key event of its windows
// before they are delivered: typing letters into the tiles, and the hovered
// look of the skinned buttons.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/dialog_controls.h"
#include "app/dialog_surface.h"
#include "app/dictionary_dlg.h"
#include "ui/qt_timer_host.h"
#include "app/skin_button.h"
#include "common/status.h"

namespace quillrush {
namespace {

// The character a letter or digit key types: letters in upper case, digits
// as themselves (from the main keys or the keypad); 0 for any other key.
char EntryCharacter(const QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<char>('0' + (key - Qt::Key_0));
    return 0;
}

bool LeftButtonAlone(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    return buttons == Qt::LeftButton && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier));
}

}  // namespace

bool CDictionaryDlg::IsOwnWidget(QObject* object) const {
    if (!object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    // isAncestorOf stops at window borders, so popup menus are not ours.
    return widget == this || isAncestorOf(widget);
}

bool CDictionaryDlg::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::KeyPress && type != QEvent::Leave)
        return false;
    if (!IsOwnWidget(watched)) return false;

    if (type == QEvent::KeyPress) return OnKeyDown(static_cast<QKeyEvent*>(event));
    if (type == QEvent::Leave) {
        // Leaving the window: no button is under the cursor any more.
        if (watched == this && !LeftButtonAlone(QApplication::mouseButtons(), QApplication::keyboardModifiers()))
            EndHover();
        return false;
    }

    auto* mouse = static_cast<QMouseEvent*>(event);
    // A mouse event that a child ignores is offered to its parents as a
    // copy with the same time stamp: handle it once.
    const MouseStamp stamp{static_cast<int>(type), mouse->timestamp(), mouse->globalPosition()};
    if (stamp.type == lastMouse_.type && stamp.timestamp == lastMouse_.timestamp &&
        stamp.position == lastMouse_.position)
        return false;
    lastMouse_ = stamp;

    if (type == QEvent::MouseMove)
        OnMouseMove(mouse->globalPosition(), mouse->buttons(), mouse->modifiers());
    else if (mouse->button() == Qt::LeftButton)
        OnLeftButtonDown(mouse->globalPosition());
    // The click or move always goes on to normal handling.
    return false;
}

void CDictionaryDlg::BeginTileEntry(int tile) {
    board_.SelectTileForEntry(tile);
    ShowStatus("Press Enter To Solve");
    // Typing takes over from the repeating hint.
    timers_->Stop(kHintRefreshTimer);
}

void CDictionaryDlg::OnLeftButtonDown(const QPointF& globalPosition) {
    if (collapsed_ || work_.busy == 1) return;
    board_.EndEntry();
    const QPoint point = surface_->mapFromGlobal(globalPosition).toPoint();
    for (int tile = 0; tile < kTileCount; ++tile)
        if (TileRect(tile).contains(point)) BeginTileEntry(tile);
}

bool CDictionaryDlg::OnKeyDown(QKeyEvent* event) {
    const int key = event->key();
    if (!board_.EditActive()) return key == Qt::Key_Escape;  // Escape never closes the window

    switch (key) {
    case Qt::Key_Backspace:
        board_.Backspace();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        board_.EndEntry();
        SolveTypedLetters();
        return false;  // on to the inert default button
    case Qt::Key_Tab:
    case Qt::Key_Backtab:  // Shift+Tab is the Tab key too: it moves on the same way
        board_.SelectNextTile();
        ShowStatus("Press Enter To Solve");
        timers_->Stop(kHintRefreshTimer);
        return true;
    default:
        break;
    }
    if (const char c = EntryCharacter(event)) board_.TypeCharacter(c);  // a second character is ignored
    return true;
}

void CDictionaryDlg::OnMouseMove(const QPointF& globalPosition, Qt::MouseButtons buttons,
                                 Qt::KeyboardModifiers modifiers) {
    // Dragging with the left button leaves every look as it is.
    if (LeftButtonAlone(buttons, modifiers)) return;
    for (int id : controls::kSkinButtons) {
        CSkinButton* button = Button(id);
        if (!button || !button->isVisible()) continue;
        const QRect screen(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (!screen.contains(globalPosition.toPoint())) continue;
        if (hoverActive_ && hoverButton_ != id) EndHover();
        hoverActive_ = true;
        hoverButton_ = id;
        button->SetHovered(true);
        return;
    }
    EndHover();
}

void CDictionaryDlg::EndHover() {
    if (!hoverActive_) return;
    hoverActive_ = false;
    if (CSkinButton* button = Button(hoverButton_)) button->SetHovered(false);
}

}  // namespace quillrush
