#pragma once
// The one way for any part of the program to put a line on the status line.
// The main window registers the handler; texts sent before that are dropped.

#include <functional>
#include <string_view>

namespace quillrush {

using StatusHandler = std::function<void(std::string_view)>;

// Safe to call from any thread; the handler decides how the text reaches the UI.
void ShowStatus(std::string_view text);

// Replaces the handler (an empty one drops texts). Returns the previous handler.
StatusHandler SetStatusHandler(StatusHandler handler);

}  // namespace quillrush
