// SPDX-License-Identifier: MIT
#include "bankbuilder/window/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// A decaying tone burst: the builder's business drawn as a waveform.
QPainterPath wave_path(double left, double width, double middle, double height) {
    QPainterPath path;
    // Sampling 240 steps with i running 0..240 inclusive gives 241 points, so t covers 0 to 1
    // exactly and the path reaches the full width.
    const int steps = 240;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        // The second factor rises from 0 at t = 0 and the first decays, so the burst starts flat
        // at the middle line, swells quickly and fades: at t = 0.5 the envelope is about exp(-1.6)
        // ≈ 0.20.
        double envelope = std::exp(-3.2 * t) * (1.0 - std::exp(-40.0 * t));
        // Nine full sine cycles across the width; the sine is subtracted because screen y grows
        // downward, so positive values draw above the middle.
        double y = middle - height * envelope * std::sin(2.0 * M_PI * 9.0 * t);
        // The first point opens the path at the left edge; every later point extends it with a
        // straight segment.
        if (i == 0)
            path.moveTo(left, y);
        else
            path.lineTo(left + width * t, y);
    }
    return path;
}
} // namespace

QPixmap make_banner(QSize size) {
    // The banner is never smaller than the 565 x 84 picture; a larger size only widens the
    // background around it.
    size = size.expandedTo(QSize(565, 84));
    QPixmap banner(size);
    QPainter p(&banner);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs diagonally from the top-left to the bottom-right corner of the full
    // banner, not just the picture.
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0.0, QColor(18, 32, 66));
    sky.setColorAt(1.0, QColor(40, 86, 140));
    p.fillRect(banner.rect(), sky);
    // The picture itself, centred.
    p.translate((size.width() - 565) / 2, (size.height() - 84) / 2);

    // Three crates of sound stacked at the left.
    const QColor crate_colours[] = {QColor(196, 140, 62), QColor(214, 160, 78),
                                    QColor(180, 124, 52)};
    // These are picture coordinates after the translate: two crates side by side on the bottom row
    // and a third at x 37 resting across both.
    const QRect crates[] = {QRect(18, 40, 34, 30), QRect(56, 40, 34, 30), QRect(37, 12, 34, 28)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(92, 58, 20), 2));
        p.setBrush(crate_colours[i]);
        p.drawRect(crates[i]);
        // The two diagonals give each crate its crossed face.
        p.drawLine(crates[i].topLeft(), crates[i].bottomRight());
        p.drawLine(crates[i].topRight(), crates[i].bottomLeft());
    }

    // A pale blue pen with alpha 170; NoBrush keeps the open wave path from being filled between
    // its ends.
    p.setPen(QPen(QColor(120, 200, 255, 170), 2));
    p.setBrush(Qt::NoBrush);
    // The wave spans x 330 to 550 around y 42, half the picture's height; amplitude 30 keeps it
    // within rows 12 to 72.
    p.drawPath(wave_path(330, 220, 42, 30));

    QFont title(QStringLiteral("Sans Serif"));
    title.setStyleHint(QFont::SansSerif);
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(245, 245, 250));
    // The title box starts at x 108, right of the crates, which end at x 90.
    p.drawText(QRect(108, 10, 440, 36), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Wavecrate"));
    // The subtitle copies the title font, so it keeps the same face and style hint and changes
    // only size and weight.
    QFont subtitle = title;
    subtitle.setPixelSize(13);
    subtitle.setBold(false);
    p.setFont(subtitle);
    p.setPen(QColor(200, 220, 240));
    p.drawText(QRect(110, 46, 440, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Zelvo Sample Bank Generator"));
    return banner;
}

QIcon make_window_icon() {
    QIcon icon;
    // Each size is painted separately and added to one icon, so Qt can pick the pixmap nearest to
    // the size it needs.
    for (int size : {16, 32, 48, 256}) {
        QPixmap pixmap(size, size);
        // The pixmap is filled transparent before painting; a new QPixmap's contents are
        // undefined.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // s scales the 16-pixel design: at 48 pixels s is 3, so the box below is drawn at (4.5,
        // 10.5) and sized 39 x 33.
        double s = size / 16.0;
        p.setPen(QPen(QColor(92, 58, 20), s));
        p.setBrush(QColor(214, 160, 78));
        p.drawRect(QRectF(1.5 * s, 3.5 * s, 13 * s, 11 * s));
        // The small sizes need a bold line to show the wave at all; the desktop's 256 does not.
        p.setPen(QPen(QColor(18, 32, 66), size > 48 ? 0.45 * s : 1.4 * s));
        p.setBrush(Qt::NoBrush);
        // The wave spans 2.5 to 13.5 units around row 9 with amplitude 4, so it stays inside the
        // box's 1.5..14.5 by 3.5..14.5 outline.
        p.drawPath(wave_path(2.5 * s, 11 * s, 9 * s, 4 * s));
        icon.addPixmap(pixmap);
    }
    return icon;
}
