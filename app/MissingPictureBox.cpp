#include "app/MissingPictureBox.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace {

const QColor kFrame(0x99, 0x99, 0x99);
const QColor kPicture(0x66, 0x88, 0xAA);
const QColor kTear(0xCC, 0x33, 0x33);

}  // namespace

QImage MissingPicture(QSize size) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(kFrame);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    // The mark: a small landscape picture, torn across, within the frame's
    // inner half; a box too small for it keeps the frame alone.
    const QRect mark(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
    if (mark.width() >= 6 && mark.height() >= 6) {
        painter.setPen(kPicture);
        painter.drawRect(mark.adjusted(0, 0, -1, -1));
        painter.drawPolyline(
            QPolygon({mark.bottomLeft() + QPoint(1, -1), mark.center() + QPoint(-1, 0),
                      mark.bottomRight() + QPoint(-1, -1)}));
        painter.setPen(QPen(kTear, 1));
        painter.drawLine(mark.topRight() + QPoint(-1, 0), mark.bottomLeft() + QPoint(0, -1));
    }
    return image;
}
