#include "app/TableCells.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

#include "app/ControlPainting.h"
#include "app/RubyText.h"
#include "model/Controls.h"

namespace mojimori {

QFont GameFont(const std::u16string& name, int pixels, bool bold) {
  Font f;
  f.Name = name;
  f.Height = pixels;
  f.Style = bold ? fsBold : 0;
  return ToQFont(f);
}

QTableWidgetItem* Cell(const QString& text, Qt::Alignment align) {
  auto* item = new QTableWidgetItem(text);  // table items are plain text
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setTextAlignment(align);
  return item;
}

QTableWidgetItem* MeaningCell(const IdiomEntry& entry) {
  QTableWidgetItem* item = Cell(ToQString(entry.Imi));
  item->setData(kRubyRole, RubyData(MeaningFurigana(entry.Jukugo, entry.Imi)));
  return item;
}

QLabel* SetUpGameWindow(QDialog& window, const QString& title, int width, int height, bool modal) {
  window.setWindowTitle(title);
  window.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  window.setModal(modal);
  window.resize(width, height);
  window.setFont(GameFont(kGothic, 13, false));
  auto* label = new QLabel(title, &window);
  label->setTextFormat(Qt::PlainText);
  label->setFont(GameFont(kMincho, 27, true));
  label->setStyleSheet(QStringLiteral("color: #000080;"));  // the bubble's navy
  return label;
}

QToolButton* ChoiceButton(const QString& caption, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(caption);
  b->setCheckable(true);
  b->setFont(GameFont(kGothic, 14, true));
  b->setStyleSheet(QStringLiteral(
      "QToolButton { color: #008080; background: rgba(255,255,255,170); border: 1px solid "
      "#008080; border-radius: 4px; padding: 3px 10px; }"
      "QToolButton:checked { color: white; background: #008080; }"));
  return b;
}

void PaintGameBackground(QWidget& window, const QPixmap* background) {
  QPainter painter(&window);
  if (background && !background->isNull())
    painter.drawPixmap(window.rect(), *background);
  else
    painter.fillRect(window.rect(), QColor(200, 230, 190));
}

}  // namespace mojimori
