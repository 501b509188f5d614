#pragma once
// The look the main window's skin sets, for the dialogs it opens: a light
// oak background, dark ink, parchment fields and carved group frames. Only
// colours, frames and fonts change; no control moves or behaves differently.

#include <QColor>

class QWidget;

namespace quillrush {

namespace warm {
inline const QColor kWood(92, 61, 38);         // the main window's background
inline const QColor kParchment(250, 240, 214);  // the fields words are written on
inline const QColor kInk(54, 34, 18);           // text
inline const QColor kOak(226, 202, 160);        // a dialog's background
inline const QColor kFrame(128, 86, 50);        // group frames
inline const QColor kButton(214, 178, 126);     // push buttons
inline const QColor kHighlight(150, 94, 44);    // selected text and rows
inline const QColor kLink(30, 60, 160);         // links: 6:1 on oak, 8:1 on parchment
inline const QColor kFaded(110, 80, 55);        // disabled text: still 4.6:1 on oak
}  // namespace warm

// Gives `dialog` and every control in it the warm look. Every colour text is
// drawn in is set too, so a dark desktop theme leaves the text readable.
void ApplyWarmLook(QWidget& dialog);

}  // namespace quillrush
