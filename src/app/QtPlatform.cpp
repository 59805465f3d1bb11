#include "app/QtPlatform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibrary>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "app/AboutBox.h"
#include "app/ControlPainting.h"
#include "app/FontChooser.h"
#include "app/TextWindow.h"
#include "app/sound/SoundPlayer.h"
#include "model/Game.h"

namespace mojimori {
namespace {

const QString kTitle = QStringLiteral("モジモリ");

QString LocalPath(const std::filesystem::path& file) {
  return QString::fromStdU16String(file.u16string());
}

}  // namespace

bool IsWebAddress(const std::string& url) {
  const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  const QString scheme = u.scheme().toLower();
  return u.isValid() && !u.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QtPlatform::QtPlatform() = default;
QtPlatform::~QtPlatform() {
  if (problemBox_) delete problemBox_.data();
  if (reader_) delete reader_.data();
}

QMessageBox* QtPlatform::ProblemBox() const { return problemBox_.data(); }
TextWindow* QtPlatform::Reader() const { return reader_.data(); }

void QtPlatform::Attach(Game* game, QWidget* window) {
  game_ = game;
  window_ = window;
}

std::optional<PictureSize> QtPlatform::LoadPicture(const std::filesystem::path& file) {
  // The same key as the core stores in Image::Picture, so the view finds the loaded picture.
  const auto size = pictures_.Size(file.string());
  if (!size) return std::nullopt;
  return PictureSize{size->width(), size->height()};
}

SoundPlayer* QtPlatform::Player() {
  // Opened on the first sound, from beside the executable; without it the game is silent.
  if (playerLoaded_) return player_.get();
  playerLoaded_ = true;
  QLibrary module(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                  QStringLiteral(MOJIMORI_SOUND_MODULE));
  // The library stays loaded after QLibrary goes: the player's code lives in it.
  const auto create = reinterpret_cast<decltype(&mojimori_create_sound_player)>(
      module.resolve(MOJIMORI_SOUND_FACTORY));
  if (create) player_.reset(create());
  return player_.get();
}

bool QtPlatform::SoundAvailable() {
  SoundPlayer* player = Player();
  return player && player->Available();
}

void QtPlatform::PlaySound(const std::filesystem::path& file) {
  // A new sound cuts off the one playing, even when the new one cannot be played.
  SoundPlayer* player = Player();
  if (!player) return;
  player->Stop();
  const QString path = LocalPath(file);
  if (!QFileInfo(path).isFile() || !player->Available()) return;  // silent, as a missing file is
  player->Play(path);
}

bool QtPlatform::AskYesNo(const std::u16string& question) {
  QMessageBox box(QMessageBox::Question, kTitle, DisplayText(question),
                  QMessageBox::Yes | QMessageBox::No, window_);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void QtPlatform::ShowMessage(const std::u16string& text) {
  QMessageBox box(QMessageBox::Information, kTitle, DisplayText(text), QMessageBox::Ok, window_);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void QtPlatform::ReportProblem(const std::u16string& text) {
  // One box that collects the problems and never holds up the game.
  const QString line = DisplayText(text);
  if (problems_.contains(line)) return;
  problems_ << line;
  if (!problemBox_) {
    problemBox_ = new QMessageBox(QMessageBox::Warning, kTitle, QString(), QMessageBox::Ok, window_);
    problemBox_->setTextFormat(Qt::PlainText);
    problemBox_->setModal(false);
    problemBox_->setWindowModality(Qt::NonModal);
    problemBox_->setAttribute(Qt::WA_DeleteOnClose);
    boxLines_.clear();
  }
  boxLines_ << line;
  problemBox_->setText(boxLines_.join(QLatin1Char('\n')));
  // Shown from the event loop, so that a problem found at start-up appears over the window.
  QMetaObject::invokeMethod(problemBox_.data(), "show", Qt::QueuedConnection);
}

std::optional<Font> QtPlatform::ChooseFont(const Font& initial) {
  FontChooser chooser(initial, window_);
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  return chooser.Chosen();
}

std::vector<std::u16string> QtPlatform::ScreenFonts() {
  std::vector<std::u16string> names;
  for (const QString& family : QFontDatabase::families()) names.push_back(FromQString(family));
  return names;
}

bool QtPlatform::OpenDocument(const std::filesystem::path& file) {
  // The desktop's default program; never through a shell. Qt says false when it finds no
  // opener to start; an opener that starts and then fails cannot be seen from here.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(LocalPath(file)));
}

bool QtPlatform::OpenUrl(const std::string& url) {
  return IsWebAddress(url) && QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void QtPlatform::ShowText(const std::u16string& title, const std::u16string& text) {
  // One window: asking again brings it to the front with the text from its top.
  const QString heading = QString::fromStdU16String(title) + QStringLiteral(" - ") + kTitle;
  if (reader_) {
    reader_->SetText(heading, QString::fromStdU16String(text));
  } else {
    reader_ = new TextWindow(heading, QString::fromStdU16String(text), window_);
  }
  reader_->show();
  reader_->raise();
  reader_->activateWindow();
}

void QtPlatform::ShowAboutBox() {
  if (!game_) return;
  TForm2 box(*game_, pictures_, window_);
  box.exec();
}

}  // namespace mojimori
