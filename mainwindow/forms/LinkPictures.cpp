/*
 * Draws the status area's link pictures with QPainter on a transparent pixmap of the asked size.
 * LinkPicture chooses by index which drawing helpers run: DrawUsbPlug draws a cable ending in a
 * plug in a given colour, and DrawWirelessBox draws a dot with three arcs above it. Horizontal
 * positions scale with the picture's width, while vertical offsets are fixed pixels around the
 * middle or the bottom.
 */
#include "mainwindow/forms/LinkPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kConnected(0, 128, 0);
const QColor kAbsent(128, 128, 128);
const QColor kWireless(0, 64, 192);
const QColor kNoDevice(200, 0, 0);

// A USB plug on its cable, drawn across the middle of the picture.
void DrawUsbPlug(QPainter& painter, QSize size, const QColor& colour)
{
    const qreal mid = size.height() / 2.0;
    painter.setPen(QPen(colour, 2));
    painter.drawLine(QPointF(4, mid), QPointF(size.width() * 0.55, mid));
    painter.setBrush(colour);
    // The plug body starts at 55% of the width and is 12 px wide, so it fits only when the width
    // is at least about 27 px. On a 32 px picture it spans x 17.6 to 29.6.
    painter.drawRect(QRectF(size.width() * 0.55, mid - 5, 12, 10));
    painter.setBrush(Qt::white);
    // With no pen, the two white slots are filled without an outline in the plug colour.
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRectF(size.width() * 0.55 + 7, mid - 3, 4, 2));
    painter.drawRect(QRectF(size.width() * 0.55 + 7, mid + 1, 4, 2));
}

void DrawWirelessBox(QPainter& painter, QSize size)
{
    const QPointF source(size.width() / 2.0, size.height() - 3.0);
    painter.setPen(QPen(kWireless, 2));
    painter.setBrush(kWireless);
    painter.drawEllipse(source, 2, 2);
    painter.setBrush(Qt::NoBrush);
    for (int ring = 1; ring <= 3; ++ring) {
        const qreal r = ring * 5.5;
        // Qt arc angles are in sixteenths of a degree, so each ring covers 45° to 135°, the top
        // quarter. The radii are 5.5, 11 and 16.5, so the outer ring is clipped on pictures under
        // about 20 px high.
        painter.drawArc(QRectF(source.x() - r, source.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
}

}  // namespace

QPixmap LinkPicture(int index, QSize size)
{
    QPixmap picture(size);
    // Transparent, so the status area's background shows around the drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0:
        DrawUsbPlug(painter, size, kAbsent);
        painter.setPen(QPen(kNoDevice, 2));
        // A diagonal stroke from 30% to 70% of the width, over the grey plug, marks the cable with
        // no device.
        painter.drawLine(QPointF(size.width() * 0.3, 3), QPointF(size.width() * 0.7, size.height() - 3));
        break;
    case 1:
        DrawUsbPlug(painter, size, kConnected);
        break;
    case 7:
        DrawWirelessBox(painter, size);
        break;
    default:
        break;
    }
    return picture;
}
