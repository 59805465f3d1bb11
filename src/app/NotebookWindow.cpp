#include "app/NotebookWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ControlPainting.h"
#include "app/RubyText.h"
#include "app/TableCells.h"
#include "app/WorksheetPdf.h"

namespace mojimori {
namespace {

QTableWidgetItem* Number(int n, const QColor& colour) {
  QTableWidgetItem* item = Cell(QString::number(n), Qt::AlignRight | Qt::AlignVCenter);
  if (n > 0) item->setForeground(colour);
  return item;
}

enum Column { kJukugo, kYomi, kImi, kCorrect, kWrong, kNotReached, kLastMet, kNext, kRecall, kColumns };
static_assert(kColumns == std::tuple_size_v<decltype(kNotebookColumns)>);

}  // namespace

NotebookWindow::NotebookWindow(Session& session, const QPixmap* background, QWidget* parent)
    : QDialog(parent), session_(session), background_(background) {
  QLabel* title = SetUpGameWindow(*this, Q(kNotebookTitle), 900, 540, true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->addWidget(title);

  auto* controls = new QHBoxLayout;
  views_ = new QButtonGroup(this);
  views_->setExclusive(true);
  for (const NotebookViewChoice& v : kNotebookViews) {
    QToolButton* b = ChoiceButton(Q(v.Caption), this);
    // Alt+1 to Alt+4 pick a view from the keyboard.
    const QString key = QString::fromLatin1(v.Shortcut.data(), static_cast<qsizetype>(v.Shortcut.size()));
    b->setShortcut(QKeySequence(key, QKeySequence::PortableText));
    b->setToolTip(key);
    views_->addButton(b, static_cast<int>(v.Filter));
    controls->addWidget(b);
  }
  connect(views_, &QButtonGroup::idClicked, this,
          [this](int id) { SetFilter(static_cast<NotebookFilter>(id)); });
  controls->addSpacing(12);

  search_ = new QLineEdit(this);
  search_->setPlaceholderText(Q(kNotebookSearchHint));
  search_->setClearButtonEnabled(true);
  search_->setMinimumWidth(200);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (filling_) return;
    session_.SetNotebookSearch(FromQString(text));
    Fill();
  });
  controls->addWidget(search_, 1);

  auto* orderLabel = new QLabel(Q(kNotebookOrderLabel), this);
  orderLabel->setTextFormat(Qt::PlainText);
  orderBox_ = new QComboBox(this);
  orderBox_->setFocusPolicy(Qt::StrongFocus);
  orderLabel->setBuddy(orderBox_);  // Alt+O, then the arrows choose
  for (const NotebookOrderChoice& o : kNotebookOrders)
    orderBox_->addItem(Q(o.Caption), static_cast<int>(o.Order));
  connect(orderBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (filling_) return;
    session_.SetNotebookOrder(static_cast<NotebookOrder>(orderBox_->itemData(index).toInt()));
    Fill();
  });
  controls->addWidget(orderLabel);
  controls->addWidget(orderBox_);
  layout->addLayout(controls);

  table_ = new QTableWidget(0, kColumns, this);
  QStringList headers;
  for (std::u16string_view column : kNotebookColumns) headers << Q(column);
  table_->setHorizontalHeaderLabels(headers);
  table_->verticalHeader()->setVisible(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setWordWrap(true);
  table_->setAlternatingRowColors(true);
  table_->setStyleSheet(QStringLiteral(
      "QTableWidget { background: rgba(255,255,255,215); alternate-background-color: "
      "rgba(235,248,235,215); gridline-color: #b0c8b0; }"
      "QHeaderView::section { background: #008080; color: white; padding: 3px; border: none; "
      "border-right: 1px solid #b0c8b0; }"));
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(kImi, QHeaderView::Stretch);
  table_->setItemDelegateForColumn(kImi, new RubyDelegate(table_));
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (filling_ || row < 0) return;
    if (QTableWidgetItem* item = table_->item(row, kJukugo))
      session_.ChooseNotebookRow(FromQString(item->text()));
  });
  layout->addWidget(table_, 1);
  // Over the empty table, so that a search that finds nothing says so.
  nothingFound_ = new QLabel(Q(kNothingFound), table_->viewport());
  nothingFound_->setTextFormat(Qt::PlainText);
  nothingFound_->setFont(GameFont(kGothic, 16, true));
  nothingFound_->setStyleSheet(QStringLiteral("color: #000080; background: transparent;"));
  nothingFound_->setAlignment(Qt::AlignCenter);
  nothingFound_->hide();

  auto* bottom = new QHBoxLayout;
  summary_ = new QLabel(this);
  summary_->setTextFormat(Qt::PlainText);
  summary_->setFont(GameFont(kGothic, 14, true));
  summary_->setStyleSheet(QStringLiteral("color: #000080;"));
  bottom->addWidget(summary_, 1);
  print_ = new QPushButton(Q(kNotebookPrint), this);
  print_->setAutoDefault(false);
  connect(print_, &QPushButton::clicked, this, [this] {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    const QString path = QFileDialog::getSaveFileName(
        this, Q(u"プリントをPDFに書き出す"), folder + QStringLiteral("/四字熟語テスト.pdf"),
        QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty()) PrintTo(path);
  });
  bottom->addWidget(print_);
  auto* close = new QPushButton(Q(u"閉じる"), this);
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  bottom->addWidget(close);
  layout->addLayout(bottom);

  Fill();
}

