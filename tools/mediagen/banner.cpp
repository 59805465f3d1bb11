/*
 * Draws the game's lettering pictures with Qt painter paths: banners, two title pictures and two
 * logo strips. Text becomes outlines whose bounds start at the origin, so each layout can be
 * computed from measured glyph sizes before a canvas exists. Banners and titles then go through
 * keyedPicture, which makes the canvas, runs a paint callback in logical units and flattens the
 * result on the magenta key. The logo strips skip the keying and are painted straight onto an
 * opaque background or a paper texture. The scale passed in affects only the pixel size, since all
 * layout numbers stay logical.
 */
#include "banner.h"

#include "common.h"
#include "crawler.h"
#include "leaf.h"
#include "paper.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mediagen {

namespace {

// One colour scheme for a lettering picture. The outline colour does double duty: it paints the
// contour and is also the matte handed to flattenOnKey, so changing it alters the keyed edge too.
struct Palette {
    QColor top;      // fill, upper edge
    QColor bottom;   // fill, lower edge
    QColor outline;  // outer contour and shadow: the picture's edge colour
    QColor rim;      // the light band between outline and fill
};

const Palette kTitle{QColor(186, 232, 104), QColor(40, 138, 56), QColor(30, 58, 28), QColor(255, 251, 234)};
const Palette kGameOver{QColor(160, 170, 238), QColor(50, 56, 148), QColor(26, 24, 60), QColor(246, 246, 255)};
const Palette kStageClear{QColor(255, 210, 110), QColor(236, 92, 36), QColor(80, 30, 14), QColor(255, 250, 236)};
const Palette kPerfect{QColor(255, 246, 150), QColor(224, 148, 16), QColor(86, 48, 8), QColor(255, 253, 238)};
const Palette kGameClear{QColor(255, 186, 204), QColor(214, 36, 78), QColor(82, 14, 34), QColor(255, 248, 250)};

// Widths of the lettering layers at a 90-px glyph size; scaled with the font.
constexpr double kOutlineW = 17.0;
// These are full stroke widths centred on the glyph edge, so half of each shows outside it. They
// must shrink from the outline inwards: at scale 1 the layers reach 8.5, 5.5 and 1.8 beyond the
// glyph, leaving a dark contour 3 wide and a light rim 3.7 wide.
constexpr double kRimW = 11.0;
constexpr double kInnerW = 3.6;
const QPointF kShadowOffset(3.5, 4.5);

// Glyph outlines for `text`, moved so their bounds start at the origin.
QPainterPath textPath(const QString& text, const QFont& font)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    // addText puts the baseline at y = 0, which leaves most of the text at negative y. After the
    // shift callers can place text by its visible top left corner and use the bounds as plain
    // width and height.
    const QRectF br = path.boundingRect();
    return path.translated(-br.topLeft());
}

// Lowers the size in steps of 2 until the text fits. The loop ends below 12 whatever the width:
// starting from 82, size 12 is still tested, and 10 is returned even if it is too wide. Callers
// get only the path, not the size that was reached.
QPainterPath fitText(const QString& text, double px, double maxWidth, bool mincho = false)
{
    for (;; px -= 2) {
        QPainterPath path = textPath(text, mincho ? minchoFont(px) : gothicFont(px));
        if (path.boundingRect().width() <= maxWidth || px < 12) return path;
    }
}

// Grows a shape by half of `width` on every side. The stroke alone would be a hollow band along
// the edge, so it is united with the path to fill the inside; simplified() then merges the
// overlapping pieces.
QPainterPath outlineOf(const QPainterPath& path, double width)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setJoinStyle(Qt::RoundJoin);
    s.setCapStyle(Qt::RoundCap);
    return s.createStroke(path).united(path).simplified();
}

