/*
 * Keeps the icon as a list of filled and stroked shapes in a 256-unit square and renders that list
 * in two ways. iconSvg turns each shape into an SVG element, collecting gradients in a separate
 * defs block, while iconImage replays the same shapes through QPainter at a requested size. List
 * order is painting order in both. Each renderer decides fill and stroke from the validity of the
 * colours, so a new kind of fill has to be added to both.
 */
#include "icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <vector>

namespace mediagen {

namespace {

// The validity of the colours selects the kind of fill: both valid means a gradient, only `from`
// valid a solid colour, neither no fill.
struct Fill {
    QColor from;            // solid colour, or the gradient's first stop
    QColor to;              // invalid = solid
    // Fractions of the shape's own bounding box, which is SVG's default for gradients and
    // QPainter's ObjectMode, so both renderers read them alike.
    QPointF a{0, 0}, b{1, 1};  // gradient ends in bounding-box units
};

// The helpers below initialise this by position, so reordering or inserting fields means changing
// them too.
struct Shape {
    enum Kind { Path, Ellipse } kind;
    // Letters and numbers must all be separated by spaces, since parsePath splits on nothing else.
    QString d;              // Path: absolute M/L/Q/C/Z commands
    double cx = 0, cy = 0, rx = 0, ry = 0;
    Fill fill;              // from invalid = no fill
    QColor stroke;          // invalid = no stroke
    double strokeWidth = 0;
};

Shape path(QString d, Fill fill, QColor stroke = {}, double w = 0)
{
    return Shape{Shape::Path, std::move(d), 0, 0, 0, 0, fill, stroke, w};
}
Shape ellipse(double cx, double cy, double rx, double ry, Fill fill, QColor stroke = {}, double w = 0)
{
    return Shape{Shape::Ellipse, {}, cx, cy, rx, ry, fill, stroke, w};
}
Fill solid(QColor c) { return Fill{c, {}}; }
Fill none() { return Fill{{}, {}}; }
Fill grad(QColor a, QColor b, QPointF from = {0, 0}, QPointF to = {1, 1}) { return Fill{a, b, from, to}; }

const QColor kInk(38, 92, 30);
const QColor kBrown(118, 50, 24);

// The artwork on a 256-unit square.
const std::vector<Shape>& shapes()
{
    // Built on the first call and then shared by reference. Later entries cover earlier ones, so
    // the order matters.
    static const std::vector<Shape> list = [] {
        std::vector<Shape> s;
        // One fill serves every ball of the body and the head; because its ends are box fractions,
        // each ball gets its own highlight.
        const Fill body = grad(QColor(255, 206, 128), QColor(228, 104, 40), {0.2, 0.1}, {0.9, 1.0});
        s.push_back(path("M 60 16 L 196 16 Q 240 16 240 60 L 240 196 Q 240 240 196 240 L 60 240 Q 16 240 16 196 "
                         "L 16 60 Q 16 16 60 16 Z",
                         grad(QColor(253, 250, 238), QColor(236, 226, 198), {0, 0}, {0.6, 1}), QColor(150, 128, 92), 4));
        s.push_back(path("M 22 200 L 46 180", none(), kInk, 8));
        s.push_back(path("M 42 182 C 62 104 170 58 232 86 C 204 166 110 220 42 182 Z",
                         grad(QColor(182, 226, 112), QColor(58, 138, 48), {0.1, 0.0}, {0.8, 1.0}), kInk, 5));
        s.push_back(path("M 46 178 Q 140 150 226 90", none(), QColor(218, 242, 166), 4));
        for (const char* vein : {"M 92 163 Q 100 140 112 124", "M 130 150 Q 140 128 152 112",
                                 "M 166 130 Q 178 112 188 100", "M 104 160 Q 124 170 140 174",
                                 "M 142 144 Q 164 150 178 150"})
            s.push_back(path(vein, none(), QColor(218, 242, 166, 170), 2.5));
        // Crawler, tail to head.
        s.push_back(ellipse(70, 160, 17, 17, body, kBrown, 4));
        s.push_back(ellipse(96, 150, 20, 20, body, kBrown, 4));
        s.push_back(ellipse(124, 138, 22, 22, body, kBrown, 4));
        // The antennae come before the head so that it covers their roots: (150, 86) is about 29.5
        // units from the head's centre, inside its radius of 32.
        s.push_back(path("M 150 86 Q 140 64 130 54", none(), kBrown, 4));
        s.push_back(path("M 172 84 Q 180 60 194 52", none(), kBrown, 4));
        s.push_back(ellipse(130, 52, 6, 6, solid(QColor(255, 110, 120)), kBrown, 3));
        s.push_back(ellipse(195, 50, 6, 6, solid(QColor(255, 110, 120)), kBrown, 3));
        s.push_back(ellipse(164, 112, 32, 32, body, kBrown, 4.5));
        for (const auto& spot : {QPointF(66, 151), QPointF(92, 139), QPointF(120, 126)})
            s.push_back(ellipse(spot.x(), spot.y(), 4.5, 3.5, solid(QColor(255, 232, 140))));
        s.push_back(ellipse(186, 126, 6, 4, solid(QColor(255, 120, 130, 160))));
        s.push_back(ellipse(150, 128, 6, 4, solid(QColor(255, 120, 130, 160))));
        for (double ex : {162.0, 180.0}) {
            // White, pupil, then glint. The pupil is shifted 2.5 units right to look ahead, and
            // the glint sits up and to the left of it.
            s.push_back(ellipse(ex, 104, 9.5, 11, solid(QColor(255, 255, 255)), kBrown, 2.5));
            s.push_back(ellipse(ex + 2.5, 106, 6, 7, solid(QColor(40, 26, 22))));
            s.push_back(ellipse(ex + 0.5, 103, 2.4, 2.4, solid(QColor(255, 255, 255))));
        }
        s.push_back(path("M 166 124 Q 172 131 178 124", none(), kBrown, 3));
        return s;
    }();
    return list;
}

// Each command letter must be followed by its full set of numbers, because tokens are read without
// a bounds check. Unknown tokens are skipped silently, so relative commands or extra coordinate
// pairs after one letter would be lost rather than drawn.
QPainterPath parsePath(const QString& d)
{
    const QStringList tok = d.split(' ', Qt::SkipEmptyParts);
    QPainterPath p;
    int i = 0;
    auto num = [&]() { return tok[i++].toDouble(); };
    auto pt = [&]() {
        // x is read in its own statement because C++ leaves the evaluation order of function
        // arguments open; QPointF(num(), num()) could swap the coordinates.
        const double x = num();
        return QPointF(x, num());
    };
    while (i < tok.size()) {
        const QString c = tok[i++];
        if (c == "M") p.moveTo(pt());
        else if (c == "L") p.lineTo(pt());
        else if (c == "Q") {
            // Control points are read into locals for the same reason: two pt() calls in one
            // argument list could run in either order.
            const QPointF c1 = pt();
            p.quadTo(c1, pt());
        } else if (c == "C") {
            const QPointF c1 = pt();
            const QPointF c2 = pt();
            p.cubicTo(c1, c2, pt());
        } else if (c == "Z") p.closeSubpath();
    }
    return p;
}

// Drops alpha, so callers write opacity as a separate attribute. Gradient stops get none, which
// means gradient colours in the list have to be opaque.
QString hex(QColor c) { return c.name(QColor::HexRgb); }

// Always uses a decimal point, whatever the locale, and drops trailing zeros: 4.5 gives 4.5 and
// 4.0 gives 4.
QString num(double v) { return QString::number(v, 'g', 6); }

}  // namespace

QByteArray iconSvg()
{
    QString defs, body;
    int gradients = 0;
    for (const Shape& s : shapes()) {
        QString fill = "none";
        if (s.fill.from.isValid() && s.fill.to.isValid()) {
            // Ids run g0, g1 and so on in list order, so an unchanged list gives the same text on
            // every run.
            const QString id = QStringLiteral("g%1").arg(gradients++);
            defs += QStringLiteral("    <linearGradient id=\"%1\" x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\">"
                                   "<stop offset=\"0\" stop-color=\"%6\"/><stop offset=\"1\" stop-color=\"%7\"/>"
                                   "</linearGradient>\n")
                        .arg(id, num(s.fill.a.x()), num(s.fill.a.y()), num(s.fill.b.x()), num(s.fill.b.y()),
                             hex(s.fill.from), hex(s.fill.to));
            fill = QStringLiteral("url(#%1)").arg(id);
        } else if (s.fill.from.isValid()) {
            fill = hex(s.fill.from);
            // The text lands inside the quoted fill attribute, so it closes that quote and leaves
            // the new one for the template to close. The blush ends up as fill="#ff7882"
            // fill-opacity="0.627451".
            if (s.fill.from.alpha() < 255) fill += QStringLiteral("\" fill-opacity=\"%1").arg(num(s.fill.from.alphaF()));
        }
        QString stroke;
        if (s.stroke.isValid()) {
            stroke = QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"")
                         .arg(hex(s.stroke), num(s.strokeWidth));
            if (s.stroke.alpha() < 255) stroke += QStringLiteral(" stroke-opacity=\"%1\"").arg(num(s.stroke.alphaF()));
        }
        // The stroke text is either empty or starts with a space, so it can follow the fill
        // attribute directly.
        if (s.kind == Shape::Path)
            body += QStringLiteral("  <path d=\"%1\" fill=\"%2\"%3/>\n").arg(s.d, fill, stroke);
        else
            body += QStringLiteral("  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" fill=\"%5\"%6/>\n")
                        .arg(num(s.cx), num(s.cy), num(s.rx), num(s.ry), fill, stroke);
    }
    const QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<!-- モジモリ: the crawler ニョロ on a leaf. -->\n"
                                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
                                       "  <defs>\n%1  </defs>\n%2</svg>\n")
                            .arg(defs, body);
    return svg.toUtf8();
}

