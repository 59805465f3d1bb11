#pragma once
// A window's client area: paints the core's images and labels in stacking order, bottom
// first. Sync() compares the controls with what was drawn last and repaints only the parts
// that changed, so the 10-per-second sprite costs a small rectangle per tick.
#include <QFont>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "model/Controls.h"
#include "model/Furigana.h"

namespace mojimori {

class PictureCache;

class ControlCanvas : public QWidget {
  Q_OBJECT

 public:
  ControlCanvas(const std::vector<Control*>& stack, PictureCache& pictures, QWidget* parent);

  // Takes over the controls' current state and schedules a repaint where it changed.
  void Sync();
  // Readings drawn over a label's caption (the board's hint while ふりがなを表示 is on: a band
  // for them above each line, even with none); nullopt: the label is drawn as designed. Taken
  // at the next Sync.
  void SetReadings(const Control& label, std::optional<std::vector<RubySpan>> readings);
  // Where the control was drawn at the last Sync; empty when hidden or not drawn here.
  QRect DrawnRect(const Control& control) const;
  // The topmost drawn control under a point, or null.
  const Control* ControlAt(QPoint point) const;
  // The area scheduled for repainting by the last Sync (for measuring the cost of a tick).
  QRegion LastDirty() const { return lastDirty_; }

  std::function<void(const Control*)> onMouseMove;
  std::function<void(const Control*)> onClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // A copy of one control as it was last drawn.
  struct Drawn {
    const Control* control = nullptr;
    ControlKind kind = ControlKind::Image;
    bool visible = false;
    QRect rect;
    Label label;
    Image image;
    QFont font;
    std::optional<std::vector<RubySpan>> readings;
  };
  Drawn Capture(const Control& control, const Drawn* previous) const;
  static bool SameLook(const Drawn& a, const Drawn& b);

  const std::vector<Control*>& stack_;
  PictureCache& pictures_;
  std::vector<Drawn> drawn_;
  QRegion lastDirty_;
  const Control* readingsOf_ = nullptr;
  std::optional<std::vector<RubySpan>> readings_;
  const Control* pressed_ = nullptr;
};

}  // namespace mojimori
