#include "app/SummaryWindow.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ChartWidget.h"
#include "app/ControlPainting.h"
#include "app/TableCells.h"
#include "model/Controls.h"

namespace mojimori {

SummaryWindow::SummaryWindow(SummaryPage page, const QPixmap* background, QWidget* parent)
    : QDialog(parent), page_(std::move(page)), background_(background) {
  QLabel* title = SetUpGameWindow(*this, ToQString(page_.Title), 720, 560, true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->addWidget(title);

  // The figures, each a card: its value large over its label.
  auto* figures = new QHBoxLayout;
  for (const SummaryFigure& f : page_.Figures) {
    auto* card = new QFrame(this);
    card->setStyleSheet(QStringLiteral(
        "QFrame { background: rgba(255,255,255,200); border: 1px solid #008080; border-radius: 6px; }"
        "QLabel { border: none; background: transparent; }"));
    auto* inside = new QVBoxLayout(card);
    auto* value = new QLabel(ToQString(f.Value), card);
    value->setTextFormat(Qt::PlainText);
    value->setFont(GameFont(kGothic, 26, true));
    value->setStyleSheet(QStringLiteral("color: #000080;"));
    value->setAlignment(Qt::AlignCenter);
    auto* label = new QLabel(ToQString(f.Label), card);
    label->setTextFormat(Qt::PlainText);
    label->setFont(GameFont(kGothic, 14, true));
    label->setStyleSheet(QStringLiteral("color: #008080;"));
    label->setAlignment(Qt::AlignCenter);
    inside->addWidget(value);
    inside->addWidget(label);
    values_.push_back(value);
    figures->addWidget(card);
  }
  layout->addLayout(figures);

  reason_ = new QLabel(ToQString(page_.LearnedReason), this);
  reason_->setTextFormat(Qt::PlainText);
  reason_->setWordWrap(true);
  reason_->setStyleSheet(QStringLiteral("color: #202020;"));
  layout->addWidget(reason_);

  auto* chartBar = new QHBoxLayout;
  auto* chartTitle = new QLabel(ToQString(page_.ChartTitle), this);
  chartTitle->setTextFormat(Qt::PlainText);
  chartTitle->setFont(GameFont(kGothic, 15, true));
  chartTitle->setStyleSheet(QStringLiteral("color: #000080;"));
  chartBar->addWidget(chartTitle, 1);
  ranges_ = new QButtonGroup(this);
  ranges_->setExclusive(true);
  for (int i = 0; i < static_cast<int>(page_.Charts.size()); ++i) {
    QToolButton* b = ChoiceButton(ToQString(page_.Charts[static_cast<std::size_t>(i)].Caption), this);
    ranges_->addButton(b, i);
    chartBar->addWidget(b);
  }
  connect(ranges_, &QButtonGroup::idClicked, this, &SummaryWindow::ShowChart);
  layout->addLayout(chartBar);
  chart_ = new ChartWidget(this);
  layout->addWidget(chart_, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  auto* close = new QPushButton(Q(u"閉じる"), this);
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  bottom->addWidget(close);
  layout->addLayout(bottom);
  ShowChart(0);
}

void SummaryWindow::ShowChart(int index) {
  if (index < 0 || index >= static_cast<int>(page_.Charts.size())) return;
  chart_->SetChart(page_.Charts[static_cast<std::size_t>(index)]);
  if (QAbstractButton* b = ranges_->button(index)) b->setChecked(true);
}

void SummaryWindow::paintEvent(QPaintEvent* event) {
  PaintGameBackground(*this, background_);
  QDialog::paintEvent(event);
}

}  // namespace mojimori
