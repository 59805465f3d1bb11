// The window draws what the core's form data says: positions, captions, colours,
// transparency, stacking; only the parts that changed are repainted.
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>
#include <QTextLayout>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <cstdint>
#include <string>

#include "FrontendFixture.h"
#include "PlayHelpers.h"
#include "model/Furigana.h"
#include "model/JukugoTable.h"
#include "app/ControlPainting.h"
#include "app/PictureCache.h"

namespace mojimori::testing {
namespace {

std::string Utf8(const std::filesystem::path& p) { return p.string(); }

class DrawingTest : public FrontendTest {};

TEST_F(DrawingTest, StartUpScreenShowsTheCoreData) {
  Start();
  const MainForm& f = game->state().form;
  const QImage shot = Grab();
  ASSERT_EQ(shot.size(), QSize(740, 500));

  // Fixed-size labels at their designed boxes; hidden ones are not drawn.
  EXPECT_EQ(Drawn(f.LblScore), QRect(648, 56, 89, 33));
  EXPECT_EQ(Drawn(f.LblHighScore), QRect(648, 112, 89, 33));
  EXPECT_EQ(Drawn(f.LblMissCount), QRect(10, 200, 88, 41));
  EXPECT_TRUE(Drawn(f.LblTimeLimit).isNull());
  EXPECT_TRUE(Drawn(f.LblSetumei).isNull());
  // The four empty answer slots: fuchsia squares side by side at the top.
  for (const Label& slot : f.LblKaito) {
    EXPECT_EQ(Drawn(slot), QRect(slot.Left, slot.Top, 35, 35));
    EXPECT_EQ(shot.pixelColor(slot.Left + 2, slot.Top + 33), QColor(255, 0, 255));
  }
  // The score's olive text is drawn inside its box (not overlapping "(得点)" below it).
  const QRect score = Drawn(f.LblScore).adjusted(0, 0, 0, -3);
  EXPECT_GT(CountNear(shot, score, ToQColor(clOlive)), 15);
  // The title banner centred over the window at top 150.
  const auto title = platform.Pictures().Size(Utf8(game->MediaPath("Title.bmp")));
  ASSERT_TRUE(title);
  EXPECT_EQ(Drawn(f.ImgBanner), QRect((748 - title->width()) / 2, 150, title->width(),
                                      title->height()));
  // The life bar full, the two buttons disabled with their captions.
  EXPECT_EQ(window->LifeBar()->maximum(), 5);
  EXPECT_EQ(window->LifeBar()->value(), 5);
  EXPECT_EQ(window->LifeBar()->geometry(), QRect(152, 464, 153, 25));
  EXPECT_FALSE(window->CancelButton()->isEnabled());
  EXPECT_FALSE(window->DemoButton()->isEnabled());
  EXPECT_EQ(window->CancelButton()->text(), QStringLiteral("リセット"));
  EXPECT_EQ(window->DemoButton()->text(), QStringLiteral("正解例"));
  // The whole game area in view, without scroll bars, on a screen that has the room.
  EXPECT_EQ(window->Scroller()->viewport()->size(), QSize(740, 500));
  EXPECT_FALSE(window->Scroller()->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(window->Scroller()->verticalScrollBar()->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("モジモリ"));
}

TEST_F(DrawingTest, ConnectorsAreBlackAndLeavesSeeThroughTheirCorner) {
  Start();
  const QImage shot = Grab();
  // The connector between row 0's columns 0 and 1 runs from (170, 139) to (200, 139).
  EXPECT_EQ(shot.pixelColor(170, 139), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(185, 139), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(135, 170), QColor(Qt::black));  // row 0 to 1, column 0
  // The leaf's bottom-left corner shows the background picture beneath it.
  QImage background(QString::fromStdString(Utf8(game->MediaPath("Haikei.bmp"))));
  ASSERT_FALSE(background.isNull());
  const Image& leaf = game->state().form.ImgLeaf[0];
  const QPoint corner(leaf.Left, leaf.Top + leaf.Height - 1);
  EXPECT_EQ(shot.pixelColor(corner), background.pixelColor(corner));
  // ... while its middle shows the leaf.
  const QPoint middle(leaf.Left + leaf.Width / 2, leaf.Top + leaf.Height / 2);
  EXPECT_NE(shot.pixelColor(middle), background.pixelColor(middle));
}

TEST_F(DrawingTest, LaterControlsCoverEarlierOnesAndTheLifeBarCoversAll) {
  Start();
  Image& banner = testing::ControlsOf(*game).ImgBanner;
  const QRect box = Drawn(banner);
  const QPoint inside = box.center();
  const QColor withBanner = Grab().pixelColor(inside);
  banner.Visible = false;
  window->Refresh();
  EXPECT_NE(Grab().pixelColor(inside), withBanner);
  // Moved over the life bar, the banner stays beneath it.
  banner.Visible = true;
  banner.Left = 100;
  banner.Top = 400;
  window->Refresh();
  EXPECT_TRUE(window->LifeBar()->isVisible());
  const QWidget* top = Area().childAt(160, 470);
  EXPECT_EQ(top, window->LifeBar());
}

TEST_F(DrawingTest, ChangesInTheDataShowAfterRefresh) {
  Start();
  MainForm& f = testing::ControlsOf(*game);
  f.LblScore.Caption.clear();
  window->Refresh();
  const QRect score = QRect(648, 56, 89, 30);
  EXPECT_EQ(CountNear(Grab(), score, ToQColor(clOlive)), 0);
  f.LblScore.Caption = u"900 ";
  f.LblTimeLimit.Visible = true;
  f.ProgressBar1.Position = 2;
  f.BtnDemo.Enabled = true;
  f.BtnDemo.Caption = u"停止";
  window->Refresh();
  EXPECT_GT(CountNear(Grab(), score, ToQColor(clOlive)), 15);
  EXPECT_EQ(Drawn(f.LblTimeLimit), QRect(656, 16, 81, 33));
  EXPECT_EQ(window->LifeBar()->value(), 2);
  EXPECT_TRUE(window->DemoButton()->isEnabled());
  EXPECT_EQ(window->DemoButton()->text(), QStringLiteral("停止"));
}

TEST_F(DrawingTest, ATickRepaintsOnlyWhatChanged) {
  Start();
  QTest::qWait(250);  // a few title ticks: only the crawler wriggles
  const QRegion dirty = Area().LastDirty();
  ASSERT_FALSE(dirty.isEmpty());
  EXPECT_TRUE(dirty.boundingRect().contains(Drawn(game->state().form.ImgNyoro)));
  const QRect r = dirty.boundingRect();
  EXPECT_LT(r.width() * r.height(), 740 * 500 / 20);
  window->Refresh();  // nothing changed since
  EXPECT_TRUE(Area().LastDirty().isEmpty());
}

// The word-wrapped labels before the core's line-breaking rule: Qt's own wrapping, lines one
// character height apart, the baseline 88 % down. The reference a text that does not hit the
// rule must still match pixel for pixel.
QImage QtWrappedDrawing(const Label& label, const QFont& font, QStringList* lines) {
  QImage image(label.Width, label.Height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QString text = ToQString(label.Caption);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  const int pitch = font.pixelSize();
  int y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(label.Width);
    line.setPosition(QPointF(0, y + (pitch * 88 + 50) / 100 - line.ascent()));
    *lines << text.mid(line.textStart(), line.textLength());
    y += pitch;
  }
  layout.endLayout();
  QPainter painter(&image);
  painter.setClipRect(image.rect());
  painter.setPen(ToQColor(label.LabelFont.FontColor));
  layout.draw(&painter, QPointF(0, 0));
  return image;
}

QImage OurDrawing(const Label& label, const QFont& font) {
  QImage image(label.Width, label.Height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  Label at = label;
  at.Left = at.Top = 0;
  PaintLabel(painter, at, font, QRect(0, 0, label.Width, label.Height));
  return image;
}

// Whether Qt's lines break the rule: a line that starts with a mark no line may start with,
// or a last line of one character.
bool HitsTheRule(const QStringList& lines) {
  static const QString noStart = QString::fromUtf16(
      u"、。，．,.・：；:;？！?!ー々ゝゞぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ」』）〕］｝〉》】’”)]}…‥〜～");
  for (int i = 1; i < lines.size(); ++i)
    if (!lines[i].isEmpty() && noStart.contains(lines[i][0])) return true;
  if (lines.size() >= 2) {
    int characters = 0;
    for (const QChar c : lines.back())
      if (!c.isLowSurrogate() && !noStart.contains(c)) ++characters;
    if (characters == 1) return true;
  }
  return false;
}

TEST_F(DrawingTest, WrappedHintsFollowTheCoresRuleAndAreQtsDrawingWhereItAlreadyDid) {
  Start();
  Label hint = game->state().form.LblImi;
  const QFont font = ToQFont(hint.LabelFont);
  std::vector<std::u16string> meanings;
  for (const BuiltInIdiom& row : kBuiltInIdioms) meanings.emplace_back(row.Imi);
  meanings.push_back(u"力をつくして、自分にあたえられた役目を最後までしっかり果たすこと");
  int same = 0, changed = 0;
  for (const std::u16string& meaning : meanings)
    for (const int width : {601, 420, 300}) {  // the hint's width, and narrower for more breaks
      hint.Caption = meaning;
      hint.Width = width;
      QStringList before;
      const QImage reference = QtWrappedDrawing(hint, font, &before);
      const QStringList after = LabelLines(hint, font, width);
      ASSERT_EQ(after.join(QString()), ToQString(meaning)) << "every character, once, in order";
      EXPECT_FALSE(HitsTheRule(after)) << after.join(QStringLiteral("／")).toStdString();
      if (!HitsTheRule(before)) {
        EXPECT_EQ(after, before) << width << " " << before.join(QStringLiteral("／")).toStdString();
        EXPECT_EQ(OurDrawing(hint, font), reference) << "pixel for pixel: " << after.join(QStringLiteral("／")).toStdString();
        ++same;
      } else {
        ++changed;
      }
    }
  EXPECT_GT(same, 300);
  EXPECT_GT(changed, 0) << "the rule changes some of Qt's breaks";
}

// ふりがなを表示: the board's hint with the 熟語帳's readings over its words, inside the hint's
// designed box; off, the window is exactly the designed drawing.
TEST_F(DrawingTest, TheHintCarriesItsReadingsOnlyWhileTheSwitchIsOnAndMovesNothing) {
  Start();
  // The longest meaning with readings (two lines on the board) and a short one.
  int longest = -1;
  for (int row = 0; row < kBuiltInCount; ++row)
    if (!PlaceFurigana(row, kBuiltInIdioms[static_cast<std::size_t>(row)].Imi).empty() &&
        (longest < 0 || kBuiltInIdioms[static_cast<std::size_t>(row)].Imi.size() >
                            kBuiltInIdioms[static_cast<std::size_t>(longest)].Imi.size()))
      longest = row;
  ASSERT_GE(longest, 0);
  int bare = 0;  // a meaning without hard words: the band for readings is kept all the same
  while (!PlaceFurigana(bare, kBuiltInIdioms[static_cast<std::size_t>(bare)].Imi).empty()) ++bare;
  for (const int row : {125, longest, bare}) {
    const bool hasReadings = row != bare;
    SCOPED_TRACE(row);
    DealByHand(*game, {row, 16, 1, 2, 3, 4});
    PutChar(*game, 2, 3, 0, 1);
    game->FormKeyDown(kVkRight);
    const Label& hint = game->state().form.LblImi;
    ASSERT_TRUE(hint.Visible);
    window->Refresh();
    const QImage off = Grab();
    const QRect box = Drawn(hint);
    ASSERT_EQ(box, QRect(hint.Left, hint.Top, hint.Width, hint.Height)) << "the designed box";
    // Teal ink, antialiased as small kana are: blue and green alike, well above red.
    const auto tealInk = [&box](const QImage& image) {
      int n = 0;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
          const QColor c = image.pixelColor(x, y);
          if (c.blue() - c.red() > 40 && std::abs(c.green() - c.blue()) < 24) ++n;
        }
      return n;
    };
    EXPECT_EQ(tealInk(off), 0);
    window->Action("Furigana1")->trigger();
    const QImage on = Grab();
    if (const char* shots = std::getenv("MOJIMORI_SHOTS"))
      on.save(QString::fromUtf8(shots) + QStringLiteral("/hint-ruby-%1.png").arg(row));
    EXPECT_EQ(Drawn(hint), box) << "the hint's box does not move";
    // The readings are drawn, in teal, and nothing outside the hint's box changed.
    if (hasReadings) EXPECT_GT(tealInk(on), 20);
    else EXPECT_EQ(tealInk(on), 0);
    EXPECT_NE(on, off) << "the hint stands below the band for readings";
    for (int y = 0; y < on.height(); ++y)
      for (int x = 0; x < on.width(); ++x)
        if (!box.contains(x, y) && on.pixel(x, y) != off.pixel(x, y))
          FAIL() << "pixel " << x << "," << y << " outside the hint changed";
    window->Action("Furigana1")->trigger();
    EXPECT_EQ(Grab(), off) << "off again: the designed drawing, pixel for pixel";
  }
}

TEST_F(DrawingTest, MissingPicturesDrawNothingAndAreReportedOnceWithoutABlockingBox) {
  ScratchFolder emptyMedia;
  Start(emptyMedia.path());
  QTest::qWait(800);  // every sprite frame asked for at least once
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  const auto reported = platform.Problems().size();
  EXPECT_GE(reported, 3u);  // background, leaf, title banner, sprite frames
  QTest::qWait(400);
  EXPECT_EQ(platform.Problems().size(), reported);  // not again at every tick
  ASSERT_NE(platform.ProblemBox(), nullptr);
  EXPECT_FALSE(platform.ProblemBox()->isModal());
  // The labels and the connectors are still there.
  const QImage shot = Grab();
  EXPECT_EQ(shot.pixelColor(52, 43), QColor(255, 0, 255));
  EXPECT_EQ(shot.pixelColor(185, 139), QColor(Qt::black));
  EXPECT_TRUE(Drawn(game->state().form.ImgBanner).isEmpty());
}

TEST(LabelLayoutTest, SizesToTextKeepingLeftAndBreaksAtCarriageReturns) {
  Label label;
  label.Left = 30;
  label.Top = 40;
  label.Width = 12;
  label.Height = 21;
  label.AutoSize = true;
  label.LabelFont.Height = 21;
  const QFont font = ToQFont(label.LabelFont);
  auto rectOf = [&](const std::u16string& caption) {
    label.Caption = caption;
    return LabelRect(label, font);
  };
  const QRect one = rectOf(u"正解:0");
  EXPECT_EQ(one.topLeft(), QPoint(30, 40));
  // The text's width, rounded up so that its last glyph is never cut off.
  EXPECT_NEAR(one.width(), QFontMetrics(font).horizontalAdvance(QStringLiteral("正解:0")), 1);
  const QRect wider = rectOf(u"正解:10");
  EXPECT_EQ(wider.left(), 30);
  EXPECT_GT(wider.width(), one.width());
  // A carriage return, alone or before a line feed, starts a second line.
  const QRect twoLines = rectOf(u"やり直し\r　0回目");
  EXPECT_GE(twoLines.height(), 2 * one.height() - 2);
  EXPECT_EQ(rectOf(u"やり直し\r\n　0回目"), twoLines);
  // Plain text: markup is shown as written, so it takes more room than its text alone.
  EXPECT_GT(rectOf(u"<b>x</b>").width(), rectOf(u"x").width() * 3);
  // A fixed-size label keeps its designed box whatever its text.
  label.AutoSize = false;
  EXPECT_EQ(rectOf(u"とても長い説明の文章です"), QRect(30, 40, 12, 21));
}

TEST(LabelLayoutTest, DisplayTextTurnsCarriageReturnsIntoLineBreaks) {
  const std::pair<std::u16string, QString> cases[] = {
      {u"a\rb", QStringLiteral("a\nb")},
      {u"a\r\nb", QStringLiteral("a\nb")},
      {u"a\nb", QStringLiteral("a\nb")},
      {u"<i>&amp;</i>", QStringLiteral("<i>&amp;</i>")},
      {u"", QString()},
  };
  for (const auto& [caption, expected] : cases) EXPECT_EQ(DisplayText(caption), expected);
}

TEST(LabelPaintTest, PlainTextIsDrawnVerbatimNotAsMarkup) {
  Label label;
  label.Width = 200;
  label.Height = 30;
  label.Transparent = true;
  label.LabelFont.Height = 20;
  const QFont font = ToQFont(label.LabelFont);
  auto paint = [&](const std::u16string& caption) {
    label.Caption = caption;
    QImage image(200, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    PaintLabel(p, label, font, QRect(0, 0, 200, 30));
    p.end();
    return CountNear(image, image.rect(), Qt::black, 200);
  };
  // "<b>x</b>" as markup would draw a single bold x; verbatim it draws eight characters.
  EXPECT_GT(paint(u"<b>x</b>"), 3 * paint(u"x"));
}

TEST(LinePixelsTest, DrawsFromTheStartUpToButNotIncludingTheEnd) {
  struct Case {
    Line line;
    std::vector<QRect> runs;
  };
  const Case cases[] = {
      {{170, 139, 200, 139}, {QRect(170, 139, 30, 1)}},  // rightwards
      {{200, 139, 170, 139}, {QRect(171, 139, 30, 1)}},  // leftwards
      {{135, 158, 135, 188}, {QRect(135, 158, 1, 30)}},  // downwards
      {{135, 188, 135, 158}, {QRect(135, 159, 1, 30)}},  // upwards
      {{5, 5, 5, 5}, {}},                                 // a point: nothing
      {{0, 0, 3, 3}, {QRect(0, 0, 1, 1), QRect(1, 1, 1, 1), QRect(2, 2, 1, 1)}},  // diagonal
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinePixels(c.line), c.runs)
        << c.line.x1 << "," << c.line.y1 << " -> " << c.line.x2 << "," << c.line.y2;
  }
}

class PictureFilesTest : public ::testing::Test {
 protected:
  ScratchFolder dir;
  QString Write(const QString& name, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QString::fromStdU16String((dir.path() / name.toStdU16String()).u16string());
    EXPECT_TRUE(image.save(path));
    return path;
  }
};

TEST_F(PictureFilesTest, HighDensityScreensUseTheSharpPictureWhenThereIsOne) {
  const QString plain = Write(QStringLiteral("pic.png"), QSize(4, 2), Qt::red);
  Write(QStringLiteral("pic@2x.png"), QSize(8, 4), Qt::blue);
  const QString alone = Write(QStringLiteral("solo.png"), QSize(4, 2), Qt::green);
  struct Case {
    QString file;
    qreal ratio;
    QColor colour;
    qreal pictureRatio;
  };
  const Case cases[] = {
      {plain, 1.0, Qt::red, 1.0},
      {plain, 2.0, Qt::blue, 2.0},
      {plain, 1.5, Qt::blue, 2.0},
      {alone, 2.0, Qt::green, 1.0},
  };
  for (const Case& c : cases) {
    const QImage image = ReadPictureFile(c.file, c.ratio);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(0, 0), c.colour) << c.file.toStdString() << " at " << c.ratio;
    EXPECT_EQ(image.devicePixelRatio(), c.pictureRatio);
    EXPECT_EQ(image.deviceIndependentSize().toSize(), QSize(4, 2));  // same size in the window
  }
  EXPECT_TRUE(ReadPictureFile(QString::fromStdU16String((dir.path() / "none.png").u16string()), 1)
                  .isNull());
}

TEST_F(PictureFilesTest, TheBottomLeftColourBecomesSeeThroughEverywhere) {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixelColor(0, 1, Qt::black);  // bottom-left
  picture.setPixelColor(2, 0, Qt::black);
  picture.setPixelColor(1, 1, QColor(1, 0, 0));  // nearly black stays
  const QImage clear = WithBottomLeftTransparent(picture);
  EXPECT_EQ(qAlpha(clear.pixel(0, 1)), 0);
  EXPECT_EQ(qAlpha(clear.pixel(2, 0)), 0);
  EXPECT_EQ(clear.pixelColor(1, 1), QColor(1, 0, 0));
  EXPECT_EQ(clear.pixelColor(0, 0), QColor(Qt::white));
}

// A file drawn both ways gives each pixmap the right pixels, whichever way comes first: the
// see-through one must never clear the key colour out of the opaque one.
TEST_F(PictureFilesTest, APictureDrawnBothWaysKeepsBothRight) {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixelColor(0, 1, Qt::black);  // bottom-left: the see-through colour
  const QString path = QString::fromStdU16String((dir.path() / "key.bmp").u16string());
  ASSERT_TRUE(picture.save(path));
  const std::string file = path.toStdString();
  struct Case {
    bool transparentFirst;
    int filesRead;  // a see-through pixmap made first takes the pixels over
  };
  for (const Case c : {Case{false, 1}, Case{true, 2}}) {
    SCOPED_TRACE(c.transparentFirst ? "see-through first" : "opaque first");
    PictureCache pictures;
    QImage clear, opaque;
    if (c.transparentFirst) clear = pictures.Pixmap(file, true).toImage();
    opaque = pictures.Pixmap(file, false).toImage();
    if (!c.transparentFirst) clear = pictures.Pixmap(file, true).toImage();
    // Asked again, both are what they were.
    EXPECT_EQ(pictures.Pixmap(file, false).toImage().pixelColor(0, 1), QColor(Qt::black));
    EXPECT_EQ(qAlpha(pictures.Pixmap(file, true).toImage().pixel(0, 1)), 0);
    EXPECT_EQ(opaque.pixelColor(0, 1), QColor(Qt::black));
    EXPECT_EQ(opaque.pixelColor(2, 0), QColor(Qt::white));
    EXPECT_EQ(qAlpha(clear.pixel(0, 1)), 0);
    EXPECT_EQ(clear.pixelColor(2, 0), QColor(Qt::white));
    EXPECT_EQ(pictures.Size(file), QSize(3, 2));
    EXPECT_EQ(pictures.FilesRead(), c.filesRead);
  }
}

// An uncompressed 24-bit BMP as a paint program writes it: rows padded to four bytes,
// bottom-up unless the height is negative. Pixel (x, y) gets a colour of its own.
std::string BmpBytes(int width, int height, int bits = 24) {
  const int rows = height < 0 ? -height : height;
  const int stride = (width * (bits / 8) + 3) & ~3;
  std::string out;
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  out += "BM";
  put(54 + stride * rows, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<std::uint32_t>(width), 4);
  put(static_cast<std::uint32_t>(height), 4);
  put(1, 2);
  put(bits, 2);
  put(0, 4);
  put(stride * rows, 4);
  put(2835, 4);  // 72 dpi
  put(3780, 4);  // 96 dpi
  put(0, 4);
  put(0, 4);
  for (int r = 0; r < rows; ++r) {
    const int y = height < 0 ? r : rows - 1 - r;
    std::string line;
    for (int x = 0; x < width; ++x) {
      line += static_cast<char>(x * 40 + y);   // blue
      line += static_cast<char>(y * 50 + 7);   // green
      line += static_cast<char>(x * y + 100);  // red
      if (bits == 32) line += '\0';
    }
    line.resize(static_cast<std::size_t>(stride), '\0');
    out += line;
  }
  return out;
}

// The game's bitmaps are read row by row instead of by Qt's reader: the same pixels, the same
// resolution; anything that is not such a plain bitmap is still Qt's to read.
TEST_F(PictureFilesTest, PlainBitmapsReadRowByRowAsQtReadsThem) {
  auto sameAsQt = [](const QString& path, const QImage& image) {
    QImageReader reader(path, "bmp");
    const QImage qt = reader.read();
    ASSERT_FALSE(qt.isNull()) << path.toStdString();
    EXPECT_EQ(image.format(), qt.format()) << path.toStdString();
    EXPECT_TRUE(image == qt) << path.toStdString();
    EXPECT_EQ(image.dotsPerMeterX(), qt.dotsPerMeterX()) << path.toStdString();
    EXPECT_EQ(image.dotsPerMeterY(), qt.dotsPerMeterY()) << path.toStdString();
  };
  int shipped = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MediaFolder())) {
    if (entry.path().extension() != ".bmp") continue;
    const QString path = QString::fromStdU16String(entry.path().u16string());
    const QImage image = ReadPlainBmp(path);
    ASSERT_FALSE(image.isNull()) << "not read row by row: " << path.toStdString();
    sameAsQt(path, image);
    ++shipped;
  }
  EXPECT_GT(shipped, 20);
  auto write = [this](const std::string& name, const std::string& bytes) {
    const QString path = QString::fromStdU16String((dir.path() / name).u16string());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  };
  // Every padding of a row: widths 1 to 5.
  for (int width = 1; width <= 5; ++width) {
    const QString path = write("w" + std::to_string(width) + ".bmp", BmpBytes(width, 3));
    const QImage image = ReadPlainBmp(path);
    ASSERT_FALSE(image.isNull()) << width;
    EXPECT_EQ(image.size(), QSize(width, 3));
    sameAsQt(path, image);
    EXPECT_TRUE(ReadPictureFile(path, 1) == image);
  }
  std::string cut = BmpBytes(5, 4);
  cut.resize(cut.size() - 3);
  std::string wide = BmpBytes(2, 2);
  wide[21] = 0x7f;  // a width of two thousand million
  QImage png(2, 2, QImage::Format_RGB32);
  png.fill(Qt::red);
  const QString pngPath = QString::fromStdU16String((dir.path() / "png.bmp").u16string());
  ASSERT_TRUE(png.save(pngPath, "PNG"));
  struct Other {
    QString path;
    bool whole;  // false: Qt leaves the missing rows of a cut file undefined
  };
  const Other others[] = {{write("topdown.bmp", BmpBytes(3, -2)), true},
                          {write("cut.bmp", cut), false},
                          {write("argb.bmp", BmpBytes(3, 2, 32)), true},
                          {write("wide.bmp", wide), true},
                          {pngPath, true}};
  for (const Other& o : others) {
    SCOPED_TRACE(o.path.toStdString());
    EXPECT_TRUE(ReadPlainBmp(o.path).isNull());
    const QImage image = ReadPictureFile(o.path, 1), qt(o.path);
    EXPECT_EQ(image.size(), qt.size());
    EXPECT_EQ(image.format(), qt.format());
    if (o.whole) {
      EXPECT_TRUE(image == qt);
    }
  }
  EXPECT_FALSE(QImage(others[0].path).isNull());  // Qt reads these itself
  EXPECT_FALSE(QImage(others[1].path).isNull());
  EXPECT_FALSE(QImage(others[2].path).isNull());
  EXPECT_FALSE(ReadPictureFile(pngPath, 1).isNull());
}

TEST_F(PictureFilesTest, StretchedPicturesKeepTheirProportionsFromTheTopLeft) {
  const QString file = Write(QStringLiteral("wide.png"), QSize(10, 5), Qt::red);
  PictureCache pictures;
  Image image;
  image.Picture = file.toStdString();
  image.Left = 5;
  image.Top = 5;
  image.Width = 40;
  image.Height = 40;
  image.Stretch = true;
  QImage canvas(60, 60, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter p(&canvas);
  PaintImage(p, image, pictures);
  p.end();
  EXPECT_EQ(CountNear(canvas, canvas.rect(), Qt::red, 30), 40 * 20);
  EXPECT_EQ(canvas.pixelColor(6, 6), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(44, 24), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(44, 26), QColor(Qt::white));
  EXPECT_EQ(pictures.FilesRead(), 1);
  pictures.Pixmap(image.Picture, true);
  pictures.Size(image.Picture);
  EXPECT_EQ(pictures.FilesRead(), 1);  // read once, whatever it is used for
}

}  // namespace
}  // namespace mojimori::testing
