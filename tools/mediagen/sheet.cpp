/*
 * Composes one large picture from finished images held in memory, looking them up by file name,
 * extension included. Pixels of the key colour are cleared to transparent at each lookup, so the
 * stored items stay untouched. Layout comes before painting: positions are worked out first
 * because the canvas needs its final height when it is created. Text is drawn with the shared
 * gothic and mincho fonts, which main loads before it gets here.
 */
#include "sheet.h"

#include "common.h"
#include "crawler.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <map>

namespace mediagen {

namespace {

// The key is compared on its low 24 bits, so alpha plays no part in the match. A matching pixel
// becomes 0, fully transparent; without a key the picture only changes format.
QImage unkeyed(const QImage& img, std::optional<QRgb> key)
{
    QImage out = img.convertToFormat(QImage::Format_ARGB32);
    if (!key) return out;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (*key & 0xFFFFFF)) line[x] = 0;
    }
    return out;
}

// Linear search, first match wins. The pointer aims into `items`, so it holds only while that
// vector is left unchanged.
const SheetItem* find(const std::vector<SheetItem>& items, const QString& name)
{
    for (const SheetItem& it : items)
        if (it.name == name) return &it;
    return nullptr;
}

// An unknown name gives a null image of width and height 0, which draws as nothing.
QImage pic(const std::vector<SheetItem>& items, const QString& name)
{
    const SheetItem* it = find(items, name);
    return it ? unkeyed(it->image, it->key) : QImage();
}

// The main window as the front end lays it out: leaves at
// (col*100+100, row*68+120), connectors between them, characters at
// (+25, +5), the crawler at (-10, +5) of its leaf, the bubble beside it.
QImage mockWindow(const std::vector<SheetItem>& items, int crawlerCol, bool titleBanner)
{
    QImage win = pic(items, "Haikei.bmp").convertToFormat(QImage::Format_RGB32);
    QPainter p(&win);
    p.setPen(QPen(Qt::black, 1));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            // Leaves are 70 x 38 on a 100 x 68 pitch, so a connector fills just the gap: from L +
            // 70 to L + 99 across, with the next leaf at L + 100, and from T + 38 to T + 67 down.
            const int L = c * 100 + 100, T = r * 68 + 120;
            if (c < 4) p.drawLine(L + 70, T + 19, L + 99, T + 19);
            if (r < 4) p.drawLine(L + 35, T + 38, L + 35, T + 67);
        }
    const QImage leaf = pic(items, "Leaf.bmp");
    const QString chars = QStringLiteral("一期一会温故知新以心伝心花鳥風月十人十色自業自得");
    QFont mincho = minchoFont(29);
    p.setFont(mincho);
    int k = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const int L = c * 100 + 100, T = r * 68 + 120;
            p.drawImage(L, T, leaf);
            // Skipping before `k++` keeps the text unbroken around the crawler: 25 cells less one
            // take exactly the 24 characters of `chars`.
            if (r == 2 && c == crawlerCol) continue;
            p.setPen(Qt::black);
            p.drawText(QRect(L + 25, T + 5, 35, 35), Qt::AlignLeft | Qt::AlignTop, chars.mid(k++ % chars.size(), 1));
        }
    const int sL = crawlerCol * 100 + 100 - 10, sT = 2 * 68 + 120 + 5;
    p.drawImage(sL, sT, pic(items, crawlerCol > 2 ? "Nyoro1_1.bmp" : "Nyoro0_1.bmp"));

    // Answer row and labels, roughly, for context.
    for (int i = 0; i < 4; ++i) {
        p.fillRect(QRect(50 + 35 * i, 10, 35, 35), QColor(255, 0, 255));
        p.setFont(minchoFont(32));
        p.setPen(QColor(0, 128, 0));
        if (i < 2) p.drawText(QRect(50 + 35 * i, 10, 35, 35), Qt::AlignLeft | Qt::AlignTop, chars.mid(i, 1));
    }
    p.setFont(gothicFont(32));
    p.setPen(QColor(128, 128, 0));
    p.drawText(QRect(648, 56, 89, 33), Qt::AlignRight, "300 ");
    p.setPen(QColor(0, 0, 0));
    p.drawText(QPoint(9, 158), "1回目");
    p.drawImage(400, 456, pic(items, "Rogo.jpg"));

    // Both bubbles stand on the crawler's top edge and meet the line sL + 85. In column 2 sL is
    // 290 and the bubble starts at 375; in column 3 sL is 390 and the bubble ends at 475, growing
    // leftwards.
    const QImage bubble = pic(items, crawlerCol > 2 ? "FukidashiL.bmp" : "FukidashiR.bmp");
    const int bL = crawlerCol > 2 ? sL + 85 - bubble.width() : sL + 85;
    const int bT = sT - bubble.height();
    p.drawImage(bL, bT, bubble);
    p.setFont(gothicFont(21));
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(bL + 65, bT + 15, 180, 117), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Shiftキーを押すと\n次のステージが始まります"));

    if (titleBanner) {
        const QImage title = pic(items, "Title.bmp");
        p.drawImage((748 - title.width()) / 2, 150, title);
    } else {
        const QImage over = pic(items, "GameOver.bmp");
        p.drawImage((748 - over.width()) / 2, 70, over);
    }
    p.end();
    return win;
}

