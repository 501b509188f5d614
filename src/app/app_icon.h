#pragma once
// The application icon: a small wooden tile with a quill letter Q.

#include <QIcon>
#include <QPixmap>

namespace quillrush {

QIcon AppIcon();

// The icon's art at `size` by `size` pixels, for the window and for the
// desktop's icon theme alike.
QPixmap AppIconPicture(int size);

}  // namespace quillrush
