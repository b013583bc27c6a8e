/*
 * Paints a white glyph centred on a rounded tile in an otherwise transparent pixmap.
 */
#include "ui/buttonpictures.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon GlyphPicture(const QString &glyph, const QColor &colour, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Inset by half a pixel: at 20 by 20 the tile spans 0.5 to 19.5, keeping its edge inside.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    QFont font = p.font();
    font.setPixelSize(int(size.height() * 0.7));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}