// Draws layered lettering: shadow, dark contour, light rim, thin inner line
// and a glossy gradient fill. `k` scales the layer widths with the type size.
void paintLettering(QPainter& p, const QPainterPath& glyphs, const Palette& pal, double k)
{
    const QPainterPath outer = outlineOf(glyphs, kOutlineW * k);
    const QPainterPath rim = outlineOf(glyphs, kRimW * k);
    const QPainterPath inner = outlineOf(glyphs, kInnerW * k);
    const QPainterPath face = outlineOf(glyphs, 1.2 * k);  // rounds the glyph corners a touch
    const QRectF br = glyphs.boundingRect();

    // The layers are painted from the widest to the narrowest, each covering the middle of the one
    // before, so only a ring of each stays visible. Another order would hide the narrower ones.
    p.setPen(Qt::NoPen);
    p.setBrush(mix(pal.outline, QColor(0, 0, 0), 0.25));
    p.drawPath(outer.translated(kShadowOffset * k));
    p.setBrush(pal.outline);
    p.drawPath(outer);
    p.setBrush(pal.rim);
    p.drawPath(rim);
    p.setBrush(mix(pal.bottom, pal.outline, 0.55));
    p.drawPath(inner);

    // The gradient spans the bounds of the whole text, not of each glyph, so a small character
    // shows only the part of the colour range at its own height.
    QLinearGradient fill(QPointF(0, br.top()), QPointF(0, br.bottom()));
    fill.setColorAt(0.0, pal.top);
    fill.setColorAt(0.55, mix(pal.top, pal.bottom, 0.6));
    fill.setColorAt(1.0, pal.bottom);
    p.setBrush(fill);
    p.drawPath(face);

    // Gloss on the upper half of every glyph.
    p.save();
    // The gloss is a plain rectangle, and the clip is what keeps it inside the letters. The
    // surrounding save and restore drop the clip again, otherwise later drawing would be cut to
    // the glyphs.
    p.setClipPath(face);
    QLinearGradient gloss(QPointF(0, br.top()), QPointF(0, br.top() + br.height() * 0.5));
    gloss.setColorAt(0.0, QColor(255, 255, 255, 170));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawRect(br.adjusted(-2, -2, 2, -br.height() * 0.5));
    p.restore();
}

// A four-pointed twinkle.
void paintSparkle(QPainter& p, QPointF c, double r, const Palette& pal, QColor core)
{
    QPainterPath star;
    // The control points lie close to the centre, which pulls the four sides inwards into thin
    // spikes. For r = 12, w is 3.36 and each control point is 1.68 from the centre on both axes,
    // while the tips stay at the full 12.
    const double w = r * 0.28;
    star.moveTo(c + QPointF(0, -r));
    star.quadTo(c + QPointF(w * 0.5, -w * 0.5), c + QPointF(r, 0));
    star.quadTo(c + QPointF(w * 0.5, w * 0.5), c + QPointF(0, r));
    star.quadTo(c + QPointF(-w * 0.5, w * 0.5), c + QPointF(-r, 0));
    star.quadTo(c + QPointF(-w * 0.5, -w * 0.5), c + QPointF(0, -r));
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(pal.outline);
    p.drawPath(outlineOf(star, 3.2));
    p.setBrush(core);
    p.drawPath(star);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(c, r * 0.14, r * 0.14);
}

// A cherry petal for the game-clear picture.
void paintPetal(QPainter& p, QPointF c, double r, double angle, const Palette& pal)
{
    p.save();
    p.translate(c);
    p.rotate(angle);
    // The petal has its pointed end at (0, r) and a notch at the opposite end, cut from -r down to
    // -0.7r. It is built around the origin so that the rotation, in degrees, turns it about `c`.
    QPainterPath petal(QPointF(0, r));
    petal.cubicTo(QPointF(-r * 1.1, r * 0.2), QPointF(-r * 0.7, -r * 0.9), QPointF(-r * 0.15, -r));
    petal.lineTo(QPointF(0, -r * 0.7));
    petal.lineTo(QPointF(r * 0.15, -r));
    petal.cubicTo(QPointF(r * 0.7, -r * 0.9), QPointF(r * 1.1, r * 0.2), QPointF(0, r));
    p.setPen(Qt::NoPen);
    p.setBrush(pal.outline);
    p.drawPath(outlineOf(petal, 2.6));
    QRadialGradient g(QPointF(0, r * 0.6), r * 1.6);
    g.setColorAt(0, QColor(255, 150, 180));
    g.setColorAt(1, QColor(255, 226, 236));
    p.setBrush(g);
    p.drawPath(petal);
    p.restore();
}

