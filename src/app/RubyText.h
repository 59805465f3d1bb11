#pragma once
// A meaning drawn with its readings (ruby) in small kana above the words they belong to,
// wrapped to a width between phrases. The text is drawn as plain characters: nothing in
// it is taken as markup.
#include <QFont>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <vector>

#include "model/Furigana.h"

class QPainter;

namespace mojimori {

class RubyText {
 public:
  // pitch: 0 for a line as tall as the font says (the 熟語帳's cells); otherwise the line
  // stands that many pixels below the readings' band (kept without readings too), its
  // baseline 88 % down, as a designed label's lines do (the board's hint).
  RubyText(std::u16string_view text, const std::vector<RubySpan>& spans, const QFont& font,
           int pitch = 0);

  // The ruby font for a text font: 60 % of its size, never below a readable 10 pixels.
  static QFont RubyFont(const QFont& font);

  // Height of the text wrapped to `width` pixels. Every line keeps a band for readings
  // above it, so lines with and without readings sit evenly.
  int HeightFor(int width) const;
  // Width of the text on one line.
  int NaturalWidth() const;
  // The text of each line at `width` (for tests and for checking the layout).
  QStringList Lines(int width) const;
  // Height of one line, its band for readings included.
  int LineHeight() const { return lineHeight_; }
  // Draws into `rect` (wrapped to its width), text and readings in their colours.
  void Paint(QPainter& painter, const QRect& rect, const QColor& text, const QColor& ruby) const;

 private:
  // A piece that is never split: one character, or a span (a word with its reading; a span
  // with no reading is only kept whole).
  struct Unit {
    int Begin = 0, Length = 0;
    qreal Width = 0;       // advance: the word, widened when its reading needs the room
    qreal TextWidth = 0;   // the word alone
    QString Ruby;          // empty for none
    qreal RubyWidth = 0;
    bool Phrase = false;   // a phrase may start here
    bool Any = false;      // a line may start here when a phrase is too long
  };
  struct Line {
    std::size_t First = 0, End = 0;  // units [First, End)
  };
  std::vector<Line> Layout(qreal width) const;

  QString text_;
  QFont font_, rubyFont_;
  std::vector<Unit> units_;
  qreal band_ = 0;         // room above the text for the readings (none without readings)
  qreal rubyBaseline_ = 0;  // the readings' baseline, from the top of a line
  qreal textBaseline_ = 0;  // the text's baseline, from the top of a line
  int lineHeight_ = 0;
  std::u16string source_;     // the text, for the line-breaking rule
  std::vector<RubySpan> keep_;  // the spans placed, kept whole on a line
  std::vector<bool> phrase_;  // per code unit: a phrase may start here
};

// Item data role holding a cell's readings (RubyData).
inline constexpr int kRubyRole = Qt::UserRole + 7;
QVariant RubyData(const std::vector<RubySpan>& spans);
std::vector<RubySpan> RubySpansOf(const QVariant& data);

// Draws a column's cells as RubyText: the item's display text with the readings of kRubyRole.
class RubyDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Padding inside the cell, left and right, top and bottom.
  static constexpr int kPadX = 4, kPadY = 3;
};

}  // namespace mojimori