// The size must be positive. Strokes shrink with the artwork: at size 32 the scale is 0.125, and
// the 8-unit stalk becomes one pixel wide.
QImage iconImage(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 256.0, size / 256.0);
    for (const Shape& s : shapes()) {
        QPainterPath path;
        if (s.kind == Shape::Path) path = parsePath(s.d);
        else path.addEllipse(QPointF(s.cx, s.cy), s.rx, s.ry);
        if (s.fill.from.isValid() && s.fill.to.isValid()) {
            QLinearGradient g(s.fill.a, s.fill.b);
            // Without this mode the 0..1 ends would be read as drawing units, and nearly the whole
            // shape would take the last colour.
            g.setCoordinateMode(QGradient::ObjectMode);
            g.setColorAt(0, s.fill.from);
            g.setColorAt(1, s.fill.to);
            p.setBrush(g);
        } else if (s.fill.from.isValid()) {
            p.setBrush(s.fill.from);
        } else {
            p.setBrush(Qt::NoBrush);
        }
        // Round caps and joins match the attributes iconSvg writes for each stroke.
        if (s.stroke.isValid()) p.setPen(QPen(s.stroke, s.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else p.setPen(Qt::NoPen);
        p.drawPath(path);
    }
    // Releases the image before it is returned, as a QImage should not be handed on while a
    // painter is active on it.
    p.end();
    return img;
}

}  // namespace mediagen
