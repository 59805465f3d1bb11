#pragma once
// The about box TForm2: the controls of the core's AboutForm, shown modally.
#include <QDialog>

namespace mojimori {

class ControlCanvas;
class Game;
class PictureCache;

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  TForm2(Game& game, PictureCache& pictures, QWidget* parent = nullptr);
  ControlCanvas* Canvas() const { return canvas_; }
  void Refresh();

 private:
  Game& game_;
  ControlCanvas* canvas_;
};

}  // namespace mojimori
