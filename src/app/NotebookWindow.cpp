#include "app/NotebookWindow.h"

#include <QButtonGroup>
#include <QComboBox>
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

namespace mojimori {
namespace {

struct ViewChoice {
  NotebookFilter filter;
  const char16_t* caption;
};
constexpr ViewChoice kViews[] = {
    {NotebookFilter::All, u"すべて"},
    {NotebookFilter::Met, u"出会った"},
    {NotebookFilter::Weak, u"苦手"},
    {NotebookFilter::NotYet, u"まだ"},
};

QTableWidgetItem* Number(int n, const QColor& colour) {
  QTableWidgetItem* item = Cell(QString::number(n), Qt::AlignRight | Qt::AlignVCenter);
  if (n > 0) item->setForeground(colour);
  return item;
}

enum Column { kJukugo, kYomi, kImi, kCorrect, kWrong, kNotReached, kLastMet, kColumns };

}  // namespace

NotebookWindow::NotebookWindow(const Notebook& notebook, std::vector<IdiomEntry> idioms,
                               const QPixmap* background, QWidget* parent)
    : QDialog(parent), notebook_(notebook), idioms_(std::move(idioms)), background_(background) {
  setWindowTitle(Q(u"熟語帳"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  resize(760, 520);
  setFont(GameFont(kGothic, 13, false));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);

  auto* title = new QLabel(Q(u"熟語帳"), this);
  title->setTextFormat(Qt::PlainText);
  title->setFont(GameFont(kMincho, 27, true));
  title->setStyleSheet(QStringLiteral("color: #000080;"));  // the bubble's navy
  layout->addWidget(title);

  auto* controls = new QHBoxLayout;
  views_ = new QButtonGroup(this);
  views_->setExclusive(true);
  int number = 0;
  for (const ViewChoice& v : kViews) {
    auto* b = new QToolButton(this);
    b->setText(Q(v.caption));
    // Alt+1 to Alt+4 pick a view from the keyboard.
    b->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + number++)));
    b->setToolTip(QStringLiteral("Alt+%1").arg(number));
    b->setCheckable(true);
    b->setFont(GameFont(kGothic, 14, true));
    b->setStyleSheet(QStringLiteral(
        "QToolButton { color: #008080; background: rgba(255,255,255,170); border: 1px solid "
        "#008080; border-radius: 4px; padding: 3px 10px; }"
        "QToolButton:checked { color: white; background: #008080; }"));
    views_->addButton(b, static_cast<int>(v.filter));
    controls->addWidget(b);
  }
  views_->button(static_cast<int>(NotebookFilter::All))->setChecked(true);
  connect(views_, &QButtonGroup::idClicked, this,
          [this](int id) { SetFilter(static_cast<NotebookFilter>(id)); });
  controls->addSpacing(12);

  search_ = new QLineEdit(this);
  search_->setPlaceholderText(Q(u"漢字または読みでさがす"));
  search_->setClearButtonEnabled(true);
  search_->setMinimumWidth(200);
  connect(search_, &QLineEdit::textChanged, this, [this] { Fill(); });
  controls->addWidget(search_, 1);

  auto* orderLabel = new QLabel(Q(u"並べ方(&O):"), this);
  orderLabel->setTextFormat(Qt::PlainText);
  orderBox_ = new QComboBox(this);
  orderBox_->setFocusPolicy(Qt::StrongFocus);
  orderLabel->setBuddy(orderBox_);  // Alt+O, then the arrows choose
  orderBox_->addItem(Q(u"表の順"), static_cast<int>(NotebookOrder::Table));
  orderBox_->addItem(Q(u"あいうえお順"), static_cast<int>(NotebookOrder::Reading));
  orderBox_->addItem(Q(u"最後に出会った順"), static_cast<int>(NotebookOrder::LastMet));
  connect(orderBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    order_ = static_cast<NotebookOrder>(orderBox_->itemData(index).toInt());
    Fill();
  });
  controls->addWidget(orderLabel);
  controls->addWidget(orderBox_);
  layout->addLayout(controls);

  table_ = new QTableWidget(0, kColumns, this);
  table_->setHorizontalHeaderLabels({Q(u"熟語"), Q(u"読み"), Q(u"意味"), Q(u"正解"),
                                     Q(u"不正解"), Q(u"未回答"), Q(u"最後に出会った日")});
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
  layout->addWidget(table_, 1);
  // Over the empty table, so that a search that finds nothing says so.
  nothingFound_ = new QLabel(Q(u"見つかりません"), table_->viewport());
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
  auto* close = new QPushButton(Q(u"閉じる"), this);
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  bottom->addWidget(close);
  layout->addLayout(bottom);

  Fill();
}

void NotebookWindow::SetFilter(NotebookFilter filter) {
  filter_ = filter;
  if (QAbstractButton* b = views_->button(static_cast<int>(filter))) b->setChecked(true);
  Fill();
}

void NotebookWindow::SetSearch(const QString& text) { search_->setText(text); }

void NotebookWindow::SetOrder(NotebookOrder order) {
  orderBox_->setCurrentIndex(orderBox_->findData(static_cast<int>(order)));
}

void NotebookWindow::ShowIdiom(const std::u16string& idiom) {
  SetFilter(NotebookFilter::All);
  SetSearch(QString());
  const QString text = ToQString(idiom);
  for (int row = 0; row < table_->rowCount(); ++row) {
    if (table_->item(row, kJukugo)->text() != text) continue;
    table_->setCurrentCell(row, kJukugo);
    table_->scrollToItem(table_->item(row, kJukugo), QAbstractItemView::PositionAtCenter);
    table_->setFocus(Qt::OtherFocusReason);
    return;
  }
  SetSearch(text);
}

void NotebookWindow::Fill() {
  const std::vector<NotebookRow> rows =
      NotebookRows(notebook_, idioms_, filter_, FromQString(search_->text()), order_);
  table_->setUpdatesEnabled(false);
  table_->clearContents();
  table_->setRowCount(static_cast<int>(rows.size()));
  const QFont idiomFont = GameFont(kMincho, 20, true);
  const QColor teal = ToQColor(clTeal), green = ToQColor(clGreen), red = ToQColor(clRed);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const NotebookRow& row = rows[static_cast<std::size_t>(i)];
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
  }
  table_->setUpdatesEnabled(true);
  nothingFound_->setVisible(rows.empty());
  nothingFound_->setGeometry(table_->viewport()->rect());
  summary_->setText(
      QString::fromUtf16(u"%1語のうち %2語を表示").arg(idioms_.size()).arg(rows.size()));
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
}

void NotebookWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (background_ && !background_->isNull())
    painter.drawPixmap(rect(), *background_);
  else
    painter.fillRect(rect(), QColor(200, 230, 190));
  QDialog::paintEvent(event);
}

}  // namespace mojimori
