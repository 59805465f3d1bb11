#include "app/ControlPainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>
#include <map>
#include <tuple>

#include "app/PictureCache.h"

namespace mojimori {

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }
std::u16string FromQString(const QString& text) { return text.toStdU16String(); }
QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b); }

QFont ToQFont(const Font& font) {
  // One font per (name, size, style), resolved once: a label's font is asked for on every
  // change, and working a designed name out through the substitutions each time is slow.
  using Key = std::tuple<std::u16string, int, std::uint8_t>;
  static std::map<Key, QFont> cache;
  const int pixels = font.Height > 0 ? font.Height : 12;
  const Key key{font.Name, pixels, font.Style};
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  const QString name = ToQString(font.Name);
  QFont f(name);
  // A designed name goes straight to the installed fonts it stands for.
  const QStringList installed = QFont::substitutes(name);
  if (!installed.isEmpty()) f.setFamilies(installed);
  f.setPixelSize(pixels);
  f.setBold(font.Style & fsBold);
  f.setItalic(font.Style & fsItalic);
  f.setUnderline(font.Style & fsUnderline);
  f.setStrikeOut(font.Style & fsStrikeOut);
  return cache.emplace(key, f).first->second;
}

std::uint8_t StyleBits(const QFont& font) {
  std::uint8_t bits = 0;
  if (font.bold()) bits |= fsBold;
  if (font.italic()) bits |= fsItalic;
  if (font.underline()) bits |= fsUnderline;
  if (font.strikeOut()) bits |= fsStrikeOut;
  return bits;
}

QString DisplayText(const std::u16string& caption) {
  QString text = ToQString(caption);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

namespace {

int TextFlags(const Label& label) {
  int flags = Qt::AlignTop;
  switch (label.Align) {
    case Alignment::Left: flags |= Qt::AlignLeft; break;
    case Alignment::Right: flags |= Qt::AlignRight; break;
    case Alignment::Center: flags |= Qt::AlignHCenter; break;
  }
  if (label.WordWrap) flags |= Qt::TextWordWrap;
  return flags;
}

}  // namespace

QRect LabelRect(const Label& label, const QFont& font) {
  if (!label.AutoSize) return QRect(label.Left, label.Top, label.Width, label.Height);
  const QFontMetrics metrics(font);
  QString text = DisplayText(label.Caption);
  if (text.isEmpty()) text = QStringLiteral(" ");  // an empty label keeps a space's size
  if (label.WordWrap) {
    const QRect r = metrics.boundingRect(QRect(0, 0, label.Width, 100000), TextFlags(label), text);
    return QRect(label.Left, label.Top, label.Width, r.height());
  }
  const QRect r = metrics.boundingRect(QRect(0, 0, 100000, 100000),
                                       Qt::AlignLeft | Qt::AlignTop, text);
  return QRect(label.Left, label.Top, r.width(), r.height());
}

void PaintLabel(QPainter& painter, const Label& label, const QFont& font, const QRect& rect) {
  if (!label.Transparent) painter.fillRect(rect, ToQColor(label.BackColor));
  if (label.Caption.empty()) return;
  painter.setFont(font);
  painter.setPen(ToQColor(label.LabelFont.FontColor));
  // Plain text only: a caption is never read as markup; drawText clips to the box.
  painter.drawText(rect, TextFlags(label), DisplayText(label.Caption));
}

std::vector<QRect> LinePixels(const Line& line) {
  std::vector<QRect> runs;
  int x = line.x1, y = line.y1;
  const int dx = std::abs(line.x2 - x), dy = -std::abs(line.y2 - y);
  const int sx = x < line.x2 ? 1 : -1, sy = y < line.y2 ? 1 : -1;
  if (dy == 0) {  // horizontal: one run
    if (dx > 0) runs.emplace_back(sx > 0 ? x : line.x2 + 1, y, dx, 1);
    return runs;
  }
  if (dx == 0) {  // vertical: one run
    runs.emplace_back(x, sy > 0 ? y : line.y2 + 1, 1, -dy);
    return runs;
  }
  int err = dx + dy;
  while (!(x == line.x2 && y == line.y2)) {
    runs.emplace_back(x, y, 1, 1);
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
  return runs;
}

void PaintImage(QPainter& painter, const Image& image, PictureCache& pictures) {
  const QRect box = ImageRect(image);
  painter.save();
  painter.setClipRect(box, Qt::IntersectClip);
  const QPixmap& pixmap = pictures.Pixmap(image.Picture, image.Transparent);
  if (!pixmap.isNull()) {
    const QSizeF size = pixmap.deviceIndependentSize();
    if (image.Stretch && size.width() > 0 && size.height() > 0) {
      // Scaled to fit the box, keeping its proportions, from the top-left corner.
      const QSizeF fitted = size.scaled(QSizeF(box.size()), Qt::KeepAspectRatio);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawPixmap(QRectF(QPointF(box.topLeft()), fitted), pixmap, QRectF(pixmap.rect()));
    } else {
      painter.drawPixmap(box.topLeft(), pixmap);
    }
  }
  // The connectors are drawn onto the picture with the default pen: black, 1 pixel.
  for (const Line& line : image.Lines)
    for (const QRect& run : LinePixels(line))
      painter.fillRect(run.translated(box.topLeft()), Qt::black);
  painter.restore();
}

}  // namespace mojimori