// Lays out a picture: content is drawn by `paint` into a logical box of
// `size`; the result is keyed on magenta with the palette's outline as matte.
template <typename Paint>
QImage keyedPicture(QSizeF size, int scale, const Palette& pal, Paint paint)
{
    // Sizes are rounded up, so a fractional layout never loses its last column or row.
    const int w = static_cast<int>(std::ceil(size.width()));
    const int h = static_cast<int>(std::ceil(size.height()));
    QImage art = makeCanvas(w, h, scale);
    QPainter p;
    beginArt(p, art, scale);
    paint(p);
    // The painter has to finish before the image is read for flattening.
    p.end();
    return flattenOnKey(art, kKeyMagenta, pal.outline, 110);
}

// The crawler sitting on a leaf, as a small emblem.
void paintEmblem(QPainter& p, QPointF at, double k)
{
    p.save();
    p.translate(at);
    // Scaling after the translation keeps `at` in the caller's units, while everything below is in
    // emblem units: at k = 1.55 the crawler's shift of -10, -6 becomes -15.5, -9.3. The leaf goes
    // first so that the crawler lies on top.
    p.scale(k, k);
    paintLeaf(p);
    p.translate(-10, -6);
    paintCrawler(p, 0, 1);
    p.restore();
}

// Describes a one-line banner. `pal` is not owned and must not be null; it points at one of the
// constant palettes above. `sparkles` is only tested for zero: any other value reserves extra room
// and draws the same three twinkles.
struct SimpleBanner {
    QString text;
    double px;
    const Palette* pal;
    int sparkles;  // 0 none, else how many twinkles
    bool petals;
};

QImage drawSimpleBanner(const SimpleBanner& b, int scale)
{
    const double margin = 16;
    // Twinkles and petals sit just outside the lettering, not on it.
    const double side = b.sparkles ? 14 : 0;
    const double top = b.sparkles ? 10 : 0;
    // The limit subtracts the same side space that is added back below, plus 10. With twinkles the
    // text may take kBannerMaxWidth - 70 and the picture adds 66, so it stays within the maximum
    // as long as fitText found a fitting size.
    const QPainterPath glyphs = fitText(b.text, b.px, kBannerMaxWidth - 2 * (margin + side) - 10);
    // Taken from the requested size, not the fitted one, so the layers keep their width when the
    // text shrinks. At 82 the contour reaches about 7.7 outwards and the shadow a further 4.1
    // down, which the margin of 16 holds.
    const double k = b.px / 90.0;
    const QRectF br = glyphs.boundingRect();
    const QSizeF size(br.width() + 2 * (margin + side) + 6, br.height() + 2 * margin + 6 + top);
    return keyedPicture(size, scale, *b.pal, [&](QPainter& p) {
        p.translate(margin + side, margin + top);
        paintLettering(p, glyphs, *b.pal, k);
        const double w = br.width(), h = br.height();
        if (b.petals) {
            // Positions are relative to the text's top left corner, so negative values reach into
            // the margins reserved above. Petals come before twinkles, which therefore lie on top
            // where they meet.
            paintPetal(p, QPointF(-side - 2, h - 2), 8.5, -30, *b.pal);
            paintPetal(p, QPointF(w + side + 2, 4), 8, 25, *b.pal);
            paintPetal(p, QPointF(w * 0.63, -top - 3), 6, 70, *b.pal);
        }
        if (b.sparkles) {
            const QColor core = b.petals ? QColor(255, 226, 110) : QColor(255, 250, 200);
            paintSparkle(p, QPointF(-side, -2), 12, *b.pal, core);
            paintSparkle(p, QPointF(w + side, h - 6), 12, *b.pal, core);
            paintSparkle(p, QPointF(w * 0.33, -top - 1), 7.5, *b.pal, core);
        }
    });
}

}  // namespace

