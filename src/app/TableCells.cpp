#include "app/TableCells.h"

#include <QPainter>
#include <QPixmap>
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

void PaintGameBackground(QWidget& window, const QPixmap* background) {
  QPainter painter(&window);
  if (background && !background->isNull())
    painter.drawPixmap(window.rect(), *background);
  else
    painter.fillRect(window.rect(), QColor(200, 230, 190));
}

}  // namespace mojimori
