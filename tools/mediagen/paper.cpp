#include "paper.h"

#include "common.h"
#include "leaf.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mediagen {

namespace {

const QColor kPaper(247, 242, 229);
const QColor kVeinInk(176, 168, 150);  // warm grey of the marbling
const QColor kVeinMoss(170, 186, 150);  // a hint of moss green

double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Marbled base: thin, flowing ink lines in the manner of suminagashi over a
// cloudy sheet, kept to a few percent of contrast so thin black lines and
// characters stay the strongest thing on the paper.
void paintBase(QImage& img, int scale, std::uint32_t seed)
{
    for (int py = 0; py < img.height(); ++py) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(py));
        const double v = (py + 0.5) / scale;
        for (int px = 0; px < img.width(); ++px) {
            const double u = (px + 0.5) / scale;
            const double warp = fbm(u / 260.0, v / 260.0, seed + 7, 2);
            const double warp2 = fbm(u / 140.0 + 3.1, v / 140.0 - 1.7, seed + 11, 2);
            // Groups of parallel ripples, as ink floated on water leaves them:
            // the distance to the nearest zero of a fast sine is small on a
            // line, and a slow sine of the same field fades groups in and out.
            const double field = u * 0.020 + v * 0.012 + 4.2 * warp + 0.35 * warp2;
            const double a = std::abs(std::sin(field * 10.0));
            const double groupA = smoothstep(0.55, 1.0, 0.5 + 0.5 * std::sin(field * 1.3 + 0.7));
            const double field2 = u * 0.008 - v * 0.017 + 3.6 * warp2 + 2.0;
            const double b = std::abs(std::sin(field2 * 11.0));
            const double groupB = smoothstep(0.8, 1.0, 0.5 + 0.5 * std::sin(field2 * 1.1));
            const double inkLine = (1.0 - smoothstep(0.0, 0.22, a)) * groupA;
            const double mossLine = (1.0 - smoothstep(0.0, 0.22, b)) * groupB;
            const double mottle = fbm(u / 60.0, v / 60.0, seed + 23, 4) - 0.5;
            const double grain = valueNoise(u * 0.9, v * 0.9, seed + 31) - 0.5;

            QColor c = kPaper;
            c = mix(c, kVeinInk, 0.11 * inkLine);
            c = mix(c, kVeinMoss, 0.13 * mossLine);
            const double light = 1.0 + 0.028 * mottle + 0.010 * grain;
            line[px] = qRgb(std::clamp(static_cast<int>(c.red() * light), 0, 255),
                            std::clamp(static_cast<int>(c.green() * light), 0, 255),
                            std::clamp(static_cast<int>(c.blue() * light), 0, 255));
        }
    }
}

