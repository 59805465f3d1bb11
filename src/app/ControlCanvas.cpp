#include "app/ControlCanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "app/ControlPainting.h"
#include "app/PictureCache.h"

namespace mojimori {

ControlCanvas::ControlCanvas(const std::vector<Control*>& stack, PictureCache& pictures,
                             QWidget* parent)
    : QWidget(parent), stack_(stack), pictures_(pictures) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the whole area is painted, background first
  setMouseTracking(true);
}

bool ControlCanvas::SameLook(const Drawn& a, const Drawn& b) {
  if (a.control != b.control || a.kind != b.kind || a.visible != b.visible || a.rect != b.rect)
    return false;
  if (!a.visible) return true;
  if (a.kind == ControlKind::Label) {
    const Label &x = a.label, &y = b.label;
    return x.Caption == y.Caption && x.LabelFont == y.LabelFont && x.BackColor == y.BackColor &&
           x.Transparent == y.Transparent && x.Align == y.Align && x.WordWrap == y.WordWrap &&
           a.readings == b.readings;
  }
  if (a.kind == ControlKind::Image) {
    const Image &x = a.image, &y = b.image;
    return x.Picture == y.Picture && x.Transparent == y.Transparent && x.Stretch == y.Stretch &&
           x.Lines == y.Lines;
  }
  return true;
}

ControlCanvas::Drawn ControlCanvas::Capture(const Control& control, const Drawn* previous) const {
  Drawn d;
  d.control = &control;
  d.kind = control.Kind();
  d.visible = control.Visible;
  if (d.kind == ControlKind::Label) {
    d.label = static_cast<const Label&>(control);
    // Fonts and text sizes are worked out again only when font or caption change.
    const bool sameText = previous && previous->kind == ControlKind::Label &&
                          previous->label.LabelFont == d.label.LabelFont &&
                          previous->label.Caption == d.label.Caption &&
                          previous->label.WordWrap == d.label.WordWrap &&
                          previous->label.AutoSize == d.label.AutoSize &&
                          previous->label.Width == d.label.Width &&
                          previous->label.Height == d.label.Height;
    d.font = previous && previous->kind == ControlKind::Label &&
                     previous->label.LabelFont == d.label.LabelFont
                 ? previous->font
                 : ToQFont(d.label.LabelFont);
    if (&control == readingsOf_) d.readings = readings_;
    if (sameText && previous->rect.isValid()) {
      d.rect = QRect(QPoint(d.label.Left, d.label.Top), previous->rect.size());
    } else {
      d.rect = LabelRect(d.label, d.font);
    }
  } else if (d.kind == ControlKind::Image) {
    d.image = static_cast<const Image&>(control);
    d.rect = ImageRect(d.image);
  } else {
    d.visible = false;  // buttons and the progress bar are widgets of their own
  }
  return d;
}

void ControlCanvas::SetReadings(const Control& label, std::optional<std::vector<RubySpan>> readings) {
  readingsOf_ = &label;
  readings_ = std::move(readings);
}

void ControlCanvas::Sync() {
  QRegion dirty;
  if (drawn_.size() != stack_.size()) {
    // Controls were created: take everything afresh.
    drawn_.clear();
    for (const Control* c : stack_) drawn_.push_back(Capture(*c, nullptr));
    dirty = rect();
  } else {
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      Drawn now = Capture(*stack_[i], &drawn_[i]);
      if (SameLook(now, drawn_[i])) continue;
      if (drawn_[i].visible) dirty += drawn_[i].rect;
      if (now.visible) dirty += now.rect;
      drawn_[i] = std::move(now);
    }
  }
  lastDirty_ = dirty;
  if (!dirty.isEmpty()) update(dirty);
}

QRect ControlCanvas::DrawnRect(const Control& control) const {
  for (const Drawn& d : drawn_)
    if (d.control == &control) return d.visible ? d.rect : QRect();
  return QRect();
}

const Control* ControlCanvas::ControlAt(QPoint point) const {
  for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
    if (it->visible && it->rect.contains(point)) return it->control;
  return nullptr;
}

void ControlCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  painter.fillRect(area, ToQColor(clBtnFace));
  for (const Drawn& d : drawn_) {
    if (!d.visible || !d.rect.intersects(area)) continue;
    if (d.kind == ControlKind::Label) {
      if (!d.readings) PaintLabel(painter, d.label, d.font, d.rect);
      else PaintRubyLabel(painter, d.label, d.font, d.rect, *d.readings);
    } else if (d.kind == ControlKind::Image) {
      PaintImage(painter, d.image, pictures_);
    }
  }
}

void ControlCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (onMouseMove) onMouseMove(ControlAt(event->position().toPoint()));
  QWidget::mouseMoveEvent(event);
}

void ControlCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = ControlAt(event->position().toPoint());
  QWidget::mousePressEvent(event);
}

void ControlCanvas::mouseReleaseEvent(QMouseEvent* event) {
  // A click is a press and a release on the same control.
  if (event->button() == Qt::LeftButton) {
    const Control* target = ControlAt(event->position().toPoint());
    if (target && target == pressed_ && onClick) onClick(target);
    pressed_ = nullptr;
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace mojimori

