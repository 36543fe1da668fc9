#include "ui/entry/list_frame.h"

#include <QFrame>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace entry {

namespace {

// Logical pixels between the list's edge and what it holds: one for the line, one of
// room that a rounded child may take.
constexpr int kFrameWidth = 2;

} // namespace

void SetUpListFrame(QFrame& list) {
    // A plain panel is as wide as its line width, whatever the style says.
    list.setFrameStyle(QFrame::Panel | QFrame::Plain);
    list.setLineWidth(kFrameWidth);
}

void PaintListFrame(QFrame& list) {
    QPainter painter(&list);
    const QPalette& palette = list.palette();
    // The room inside the line is part of the text's ground.
    painter.fillRect(list.rect(), palette.brush(QPalette::Base));

    // The line is laid on device pixels: the list owns those between its edges, each
    // rounded to the nearest pixel boundary, and the line takes the outermost of them.
    // A line drawn in logical pixels would fall between them at 125 % and 150 %.
    const QTransform toDevice = painter.deviceTransform();
    bool invertible = false;
    const QTransform toLogical = toDevice.inverted(&invertible);
    if (!invertible) return;
    const qreal scale = std::max<qreal>(1, toDevice.m11());
    const QPointF from = toDevice.map(QPointF(0, 0));
    const QPointF to = toDevice.map(QPointF(list.width(), list.height()));
    const int left = qRound(from.x());
    const int top = qRound(from.y());
    const int width = qRound(to.x()) - left;
    const int height = qRound(to.y()) - top;
    const int thickness = std::max(1, static_cast<int>(std::floor(scale + 1e-6)));
    // The colour of the style's own frames (Fusion's outline).
    const QBrush line(palette.color(QPalette::Window).darker(140));
    const auto fillDevice = [&](int x, int y, int w, int h) {
        painter.fillRect(toLogical.mapRect(QRectF(x, y, w, h)), line);
    };
    fillDevice(left, top, width, thickness);
    fillDevice(left, top + height - thickness, width, thickness);
    fillDevice(left, top, thickness, height);
    fillDevice(left + width - thickness, top, thickness, height);
}

} // namespace entry
