// Writes the program icon as PNG files for the desktop's icon theme:
//   quillrush-icon-export OUTPUT_DIR SIZE...   ->  OUTPUT_DIR/SIZE.png
// The pictures come from the same drawing as the window's icon.

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "app/app_icon.h"

int main(int argc, char** argv) {
    // No display is needed to draw into a pixmap.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: quillrush-icon-export OUTPUT_DIR SIZE...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "quillrush-icon-export: bad size %s\n", argv[i]);
            return 2;
        }
        const QString file = folder + QStringLiteral("/%1.png").arg(size);
        if (!quillrush::AppIconPicture(size).save(file, "PNG")) {
            std::fprintf(stderr, "quillrush-icon-export: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
