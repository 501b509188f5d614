#pragma once
// The application icon: a small wooden tile with a quill letter Q.

#include <QIcon>

namespace quillrush {

QIcon AppIcon();

}  // namespace quillrush
