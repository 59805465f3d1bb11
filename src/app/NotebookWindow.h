#pragma once
// The 熟語帳 window: draws the session's notebook page in the game's look. It keeps nothing
// itself: a view, a search, an order or a row chosen goes to the session, which keeps them
// while the game runs, and the window draws the page the session gives back.
#include <QDialog>
#include <vector>

#include "shell/Session.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QPixmap;

namespace mojimori {

class NotebookWindow : public QDialog {
  Q_OBJECT

 public:
  // background: the game's background picture, drawn behind everything (may be null).
  NotebookWindow(Session& session, const QPixmap* background, QWidget* parent = nullptr);

  void SetFilter(NotebookFilter filter);
  void SetSearch(const QString& text);
  void SetOrder(NotebookOrder order);
  // プリント: the worksheet of the view shown, as a PDF at `path`; a failure is told.
  bool PrintTo(const QString& path);

  QTableWidget* Table() const { return table_; }
  QLabel* Summary() const { return summary_; }
  QLineEdit* SearchBox() const { return search_; }
  QComboBox* OrderBox() const { return orderBox_; }
  QButtonGroup* Views() const { return views_; }
  // Shown over the table when no idiom is listed.
  QLabel* NothingFound() const { return nothingFound_; }
  QPushButton* PrintButton() const { return print_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();

  Session& session_;
  const QPixmap* background_;
  bool filling_ = false;  // the table's own changes while it is filled are no choice
  QButtonGroup* views_ = nullptr;
  QLineEdit* search_ = nullptr;
  QComboBox* orderBox_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* nothingFound_ = nullptr;
  QPushButton* print_ = nullptr;
};

}  // namespace mojimori
