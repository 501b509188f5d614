#pragma once
// A save that failed, told to the player where they look: a message box over
// the window they saved from, naming the file and the system's reason.

#include <QString>

#include <string>

class QWidget;

namespace quillrush {

// Object name of the message box, for tests that answer it.
inline constexpr const char* kSaveFailureBoxName = "saveFailure";

// Shows `headline` ("Settings NOT saved") with `error` (the file and the
// reason, as the saving code words it) and `consequence` below, and waits
// until the player closes the box.
void ShowSaveFailure(QWidget* parent, const QString& headline, const std::string& error, const QString& consequence);

}  // namespace quillrush
