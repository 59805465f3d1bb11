// Japanese throughout: the toolkit's own texts, bold type from real bold faces, the designed
// line pitch with the stand-in fonts, two-line questions, and the font chooser.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleFactory>
#include <QTextLayout>
#include <fstream>

#include "FrontendFixture.h"
#include "app/ControlPainting.h"
#include "app/FontChooser.h"
#include "app/Toolkit.h"

namespace mojimori::testing {
namespace {

namespace fs = std::filesystem;

// The weight class the face itself declares (OS/2 usWeightClass): 700 for a real bold face,
// 400 for a regular face that is emboldened when drawn.
int FaceWeight(const QRawFont& raw) {
  const QByteArray os2 = raw.fontTable("OS/2");
  if (os2.size() < 6) return -1;
  return (static_cast<unsigned char>(os2[4]) << 8) | static_cast<unsigned char>(os2[5]);
}

// The faces that really draw a text in a font, fallbacks included.
std::vector<QRawFont> FacesDrawing(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::vector<QRawFont> faces;
  for (const QGlyphRun& run : layout.glyphRuns()) faces.push_back(run.rawFont());
  return faces;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ToolkitTextTest, ButtonsAndContextMenusSpeakJapanese) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("モジモリ"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
  const std::pair<QMessageBox::StandardButton, QString> buttons[] = {
      {QMessageBox::Yes, QStringLiteral("はい")},
      {QMessageBox::No, QStringLiteral("いいえ")},
      {QMessageBox::Ok, QStringLiteral("OK")},
      {QMessageBox::Cancel, QStringLiteral("キャンセル")},
  };
  for (const auto& [which, text] : buttons) {
    ASSERT_NE(box.button(which), nullptr);
    EXPECT_TRUE(box.button(which)->text().startsWith(text)) << box.button(which)->text().toStdString();
  }
  // A text field's context menu: every entry in Japanese.
  QLineEdit field(QStringLiteral("四字熟語"));
  std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  int entries = 0;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    ++entries;
    const QString text = action->text();
    EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x2000; }))
        << text.toStdString();
  }
  EXPECT_GE(entries, 5);
}

TEST(ToolkitTextTest, MissingTranslationsLeaveTheGameRunning) {
  ScratchFolder empty;
  EXPECT_FALSE(InstallToolkitTranslations(
      *QCoreApplication::instance(), QString::fromStdU16String(empty.path().u16string())));
  EXPECT_EQ(QLocale().language(), QLocale::Japanese);
}

TEST(RealBoldTest, EveryBoldTextOfTheWindowDrawsWithABoldFace) {
  // The check tells a face that is bold from one emboldened when drawn.
  QFont smeared;
  smeared.setFamilies({QStringLiteral("IPAPGothic")});
  smeared.setPixelSize(32);
  smeared.setBold(true);
  for (const QRawFont& raw : FacesDrawing(QStringLiteral("四"), smeared)) EXPECT_LT(FaceWeight(raw), 600);

  ScriptedPlatform platform;
  ScratchFolder dir;
  AppPaths paths = AppPaths::Beside(dir.path());
  paths.MediaDir = MediaFolder();
  Game game(platform, paths);
  game.FormCreate();
  int checked = 0;
  auto check = [&](const std::string& name, const Font& font, const std::u16string& caption) {
    if (!(font.Style & fsBold)) return;
    ++checked;
    // Digits, kana and kanji: the samples of what the window shows.
    const QString text = (caption.empty() ? QString() : DisplayText(caption)) +
                         QStringLiteral("四字熟語ひらがな0123");
    const std::vector<QRawFont> faces = FacesDrawing(text, ToQFont(font));
    ASSERT_FALSE(faces.empty()) << name;
    for (const QRawFont& raw : faces)
      EXPECT_GE(FaceWeight(raw), 700) << name << " draws with " << raw.familyName().toStdString()
                                      << " " << raw.styleName().toStdString();
  };
  for (const Control* c : game.state().form.Stack)
    if (c->Kind() == ControlKind::Label) {
      const auto& label = static_cast<const Label&>(*c);
      check(label.Name, label.LabelFont, label.Caption);
    }
  for (const Control* c : game.state().about.Stack)
    if (c->Kind() == ControlKind::Label) {
      const auto& label = static_cast<const Label&>(*c);
      check("about " + label.Name, label.LabelFont, label.Caption);
    }
  check("BtnCancel", game.state().form.BtnCancel.ButtonFont, game.state().form.BtnCancel.Caption);
  check("BtnDemo", game.state().form.BtnDemo.ButtonFont, game.state().form.BtnDemo.Caption);
  // Every designed label is bold, and the 25 board characters, the 4 slots and the bubble
  // text with them.
  EXPECT_GE(checked, 49);
}

