#pragma once
// The main window's look for the locator (screen/own_window.h): a band of
// it drawn now, exactly as the window draws itself, so that the locator can
// find the window in the shared monitor's picture where the desktop names
// no windows (the desktop portal).

#include <QRect>

#include <optional>

#include "screen/own_window.h"

class QWidget;

namespace quillrush {

// `band` (the window's own coordinates, device-independent pixels) drawn
// at the window's device pixel ratio, with the window's outer rectangle
// (its frame as the window system reports it) around the band in the same
// pixels. Nothing while the window is hidden or minimised, or for a band
// that draws nothing.
std::optional<OwnWindowLook> GrabOwnWindowLook(QWidget& window, const QRect& band);

}  // namespace quillrush
