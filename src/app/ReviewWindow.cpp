#include "app/ReviewWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ControlPainting.h"
#include "app/RubyText.h"
#include "app/TableCells.h"

namespace mojimori {
namespace {

QColor ResultColour(Outcome result) {
  switch (result) {
    case Outcome::Correct: return ToQColor(clGreen);
    case Outcome::Wrong: return ToQColor(clRed);
    case Outcome::Open:
    case Outcome::Earlier: break;
  }
  return ToQColor(clNavy);
}

}  // namespace

ReviewWindow::ReviewWindow(const QPixmap* background, QWidget* parent)
    : QDialog(parent), background_(background) {
  // Over the 740×500 game without hiding all of it; the rows scroll when meanings are long.
  QLabel* title = SetUpGameWindow(*this, Q(u"振り返り"), 700, 470, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 10, 16, 12);
  auto* top = new QHBoxLayout;
  top->addWidget(title);
  top->addSpacing(16);
  heading_ = new QLabel(this);
  heading_->setTextFormat(Qt::PlainText);
  heading_->setFont(GameFont(kGothic, 15, true));
  heading_->setStyleSheet(QStringLiteral("color: #000080;"));
  top->addWidget(heading_, 1, Qt::AlignBottom);
  layout->addLayout(top);

  table_ = new QTableWidget(0, kColumns, this);
  table_->setHorizontalHeaderLabels({Q(u"結果"), Q(u"熟語"), Q(u"意味"), Q(u"解答")});
  table_->verticalHeader()->setVisible(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setTabKeyNavigation(false);  // Tab leaves the rows for the buttons
  table_->setWordWrap(true);
  table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setStyleSheet(QStringLiteral(
      // A soft row for the keyboard's place: the marks keep their meaning at a glance.
      "QTableWidget { background: rgba(255,255,255,225); gridline-color: #b0c8b0; "
      "selection-background-color: #c8e6e6; selection-color: #000080; }"
      "QHeaderView::section { background: #008080; color: white; padding: 3px; border: none; "
      "border-right: 1px solid #b0c8b0; }"));
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionResizeMode(kMark, QHeaderView::Fixed);
  header->resizeSection(kMark, 44);
  header->setSectionResizeMode(kIdiom, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(kMeaning, QHeaderView::Stretch);
  header->setSectionResizeMode(kResult, QHeaderView::Fixed);
  header->resizeSection(kResult, 150);
  // The idiom with its reading over it, and the meaning with the readings of its hard words;
  // the answers too are wrapped between words, never inside one.
  auto* ruby = new RubyDelegate(table_);
  for (Column c : {kIdiom, kMeaning, kResult}) table_->setItemDelegateForColumn(c, ruby);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OpenRow(row); });
  // The chosen row is the session's, kept while the game runs.
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (row >= 0 && chooseRow) chooseRow(row);
  });
  layout->addWidget(table_, 1);

  auto* bottom = new QHBoxLayout;
  auto* hint = new QLabel(Q(kReviewOpenHint.Mouse), this);
  hint->setTextFormat(Qt::PlainText);
  hint->setStyleSheet(QStringLiteral("color: #000080;"));
  bottom->addWidget(hint, 1);
  toNotebook_ = new QPushButton(Q(u"熟語帳で見る(&J)"), this);
  toNotebook_->setAutoDefault(false);
  connect(toNotebook_, &QPushButton::clicked, this, [this] { OpenRow(table_->currentRow()); });
  bottom->addWidget(toNotebook_);
  close_ = new QPushButton(Q(u"閉じる"), this);
  close_->setDefault(true);  // Enter closes, as Escape does
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  bottom->addWidget(close_);
  layout->addLayout(bottom);
}

void ReviewWindow::SetReview(const ReviewPage& page) {
  rows_ = page.Rows;
  heading_->setText(ToQString(page.Heading));

  table_->clearContents();
  table_->setRowCount(static_cast<int>(rows_.size()));
  const QFont markFont = GameFont(kGothic, 24, true);
  const QFont idiomFont = GameFont(kMincho, 22, true);
  const QFont resultFont = GameFont(kGothic, 14, true);
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const ReviewRow& row = rows_[static_cast<std::size_t>(i)];
    const QColor colour = ResultColour(row.Result);
    QTableWidgetItem* mark = Cell(ToQString(ResultMarkText(row)), Qt::AlignCenter);
    mark->setFont(markFont);
    mark->setForeground(colour);
    table_->setItem(i, kMark, mark);
    QTableWidgetItem* idiom = Cell(ToQString(row.Entry.Jukugo));
    idiom->setFont(idiomFont);
    if (!row.Entry.Yomi.empty())
      idiom->setData(kRubyRole, RubyData({{0, row.Entry.Jukugo.size(), row.Entry.Yomi}}));
    table_->setItem(i, kIdiom, idiom);
    table_->setItem(i, kMeaning, MeaningCell(row.Entry));
    QTableWidgetItem* result = Cell(ToQString(ResultText(row)));
    // Spans without a reading keep each answer given on one line.
    result->setData(kRubyRole, RubyData(AnswerSpans(row)));
    result->setFont(resultFont);
    result->setForeground(colour);
    table_->setItem(i, kResult, result);
  }
  if (page.ChosenRow >= 0 && page.ChosenRow < static_cast<int>(rows_.size()))
    table_->setCurrentCell(page.ChosenRow, kIdiom);
  table_->scrollToTop();
  toNotebook_->setEnabled(!rows_.empty());
}

void ReviewWindow::FocusRows() { table_->setFocus(Qt::OtherFocusReason); }

void ReviewWindow::OpenRow(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size()) || !openNotebook) return;
  openNotebook(rows_[static_cast<std::size_t>(row)].Entry.Jukugo);
}

void ReviewWindow::paintEvent(QPaintEvent* event) {
  PaintGameBackground(*this, background_);
  QDialog::paintEvent(event);
}

}  // namespace mojimori
