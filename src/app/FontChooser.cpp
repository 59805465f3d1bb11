#include "app/FontChooser.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "app/ControlPainting.h"

namespace mojimori {

int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

QStringList JapaneseFamilies() {
  QStringList result;
  for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
    if (QFontDatabase::isPrivateFamily(family)) continue;
    // The Chinese and Korean cuts of a CJK family also cover kana, but draw many kanji in
    // shapes a Japanese reader does not write.
    if (family.contains(QLatin1String("CJK")) && !family.contains(QLatin1String("JP"))) continue;
    result << family;
  }
  return result;
}

FontChooser::FontChooser(const Font& initial, QWidget* parent)
    : QDialog(parent), initial_(initial) {
  setWindowTitle(QStringLiteral("フォント"));

  families_ = new QListWidget(this);
  families_->addItems(JapaneseFamilies());
  styles_ = new QListWidget(this);
  for (const StyleChoice& s : kStyleChoices) {
    auto* item = new QListWidgetItem(QString::fromUtf16(s.text), styles_);
    item->setData(Qt::UserRole, s.bits);
  }
  sizes_ = new QListWidget(this);
  for (int points : kPointSizes) {
    auto* item = new QListWidgetItem(QString::number(points), sizes_);
    item->setData(Qt::UserRole, PointsToPixels(points));
  }
  for (QListWidget* list : {families_, styles_, sizes_}) list->setMinimumHeight(150);
  families_->setMinimumWidth(190);
  styles_->setFixedWidth(110);
  sizes_->setFixedWidth(72);

  auto* familyLabel = new QLabel(QStringLiteral("フォント名(&F):"), this);
  familyLabel->setBuddy(families_);
  auto* styleLabel = new QLabel(QStringLiteral("スタイル(&Y):"), this);
  styleLabel->setBuddy(styles_);
  auto* sizeLabel = new QLabel(QStringLiteral("サイズ(&S):"), this);
  sizeLabel->setBuddy(sizes_);

  auto* effects = new QGroupBox(QStringLiteral("文字飾り"), this);
  strikeOut_ = new QCheckBox(QStringLiteral("取り消し線(&K)"), effects);
  underline_ = new QCheckBox(QStringLiteral("下線(&U)"), effects);
  auto* effectsLayout = new QVBoxLayout(effects);
  effectsLayout->addWidget(strikeOut_);
  effectsLayout->addWidget(underline_);
  effectsLayout->addStretch();

  auto* sampleBox = new QGroupBox(QStringLiteral("サンプル"), this);
  sample_ = new QLabel(QStringLiteral("四字熟語"), sampleBox);
  sample_->setTextFormat(Qt::PlainText);
  sample_->setAlignment(Qt::AlignCenter);
  // A fixed box, as the sample of a big size is cut off rather than growing the dialog.
  sample_->setFixedSize(260, 90);
  auto* sampleLayout = new QVBoxLayout(sampleBox);
  sampleLayout->addWidget(sample_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(familyLabel, 0, 0);
  grid->addWidget(styleLabel, 0, 1);
  grid->addWidget(sizeLabel, 0, 2);
  grid->addWidget(families_, 1, 0);
  grid->addWidget(styles_, 1, 1);
  grid->addWidget(sizes_, 1, 2);
  grid->addWidget(effects, 2, 0);
  grid->addWidget(sampleBox, 2, 1, 1, 2);
  grid->addWidget(buttons, 3, 0, 1, 3);

  // Open at the font given: a designed name stands for the installed font it maps to.
  QString family = ToQString(initial.Name);
  if (families_->findItems(family, Qt::MatchExactly).isEmpty())
    family = QFontInfo(ToQFont(initial)).family();
  const QList<QListWidgetItem*> found = families_->findItems(family, Qt::MatchExactly);
  families_->setCurrentRow(found.isEmpty() ? 0 : families_->row(found.first()));
  const std::uint8_t face = initial.Style & (fsBold | fsItalic);
  for (int i = 0; i < styles_->count(); ++i)
    if (styles_->item(i)->data(Qt::UserRole).toInt() == face) styles_->setCurrentRow(i);
  int sizeRow = -1;
  for (int i = 0; i < sizes_->count(); ++i)
    if (sizes_->item(i)->data(Qt::UserRole).toInt() == initial.Height) sizeRow = i;
  if (sizeRow < 0 && initial.Height > 0) {
    // A height no listed size gives: offered as it is, in points.
    auto* item = new QListWidgetItem(QString::number(initial.Height * 0.75));
    item->setData(Qt::UserRole, initial.Height);
    sizeRow = 0;
    while (sizeRow < sizes_->count() &&
           sizes_->item(sizeRow)->data(Qt::UserRole).toInt() < initial.Height)
      ++sizeRow;
    sizes_->insertItem(sizeRow, item);
  }
  sizes_->setCurrentRow(std::max(sizeRow, 0));
  underline_->setChecked(initial.Style & fsUnderline);
  strikeOut_->setChecked(initial.Style & fsStrikeOut);
  for (QListWidget* list : {families_, styles_, sizes_})
    if (list->currentItem()) list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);

  for (QListWidget* list : {families_, styles_, sizes_})
    connect(list, &QListWidget::currentRowChanged, this, &FontChooser::ShowSample);
  for (QCheckBox* box : {underline_, strikeOut_})
    connect(box, &QCheckBox::toggled, this, &FontChooser::ShowSample);
  families_->setFocus();
  ShowSample();
}

Font FontChooser::Chosen() const {
  Font font = initial_;
  if (const QListWidgetItem* item = families_->currentItem()) font.Name = FromQString(item->text());
  if (const QListWidgetItem* item = sizes_->currentItem())
    font.Height = item->data(Qt::UserRole).toInt();
  std::uint8_t style = 0;
  if (const QListWidgetItem* item = styles_->currentItem())
    style = static_cast<std::uint8_t>(item->data(Qt::UserRole).toInt());
  if (underline_->isChecked()) style |= fsUnderline;
  if (strikeOut_->isChecked()) style |= fsStrikeOut;
  font.Style = style;
  return font;
}

void FontChooser::ShowSample() { sample_->setFont(ToQFont(Chosen())); }

}  // namespace mojimori
