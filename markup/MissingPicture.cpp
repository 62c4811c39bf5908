#include "markup/MissingPicture.h"

#include <QPainter>
#include <QPolygonF>

namespace {

// Drawn at this many times the normal size and scaled down, so that its
// slanted edges are smooth at any zoom.
constexpr int kDrawScale = 4;

QImage DrawMark(QSize size) {
    QImage image(size * kDrawScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(double(image.width()) / kMissingPictureSize.width(),
                  double(image.height()) / kMissingPictureSize.height());
    // The sheet with its top right corner folded, torn off at the bottom right.
    const QPolygonF sheet({{1.5, 0.5},
                           {10.5, 0.5},
                           {14.5, 4.5},
                           {14.5, 9.5},
                           {11.5, 12.0},
                           {9.5, 10.5},
                           {6.5, 14.5},
                           {1.5, 14.5}});
    painter.setPen(QPen(QColor(0x8C, 0x8C, 0x8C), 1.0));
    painter.setBrush(QColor(0xF2, 0xF6, 0xFA));
    painter.drawPolygon(sheet);
    // A green hill under a blue sky, as a photo would show.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xBF, 0xDC, 0xF2));
    painter.drawRect(QRectF(2.5, 2.5, 7.0, 5.0));
    painter.setBrush(QColor(0x4C, 0xA0, 0x3C));
    painter.drawPolygon(
        QPolygonF({{2.0, 14.0}, {2.0, 10.5}, {5.5, 7.5}, {8.5, 10.5}, {6.2, 14.0}}));
    // The fold.
    painter.setPen(QPen(QColor(0x8C, 0x8C, 0x8C), 1.0));
    painter.setBrush(QColor(0xDC, 0xDC, 0xDC));
    painter.drawPolygon(QPolygonF({{10.5, 0.5}, {10.5, 4.5}, {14.5, 4.5}}));
    painter.end();
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage MissingPicture(int zoom) {
    // Made once at the normal size: a page may miss many pictures, each asked
    // for at every reading.
    static const QImage normal = DrawMark(kMissingPictureSize);
    if (zoom == 100 || zoom <= 0) {
        return normal;
    }
    return DrawMark(QSize(qMax(1, qRound(kMissingPictureSize.width() * zoom / 100.0)),
                          qMax(1, qRound(kMissingPictureSize.height() * zoom / 100.0))));
}
