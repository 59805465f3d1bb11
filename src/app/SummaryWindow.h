#pragma once
// 学習の記録: the session's summary (due today, learned, met, days in a row), why an idiom
// counts as learned, and the chart over the last 30 or 90 days. It shows the page it is given.
#include <QDialog>
#include <vector>

#include "shell/Session.h"

class QButtonGroup;
class QLabel;
class QPixmap;

namespace mojimori {

class ChartWidget;

class SummaryWindow : public QDialog {
  Q_OBJECT

 public:
  SummaryWindow(SummaryPage page, const QPixmap* background, QWidget* parent = nullptr);

  // Shows the chart of the page's index-th range (0: 30 days, 1: 90 days).
  void ShowChart(int index);
  ChartWidget* ChartView() const { return chart_; }
  const std::vector<QLabel*>& FigureValues() const { return values_; }
  QLabel* Reason() const { return reason_; }
  QButtonGroup* Ranges() const { return ranges_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SummaryPage page_;
  const QPixmap* background_;
  ChartWidget* chart_ = nullptr;
  QButtonGroup* ranges_ = nullptr;
  QLabel* reason_ = nullptr;
  std::vector<QLabel*> values_;
};

}  // namespace mojimori
