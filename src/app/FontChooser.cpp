#include "app/FontChooser.h"

#include <fontconfig/fontconfig.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "app/ControlPainting.h"

namespace mojimori {
namespace {

// Every installed family's Japanese name, by the name the toolkit lists it under. Qt lists
// a family by the first of its names in the font; fontconfig knows the others with their
// languages.
QHash<QString, QString> JapaneseNames() {
  QHash<QString, QString> names;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
  FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcChar8* first = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &first) != FcResultMatch || !first) continue;
    for (int k = 1;; ++k) {
      FcChar8* name = nullptr;
      FcChar8* lang = nullptr;
      if (FcPatternGetString(font, FC_FAMILY, k, &name) != FcResultMatch || !name) break;
      if (FcPatternGetString(font, FC_FAMILYLANG, k, &lang) != FcResultMatch || !lang) continue;
      const QString language = QString::fromUtf8(reinterpret_cast<const char*>(lang));
      if (language == QLatin1String("ja") || language.startsWith(QLatin1String("ja-"))) {
        names.insert(QString::fromUtf8(reinterpret_cast<const char*>(first)),
                     QString::fromUtf8(reinterpret_cast<const char*>(name)));
        break;
      }
    }
  }
  if (fonts) FcFontSetDestroy(fonts);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  return names;
}

}  // namespace

QString JapaneseFamilyName(const QString& family) {
  static const QHash<QString, QString> names = JapaneseNames();
  return names.value(family, family);
}

std::vector<FamilyChoice> JapaneseFamilies() {
  std::vector<FamilyChoice> result;
  for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
    if (QFontDatabase::isPrivateFamily(family)) continue;
    // The Chinese and Korean cuts of a CJK family also cover kana, but draw many kanji in
    // shapes a Japanese reader does not write.
    if (family.contains(QLatin1String("CJK")) && !family.contains(QLatin1String("JP"))) continue;
    result.push_back({family, JapaneseFamilyName(family)});
  }
  return result;
}

FontChooser::FontChooser(const Font& initial, QWidget* parent)
    : QDialog(parent), initial_(initial) {
  setWindowTitle(QStringLiteral("フォント"));

  families_ = new QListWidget(this);
  for (const FamilyChoice& choice : JapaneseFamilies()) {
    auto* item = new QListWidgetItem(choice.shown, families_);
    item->setData(Qt::UserRole, choice.family);  // what is stored and restored
  }
  styles_ = new QListWidget(this);
  for (const StyleChoice& s : kStyleChoices) {
    auto* item = new QListWidgetItem(QString::fromUtf16(s.text), styles_);
    item->setData(Qt::UserRole, s.bits);
  }
  for (QListWidget* list : {families_, styles_}) list->setMinimumHeight(150);
  families_->setMinimumWidth(220);
  styles_->setFixedWidth(110);

  auto* familyLabel = new QLabel(QStringLiteral("フォント名(&F):"), this);
  familyLabel->setBuddy(families_);
  auto* styleLabel = new QLabel(QStringLiteral("スタイル(&Y):"), this);
  styleLabel->setBuddy(styles_);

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
  sample_->setFixedSize(260, 70);
  auto* sizeNote = new QLabel(QStringLiteral("文字の大きさは変わりません。"), sampleBox);
  sizeNote->setTextFormat(Qt::PlainText);
  sizeNote->setAlignment(Qt::AlignCenter);
  auto* sampleLayout = new QVBoxLayout(sampleBox);
  sampleLayout->addWidget(sample_);
  sampleLayout->addWidget(sizeNote);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(familyLabel, 0, 0);
  grid->addWidget(styleLabel, 0, 1);
  grid->addWidget(families_, 1, 0);
  grid->addWidget(styles_, 1, 1);
  grid->addWidget(effects, 2, 0);
  grid->addWidget(sampleBox, 2, 1);
  grid->addWidget(buttons, 3, 0, 1, 2);

  // Open at the font given: a designed name stands for the installed font it maps to.
  auto rowOf = [this](const QString& family) {
    for (int i = 0; i < families_->count(); ++i)
      if (families_->item(i)->data(Qt::UserRole).toString() == family) return i;
    return -1;
  };
  int row = rowOf(ToQString(initial.Name));
  if (row < 0) row = rowOf(QFontInfo(ToQFont(initial)).family());
  families_->setCurrentRow(std::max(row, 0));
  const std::uint8_t face = initial.Style & (fsBold | fsItalic);
  for (int i = 0; i < styles_->count(); ++i)
    if (styles_->item(i)->data(Qt::UserRole).toInt() == face) styles_->setCurrentRow(i);
  underline_->setChecked(initial.Style & fsUnderline);
  strikeOut_->setChecked(initial.Style & fsStrikeOut);
  for (QListWidget* list : {families_, styles_})
    if (list->currentItem()) list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);

  for (QListWidget* list : {families_, styles_})
    connect(list, &QListWidget::currentRowChanged, this, &FontChooser::ShowSample);
  for (QCheckBox* box : {underline_, strikeOut_})
    connect(box, &QCheckBox::toggled, this, &FontChooser::ShowSample);
  families_->setFocus();
  ShowSample();
}

Font FontChooser::Chosen() const {
  Font font = initial_;
  if (const QListWidgetItem* item = families_->currentItem())
    font.Name = FromQString(item->data(Qt::UserRole).toString());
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
