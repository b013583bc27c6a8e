/*
 * Draws the program's pictures with QPainter, each for a requested size: the main and login
 * backgrounds and the toolbar buttons. A button picture is built in layers, a coloured tile first
 * and then a symbol laid out in tenths of the tile's width; the backgrounds are gradients with
 * ears of grain on top. DrawEar restores the painter it is given, while DrawTile, DrawCross and
 * DrawGlyph leave their pen and brush set, so the next step has to set its own. SetLabelLook
 * stands apart and styles a text label.
 */
#include "app/pictures.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {
const QColor Ink(0x1f, 0x5f, 0x4a);

// One ear of grain: a stalk with paired grains, the mark of the clinic.
void DrawEar(QPainter &p, QPointF base, qreal length, qreal angle, QColor colour)
{
    // With the origin moved to the base and turned there, the ear can be drawn as if upright,
    // towards negative y. A positive angle leans it to the right, a negative one to the left.
    p.save();
    p.translate(base);
    p.rotate(angle);
    p.setPen(QPen(colour, length / 60.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, -length));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const qreal grain = length / 9.0;
    for (int i = 0; i < 6; ++i) {
        // Six pairs climb from 45 % of the stalk almost to its tip. With length 300 a grain is
        // 33.3, the first pair sits at y = -135 and the sixth at -135 - 158.3 = -293.3.
        const qreal y = -length * 0.45 - i * grain * 0.95;
        for (int side : {-1, 1}) {
            p.save();
            p.translate(0, y);
            // side mirrors both the tilt and the sideways offset, so the two grains of a pair lean
            // away from the stalk in opposite directions.
            p.rotate(side * 28);
            p.drawEllipse(QPointF(side * grain * 0.35, 0), grain * 0.28, grain * 0.6);
            p.restore();
        }
    }
    // A single upright grain covers the end of the stalk.
    p.drawEllipse(QPointF(0, -length - grain * 0.2), grain * 0.26, grain * 0.6);
    p.restore();
}

QPainterPath Tile(const QRectF &r)
{
    QPainterPath path;
    path.addRoundedRect(r, r.width() * 0.2, r.height() * 0.2);
    return path;
}

void DrawTile(QPainter &p, const QRectF &r, QColor colour)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour.darker(110));
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(fill);
    p.drawPath(Tile(r));
    // A soft sheen over the upper half.
    QLinearGradient sheen(r.topLeft(), QPointF(r.left(), r.center().y()));
    sheen.setColorAt(0, QColor(255, 255, 255, 90));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    // The sheen's shape ends at the middle of the tile, where its gradient has reached alpha 0, so
    // no lower edge shows. On a tile 50 high it runs from 2 to 25.
    p.drawPath(Tile(r.adjusted(2, 2, -2, -r.height() / 2)));
}

void DrawCross(QPainter &p, QPointF centre, qreal size, QColor colour)
{
    // size is the full span of the cross, and each bar is a third of it thick. The bars overlap in
    // the middle, so a see-through colour would show a denser square there.
    const qreal arm = size / 3.0;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(centre.x() - arm / 2, centre.y() - size / 2, arm, size));
    p.drawRect(QRectF(centre.x() - size / 2, centre.y() - arm / 2, size, arm));
}

