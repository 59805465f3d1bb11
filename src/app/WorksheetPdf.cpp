#include "app/WorksheetPdf.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

#include "app/ControlPainting.h"
#include "app/RubyText.h"
#include "app/TableCells.h"
#include "model/Controls.h"

namespace mojimori {
namespace {

// The PDF is drawn in vectors; at the screen's 96 dpi the meanings' readings are laid out
// with the same metrics as in the 熟語帳's table (RubyText measures in those pixels).
constexpr int kDpi = 96;
double Mm(double mm) { return mm * kDpi / 25.4; }

QFont PointFont(const std::u16string& name, double points, bool bold) {
  QFont f = GameFont(name, 12, bold);
  f.setPointSizeF(points);
  return f;
}

// One page: the heading, then a row per idiom. With answers the boxes hold the idiom and the
// line its reading.
void DrawPage(QPainter& p, const Worksheet& sheet, bool answers) {
  const QColor ink(0, 0, 0), answerInk(200, 0, 0), guide(190, 190, 190);
  const double left = Mm(15), right = Mm(195);
  p.setPen(ink);
  p.setFont(PointFont(kMincho, 20, true));
  p.drawText(QRectF(left, Mm(12), right - left, Mm(12)), Qt::AlignLeft | Qt::AlignVCenter,
             ToQString(answers ? sheet.AnswerTitle : sheet.Title));
  p.setFont(PointFont(kGothic, 10, false));
  p.drawText(QRectF(left, Mm(24), right - left, Mm(7)), Qt::AlignLeft | Qt::AlignVCenter,
             ToQString(sheet.Subtitle));
  if (!answers) {
    // 名前 and a line to write it on, at the top right.
    p.setFont(PointFont(kGothic, 11, false));
    p.drawText(QRectF(Mm(125), Mm(14), Mm(14), Mm(10)), Qt::AlignLeft | Qt::AlignBottom,
               ToQString(sheet.NameLabel));
    p.setPen(QPen(ink, Mm(0.3)));
    p.drawLine(QPointF(Mm(139), Mm(24)), QPointF(right, Mm(24)));
  }
  p.setPen(QPen(ink, Mm(0.5)));
  p.drawLine(QPointF(left, Mm(33)), QPointF(right, Mm(33)));

  const double top = Mm(38), rowHeight = Mm(25), box = Mm(14), boxesLeft = right - 4 * box;
  const QFont meaningFont = GameFont(kMincho, 13, false);
  // The band a line of a meaning keeps above it for readings, when it has any.
  const int band = RubyText(u"漢", {{0, 1, u"かん"}}, meaningFont).HeightFor(1000) -
                   RubyText(u"漢", {}, meaningFont).HeightFor(1000);
  for (std::size_t i = 0; i < sheet.Items.size(); ++i) {
    const IdiomEntry& e = sheet.Items[i];
    const double y = top + rowHeight * static_cast<double>(i);
    p.setPen(ink);
    p.setFont(PointFont(kGothic, 12, true));
    const std::vector<RubySpan> spans = MeaningFurigana(e.Jukugo, e.Imi);
    const bool readings = std::any_of(spans.begin(), spans.end(),
                                      [](const RubySpan& r) { return !r.Ruby.empty(); });
    // The number level with the meaning's first line, under the band of its readings.
    p.drawText(QPointF(left, y + band + QFontMetricsF(meaningFont).ascent()),
               QString::number(static_cast<int>(i) + 1));
    // The meaning with the readings of its hard words, wrapped beside the boxes (two lines
    // hold the longest of the game's own; a longer added one is cut at the row's end).
    const QRectF meaning(left + Mm(9), y + (readings ? 0 : band), boxesLeft - left - Mm(14), Mm(15));
    p.save();
    p.setClipRect(meaning);
    RubyText(e.Imi, spans, meaningFont).Paint(p, meaning.toRect(), ink, QColor(64, 64, 64));
    p.restore();
    // The reading's line under the meaning.
    p.setFont(PointFont(kGothic, 9, false));
    const double lineY = y + Mm(21.5);
    p.drawText(QRectF(meaning.left(), lineY - Mm(5), Mm(10), Mm(5)), Qt::AlignLeft | Qt::AlignBottom,
               ToQString(sheet.ReadingLabel));
    p.setPen(QPen(ink, Mm(0.2)));
    p.drawLine(QPointF(meaning.left() + Mm(9), lineY), QPointF(meaning.right(), lineY));
    if (answers) {
      p.setPen(answerInk);
      p.setFont(PointFont(kGothic, 11, false));
      p.drawText(QRectF(meaning.left() + Mm(11), lineY - Mm(6), meaning.width(), Mm(6)),
                 Qt::AlignLeft | Qt::AlignBottom, ToQString(e.Yomi));
    }
    // Four boxes for the idiom, each with the dotted cross that helps a hand centre a kanji.
    const double boxTop = y + Mm(2.5);
    for (int k = 0; k < 4; ++k) {
      const QRectF cell(boxesLeft + box * k, boxTop, box, box);
      p.setPen(QPen(guide, Mm(0.15), Qt::DotLine));
      p.drawLine(QPointF(cell.center().x(), cell.top()), QPointF(cell.center().x(), cell.bottom()));
      p.drawLine(QPointF(cell.left(), cell.center().y()), QPointF(cell.right(), cell.center().y()));
      p.setPen(QPen(ink, Mm(0.35)));
      p.setBrush(Qt::NoBrush);
      p.drawRect(cell);
      if (answers && static_cast<qsizetype>(k) < ToQString(e.Jukugo).size()) {
        p.setPen(answerInk);
        p.setFont(PointFont(kMincho, 22, true));
        p.drawText(cell, Qt::AlignCenter, ToQString(e.Jukugo).mid(k, 1));
      }
    }
  }
}

}  // namespace

bool WriteWorksheetPdf(const Worksheet& sheet, const QString& path) {
  // The PDF goes to a file beside it, which takes the name only once it is whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  {
    QPdfWriter writer(&file);
    writer.setResolution(kDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(ToQString(sheet.Title));
    writer.setCreator(QStringLiteral("モジモリ"));
    QPainter painter;
    if (!painter.begin(&writer)) {
      file.cancelWriting();
      return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    DrawPage(painter, sheet, false);
    writer.newPage();
    DrawPage(painter, sheet, true);
    if (!painter.end()) {
      file.cancelWriting();
      return false;
    }
  }
  return file.commit();
}

}  // namespace mojimori
