#pragma once
// The 振り返り window: the idioms of the attempt that ended last, each with its reading, its
// meaning and what became of it, as notebook/NotebookView's review rows say. It decides
// nothing: the core says what each row holds, and the main window when it shows.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "shell/Session.h"

class QLabel;
class QPixmap;
class QPushButton;
class QTableWidget;

namespace mojimori {

class ReviewWindow : public QDialog {
  Q_OBJECT

 public:
  // background: the game's background picture, drawn behind everything (may be null).
  explicit ReviewWindow(const QPixmap* background, QWidget* parent = nullptr);

  // Fills the window with the session's review, its chosen row the current one.
  void SetReview(const ReviewPage& page);
  // Told the row the player moved to.
  std::function<void(int row)> chooseRow;
  // Called with a row's idiom when the player asks to see it in the 熟語帳 (a double click on
  // the row, or 熟語帳で見る for the current row).
  std::function<void(const std::u16string&)> openNotebook;
  // Puts the keyboard on the rows.
  void FocusRows();

  QTableWidget* Table() const { return table_; }
  // How the attempt ended, and how many idioms were answered correctly.
  QLabel* Heading() const { return heading_; }
  QPushButton* NotebookButton() const { return toNotebook_; }
  QPushButton* CloseButton() const { return close_; }

  enum Column { kMark, kIdiom, kMeaning, kResult, kColumns };

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void OpenRow(int row);

  const QPixmap* background_;
  std::vector<ReviewRow> rows_;
  QLabel* heading_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton* toNotebook_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace mojimori
