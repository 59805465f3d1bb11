#include "leaf.h"

#include "common.h"

#include <cmath>

namespace mediagen {

namespace {
const QColor kLeafEdge(38, 92, 30);
const QColor kLeafLight(170, 218, 98);
const QColor kLeafMid(116, 184, 64);
const QColor kLeafDeep(58, 130, 42);
const QColor kRib(214, 240, 160);
}  // namespace

QPainterPath leafOutline(QPointF base, QPointF tip, double halfWidth)
{
    const QPointF axis = tip - base;
    const double len = std::hypot(axis.x(), axis.y());
    const QPointF dir = axis / len;
    const QPointF nrm(-dir.y(), dir.x());
    auto at = [&](double along, double across) { return base + dir * (along * len) + nrm * (across * halfWidth); };
    QPainterPath path(base);
    path.cubicTo(at(0.10, -1.10), at(0.55, -1.25), tip);
    path.cubicTo(at(0.55, 1.25), at(0.10, 1.10), base);
    path.closeSubpath();
    return path;
}

void paintLeaf(QPainter& p)
{
    p.save();
    const QPointF base(5.5, 19.5);
    const QPointF tip(69.2, 18.6);
    // Full enough to reach the connector lines above and below (y 0 and 38
    // at x 35) and to carry the whole character; a touch asymmetric, as real
    // leaves are.
    QPainterPath blade(base);
    blade.cubicTo(QPointF(9, -4.2), QPointF(50, -6.4), tip);
    blade.cubicTo(QPointF(51, 44.2), QPointF(9, 43.2), base);
    blade.closeSubpath();

    // Stalk: meets the connector line that arrives at the leaf's left middle.
    p.setPen(QPen(kLeafEdge, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.6, 19.6), QPointF(7, 19.4));

    // Blade lit from the top left.
    QLinearGradient g(QPointF(8, 2), QPointF(58, 38));
    g.setColorAt(0.0, kLeafLight);
    g.setColorAt(0.45, kLeafMid);
    g.setColorAt(1.0, kLeafDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(blade);

    p.setClipPath(blade);
    // A plain, lighter field under the character label (right of centre).
    QRadialGradient field(QPointF(42, 19), 22);
    field.setColorAt(0.0, QColor(190, 228, 128, 110));
    field.setColorAt(1.0, QColor(190, 228, 128, 0));
    p.setBrush(field);
    p.drawEllipse(QPointF(42, 19), 26, 19);

    // Veins: faint, so they give texture without crossing the character.
    QColor vein = kRib;
    vein.setAlpha(95);
    p.setPen(QPen(vein, 0.7, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const double x = 12 + i * 11.0;
        const double y = 19.4 - 0.014 * x;
        const double reach = 16.0 - i * 1.9;
        QPainterPath up(QPointF(x, y));
        up.quadTo(QPointF(x + 4, y - reach * 0.55), QPointF(x + 10, y - reach));
        QPainterPath down(QPointF(x, y));
        down.quadTo(QPointF(x + 4, y + reach * 0.55), QPointF(x + 10, y + reach));
        p.drawPath(up);
        p.drawPath(down);
    }
    // Midrib, tapering towards the tip.
    QPainterPath rib(base);
    rib.quadTo(QPointF(36, 20.4), QPointF(67, 18.7));
    QColor ribCol = kRib;
    ribCol.setAlpha(200);
    p.setPen(QPen(ribCol, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(rib);

    // Rim light on the upper left edge, shade along the lower right edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(235, 250, 200, 150), 1.6));
    p.drawPath(blade.translated(1.0, 1.0));
    p.setPen(QPen(QColor(30, 80, 20, 90), 2.2));
    p.drawPath(blade.translated(-1.2, -1.4));
    p.setClipping(false);

    p.setPen(QPen(kLeafEdge, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(blade);
    p.restore();
}

QImage drawLeaf(int scale)
{
    QImage art = makeCanvas(kLeafWidth, kLeafHeight, scale);
    QPainter p;
    beginArt(p, art, scale);
    paintLeaf(p);
    p.end();
    return flattenOnKey(art, kKeyBlack, kLeafEdge);
}

}  // namespace mediagen
