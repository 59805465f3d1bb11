#include "app/ControlPainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include "app/PictureCache.h"
#include "app/RubyText.h"
#include "model/LineWrap.h"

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
  // Kana and kanji need no shaping; skipping it spares loading the CJK fonts' large
  // substitution tables at start-up.
  f.setStyleStrategy(QFont::PreferNoShaping);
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

// Lines stand one character height apart with the baseline 88 % of it down, as with the
// Windows fonts the window was laid out for. The stand-ins (Noto CJK) carry a much taller line
// that would push the text out of the designed boxes; their ideographs fill the same em box.
int LinePitch(const QFont& font) {
  return font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
}
int Baseline(const QFont& font) { return (LinePitch(font) * 88 + 50) / 100; }

// Where each line of a word-wrapped caption begins and ends, by the core's rule (WrapLines),
// measured as the layout itself places the characters. A line separator ends its line.
std::vector<WrapLine> WrappedLines(const QString& text, const QFont& font, int width) {
  // Each character's advance as the layout places it: the width of the text up to and
  // including it, less the width up to it.
  const QFontMetricsF metrics(font);
  const std::u16string units = text.toStdU16String();
  std::vector<double> advance(units.size(), 0.0);
  qreal before = 0;
  for (std::size_t k = 0; k < units.size(); ++k) {
    const bool pair = QChar::isHighSurrogate(units[k]) && k + 1 < units.size();
    const qreal upTo = metrics.horizontalAdvance(text.left(static_cast<int>(k + (pair ? 2 : 1))));
    advance[k] = upTo - before;
    before = upTo;
    if (pair) ++k;
  }
  std::vector<WrapLine> lines;
  std::size_t from = 0;

  for (std::size_t k = 0; k <= units.size(); ++k) {
    if (k < units.size() && units[k] != QChar::LineSeparator) continue;
    const std::u16string_view piece(units.data() + from, k - from);
    const std::vector<WrapLine> wrapped =
        WrapLines(piece, std::span<const double>(advance.data() + from, k - from), width);
    if (wrapped.empty()) lines.push_back({from, from});
    for (const WrapLine& w : wrapped) lines.push_back({from + w.Begin, from + w.End});
    if (k < units.size()) lines.back().End = k + 1;  // the separator stays on its line
    from = k + 1;
  }
  return lines;
}

// Lays the caption out in lines of the designed pitch, within width (wrapped or aligned
// there); returns the height taken and, in textWidth, the widest line.
int LayOut(QTextLayout& layout, const Label& label, int width, qreal* textWidth) {
  QTextOption option;
  // A wrapped caption's lines are given their characters (setNumColumns below).
  option.setWrapMode(label.WordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
  switch (label.Align) {
    case Alignment::Left: option.setAlignment(Qt::AlignLeft); break;
    case Alignment::Right: option.setAlignment(Qt::AlignRight); break;
    case Alignment::Center: option.setAlignment(Qt::AlignHCenter); break;
  }
  layout.setTextOption(option);
  const QFont& font = layout.font();
  const int pitch = LinePitch(font);
  int y = 0;
  qreal widest = 0;
  layout.beginLayout();
  if (label.WordWrap) {
    for (const WrapLine& w : WrappedLines(layout.text(), font, width)) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setNumColumns(static_cast<int>(w.End - w.Begin), width);
      line.setPosition(QPointF(0, y + Baseline(font) - line.ascent()));
      widest = std::max(widest, line.naturalTextWidth());
      y += pitch;
    }
  } else {
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, y + Baseline(font) - line.ascent()));
      widest = std::max(widest, line.naturalTextWidth());
      y += pitch;
    }
  }
  layout.endLayout();
  if (textWidth) *textWidth = widest;
  return y;
}

QString LayoutText(const Label& label) {
  QString text = DisplayText(label.Caption);
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return text;
}

}  // namespace

QStringList LabelLines(const Label& label, const QFont& font, int width) {
  QTextLayout layout(LayoutText(label), font);
  LayOut(layout, label, width, nullptr);
  QStringList lines;
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    lines << layout.text().mid(line.textStart(), line.textLength());
  }
  return lines;
}

QRect LabelRect(const Label& label, const QFont& font) {
  if (!label.AutoSize) return QRect(label.Left, label.Top, label.Width, label.Height);
  QString text = LayoutText(label);
  if (text.isEmpty()) text = QStringLiteral(" ");  // an empty label keeps a space's size
  QTextLayout layout(text, font);
  if (label.WordWrap) {
    return QRect(label.Left, label.Top, label.Width, LayOut(layout, label, label.Width, nullptr));
  }
  qreal widest = 0;
  const int height = LayOut(layout, label, 100000, &widest);
  return QRect(label.Left, label.Top, static_cast<int>(std::ceil(widest)), height);
}

void PaintLabel(QPainter& painter, const Label& label, const QFont& font, const QRect& rect) {
  if (!label.Transparent) painter.fillRect(rect, ToQColor(label.BackColor));
  if (label.Caption.empty()) return;
  // Plain text only: a caption is never read as markup. What does not fit the box is cut off.
  QTextLayout layout(LayoutText(label), font);
  LayOut(layout, label, rect.width(), nullptr);
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.setPen(ToQColor(label.LabelFont.FontColor));
  layout.draw(&painter, rect.topLeft());
  painter.restore();
}

void PaintRubyLabel(QPainter& painter, const Label& label, const QFont& font, const QRect& rect,
                    const std::vector<RubySpan>& readings) {
  if (!label.Transparent) painter.fillRect(rect, ToQColor(label.BackColor));
  const RubyText text(label.Caption, readings, font, LinePitch(font));
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  text.Paint(painter, rect, ToQColor(label.LabelFont.FontColor), ToQColor(clTeal));
  painter.restore();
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
