// Readings over the hard words of the meanings in the 熟語帳: how they are laid out and
// that the window draws them.
#include <QHeaderView>
#include <cmath>
#include <QPainter>
#include <QTableWidget>

#include "FrontendFixture.h"
#include "app/ControlPainting.h"
#include "app/NotebookWindow.h"
#include "app/RubyText.h"
#include "model/Furigana.h"
#include "model/JukugoTable.h"
#include "notebook/Notebook.h"

namespace mojimori::testing {
namespace {

QFont MeaningFont() {
  Font f;
  f.Name = kGothic;
  f.Height = 15;
  return ToQFont(f);
}

// The line a code unit of the text ends up on, for each unit.
std::vector<int> LineOfEachUnit(const QStringList& lines) {
  std::vector<int> of;
  for (int l = 0; l < lines.size(); ++l)
    for (int k = 0; k < lines[l].size(); ++k) of.push_back(l);
  return of;
}

TEST(RubyTextTest, WrapsBetweenPhrasesAndNeverSplitsAWordFromItsReading) {
  struct Case {
    int row;
    std::u16string_view keepWhole;  // a word no line break may split
  };
  const Case cases[] = {
      {152, u"びくびく"},  // 今にも何か起こるのではないかと、びくびくおびえているようす
      {13, u"取り持つ"},
      {16, u"けだもの"},
      {125, u"耐えて"},
      {124, u"連れ添う"},
  };
  const QString noLineStart = QString::fromUtf16(u"、。ぁぃぅぇぉっゃゅょゎァィゥェォッャュョー々");
  for (const Case& c : cases) {
    const std::u16string_view imi = kBuiltInIdioms[c.row].Imi;
    const std::vector<RubySpan> spans = PlaceFurigana(c.row, imi);
    const RubyText text(imi, spans, MeaningFont());
    const QString whole = QString::fromUtf16(imi.data(), static_cast<qsizetype>(imi.size()));
    for (int width = 90; width <= 420; width += 15) {
      SCOPED_TRACE("row " + std::to_string(c.row) + " at " + std::to_string(width));
      const QStringList lines = text.Lines(width);
      ASSERT_EQ(lines.join(QString()), whole);  // nothing lost, nothing added
      const std::vector<int> lineOf = LineOfEachUnit(lines);
      for (const QString& line : lines) {
        ASSERT_FALSE(line.isEmpty());
        EXPECT_FALSE(noLineStart.contains(line.front())) << line.toStdString();
      }
      for (const RubySpan& s : spans)
        EXPECT_EQ(lineOf[s.Begin], lineOf[s.Begin + s.Length - 1]) << "a word with its reading is split";
      const std::size_t at = imi.find(c.keepWhole);
      ASSERT_NE(at, std::u16string_view::npos);
      EXPECT_EQ(lineOf[at], lineOf[at + c.keepWhole.size() - 1]) << lines.join(u'|').toStdString();
    }
  }
}

// The first and last rows of `image` with any ink on them; {-1, -1} for none.
std::pair<int, int> InkRows(const QImage& image) {
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

TEST(RubyTextTest, ReadingsSitAboveTheirWordsInsideTheLine) {
  const QFont font = MeaningFont();
  const std::u16string_view imi = kBuiltInIdioms[14].Imi;  // 執着 しゅうちゃく: reading wider
  const RubyText plain(imi, {}, font);
  const RubyText ruby(imi, PlaceFurigana(14, imi), font);
  const int wide = 2000;
  EXPECT_EQ(plain.HeightFor(wide), std::ceil(QFontMetricsF(font).height()));
  EXPECT_GT(ruby.HeightFor(wide), plain.HeightFor(wide));
  // Six small kana need more room than two kanji: the line grows instead of the kana
  // running into the readings or words around them.
  EXPECT_GT(ruby.NaturalWidth(), plain.NaturalWidth());
  EXPECT_GE(RubyText::RubyFont(font).pixelSize(), 10);  // still readable

  // Drawn one colour at a time: the readings' ink lies inside the line and wholly above
  // the text's.
  const QSize size(ruby.NaturalWidth(), ruby.HeightFor(wide));
  const auto draw = [&](QColor text, QColor reading) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    ruby.Paint(p, QRect(QPoint(0, 0), size), text, reading);
    return image;
  };
  const auto [rubyTop, rubyBottom] = InkRows(draw(Qt::transparent, Qt::black));
  const auto [textTop, textBottom] = InkRows(draw(Qt::black, Qt::transparent));
  ASSERT_GE(rubyTop, 0);
  ASSERT_GE(textTop, 0);
  EXPECT_LT(rubyBottom, textTop);
  EXPECT_LT(textBottom, size.height());
}

class NotebookReadingsTest : public FrontendTest {};

TEST_F(NotebookReadingsTest, TheWindowDrawsTheReadingsOverTheHardWords) {
  Start();
  NotebookWindow w(*session, nullptr);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTableWidget& t = *w.Table();
  ASSERT_NE(dynamic_cast<RubyDelegate*>(t.itemDelegateForColumn(2)), nullptr);
  // 人面獣心 (冷酷) and 挙措進退 (no hard word), each found alone.
  w.SetSearch(QStringLiteral("きょそしんたい"));
  ASSERT_EQ(t.rowCount(), 1);
  EXPECT_TRUE(RubySpansOf(t.item(0, 2)->data(kRubyRole)).empty());
  w.SetSearch(QStringLiteral("じんめんじゅうしん"));
  ASSERT_EQ(t.rowCount(), 1);
  EXPECT_EQ(RubySpansOf(t.item(0, 2)->data(kRubyRole)),
            (std::vector<RubySpan>{{18, 2, u"れいこく"}}));

  // The readings are drawn in teal above the black text; a row without readings has none.
  const auto tealPixels = [&](int row) {
    QApplication::processEvents();
    const QImage shot = t.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect cell = t.visualRect(t.model()->index(row, 2));
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        // Teal and its blends with the white cell; black text blends to grey, never to this.
        count += c.green() - c.red() > 40 && c.blue() - c.red() > 40 && std::abs(c.green() - c.blue()) < 30;
      }
    return count;
  };
  EXPECT_GT(tealPixels(0), 20);
  w.SetSearch(QStringLiteral("きょそしんたい"));
  EXPECT_EQ(tealPixels(0), 0);

  // Every row is tall enough for what its cell draws at the column's width.
  w.SetSearch(QString());
  QApplication::processEvents();
  const int width = t.columnWidth(2) - 2 * RubyDelegate::kPadX;
  for (int r = 0; r < t.rowCount(); ++r) {
    const QTableWidgetItem* item = t.item(r, 2);
    const RubyText text(FromQString(item->text()), RubySpansOf(item->data(kRubyRole)), t.font());
    EXPECT_GE(t.rowHeight(r), text.HeightFor(width)) << "row " << r;
  }
  // A look at it: MOJIMORI_SHOTS names a folder to keep the picture in.
  if (const char* shots = std::getenv("MOJIMORI_SHOTS")) {
    w.SetSearch(QString());
    t.scrollToItem(t.item(36, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QString::fromUtf8(shots) + QStringLiteral("/notebook-readings.png")));
  }
}

}  // namespace
}  // namespace mojimori::testing
