#pragma once
// 学習の記録's chart: idioms learned and due over days, drawn with QPainter on the scale the
// core gave (Chart). It draws what it is given and decides nothing.
#include <QWidget>

#include "notebook/NotebookView.h"

namespace mojimori {

class ChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ChartWidget(QWidget* parent = nullptr);

  void SetChart(const Chart& chart);
  const Chart& Shown() const { return chart_; }
  enum class Line { Learned, Due };
  // Where the day's value of a line is drawn, in the widget's coordinates.
  QPointF PointOf(Line line, std::size_t day) const;
  QSize sizeHint() const override { return {640, 280}; }
  // The lines' colours, the same in the legend.
  static QColor Colour(Line line);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF Plot() const;

  Chart chart_;
};

}  // namespace mojimori