void DrawGlyph(QPainter &p, ToolbarPicture kind, const QRectF &r)
{
    // One unit is a tenth of the tile's width, and the shapes are placed in units from its centre.
    // A 55-pixel button has a 52-pixel tile, so u = 5.2 and the main lines are 0.6 * 5.2 = 3.12
    // wide. The qMax floors keep lines visible on small pictures.
    const qreal u = r.width() / 10.0;
    const QPointF c = r.center();
    const QColor white(255, 255, 255);
    const QPen line(white, qMax<qreal>(1.5, u * 0.6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (kind) {
    case ToolbarPicture::DrugDictionary: {
        // An open book with a cross on its right page.
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        QPainterPath book;
        book.moveTo(c.x(), c.y() - 2.2 * u);
        book.quadTo(c.x() - 1.8 * u, c.y() - 3 * u, c.x() - 3.4 * u, c.y() - 2.4 * u);
        book.lineTo(c.x() - 3.4 * u, c.y() + 2.6 * u);
        book.quadTo(c.x() - 1.8 * u, c.y() + 2 * u, c.x(), c.y() + 2.8 * u);
        book.quadTo(c.x() + 1.8 * u, c.y() + 2 * u, c.x() + 3.4 * u, c.y() + 2.6 * u);
        book.lineTo(c.x() + 3.4 * u, c.y() - 2.4 * u);
        book.quadTo(c.x() + 1.8 * u, c.y() - 3 * u, c.x(), c.y() - 2.2 * u);
        // The outline is back at the top of the spine here; one more stroke down to the bottom
        // draws the fold between the pages.
        book.lineTo(c.x(), c.y() + 2.8 * u);
        p.drawPath(book);
        DrawCross(p, QPointF(c.x() + 1.7 * u, c.y() + 0.1 * u), 2.2 * u, white);
        // DrawCross has switched the pen off, so it must be set again before the text lines on the
        // left page.
        p.setPen(QPen(white, qMax<qreal>(1, u * 0.4), Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(c.x() - 2.6 * u, c.y() - 1 * u + i * 1.2 * u),
                       QPointF(c.x() - 0.8 * u, c.y() - 0.8 * u + i * 1.2 * u));
        break;
    }
    case ToolbarPicture::ArrearsLedger: {
        // A ledger page with lines and a coin.
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(c.x() - 3 * u, c.y() - 3.4 * u, 5 * u, 6.8 * u), u * 0.6, u * 0.6);
        p.setPen(QPen(white, qMax<qreal>(1, u * 0.4), Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(c.x() - 2 * u, c.y() - 2 * u + i * 1.3 * u),
                       QPointF(c.x() + 1 * u, c.y() - 2 * u + i * 1.3 * u));
        p.setPen(QPen(QColor(0xc0, 0x6a, 0x10), qMax<qreal>(1, u * 0.3)));
        p.setBrush(QColor(0xff, 0xe0, 0x80));
        const QPointF coin(c.x() + 2.2 * u, c.y() + 2 * u);
        // Drawn after the page, so that its opaque fill hides the page's lower right corner and
        // the end of the last line.
        p.drawEllipse(coin, 1.8 * u, 1.8 * u);
        QFont font = p.font();
        // On a 47-pixel tile u is 4.7, and int(11.28) gives an 11-pixel sign in a coin about 17
        // pixels across.
        font.setPixelSize(qMax(6, int(2.4 * u)));
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(coin.x() - 1.8 * u, coin.y() - 1.8 * u, 3.6 * u, 3.6 * u), Qt::AlignCenter,
                   QStringLiteral("¥"));
        break;
    }
    case ToolbarPicture::VisitQuery: {
        // A record sheet under a magnifier.
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(c.x() - 3.4 * u, c.y() - 3.4 * u, 5 * u, 6.4 * u), u * 0.6, u * 0.6);
        p.setPen(QPen(white, qMax<qreal>(1, u * 0.4), Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(c.x() - 2.4 * u, c.y() - 2.2 * u + i * 1.2 * u),
                       QPointF(c.x() + 0.6 * u, c.y() - 2.2 * u + i * 1.2 * u));
        const QPointF lens(c.x() + 1 * u, c.y() + 1 * u);
        p.setPen(QPen(white, qMax<qreal>(1.5, u * 0.7), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawEllipse(lens, 1.7 * u, 1.7 * u);
        // The handle starts at the rim: 1.2 units along both axes is about 1.7 units from the
        // lens's centre, which equals its radius.
        p.drawLine(lens + QPointF(1.2 * u, 1.2 * u), lens + QPointF(2.9 * u, 2.9 * u));
        break;
    }
    case ToolbarPicture::Reception: {
        // A patient with a cross beside.
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawEllipse(QPointF(c.x() - 0.8 * u, c.y() - 1.7 * u), 1.6 * u, 1.6 * u);
        QPainterPath body;
        body.moveTo(c.x() - 3.9 * u, c.y() + 3.4 * u);
        // The shoulders are centred under the head at x = -0.8, halfway between -3.9 and 2.3.
        // Their top at 0.2 leaves a gap of 0.3 units below the head, which ends at -0.1.
        body.quadTo(c.x() - 3.9 * u, c.y() + 0.2 * u, c.x() - 0.8 * u, c.y() + 0.2 * u);
        body.quadTo(c.x() + 2.3 * u, c.y() + 0.2 * u, c.x() + 2.3 * u, c.y() + 3.4 * u);
        body.closeSubpath();
        p.drawPath(body);
        DrawCross(p, QPointF(c.x() + 2.6 * u, c.y() - 2.2 * u), 2.4 * u, QColor(0xff, 0xf1, 0xb8));
        break;
    }
    case ToolbarPicture::StockIn: {
        // A crate with an arrow going into it.
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(c.x() - 3.3 * u, c.y() + 0 * u, 6.6 * u, 3.2 * u));
        p.drawLine(QPointF(c.x() - 3.3 * u, c.y() + 1.2 * u), QPointF(c.x() + 3.3 * u, c.y() + 1.2 * u));
        // The shaft and both barbs meet at 0.4, below the crate's top edge at 0, so the point of
        // the arrow lies inside the crate.
        p.drawLine(QPointF(c.x(), c.y() - 3.6 * u), QPointF(c.x(), c.y() + 0.4 * u));
        p.drawLine(QPointF(c.x() - 1.5 * u, c.y() - 1.1 * u), QPointF(c.x(), c.y() + 0.4 * u));
        p.drawLine(QPointF(c.x() + 1.5 * u, c.y() - 1.1 * u), QPointF(c.x(), c.y() + 0.4 * u));
        break;
    }
    case ToolbarPicture::LowStock: {
        // A warning triangle.
        QPainterPath triangle;
        triangle.moveTo(c.x(), c.y() - 3.4 * u);
        triangle.lineTo(c.x() + 3.7 * u, c.y() + 3 * u);
        triangle.lineTo(c.x() - 3.7 * u, c.y() + 3 * u);
        triangle.closeSubpath();
        p.setPen(QPen(white, qMax<qreal>(1.5, u * 0.6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawPath(triangle);
        p.setPen(QPen(white, qMax<qreal>(1.5, u * 0.8), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x(), c.y() - 1.2 * u), QPointF(c.x(), c.y() + 1 * u));
        // With a round cap a single point comes out as a dot as wide as the pen, which completes
        // the exclamation mark.
        p.drawPoint(QPointF(c.x(), c.y() + 2.1 * u));
        break;
    }
    }
}

QColor TileColour(ToolbarPicture kind)
{
    switch (kind) {
    case ToolbarPicture::DrugDictionary:
        return QColor(0x2f, 0x7f, 0xc8);
    case ToolbarPicture::ArrearsLedger:
        return QColor(0xe0, 0x8a, 0x1e);
    case ToolbarPicture::VisitQuery:
        return QColor(0x1a, 0x9c, 0x8c);
    case ToolbarPicture::Reception:
        return QColor(0x3c, 0xa5, 0x4a);
    case ToolbarPicture::StockIn:
        return QColor(0x7b, 0x5c, 0xc4);
    case ToolbarPicture::LowStock:
        return QColor(0xd6, 0x45, 0x3d);
    }
    // Reached only for a value that no case names, such as a wrong number cast in
    // AddToolbarButton. DrawGlyph draws nothing for it either, so the button would show a bare
    // tile.
    return Ink;
}
} // namespace

QPixmap MainBackgroundPicture(const QSize &size)
{
    // A new pixmap holds undefined pixels, so the opaque gradient has to cover the whole area
    // before anything is blended over it.
    QPixmap picture(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), size);

    QLinearGradient body(all.topLeft(), all.bottomLeft());
    body.setColorAt(0, QColor(0xf4, 0xfa, 0xf7));
    body.setColorAt(0.55, QColor(0xe2, 0xf1, 0xea));
    body.setColorAt(1, QColor(0xc9, 0xe4, 0xd8));
    p.fillRect(all, body);

    // The toolbar band.
    const qreal band = 96;
    // The band keeps its height at every picture size, because the toolbar buttons and captions do
    // not move when the window grows.
    QLinearGradient bar(QPointF(0, 0), QPointF(0, band));
    bar.setColorAt(0, QColor(0xff, 0xff, 0xff));
    bar.setColorAt(1, QColor(0xee, 0xf6, 0xf2));
    p.fillRect(QRectF(0, 0, all.width(), band), bar);
    p.setPen(QPen(QColor(0x8f, 0xc4, 0xad), 2));
    p.drawLine(QPointF(0, band), QPointF(all.width(), band));

    // A broad soft light behind the institution's name.
    QRadialGradient glow(QPointF(all.width() * 0.5, all.height() * 0.5), all.width() * 0.45);
    glow.setColorAt(0, QColor(255, 255, 255, 170));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(all, glow);

    // Ears of grain rising from the lower right corner, and a thin rule under the name.
    const qreal s = all.height() / 748.0;
    const QColor ear(0x7f, 0xb8, 0x8f, 150);
    // Lengths and distances from the right edge scale with the height: at 748 s is 1, at 1122 it
    // is 1.5 and this ear is 450 long. The feet lie 10 pixels below the bottom edge, so the cut
    // ends of the stalks stay hidden.
    DrawEar(p, QPointF(all.width() - 120 * s, all.height() + 10), 300 * s, -18, ear);
    DrawEar(p, QPointF(all.width() - 90 * s, all.height() + 10), 340 * s, -4, ear);
    DrawEar(p, QPointF(all.width() - 60 * s, all.height() + 10), 280 * s, 12, ear);
    p.setPen(QPen(QColor(0x6c, 0xad, 0x8e, 160), 1.5));
    // The labels keep their places when the window resizes, so the rule does too.
    p.drawLine(QPointF(all.width() * 0.12, 432), QPointF(all.width() * 0.88, 432));
    return picture;
}

QPixmap ToolbarButtonPicture(ToolbarPicture kind, const QSize &size)
{
    QPixmap picture(size);
    // The area outside the rounded tile is never painted, so it has to be cleared first for the
    // window's background to show through.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is centred on the tile's edge, so half of its width falls outside; the inset
    // keeps that half within the picture.
    const QRectF r = QRectF(QPointF(0, 0), size).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal side = qMin(r.width(), r.height());
    // Centres the largest square that fits, so the tile is never stretched. For 52 x 55 the inset
    // area is 49 x 52, side is 49 and the square starts at (1.5, 3).
    const QRectF square(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    DrawTile(p, square, TileColour(kind));
    DrawGlyph(p, kind, square);
    return picture;
}

QPixmap LoginBackgroundPicture(const QSize &size)
{
    QPixmap picture(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), size);
    QLinearGradient fill(all.topLeft(), all.bottomLeft());
    fill.setColorAt(0, QColor(0xf6, 0xfb, 0xf8));
    fill.setColorAt(1, QColor(0xd5, 0xea, 0xdf));
    p.fillRect(all, fill);
    p.setPen(QPen(QColor(0x5e, 0xa4, 0x84), 2));
    p.setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on the rectangle's line, so an inset of 1 puts the whole frame on
    // the outermost two pixels with nothing cut off.
    p.drawRect(all.adjusted(1, 1, -1, -1));
    p.setPen(QPen(QColor(0x9c, 0xcd, 0xb5), 1));
    p.drawLine(QPointF(24, 74), QPointF(all.width() - 24, 74));
    // Unlike on the main background, these ears have a fixed size and only follow the bottom edge
    // when the height differs.
    DrawEar(p, QPointF(44, all.height() - 18), 90, -10, QColor(0x7f, 0xb8, 0x8f, 150));
    DrawEar(p, QPointF(58, all.height() - 14), 104, 8, QColor(0x7f, 0xb8, 0x8f, 150));
    return picture;
}

void SetLabelLook(QLabel *label, int pixelSize, bool bold, const QColor &colour, Qt::Alignment alignment)
{
    // Starting from the label's own font and palette keeps the family and the other colours.
    // FitName and OnSizeChanged later set the pixel size again for the name and logout labels.
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setAlignment(alignment);
}