QImage drawBanner(Banner which, int scale)
{
    switch (which) {
    case Banner::GameOver:
        return drawSimpleBanner({QStringLiteral("ゲームオーバー"), 82, &kGameOver, 0, false}, scale);
    case Banner::StageClear:
        return drawSimpleBanner({QStringLiteral("ステージクリア"), 82, &kStageClear, 0, false}, scale);
    case Banner::Perfect:
        return drawSimpleBanner({QStringLiteral("パーフェクト！"), 82, &kPerfect, 3, false}, scale);
    case Banner::GameClear:
        return drawSimpleBanner({QStringLiteral("ゲームクリア！"), 82, &kGameClear, 3, true}, scale);
    // The title has its own two-line layout, so it leaves the switch and continues below; the
    // other cases return directly.
    case Banner::Title:
        break;
    }

    // Title: the name, a subtitle under it and the crawler on its leaf.
    const QPainterPath name = textPath(QStringLiteral("モジモリ"), gothicFont(100));
    const QPainterPath sub = textPath(QStringLiteral("四字熟語パズル"), minchoFont(27));
    const QRectF nb = name.boundingRect();
    const QRectF sb = sub.boundingRect();
    const double margin = 14;
    const double emblemK = 1.55;
    const double emblemW = 70 * emblemK;
    // The name is not fitted to a maximum here; the canvas grows with the measured text. The
    // emblem's column, 70 units times its scale or 108.5, comes before the name.
    const double width = margin + 4 + emblemW + nb.width() + margin + 6;
    const double height = margin + nb.height() + 16 + sb.height() + margin + 4;
    const Palette subPal{QColor(60, 44, 34), QColor(40, 28, 22), QColor(40, 30, 24), QColor(255, 251, 234)};
    return keyedPicture(QSizeF(width, height), scale, kTitle, [&](QPainter& p) {
        const double nameX = margin + emblemW;
        p.save();
        p.translate(nameX, margin);
        paintLettering(p, name, kTitle, 100 / 90.0);
        p.restore();

        // Subtitle in ink on a pale band, centred under the name.
        const double sx = nameX + (nb.width() - sb.width()) / 2;
        const double sy = margin + nb.height() + 16;
        p.save();
        p.translate(sx, sy);
        p.setPen(Qt::NoPen);
        p.setBrush(kTitle.outline);
        // Drawn after the name, so the subtitle's band covers the lower edge of the name's shadow
        // where the two meet.
        p.drawPath(outlineOf(sub, 8));
        p.setBrush(kTitle.rim);
        p.drawPath(outlineOf(sub, 4.6));
        p.setBrush(subPal.top);
        p.drawPath(sub);
        p.restore();

        // Placed from the bottom edge upwards, so the emblem keeps its distance from it when the
        // text height changes.
        paintEmblem(p, QPointF(margin + 8, height - margin - 38 * emblemK - 6), emblemK);
    });
}

