// The Qt port: where files go, sounds that never hold up the game, problems reported
// without a modal box, web addresses only.
#include <QElapsedTimer>
#include <QMessageBox>
#include <fstream>

#include "FrontendFixture.h"
#include "app/AppLocation.h"
#include "app/ControlPainting.h"

namespace mojimori::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AppLocationTest, AWritableProgramFolderKeepsEverythingBesideTheProgram) {
  ScratchFolder app, user;
  const AppPaths paths = ChooseAppPaths(app.path(), user.path() / "mojimori");
  EXPECT_EQ(paths.AppDir, app.path());
  EXPECT_EQ(paths.MediaDir, app.path() / "data");
  EXPECT_EQ(paths.DataDir, app.path() / "data");
  EXPECT_EQ(paths.TextDir, app.path());
  EXPECT_FALSE(fs::exists(user.path() / "mojimori"));
  EXPECT_TRUE(fs::is_empty(app.path() / "data"));  // the write probe leaves nothing behind
}

TEST(AppLocationTest, AnUnwritableDataFolderMovesSavesAndAddedIdiomsToTheUserFolder) {
  ScratchFolder app, user;
  // A data "folder" that is a file cannot be written whoever runs the test.
  fs::remove_all(app.path() / "data");
  std::ofstream(app.path() / "data") << "x";
  const fs::path tuika = fs::path(u8"追加問題.txt");
  std::ofstream(app.path() / tuika, std::ios::binary) << "template";
  const fs::path folder = user.path() / "mojimori";

  const AppPaths paths = ChooseAppPaths(app.path(), folder);
  EXPECT_EQ(paths.AppDir, app.path());
  EXPECT_EQ(paths.MediaDir, app.path() / "data");  // pictures and sounds stay installed
  EXPECT_EQ(paths.DataDir, folder);
  EXPECT_EQ(paths.TextDir, folder);
  EXPECT_EQ(ReadAll(folder / tuika), "template");

  // The player's own copy is never replaced by the template.
  std::ofstream(folder / tuika, std::ios::binary | std::ios::trunc) << "mine";
  ChooseAppPaths(app.path(), folder);
  EXPECT_EQ(ReadAll(folder / tuika), "mine");
}

TEST(AppLocationTest, CanWriteFolderCreatesAMissingFolderAndRefusesAFile) {
  ScratchFolder dir;
  EXPECT_TRUE(CanWriteFolder(dir.path() / "new" / "deeper"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "new" / "deeper"));
  std::ofstream(dir.path() / "file") << "x";
  EXPECT_FALSE(CanWriteFolder(dir.path() / "file"));
  EXPECT_FALSE(CanWriteFolder(dir.path() / "file" / "below"));
}

// Links planted in the data folder under names the probe might take (its name in earlier
// versions included) lead nowhere: the player's other file keeps its bytes and the links
// stay as they were.
TEST(AppLocationTest, TheWriteProbeNeverFollowsAPlantedLink) {
  ScratchFolder dir;
  const fs::path victim = dir.path() / "diary.txt";
  std::ofstream(victim) << "precious";
  const fs::path link =
      dir.path() / "data" / (".mojimori-write-probe-" + std::to_string(QCoreApplication::applicationPid()));
  fs::create_symlink(victim, link);
  EXPECT_TRUE(CanWriteFolder(dir.path() / "data"));
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "data"), {}), 1);
}

TEST(AppLocationTest, TheUserFolderIsNamedAfterTheGame) {
  EXPECT_EQ(UserDataFolder().filename(), fs::path("mojimori"));
}

TEST(FontMappingTest, TheDesignedJapaneseFontsMapToInstalledOnes) {
  const QStringList gothic = QFont::substitutes(QString::fromStdU16String(kGothic));
  const QStringList mincho = QFont::substitutes(QString::fromStdU16String(kMincho));
  ASSERT_FALSE(gothic.isEmpty());
  ASSERT_FALSE(mincho.isEmpty());
  // Families with a real bold face first; the IPA fonts behind them as the fallback.
  EXPECT_EQ(gothic.first().compare(QStringLiteral("Noto Sans CJK JP"), Qt::CaseInsensitive), 0);
  EXPECT_EQ(mincho.first().compare(QStringLiteral("Noto Serif CJK JP"), Qt::CaseInsensitive), 0);
  EXPECT_TRUE(gothic.contains(QStringLiteral("IPAPGothic"), Qt::CaseInsensitive));
  EXPECT_TRUE(mincho.contains(QStringLiteral("IPAPMincho"), Qt::CaseInsensitive));
  // The designed name draws with a font that has Japanese characters.
  const QFont f = ToQFont(Font{});
  EXPECT_TRUE(QFontMetrics(f).inFont(QChar(u'森')));
}

TEST(WebAddressTest, OnlyHttpAndHttpsAreOpened) {
  const std::pair<const char*, bool> cases[] = {
      {"https://mojimori.example.jp/", true},
      {"http://example.com/a?b=c", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"example.com", false},
      {"", false},
      {"https://", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(IsWebAddress(url), ok) << url;
}

TEST(QtPlatformTest, SoundsNeverHoldUpTheGameAndMissingOnesAreSilent) {
  QtPlatform platform;
  QElapsedTimer clock;
  clock.start();
  for (const char* name : {"seikai.wav", "fanfare4.wav", "missing.wav", "seikai.wav"})
    platform.PlaySound(MediaFolder() / name);
  EXPECT_LT(clock.elapsed(), 1500);
  QTest::qWait(100);  // the loads finish or fail in the background without harm
}

TEST(QtPlatformTest, PicturesReportTheirWindowSize) {
  QtPlatform platform;
  const auto leaf = platform.LoadPicture(MediaFolder() / "Leaf.bmp");
  ASSERT_TRUE(leaf);
  const QImage image(QString::fromStdU16String((MediaFolder() / "Leaf.bmp").u16string()));
  EXPECT_EQ(leaf->Width, image.width());
  EXPECT_EQ(leaf->Height, image.height());
  EXPECT_FALSE(platform.LoadPicture(MediaFolder() / "NoSuchPicture.bmp"));
}

TEST(QtPlatformTest, ProblemsAreListedOnceInOneBoxThatDoesNotBlock) {
  QtPlatform platform;
  platform.ReportProblem(u"画像ファイルを読み込めません: Leaf.bmp");
  platform.ReportProblem(u"画像ファイルを読み込めません: Leaf.bmp");
  platform.ReportProblem(u"画像ファイルを読み込めません: <b>Title.bmp</b>");
  QApplication::processEvents();
  EXPECT_EQ(platform.Problems().size(), 2);
  QMessageBox* box = platform.ProblemBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(box->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  EXPECT_TRUE(box->text().contains(QStringLiteral("<b>Title.bmp</b>")));
  box->close();
}

}  // namespace
}  // namespace mojimori::testing