// The ink of a text painted in a label, found on a white canvas.
QRect InkOf(const Label& label, const QFont& font, const QRect& box) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintLabel(painter, label, font, box);
  }
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  return ink;
}

TEST(DesignedLinePitchTest, TextsStayInsideTheirDesignedBoxes) {
  // A board character in its 35 x 35 slot, and the two lines of the retry count in 88 x 41:
  // the stand-in fonts' tall line must not push them out of the box.
  struct Case {
    const char16_t* caption;
    std::u16string name;
    int pixels;
    int width, height;
    bool wrap;
  } cases[] = {
      {u"鬱", kMincho, 32, 35, 35, false},
      {u"熟", kMincho, 29, 35, 35, false},
      {u"やり直し\r　0回目", kGothic, 19, 88, 41, true},
      {u"一時停止中\rShiftキーを押すと再開します。", kGothic, 21, 180, 117, true},
  };
  for (const Case& c : cases) {
    Label label;
    label.Caption = c.caption;
    label.WordWrap = c.wrap;
    label.LabelFont = Font{c.name, c.pixels, clBlack, fsBold};
    const QFont font = ToQFont(label.LabelFont);
    const QRect box(20, 20, c.width, c.height);
    // Laid out in a box big enough to cut nothing off, the ink must still fall inside the
    // designed box.
    const QRect ink = InkOf(label, font, QRect(box.topLeft(), QSize(c.width, 170)));
    ASSERT_TRUE(ink.isValid());
    EXPECT_TRUE(box.contains(ink)) << QString::fromStdU16String(c.caption).toStdString() << " ink "
                                   << ink.y() << ".." << ink.bottom() << " box " << box.y()
                                   << ".." << box.bottom();
    if (c.wrap) {
      EXPECT_GT(ink.height(), c.pixels) << "two lines";  // the break is kept
    }
  }
  // A label that sizes to its text is one character height tall per line.
  Label stage;
  stage.AutoSize = true;
  stage.Caption = u"1回目";
  stage.LabelFont = Font{kGothic, 32, clBlack, fsBold};
  EXPECT_EQ(LabelRect(stage, ToQFont(stage.LabelFont)).height(), 32);
}

