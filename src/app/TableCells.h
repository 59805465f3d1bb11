#pragma once
// Pieces shared by the windows that list idioms in a table (the 熟語帳 and the 振り返り).
#include <QFont>
#include <QString>
#include <QTableWidgetItem>

class QDialog;
class QLabel;
class QPixmap;
class QToolButton;
class QWidget;
#include <string>
#include <string_view>

#include "notebook/NotebookView.h"

namespace mojimori {

inline QString Q(const char16_t* text) { return QString::fromUtf16(text); }
inline QString Q(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// One of the game's fonts, by its designed name, at a pixel size.
QFont GameFont(const std::u16string& name, int pixels, bool bold);
// The game's background over the whole of a window of the game's own (the 熟語帳, the review,
// 学習の記録), or its green where the picture is missing.
void PaintGameBackground(QWidget& window, const QPixmap* background);

// A window of the game's own, as all three are: its title in the title bar and, in the game's
// Mincho in the bubble's navy, as its first line; a close button; the game's Gothic for the
// rest. Returns the title's label (not yet in a layout, so that a window may set a heading
// beside it).
QLabel* SetUpGameWindow(QDialog& window, const QString& title, int width, int height, bool modal);

// One of a row of choices in those windows (the 熟語帳's views, 学習の記録's ranges): a
// checkable button in the game's teal, filled while chosen.
QToolButton* ChoiceButton(const QString& caption, QWidget* parent);

// A read-only, selectable cell of plain text.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

// The meaning with the readings of its hard words, drawn by the column's RubyDelegate.
QTableWidgetItem* MeaningCell(const IdiomEntry& entry);

}  // namespace mojimori
