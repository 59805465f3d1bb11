/*
 * Computes one pose of a walk cycle from sines of a single phase and paints it back to front:
 * feet, body balls, antennae, head, face. paintCrawler works in 1x coordinates on whatever painter
 * it is given and restores that painter's state. drawCrawler wraps it with a scaled canvas and
 * flattens the result on the key colour. Facing left mirrors positions in the arithmetic rather
 * than through the painter, so the lighting is not mirrored with them.
 */
#include "crawler.h"

#include "common.h"

#include <QPainterPath>

#include <array>
#include <cmath>

namespace mediagen {

namespace {

const QColor kOutline(118, 50, 24);
const QColor kBodyLight(255, 206, 128);
const QColor kBody(255, 148, 62);
const QColor kBodyDeep(228, 104, 40);
const QColor kSpot(255, 232, 140);
const QColor kCheek(255, 120, 130, 150);
constexpr double kPi = 3.14159265358979;

// Radial fill with its bright spot up and to the left whichever way the
// crawler faces: the light on the board comes from the top left.
QRadialGradient ballGradient(QPointF c, double r)
{
    // The highlight sits 0.57 r from the centre, so the far rim is 1.57 r away from it. That is
    // beyond the gradient's 1.45 r, which leaves the lower right edge in the plain deep colour.
    QRadialGradient g(c + QPointF(-0.35 * r, -0.45 * r), r * 1.45);
    g.setColorAt(0.0, kBodyLight);
    g.setColorAt(0.45, kBody);
    g.setColorAt(1.0, kBodyDeep);
    return g;
}

}  // namespace

void paintCrawler(QPainter& p, int facing, int frame)
{
    const double W = kCrawlerWidth;
    const double ground = 30.6;
    // Each frame advances 72 degrees, so frame 5 would equal frame 0 and the loop has no jump.
    const double phase = 2 * kPi * frame / kCrawlerFrames;
    const double dirX = facing == 0 ? 1.0 : -1.0;
    // X mirrors absolute positions (5.2 becomes 29.8 when facing left), while dirX flips offsets
    // from a point already mirrored. Applying both to one value would cancel the mirroring.
    auto X = [&](double x) { return facing == 0 ? x : W - x; };

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    // Body segments from the tail to the neck.
    const std::array<double, 4> baseX{5.2, 10.4, 15.6, 20.4};
    const std::array<double, 4> radius{4.2, 4.9, 5.5, 5.9};
    std::array<QPointF, 4> centre{};
    for (int i = 0; i < 4; ++i) {
        // Each segment lags the one behind it by 1.25 radians, which sends the hump from the tail
        // forwards.
        const double w = std::sin(phase - i * 1.25);
        const double lift = 2.5 * (0.5 + 0.5 * w);
        const double x = baseX[i] + 0.7 * std::cos(phase - i * 1.25);
        // The underside of a ball stays between 1.1 and 3.6 above the ground line, as lift runs
        // from 0 to 2.5.
        centre[i] = QPointF(X(x), ground - radius[i] - 1.1 - lift);
    }

    // Little feet first, so the body overlaps their tops.
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kBodyDeep);
    for (int i = 0; i < 4; ++i) {
        // Feet rise with their segment: for the tail ball of radius 4.2, the foot centre moves
        // between y 29.08 and 26.58.
        const double fy = std::min(centre[i].y() + radius[i] * 0.9, ground - 0.9);
        p.drawEllipse(QPointF(centre[i].x() - 1.4 * dirX, fy), 1.3, 1.0);
        p.drawEllipse(QPointF(centre[i].x() + 1.6 * dirX, fy), 1.3, 1.0);
    }

    // Drawn from the tail, so each ball overlaps the one behind it.
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(kOutline, 1.1));
        p.setBrush(ballGradient(centre[i], radius[i]));
        p.drawEllipse(centre[i], radius[i], radius[i]);
        p.setPen(Qt::NoPen);
        p.setBrush(kSpot);
        p.drawEllipse(centre[i] + QPointF(-0.2 * radius[i], -0.5 * radius[i]), 1.15, 0.95);
    }

    // Head, bobbing a little out of step with the body.
    const double headR = 8.1;
    const QPointF head(X(25.7 + 0.45 * std::cos(phase - 4.6)), 15.6 + 0.8 * std::sin(phase - 5.0));

    // Antennae, swaying with the walk.
    const double sway = 0.9 * std::sin(phase + 0.8);
    p.setPen(QPen(kOutline, 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Root x, root y, tip x, tip y from the head's centre. The roots lie inside the head's radius,
    // so the head painted later hides the stalk ends.
    const std::array<std::array<double, 4>, 2> antennae{{{-2.6, -6.6, -5.4, -13.0}, {2.2, -7.0, 4.0, -13.6}}};
    for (const auto& a : antennae) {
        const QPointF root = head + QPointF(a[0] * dirX, a[1]);
        const QPointF tip = head + QPointF((a[2] + sway) * dirX, a[3]);
        QPainterPath stalk(root);
        stalk.quadTo(QPointF((root.x() + tip.x()) / 2 - 0.8 * dirX, (root.y() + tip.y()) / 2), tip);
        p.drawPath(stalk);
        p.save();
        p.setPen(QPen(kOutline, 0.8));
        p.setBrush(QColor(255, 110, 120));
        p.drawEllipse(tip, 1.45, 1.45);
        p.restore();
    }

    p.setPen(QPen(kOutline, 1.15));
    p.setBrush(ballGradient(head, headR));
    p.drawEllipse(head, headR, headR);

    // Blush.
    p.setPen(Qt::NoPen);
    p.setBrush(kCheek);
    p.drawEllipse(head + QPointF(6.0 * dirX, 3.2), 1.5, 1.0);
    p.drawEllipse(head + QPointF(-3.2 * dirX, 3.6), 1.6, 1.0);

    // Big round eyes looking ahead.
    for (double ex : {0.2, 4.6}) {
        const QPointF e = head + QPointF(ex * dirX, -1.6);
        p.setPen(QPen(kOutline, 0.7));
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(e, 2.45, 2.85);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 26, 22));
        const QPointF pupil = e + QPointF(0.6 * dirX, 0.4);
        p.drawEllipse(pupil, 1.5, 1.75);
        p.setBrush(QColor(255, 255, 255));
        // The glint ignores dirX, because it follows the light and not the gaze.
        p.drawEllipse(pupil + QPointF(-0.55, -0.7), 0.6, 0.6);
    }

    // Smile.
    QPainterPath smile(head + QPointF(1.3 * dirX, 3.0));
    smile.quadTo(head + QPointF(2.6 * dirX, 4.6), head + QPointF(3.9 * dirX, 3.0));
    p.setPen(QPen(kOutline, 0.85, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
    p.restore();
}

QImage drawCrawler(int facing, int frame, int scale)
{
    QImage art = makeCanvas(kCrawlerWidth, kCrawlerHeight, scale);
    QPainter p;
    beginArt(p, art, scale);
    paintCrawler(p, facing, frame);
    // The painter must finish before the canvas is converted. The outline colour serves as matte
    // because it forms the outer edge.
    p.end();
    return flattenOnKey(art, kKeyMagenta, kOutline);
}

}  // namespace mediagen
