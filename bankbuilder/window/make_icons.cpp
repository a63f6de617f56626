// SPDX-License-Identifier: MIT
// The builder's desktop icon, drawn by the window's own artwork at 256 and 48 pixels a side.
//
//   wc_make_icons OUTPUT_DIR     writes wavecrate_256.png and wavecrate_48.png
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <cstring>

#include "bankbuilder/window/artwork.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(argc == 2 ? stdout : stderr, "usage: wc_make_icons OUTPUT_DIR\n");
        return argc == 2 ? 0 : 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    const QIcon icon = make_window_icon();
    const QString dir = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (int size : {256, 48})
        ok =
            icon.pixmap(size, size).save(dir + QStringLiteral("/wavecrate_%1.png").arg(size)) && ok;
    return ok ? 0 : 1;
}
