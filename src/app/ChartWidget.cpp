#include "app/ChartWidget.h"

#include <QPainter>
#include <QPainterPath>

#include "app/ControlPainting.h"
#include "app/TableCells.h"
#include "model/Controls.h"

namespace mojimori {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(420, 220);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::SetChart(const Chart& chart) {
  chart_ = chart;
  update();
}

QColor ChartWidget::Colour(Line line) {
  return line == Line::Learned ? QColor(0, 128, 0) : QColor(224, 112, 0);
}

QRectF ChartWidget::Plot() const {
  // Room on the left for the scale, below for the dates, above for the legend.
  return QRectF(48, 30, std::max(10, width() - 64), std::max(10, height() - 62));
}

QPointF ChartWidget::PointOf(Line line, std::size_t day) const {
  const QRectF plot = Plot();
  const std::vector<int>& values = line == Line::Learned ? chart_.Learned : chart_.Due;
  const std::size_t n = values.size();
  const double x = n <= 1 ? plot.center().x()
                          : plot.left() + plot.width() * static_cast<double>(day) / static_cast<double>(n - 1);
  const double value = day < n ? values[day] : 0;
  const double top = chart_.Top > 0 ? chart_.Top : 1;
  return {x, plot.bottom() - plot.height() * value / top};
}

void ChartWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF plot = Plot();
  QFont small = GameFont(kGothic, 11, false);
  p.setFont(small);
  // The scale: a line every step, its value on the left.
  if (chart_.Step > 0) {
    for (int v = 0; v <= chart_.Top; v += chart_.Step) {
      const double y = plot.bottom() - plot.height() * v / std::max(1, chart_.Top);
      p.setPen(QPen(v == 0 ? QColor(96, 96, 96) : QColor(216, 228, 216), 1));
      p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
      p.setPen(QColor(64, 64, 64));
      p.drawText(QRectF(0, y - 8, plot.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                 QString::number(v));
    }
  }
  // The dates the core chose, under their days.
  p.setPen(QColor(64, 64, 64));
  for (std::size_t day : chart_.Labelled) {
    if (day >= chart_.Dates.size()) continue;
    const double x = PointOf(Line::Learned, day).x();
    p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
    p.drawText(QRectF(x - 30, plot.bottom() + 6, 60, 16), Qt::AlignHCenter | Qt::AlignTop,
               ToQString(chart_.Dates[day]));
  }
  // The two lines, a dot on each day.
  for (Line line : {Line::Due, Line::Learned}) {
    const std::vector<int>& values = line == Line::Learned ? chart_.Learned : chart_.Due;
    QPainterPath path;
    for (std::size_t d = 0; d < values.size(); ++d) {
      if (d == 0) path.moveTo(PointOf(line, d));
      else path.lineTo(PointOf(line, d));
    }
    p.setPen(QPen(Colour(line), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Colour(line));
    const double dot = values.size() > 45 ? 2.0 : 3.0;
    for (std::size_t d = 0; d < values.size(); ++d) p.drawEllipse(PointOf(line, d), dot, dot);
  }
  // The legend, top right.
  double x = plot.right();
  for (Line line : {Line::Due, Line::Learned}) {
    const QString name = Q(line == Line::Learned ? kChartLearned : kChartDue);
    const double w = p.fontMetrics().horizontalAdvance(name);
    x -= w;
    p.setPen(QColor(32, 32, 32));
    p.drawText(QPointF(x, 18), name);
    x -= 22;
    p.setPen(QPen(Colour(line), 3));
    p.drawLine(QPointF(x, 13), QPointF(x + 16, 13));
    x -= 16;
  }
}

}  // namespace mojimori