TEST(QuestionBoxTest, TwoLineTextsStandOnTwoLinesInEveryStyle) {
  QtPlatform platform;
  const std::u16string question = u"ゲームを保存しますか？\r以前のデータは破棄されます。";
  const QString styleBefore = QApplication::style()->name();
  for (const QString& key : QStyleFactory::keys()) {
    QApplication::setStyle(QStyleFactory::create(key));
    QString shown, yes, no;
    int labelHeight = 0, line = 0;
    WhenModalOpens([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      shown = box->text();
      yes = box->button(QMessageBox::Yes)->text();
      no = box->button(QMessageBox::No)->text();
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(label, nullptr);
      labelHeight = label->height();
      line = label->fontMetrics().lineSpacing();
      // Escape answers No.
      QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(platform.AskYesNo(question)) << key.toStdString();
    EXPECT_EQ(shown, QStringLiteral("ゲームを保存しますか？\n以前のデータは破棄されます。"))
        << key.toStdString();
    EXPECT_GE(labelHeight, 2 * line) << key.toStdString();
    EXPECT_TRUE(yes.startsWith(QStringLiteral("はい"))) << key.toStdString();
    EXPECT_TRUE(no.startsWith(QStringLiteral("いいえ"))) << key.toStdString();
  }
  QApplication::setStyle(QStyleFactory::create(styleBefore));

  QString saved;
  WhenModalOpens([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    saved = box->text();
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().first()->text(), QStringLiteral("OK"));
    box->buttons().first()->click();
  });
  platform.ShowMessage(u"保存しました。");
  EXPECT_EQ(saved, QStringLiteral("保存しました。"));
}

// The item of a family by the name the setting stores, or null.
QListWidgetItem* FamilyItem(const FontChooser& chooser, const QString& family) {
  for (int i = 0; i < chooser.Families()->count(); ++i)
    if (chooser.Families()->item(i)->data(Qt::UserRole).toString() == family)
      return chooser.Families()->item(i);
  return nullptr;
}

TEST(FontChooserTest, ListsJapaneseFamiliesByTheirJapaneseNames) {
  QStringList families, shown;
  for (const FamilyChoice& c : JapaneseFamilies()) {
    families << c.family;
    shown << c.shown;
    EXPECT_TRUE(QFontMetrics(QFont(c.family)).inFont(QChar(u'熟'))) << c.family.toStdString();
  }
  EXPECT_TRUE(families.contains(QStringLiteral("Noto Serif CJK JP")));
  EXPECT_TRUE(families.contains(QStringLiteral("IPAPMincho")));
  EXPECT_FALSE(families.contains(QStringLiteral("Noto Sans CJK SC")));
  // The IPA fonts carry Japanese names; Noto's have none and keep theirs.
  struct Case {
    const char* family;
    const char16_t* shown;
  };
  for (const Case& c : {Case{"IPAMincho", u"IPA明朝"}, Case{"IPAPMincho", u"IPA P明朝"},
                        Case{"IPAGothic", u"IPAゴシック"}, Case{"IPAPGothic", u"IPA Pゴシック"},
                        Case{"Noto Sans CJK JP", u"Noto Sans CJK JP"}}) {
    const qsizetype i = families.indexOf(QString::fromLatin1(c.family));
    ASSERT_GE(i, 0) << c.family;
    EXPECT_EQ(shown[i], QString::fromUtf16(c.shown)) << c.family;
    // The shown name finds the same font: the two are names of one family.
    EXPECT_EQ(QFontInfo(QFont(shown[i])).family(), families[i]) << c.family;
  }
}

TEST(FontChooserTest, OpensAtTheBoardsFontAndGivesBackTheStoredName) {
  // The designed Gothic opens as the font it maps to, with the board's style.
  {
    FontChooser chooser(Font{kGothic, 29, clRed, fsBold});
    EXPECT_EQ(chooser.Families()->currentItem()->data(Qt::UserRole).toString(),
              QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(chooser.Styles()->currentItem()->text(), QStringLiteral("太字"));
    EXPECT_EQ(chooser.Sample()->text(), QStringLiteral("四字熟語"));
    QStringList styles;
    for (int i = 0; i < chooser.Styles()->count(); ++i) styles << chooser.Styles()->item(i)->text();
    EXPECT_EQ(styles, (QStringList{QStringLiteral("標準"), QStringLiteral("太字"),
                                   QStringLiteral("斜体"), QStringLiteral("太字 斜体")}));
    // No size is offered: the board's size is kept whatever is chosen.
    for (const QListWidget* list : chooser.findChildren<QListWidget*>())
      EXPECT_TRUE(list == chooser.Families() || list == chooser.Styles());
    EXPECT_EQ(chooser.Chosen().Height, 29);
  }
  // Every font comes back as it was given, the sample showing it at the board's size.
  const Font fonts[] = {
      {u"IPAPMincho", 29, clRed, fsBold | fsItalic},
      {u"Noto Serif CJK JP", 32, clRed, fsItalic | fsUnderline},
      {u"IPAGothic", 21, clBlack, fsBold | fsStrikeOut},
      {u"IPAMincho", 17, clBlack, 0},
  };
  for (const Font& font : fonts) {
    FontChooser chooser(font);
    EXPECT_EQ(chooser.Chosen(), font) << QString::fromStdU16String(font.Name).toStdString();
    const QFont sample = chooser.Sample()->font();
    EXPECT_EQ(sample.bold(), bool(font.Style & fsBold));
    EXPECT_EQ(sample.italic(), bool(font.Style & fsItalic));
    EXPECT_EQ(sample.underline(), bool(font.Style & fsUnderline));
    EXPECT_EQ(sample.pixelSize(), font.Height);
  }
  // Picking a family by its Japanese name stores the name the restore looks up.
  FontChooser chooser(Font{kGothic, 29, clRed, fsBold});
  QListWidgetItem* mincho = FamilyItem(chooser, QStringLiteral("IPAMincho"));
  ASSERT_NE(mincho, nullptr);
  EXPECT_EQ(mincho->text(), QStringLiteral("IPA明朝"));
  chooser.Families()->setCurrentItem(mincho);
  EXPECT_EQ(chooser.Chosen().Name, u"IPAMincho");
  EXPECT_EQ(QFontInfo(chooser.Sample()->font()).family(), QStringLiteral("IPAMincho"));
}

class FontChoiceTest : public FrontendTest {};

TEST_F(FontChoiceTest, ChoosingBoldItalicStoresStyle03AndReopensAtThatChoice) {
  Start();
  platform.realFontChooser = true;
  WhenModalOpens([](QWidget* modal) {
    auto* chooser = qobject_cast<FontChooser*>(modal);
    ASSERT_NE(chooser, nullptr);
    chooser->Families()->setCurrentItem(FamilyItem(*chooser, QStringLiteral("Noto Serif CJK JP")));
    chooser->Styles()->setCurrentItem(
        chooser->Styles()->findItems(QStringLiteral("太字 斜体"), Qt::MatchExactly).value(0));
    QTest::keyClick(chooser, Qt::Key_Return);  // OK is the default button
  });
  game->F1Click();
  EXPECT_EQ(ReadAll(dir.path() / "data" / "Font2.dat"), std::string("\x03", 1));
  EXPECT_NE(ReadAll(dir.path() / "data" / "Settei2.ini").find("Noto Serif CJK JP"), std::string::npos);
  EXPECT_EQ(game->state().form.LblMoji[0].LabelFont.Style, fsBold | fsItalic);
  EXPECT_EQ(game->state().form.LblMoji[0].LabelFont.Name, u"Noto Serif CJK JP");
  EXPECT_EQ(game->state().form.LblMoji[0].LabelFont.Height, 29);  // sizes stay as designed

  // Reopened: name and style as chosen. Cancelling changes nothing.
  QString family, style;
  WhenModalOpens([&](QWidget* modal) {
    auto* chooser = qobject_cast<FontChooser*>(modal);
    ASSERT_NE(chooser, nullptr);
    family = chooser->Families()->currentItem()->data(Qt::UserRole).toString();
    style = chooser->Styles()->currentItem()->text();
    chooser->Styles()->setCurrentRow(0);
    QTest::keyClick(chooser, Qt::Key_Escape);
  });
  game->F1Click();
  EXPECT_EQ(family, QStringLiteral("Noto Serif CJK JP"));
  EXPECT_EQ(style, QStringLiteral("太字 斜体"));
  EXPECT_EQ(ReadAll(dir.path() / "data" / "Font2.dat"), std::string("\x03", 1));
  EXPECT_EQ(game->state().form.LblMoji[0].LabelFont.Style, fsBold | fsItalic);
  EXPECT_EQ(platform.fontDialogs, 2);
}

TEST_F(FontChoiceTest, ARestoredMinchoBoardOpensTheChooserOnIt) {
  {
    std::ofstream(dir.path() / "data" / "Settei2.ini", std::ios::binary)
        << "[Font]\r\nName=IPAMincho\r\n";
    std::ofstream(dir.path() / "data" / "Font2.dat", std::ios::binary) << '\x01';
  }
  Start();
  ASSERT_EQ(game->state().form.LblMoji[0].LabelFont.Name, u"IPAMincho");
  platform.realFontChooser = true;
  QString family, shown, style;
  WhenModalOpens([&](QWidget* modal) {
    auto* chooser = qobject_cast<FontChooser*>(modal);
    ASSERT_NE(chooser, nullptr);
    family = chooser->Families()->currentItem()->data(Qt::UserRole).toString();
    shown = chooser->Families()->currentItem()->text();
    style = chooser->Styles()->currentItem()->text();
    chooser->reject();
  });
  game->F1Click();
  EXPECT_EQ(family, QStringLiteral("IPAMincho"));
  EXPECT_EQ(shown, QStringLiteral("IPA明朝"));
  EXPECT_EQ(style, QStringLiteral("太字"));
}

}  // namespace
}  // namespace mojimori::testing