// Kozo fibres: short curly strands, mostly lighter than the sheet, a few
// darker bits of bark.
void paintFibres(QImage& img, int width, int height, int scale, std::uint32_t seed)
{
    QPainter p;
    beginArt(p, img, scale);
    Rng rng(seed * 7919ULL + 17);
    const int count = width * height / 520;
    for (int i = 0; i < count; ++i) {
        const QPointF a(rng.range(-20, width + 20), rng.range(-20, height + 20));
        const double len = rng.range(6, 34);
        const double ang = rng.range(0, 6.2832);
        const QPointF b = a + QPointF(std::cos(ang) * len, std::sin(ang) * len);
        const QPointF mid = (a + b) / 2 + QPointF(rng.range(-8, 8), rng.range(-8, 8));
        QPainterPath path(a);
        path.quadTo(mid, b);
        const bool dark = rng.uniform() < 0.18;
        QColor col = dark ? QColor(150, 134, 108) : QColor(255, 255, 250);
        col.setAlphaF(static_cast<float>(dark ? rng.range(0.08, 0.16) : rng.range(0.30, 0.60)));
        p.setPen(QPen(col, rng.range(0.35, dark ? 0.7 : 1.1), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    // Specks of bark.
    for (int i = 0; i < width * height / 9000; ++i) {
        QColor col(120, 100, 75);
        col.setAlphaF(static_cast<float>(rng.range(0.15, 0.3)));
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        const double r = rng.range(0.35, 0.8);
        p.drawEllipse(QPointF(rng.range(0, width), rng.range(0, height)), r, r * rng.range(0.5, 1.0));
    }
    p.end();
}

// A soft darkening towards the edges so the sheet reads as paper, not a fill.
void paintVignette(QImage& img, int width, int height, int scale)
{
    QPainter p;
    beginArt(p, img, scale);
    QRadialGradient g(QPointF(width / 2.0, height / 2.0), std::hypot(width, height) / 2.0);
    g.setColorAt(0.0, QColor(0, 0, 0, 0));
    g.setColorAt(0.7, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(90, 70, 40, 30));
    p.fillRect(QRectF(0, 0, width, height), g);
    p.end();
}

// Faint sprig in ink-wash green: a curved stem with alternate leaves.
void paintSprig(QPainter& p, QPointF root, double angleDeg, double length, double scaleLeaf)
{
    p.save();
    p.translate(root);
    p.rotate(angleDeg);
    QColor stem(110, 140, 90, 34);
    QPainterPath s(QPointF(0, 0));
    s.cubicTo(QPointF(length * 0.3, -length * 0.08), QPointF(length * 0.7, -length * 0.05), QPointF(length, -length * 0.15));
    p.setPen(QPen(stem, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(s);
    const int leaves = 5;
    for (int i = 0; i < leaves; ++i) {
        const double t = 0.18 + 0.78 * i / (leaves - 1);
        const QPointF at = s.pointAtPercent(t);
        const double side = (i % 2 == 0) ? -1 : 1;
        const double size = (22 + 10 * std::sin(3.1416 * t)) * scaleLeaf;
        const double dirDeg = -s.angleAtPercent(t) + side * 48;
        const double rad = dirDeg * 3.14159265 / 180.0;
        const QPointF tip = at + QPointF(std::cos(rad), std::sin(rad)) * size;
        QPainterPath leaf = leafOutline(at, tip, size * 0.42);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 160, 95, 30 + 6 * (i % 2)));
        p.drawPath(leaf);
        p.setPen(QPen(QColor(120, 150, 100, 26), 0.8));
        p.drawLine(at, tip);
    }
    p.restore();
}

}  // namespace

QImage washiPaper(int width, int height, int scale, std::uint32_t seed)
{
    QImage img(width * scale, height * scale, QImage::Format_RGB32);
    paintBase(img, scale, seed);
    paintFibres(img, width, height, scale, seed);
    paintVignette(img, width, height, scale);
    return img;
}

QImage drawHaikei(int scale)
{
    QImage img = washiPaper(740, 500, scale, 2024);
    QPainter p;
    beginArt(p, img, scale);
    // Left margin between the counters and the buttons, and the right margin
    // below the scores: places no label or leaf covers.
    paintSprig(p, QPointF(-6, 400), -62, 140, 0.9);
    paintSprig(p, QPointF(748, 450), -128, 200, 1.15);
    paintSprig(p, QPointF(745, 250), 168, 120, 0.8);
    p.end();
    return img;
}

QImage drawAboutHaikei(int scale)
{
    QImage img = washiPaper(393, 226, scale, 77);
    QPainter p;
    beginArt(p, img, scale);
    paintSprig(p, QPointF(398, 210), -150, 130, 0.8);
    paintSprig(p, QPointF(-4, 20), 25, 90, 0.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(70, 105, 60, 150), 1.2));
    p.drawRoundedRect(QRectF(5.5, 5.5, 393 - 11, 226 - 11), 6, 6);
    p.setPen(QPen(QColor(70, 105, 60, 80), 0.7));
    p.drawRoundedRect(QRectF(9, 9, 393 - 18, 226 - 18), 4, 4);

    // The web address (aqua, bold, at 104, 200, 282 x 16) stands on a deep green band
    // across the foot of the box: on the pale paper aqua could not be read at all.
    const QRectF band(0, kAboutAddressBandTop, 393, 226 - kAboutAddressBandTop);
    QLinearGradient green(band.topLeft(), band.bottomLeft());
    green.setColorAt(0.0, QColor(24, 68, 50));
    green.setColorAt(1.0, QColor(14, 44, 33));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawRect(band);
    // A thin gold rule finishes its upper edge, like the border of a book's band.
    p.setPen(QPen(QColor(196, 172, 104), 1.0));
    p.drawLine(QPointF(0, band.top() + 0.5), QPointF(393, band.top() + 0.5));
    p.end();
    return img;
}

}  // namespace mediagen
