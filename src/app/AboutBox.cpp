#include "app/AboutBox.h"

#include "app/ControlCanvas.h"
#include "app/ControlPainting.h"
#include "model/Game.h"

namespace mojimori {
namespace {

// The menu handler loads the pictures and the address before asking for the box; a box
// opened any other way still shows them.
void FillMissing(Game& game) {
  AboutForm& about = game.about;
  if (about.ImgHaikei.Picture.empty())
    game.LoadPicture(about.ImgHaikei, game.MediaPath("AboutHaikei.jpg"));
  if (about.Image1.Picture.empty())
    game.LoadPicture(about.Image1, game.MediaPath("AboutTitle.bmp"));
  if (about.ImgRogo.Picture.empty())
    game.LoadPicture(about.ImgRogo, game.MediaPath("AboutRogo.jpg"));
  if (about.Label2.Caption.empty()) {
    const std::string url = game.AboutUrl();
    about.Label2.Caption = FromQString(QString::fromStdString(url));
  }
}

}  // namespace

TForm2::TForm2(Game& game, PictureCache& pictures, QWidget* parent)
    : QDialog(parent), game_(game) {
  FillMissing(game_);
  AboutForm& about = game_.about;
  setWindowTitle(ToQString(about.Caption));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(about.ClientWidth, about.ClientHeight);
  setModal(true);
  canvas_ = new ControlCanvas(about.Stack, pictures, this);
  canvas_->setGeometry(0, 0, about.ClientWidth, about.ClientHeight);
  canvas_->onMouseMove = [this](const Control* c) {
    AboutForm& a = game_.about;
    if (c == &a.Label2) {
      a.Label2MouseMove();
    } else if (c == &a.ImgHaikei) {
      a.ImgHaikeiMouseMove();
    }
    canvas_->setCursor(c == &a.Label2 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    Refresh();
  };
  canvas_->onClick = [this](const Control* c) {
    if (c == &game_.about.Label2) game_.Label2Click();
    Refresh();
  };
  Refresh();
}

void TForm2::Refresh() { canvas_->Sync(); }

}  // namespace mojimori
