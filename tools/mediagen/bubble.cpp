#include "bubble.h"

#include "common.h"

#include <QPainterPath>

namespace mediagen {

namespace {
const QColor kInk(72, 56, 46);
const QColor kCream(255, 253, 244);
const QColor kCreamShade(247, 239, 218);

// Body rectangle: the text label plus about 20 px on every side.
const QRectF kBody(45, 2.5, 221, 143);
constexpr double kRadius = 30;
}  // namespace

QImage drawBubble(BubbleSide side, int scale, BubbleTail tailDirection)
{
    QImage art = makeCanvas(kBubbleWidth, kBubbleHeight, scale);
    QPainter p;
    beginArt(p, art, scale);

    QPainterPath body;
    body.addRoundedRect(kBody, kRadius, kRadius);

    QPainterPath tail;
    const double bottom = kBody.bottom();
    if (side == BubbleSide::Right) {
        // Sweeps out of the lower-left corner towards the crawler (left, a little down).
        const QPointF tip(4.0, kBubbleHeight - 0.6);
        tail.moveTo(kBody.left() + 3, bottom - 24);
        tail.cubicTo(QPointF(32, bottom - 2), QPointF(16, kBubbleHeight - 6), tip);
        tail.cubicTo(QPointF(40, kBubbleHeight - 3), QPointF(72, bottom + 3), QPointF(kBody.left() + 52, bottom - 4));
        tail.closeSubpath();
    } else {
        // Straight down onto the crawler's back.
        const double cx = kBubbleWidth - 67;
        const QPointF tip(cx + 2, kBubbleHeight - 0.6);
        tail.moveTo(cx - 16, bottom - 8);
        tail.cubicTo(QPointF(cx - 6, bottom + 4), QPointF(cx, kBubbleHeight - 8), tip);
        tail.cubicTo(QPointF(cx + 6, kBubbleHeight - 10), QPointF(cx + 10, bottom + 2), QPointF(cx + 16, bottom - 8));
        tail.closeSubpath();
    }
    QPainterPath shape = body.united(tail).simplified();
    // The tail-up bubble is the same outline turned over top to bottom; the light still
    // falls from the top left, so only the outline is mirrored, not the shading.
    if (tailDirection == BubbleTail::Up) shape = QTransform(1, 0, 0, -1, 0, kBubbleHeight).map(shape);
    const double bodyTop = tailDirection == BubbleTail::Up ? kBubbleHeight - kBody.bottom() : kBody.top();

    QLinearGradient fill(QPointF(0, bodyTop), QPointF(0, kBubbleHeight));
    fill.setColorAt(0.0, kCream);
    fill.setColorAt(0.7, kCream);
    fill.setColorAt(1.0, kCreamShade);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);

    // A soft inner shade along the lower right and a gloss along the top left
    // give the paper a little body.
    p.save();
    p.setClipPath(shape);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 180, 140, 70), 5));
    p.drawPath(shape.translated(-3, -3));
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    p.drawPath(shape.translated(2.5, 2.5));
    p.restore();

    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    p.end();
    return flattenOnKey(art, kKeyMagenta, kInk);
}

}  // namespace mediagen
