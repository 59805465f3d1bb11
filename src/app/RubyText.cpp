#include "app/RubyText.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "app/ControlPainting.h"
#include "model/LineWrap.h"
#include "notebook/LineBreaks.h"

namespace mojimori {

RubyText::RubyText(std::u16string_view text, const std::vector<RubySpan>& spans, const QFont& font,
                   int pitch)
    : text_(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()))),
      font_(font),
      rubyFont_(RubyFont(font)),
      source_(text) {
  // The board's readings are as bold as its hint: thin 10-pixel kana over bold text fade.
  if (pitch > 0) rubyFont_.setBold(font.bold());
  const BreakPlaces breaks = JapaneseBreaks(text);
  phrase_ = breaks.Phrase;
  const QFontMetricsF fm(font_), rm(rubyFont_);
  std::size_t next = 0;  // the next span not yet placed
  for (std::size_t i = 0; i < text.size();) {
    Unit u;
    u.Begin = static_cast<int>(i);
    // Spans are ascending and apart; one that overlaps what is already placed is skipped.
    while (next < spans.size() && spans[next].Begin < i) ++next;
    if (next < spans.size() && spans[next].Begin == i && spans[next].Length > 0 &&
        i + spans[next].Length <= text.size()) {
      u.Length = static_cast<int>(spans[next].Length);
      u.Ruby = QString::fromUtf16(spans[next].Ruby.data(),
                                  static_cast<qsizetype>(spans[next].Ruby.size()));
      keep_.push_back(spans[next]);
      ++next;
    } else {
      // A character outside the Basic Multilingual Plane is one unit of two code units.
      const bool pair = QChar::isHighSurrogate(text[i]) && i + 1 < text.size() &&
                        QChar::isLowSurrogate(text[i + 1]);
      u.Length = pair ? 2 : 1;
    }
    u.TextWidth = fm.horizontalAdvance(text_.mid(u.Begin, u.Length));
    u.RubyWidth = u.Ruby.isEmpty() ? 0.0 : rm.horizontalAdvance(u.Ruby);
    u.Phrase = breaks.Phrase[i];
    u.Any = breaks.Any[i];
    units_.push_back(u);
    i += static_cast<std::size_t>(u.Length);
  }
  // A reading longer than its word may reach over half a character of a neighbour without
  // a reading of its own, as printed ruby does; only what is left widens the word.
  const qreal overhang = fm.horizontalAdvance(QChar(u'あ')) / 2;
  for (std::size_t k = 0; k < units_.size(); ++k) {
    Unit& u = units_[k];
    qreal room = 0;
    if (!u.Ruby.isEmpty()) {
      if (k > 0 && units_[k - 1].Ruby.isEmpty()) room += overhang;
      if (k + 1 < units_.size() && units_[k + 1].Ruby.isEmpty()) room += overhang;
    }
    u.Width = std::max(u.TextWidth, u.RubyWidth - room);
  }

  // The band for the readings: from the tops of the text's glyphs up by the readings'
  // glyphs and a pixel, less the room the text's own line already leaves above them.
  const bool anyRuby =
      std::any_of(units_.begin(), units_.end(), [](const Unit& u) { return !u.Ruby.isEmpty(); });
  const QRectF kanji = fm.tightBoundingRect(QStringLiteral("漢"));
  const QRectF kana = rm.tightBoundingRect(QString::fromUtf16(u"あきょ"));
  const qreal spare = fm.ascent() + kanji.top();  // above the kanji, inside the line
  if (pitch > 0) {
    // A designed line: the readings stand in a band as tall as their font, right above it,
    // kept with no reading too, so that every such text stands in one place.
    band_ = rubyFont_.pixelSize() - 1;
    rubyBaseline_ = band_ - 1 - kana.bottom();
    textBaseline_ = band_ + (pitch * 88 + 50) / 100;
    lineHeight_ = static_cast<int>(band_) + pitch;
    return;
  }
  if (anyRuby) {
    band_ = std::max<qreal>(0, std::ceil(kana.height() + 1 - spare));
    rubyBaseline_ = band_ + spare - 1 - kana.bottom();
  }
  textBaseline_ = band_ + fm.ascent();
  lineHeight_ = static_cast<int>(std::ceil(band_ + fm.height()));
}

QFont RubyText::RubyFont(const QFont& font) {
  QFont ruby = font;
  ruby.setBold(false);
  const int base = font.pixelSize() > 0 ? font.pixelSize() : 14;
  ruby.setPixelSize(std::max(10, static_cast<int>(std::lround(base * 0.6))));
  return ruby;
}

