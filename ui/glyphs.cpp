/*
 * Paints the small pictures of the drive selector and the folder tree in code, each on a fresh
 * transparent pixmap. driveGlyph() picks shapes by volume kind, three of which share one box;
 * folderGlyph() varies the colours and the front cover by the folder's state.
 */
#include "ui/glyphs.h"

#include <QPainter>
#include <QPolygon>

namespace plitvane::ui {

namespace {

constexpr QSize kDriveSize(16, 11);
constexpr QSize kFolderSize(16, 15);

QPixmap transparent(QSize size) {
    QPixmap pixmap(size);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A drive's box, with a light along its front.
void drawDriveBox(QPainter& painter, const QColor& body) {
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(body);
    // With a one-pixel pen a rectangle covers one pixel more each way: 16 x 8 here, rows 3 to 10,
    // which leaves rows 0 to 2 for the network cable.
    painter.drawRect(0, 3, 15, 7);
    // Without an outline the light fills exactly 2 x 2 pixels.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 170, 0));
    painter.drawRect(12, 7, 2, 2);
}

}  // namespace

QPixmap driveGlyph(VolumeKind kind) {
    QPixmap pixmap = transparent(kDriveSize);
    QPainter painter(&pixmap);
    switch (kind) {
        case VolumeKind::Removable:
            drawDriveBox(painter, QColor(192, 192, 192));
            painter.setPen(Qt::black);
            painter.drawLine(2, 5, 9, 5);  // the slot
            break;
        case VolumeKind::Fixed:
            drawDriveBox(painter, QColor(160, 160, 160));
            break;
        case VolumeKind::Network:
            drawDriveBox(painter, QColor(160, 160, 160));
            painter.setPen(QColor(0, 0, 160));
            painter.drawLine(7, 0, 7, 3);  // the cable
            painter.drawLine(4, 0, 11, 0);
            break;
        case VolumeKind::CdRom:
            painter.setPen(QColor(64, 64, 64));
            painter.setBrush(QColor(220, 220, 255));
            painter.drawEllipse(3, 0, 10, 10);
            painter.setBrush(Qt::white);
            painter.drawEllipse(7, 4, 2, 2);
            break;
        case VolumeKind::Ram:
            painter.setPen(QColor(0, 96, 0));
            painter.setBrush(QColor(0, 128, 64));
            painter.drawRect(1, 2, 13, 6);
            painter.setPen(QColor(200, 170, 0));
            // Pins stand at x = 2, 5, 8 and 11, below the board, whose outline ends at row 8.
            for (int x = 2; x < 14; x += 3) {
                painter.drawLine(x, 9, x, 10);  // the pins
            }
            break;
    }
    return pixmap;
}

QPixmap folderGlyph(FolderGlyph glyph) {
    QPixmap pixmap = transparent(kFolderSize);
    QPainter painter(&pixmap);
    const QColor outline(128, 96, 0);
    const QColor back = glyph == FolderGlyph::Current ? QColor(255, 220, 90) : QColor(230, 190, 60);
    const QColor front =
        glyph == FolderGlyph::Current ? QColor(255, 240, 150) : QColor(250, 215, 100);
    painter.setPen(outline);
    painter.setBrush(back);
    painter.drawPolygon(QPolygon(
        {QPoint(0, 2), QPoint(5, 2), QPoint(7, 4), QPoint(14, 4), QPoint(14, 13), QPoint(0, 13)}));
    painter.setBrush(front);
    // Closed and Open share their colours, Open and Current their shape, so each state looks
    // different.
    if (glyph == FolderGlyph::Closed) {
        painter.drawRect(0, 5, 14, 8);
    } else {
        // The open cover leans forward.
        painter.drawPolygon(QPolygon({QPoint(2, 7), QPoint(15, 7), QPoint(13, 13), QPoint(0, 13)}));
    }
    return pixmap;
}

}  // namespace plitvane::ui