// Tiles count from the corner of `r`, so the pattern starts alike wherever a picture lies. The
// clip trims tiles that overrun: at height 38 the last row starts at 32 and would reach 40.
// Restoring the painter lifts the clip, or the captions drawn next would be cut off.
void checker(QPainter& p, QRect r)
{
    p.save();
    p.setClipRect(r);
    for (int y = r.top(); y < r.bottom() + 1; y += 8)
        for (int x = r.left(); x < r.right() + 1; x += 8)
            p.fillRect(QRect(x, y, 8, 8), ((x - r.left()) / 8 + (y - r.top()) / 8) % 2 ? QColor(150, 150, 150) : QColor(185, 185, 185));
    p.restore();
}

}  // namespace

QImage contactSheet(const std::vector<SheetItem>& items)
{
    // The width holds both mock-ups side by side: 2 x 740 plus three gaps of 18 is 1534.
    const int gap = 18, labelH = 22, width = 1540;
    const QImage mockA = mockWindow(items, 2, false);
    const QImage mockB = mockWindow(items, 3, true);

    // Lay rows out first to know the height.
    std::map<int, std::vector<const SheetItem*>> rows;
    // The map orders rows by number, and items keep their given order within a row.
    for (const SheetItem& it : items) rows[it.row].push_back(&it);
    struct Placed {
        const SheetItem* item;
        QPoint at;
    };
    std::vector<Placed> placed;
    int y = 40 + mockA.height() + labelH + gap;
    for (auto& [row, list] : rows) {
        int x = gap, rowH = 0;
        for (const SheetItem* it : list) {
            // Narrow pictures still reserve 150 pixels, leaving room for the caption; the 70-pixel
            // leaf is one.
            const int w = std::max(it->image.width(), 150);
            // A row that would pass 1522 continues on a new line, placed below the tallest picture
            // of the line so far and its caption.
            if (x + w > width - gap) {
                x = gap;
                y += rowH + labelH + gap;
                rowH = 0;
            }
            placed.push_back({it, QPoint(x, y)});
            x += w + gap;
            rowH = std::max(rowH, it->image.height());
        }
        y += rowH + labelH + gap;
    }
    // The walk cycle enlarged three times, right-facing above left-facing.
    const int zoom = 3;
    // Keeps the top of the enlarged frames before `y` moves on to become the height of the whole
    // sheet.
    const int framesTop = y;
    y += 2 * (kCrawlerHeight * zoom + gap) + labelH;

    QImage sheet(width, y, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill has to come before any drawing.
    sheet.fill(QColor(96, 96, 96));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(QColor(245, 245, 245));
    p.setFont(gothicFont(18));
    p.drawText(QPoint(gap, 26), QStringLiteral("モジモリ — generated media (1x); top: the window put together from these files"));
    p.drawImage(gap, 36, mockA);
    p.drawImage(gap * 2 + mockA.width(), 36, mockB);
    p.setFont(gothicFont(13, false));
    p.drawText(QPoint(gap, 36 + mockA.height() + 16), "crawler at column 2: FukidashiR, GameOver banner at top 70");
    p.drawText(QPoint(gap * 2 + mockA.width(), 36 + mockA.height() + 16), "crawler at column 3: FukidashiL, Title banner at top 150");

    for (const Placed& pl : placed) {
        const QImage img = unkeyed(pl.item->image, pl.item->key);
        const QRect r(pl.at, img.size());
        checker(p, r);
        p.drawImage(pl.at, img);
        p.setPen(QColor(235, 235, 235));
        // The baseline lies 15 pixels under the picture, within the 22 that the layout set aside
        // for captions.
        p.drawText(QPoint(pl.at.x(), pl.at.y() + img.height() + 15),
                   QStringLiteral("%1  %2×%3").arg(pl.item->name).arg(img.width()).arg(img.height()));
    }
    p.setPen(QColor(235, 235, 235));
    p.drawText(QPoint(gap, framesTop + 14), QStringLiteral("Nyoro0_0 … Nyoro0_4 and Nyoro1_0 … Nyoro1_4, enlarged ×3 (10 fps loop)"));
    for (int facing = 0; facing < 2; ++facing)
        for (int f = 0; f < kCrawlerFrames; ++f) {
            const QImage frame = pic(items, QStringLiteral("Nyoro%1_%2.bmp").arg(facing).arg(f));
            const QRect r(gap + f * (kCrawlerWidth * zoom + gap), framesTop + labelH + facing * (kCrawlerHeight * zoom + gap),
                          kCrawlerWidth * zoom, kCrawlerHeight * zoom);
            checker(p, r);
            // Smooth scaling is not switched on, so each source pixel shows as a hard 3 x 3 block
            // and stray key-coloured edges are easy to spot.
            p.drawImage(r, frame);
        }
    p.end();
    return sheet;
}

}  // namespace mediagen