QImage drawAboutTitle(int scale)
{
    const QPainterPath name = textPath(QStringLiteral("モジモリ"), gothicFont(60));
    const QPainterPath sub = textPath(QStringLiteral("四字熟語パズル"), minchoFont(19));
    const QRectF nb = name.boundingRect();
    const QRectF sb = sub.boundingRect();
    const double emblemK = 1.0;
    // About 345 x 105 with the emblem at the left.
    const double width = 345;
    const double height = 105;
    return keyedPicture(QSizeF(width, height), scale, kTitle, [&](QPainter& p) {
        const double nameX = 20 + 70 * emblemK + 14;
        p.save();
        p.translate(nameX, 12);
        paintLettering(p, name, kTitle, 60 / 90.0);
        p.restore();
        p.save();
        p.translate(nameX + (nb.width() - sb.width()) / 2, 12 + nb.height() + 13);
        p.setPen(Qt::NoPen);
        p.setBrush(kTitle.outline);
        p.drawPath(outlineOf(sub, 6.5));
        p.setBrush(kTitle.rim);
        p.drawPath(outlineOf(sub, 3.8));
        p.setBrush(QColor(60, 44, 34));
        p.drawPath(sub);
        p.restore();
        paintEmblem(p, QPointF(18, 48), emblemK);
    });
}

namespace {

// Shared layout of the two logo strips: emblem, name in inked Mincho, version.
void paintLogoStrip(QPainter& p, QSizeF size, const QString& version)
{
    // Everything follows the strip's height: 30 gives k = 0.68 and a name size of 20.4, 33 gives
    // 0.76 and 22.4. The width only ends the fading line, so a long version text is not shortened
    // to fit.
    const double k = (size.height() - 4) / 38.0;
    paintEmblem(p, QPointF(12, 2 + 4 * k), k * 0.8);

    const QPainterPath name = textPath(QStringLiteral("モジモリ"), minchoFont(size.height() * 0.68));
    const QRectF nb = name.boundingRect();
    const double nx = 12 + 75 * k * 0.8;
    const double ny = (size.height() - nb.height()) / 2;
    p.save();
    p.translate(nx, ny);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 252, 240, 220));
    p.drawPath(outlineOf(name, 3.2));
    p.setBrush(QColor(34, 70, 32));
    p.drawPath(name);
    p.restore();

    const QPainterPath ver = textPath(QStringLiteral("Ver ") + version, gothicFont(size.height() * 0.42, false));
    const QRectF vb = ver.boundingRect();
    p.save();
    // Lines up the bottoms of the visible glyphs, not the baselines; a version text with a
    // descender would sit higher.
    p.translate(nx + nb.width() + 14, ny + nb.height() - vb.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 84, 60));
    p.drawPath(ver);
    p.restore();

    // A thin brushed line under the version, fading out to the right.
    QLinearGradient g(QPointF(nx + nb.width() + 10, 0), QPointF(size.width() - 4, 0));
    // The gradient's ends match the ends of the line, so it reaches full transparency exactly
    // where the line stops.
    g.setColorAt(0, QColor(110, 84, 60, 150));
    g.setColorAt(1, QColor(110, 84, 60, 0));
    p.setPen(QPen(QBrush(g), 0.9));
    const double ly = ny + nb.height() + 2.5;
    p.drawLine(QPointF(nx + nb.width() + 10, ly), QPointF(size.width() - 4, ly));
}

}  // namespace

QImage drawRogo(const QImage& haikei, int scale, const QString& version)
{
    const QSizeF size(250, 30);
    // Cuts the strip's background out of `haikei`, which must be rendered at the same scale: at
    // scale 2 the cut starts at 800, 912 and measures 500 x 60. copy() makes a separate image, so
    // the source stays unpainted, and the strip lines up with the picture when laid at 400, 456.
    QImage img = haikei.copy(400 * scale, 456 * scale, 250 * scale, 30 * scale).convertToFormat(QImage::Format_RGB32);
    QPainter p;
    beginArt(p, img, scale);
    paintLogoStrip(p, size, version);
    p.end();
    return img;
}

QImage drawAboutRogo(int scale, const QString& version)
{
    const QSizeF size(249, 33);
    // The literal size must match `size`, since the layout is computed from one and painted on the
    // other.
    QImage img = washiPaper(249, 33, scale, 91);
    QPainter p;
    beginArt(p, img, scale);
    paintLogoStrip(p, size, version);
    p.end();
    return img;
}

}  // namespace mediagen