std::vector<RubyText::Line> RubyText::Layout(qreal width) const {
  // The core's one line-breaking rule (WrapLines), measured here: each unit's advance stands
  // at its first code unit, phrases are the places a reader expects a break.
  std::vector<double> advance(source_.size(), 0.0);
  std::vector<std::size_t> unitAt(source_.size() + 1, units_.size());
  for (std::size_t k = 0; k < units_.size(); ++k) {
    advance[static_cast<std::size_t>(units_[k].Begin)] = units_[k].Width;
    unitAt[static_cast<std::size_t>(units_[k].Begin)] = k;
  }
  std::vector<Line> lines;
  for (const WrapLine& w : WrapLines(source_, advance, width, keep_, phrase_)) {
    // A line starts and ends where a unit does: WrapLines never cuts inside one.
    std::size_t first = unitAt[w.Begin], end = unitAt[w.End];
    lines.push_back({first, end});
  }
  return lines;
}

int RubyText::HeightFor(int width) const {
  const std::size_t count = std::max<std::size_t>(1, Layout(width).size());
  return static_cast<int>(count) * LineHeight();
}

int RubyText::NaturalWidth() const {
  qreal w = 0;
  for (const Unit& u : units_) w += u.Width;
  return static_cast<int>(std::ceil(w));
}

QStringList RubyText::Lines(int width) const {
  QStringList out;
  for (const Line& l : Layout(width)) {
    QString s;
    for (std::size_t u = l.First; u < l.End; ++u) s += text_.mid(units_[u].Begin, units_[u].Length);
    out << s;
  }
  return out;
}

void RubyText::Paint(QPainter& painter, const QRect& rect, const QColor& text,
                     const QColor& ruby) const {
  painter.save();
  int top = rect.top();
  for (const Line& l : Layout(rect.width())) {
    qreal x = rect.left();
    for (std::size_t k = l.First; k < l.End; ++k) {
      const Unit& u = units_[k];
      if (!u.Ruby.isEmpty()) {
        painter.setFont(rubyFont_);
        painter.setPen(ruby);
        // Centred over the word, kept inside the rectangle at either end of a line.
        qreal rx = x + (u.Width - u.RubyWidth) / 2;
        rx = std::max<qreal>(rect.left(), std::min<qreal>(rx, rect.left() + rect.width() - u.RubyWidth));
        painter.drawText(QPointF(rx, top + rubyBaseline_), u.Ruby);
      }
      painter.setFont(font_);
      painter.setPen(text);
      painter.drawText(QPointF(x + (u.Width - u.TextWidth) / 2, top + textBaseline_),
                       text_.mid(u.Begin, u.Length));
      x += u.Width;
    }
    top += lineHeight_;
  }
  painter.restore();
}

QVariant RubyData(const std::vector<RubySpan>& spans) {
  QVariantList list;
  for (const RubySpan& s : spans)
    list << QVariant(QVariantList{static_cast<qlonglong>(s.Begin), static_cast<qlonglong>(s.Length),
                                  ToQString(s.Ruby)});
  return list;
}

std::vector<RubySpan> RubySpansOf(const QVariant& data) {
  std::vector<RubySpan> spans;
  for (const QVariant& v : data.toList()) {
    const QVariantList f = v.toList();
    if (f.size() != 3) continue;
    const qlonglong begin = f[0].toLongLong(), length = f[1].toLongLong();
    if (begin < 0 || length <= 0) continue;
    spans.push_back({static_cast<std::size_t>(begin), static_cast<std::size_t>(length),
                     FromQString(f[2].toString())});
  }
  return spans;
}

namespace {

RubyText TextOf(const QStyleOptionViewItem& option, const QModelIndex& index) {
  return RubyText(FromQString(index.data(Qt::DisplayRole).toString()),
                  RubySpansOf(index.data(kRubyRole)), option.font);
}

}  // namespace

void RubyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const RubyText text = TextOf(opt, index);
  // The style draws the cell's background and selection; the text is drawn here.
  opt.text.clear();
  QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
  const bool selected = opt.state & QStyle::State_Selected;
  const QColor ink = selected ? opt.palette.color(QPalette::HighlightedText)
                              : opt.palette.color(QPalette::Text);
  const QColor rubyInk = selected ? ink : ToQColor(clTeal);
  QRect area = opt.rect.adjusted(kPadX, kPadY, -kPadX, -kPadY);
  // A cell taller than its text (a neighbour's text is longer) keeps the item's alignment.
  if (opt.displayAlignment & Qt::AlignVCenter) {
    const int spare = area.height() - text.HeightFor(area.width());
    if (spare > 0) area.setTop(area.top() + spare / 2);
  }
  painter->save();
  painter->setClipRect(opt.rect);
  text.Paint(*painter, area, ink, rubyInk);
  painter->restore();
}

QSize RubyDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const RubyText text = TextOf(opt, index);
  // The table hands over the column's width when it wraps; without one, one long line.
  const int width = opt.rect.width() > 2 * kPadX ? opt.rect.width() - 2 * kPadX : text.NaturalWidth();
  return {width + 2 * kPadX, text.HeightFor(width) + 2 * kPadY};
}

}  // namespace mojimori
