/*
 * Shows the game's about-box state in a fixed-size modal dialog: one canvas fills the client area,
 * its mouse callbacks go to the game, and each ends by syncing the canvas again.
 */
#include "app/AboutBox.h"

#include "app/ControlCanvas.h"
#include "app/ControlPainting.h"
#include "model/Game.h"

namespace mojimori {

TForm2::TForm2(Game& game, PictureCache& pictures, QWidget* parent)
    : QDialog(parent), game_(game) {
  // A box opened without the menu (About1Click fills it before asking) still shows them.
  if (game_.state().about.Label2.Caption.empty()) game_.PrepareAboutBox();
  const AboutForm& about = game_.state().about;
  setWindowTitle(ToQString(about.Caption));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(about.ClientWidth, about.ClientHeight);
  setModal(true);
  // Passing the dialog as parent lets Qt delete the canvas with it.
  canvas_ = new ControlCanvas(about.Stack, pictures, this);
  canvas_->setGeometry(0, 0, about.ClientWidth, about.ClientHeight);
  canvas_->onMouseMove = [this](const Control* c) {
    game_.AboutMouseMove(c);
    // Label2 is matched by its address in the game's state, so any other pointer, null included,
    // gives the arrow.
    canvas_->setCursor(c == &game_.state().about.Label2 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    Refresh();
  };
  canvas_->onClick = [this](const Control* c) {
    if (c == &game_.state().about.Label2) game_.Label2Click();
    Refresh();
  };
  Refresh();
}

void TForm2::Refresh() { canvas_->Sync(); }

}  // namespace mojimori