bool NotebookWindow::PrintTo(const QString& path) {
  if (WriteWorksheetPdf(session_.WorksheetNow(), path)) return true;
  session_.platform().ShowMessage(u"プリントを書き出せませんでした。");
  return false;
}

void NotebookWindow::SetFilter(NotebookFilter filter) {
  session_.SetNotebookFilter(filter);
  Fill();
}

void NotebookWindow::SetSearch(const QString& text) { search_->setText(text); }

void NotebookWindow::SetOrder(NotebookOrder order) {
  orderBox_->setCurrentIndex(orderBox_->findData(static_cast<int>(order)));
}

void NotebookWindow::Fill() {
  const NotebookState& state = session_.NotebookChoices();
  const NotebookPage page = session_.NotebookNow();
  filling_ = true;
  if (QAbstractButton* b = views_->button(static_cast<int>(state.Filter))) b->setChecked(true);
  if (FromQString(search_->text()) != state.Search) search_->setText(ToQString(state.Search));
  const int orderIndex = orderBox_->findData(static_cast<int>(state.Order));
  if (orderBox_->currentIndex() != orderIndex) orderBox_->setCurrentIndex(orderIndex);
  table_->setUpdatesEnabled(false);
  table_->clearContents();
  table_->setRowCount(static_cast<int>(page.Rows.size()));
  const QFont idiomFont = GameFont(kMincho, 20, true);
  const QColor teal = ToQColor(clTeal), green = ToQColor(clGreen), red = ToQColor(clRed);
  for (int i = 0; i < static_cast<int>(page.Rows.size()); ++i) {
    const NotebookRow& row = page.Rows[static_cast<std::size_t>(i)];
    QTableWidgetItem* idiom = Cell(ToQString(row.Entry.Jukugo));
    idiom->setFont(idiomFont);
    if (IsWeak(row.Record)) idiom->setForeground(red);
    table_->setItem(i, kJukugo, idiom);
    QTableWidgetItem* yomi = Cell(ToQString(row.Entry.Yomi));
    yomi->setForeground(teal);
    table_->setItem(i, kYomi, yomi);
    table_->setItem(i, kImi, MeaningCell(row.Entry));
    table_->setItem(i, kCorrect, Number(row.Record.Correct, green));
    table_->setItem(i, kWrong, Number(row.Record.Wrong, red));
    table_->setItem(i, kNotReached, Number(row.Record.NotReached, QColor(0, 0, 128)));
    table_->setItem(i, kLastMet, Cell(ToQString(ShownDate(row.Record.LastMet)),
                                      Qt::AlignCenter));
    QTableWidgetItem* next = Cell(ToQString(NextReviewText(row.Memory)), Qt::AlignCenter);
    if (row.Memory.Met && row.Memory.DueInDays == 0) next->setForeground(red);
    table_->setItem(i, kNext, next);
    QTableWidgetItem* recall = Cell(ToQString(RecallText(row.Memory)), Qt::AlignRight | Qt::AlignVCenter);
    if (row.Memory.Learned) recall->setForeground(green);
    table_->setItem(i, kRecall, recall);
  }
  if (page.ChosenRow >= 0) table_->setCurrentCell(page.ChosenRow, kJukugo);
  table_->setUpdatesEnabled(true);
  filling_ = false;
  nothingFound_->setVisible(page.NothingFound);
  print_->setEnabled(!page.NothingFound);
  nothingFound_->setGeometry(table_->viewport()->rect());
  summary_->setText(ToQString(page.Summary));
}

void NotebookWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  nothingFound_->setGeometry(table_->viewport()->rect());
}

void NotebookWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Rows get their heights once the window has its size: only now can a row be centred.
  if (QTableWidgetItem* current = table_->currentItem())
    table_->scrollToItem(current, QAbstractItemView::PositionAtCenter);
  // Opened at an idiom (from the review) its row takes the keys; else the search box, so that
  // a player can type at once.
  if (session_.NotebookChoices().FocusChosen && table_->currentItem())
    table_->setFocus(Qt::OtherFocusReason);
  else
    search_->setFocus(Qt::OtherFocusReason);
}

void NotebookWindow::paintEvent(QPaintEvent* event) {
  PaintGameBackground(*this, background_);
  QDialog::paintEvent(event);
}

}  // namespace mojimori
