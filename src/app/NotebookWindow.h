#pragma once
// The 熟語帳 window: draws the notebook's rows (notebook/NotebookView) in the game's look.
// It counts nothing itself; choosing a view, a search or an order only asks for other rows.
#include <QDialog>
#include <vector>

#include "notebook/NotebookView.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QPixmap;

namespace mojimori {

class NotebookWindow : public QDialog {
  Q_OBJECT

 public:
  // background: the game's background picture, drawn behind everything (may be null).
  NotebookWindow(const Notebook& notebook, std::vector<IdiomEntry> idioms,
                 const QPixmap* background, QWidget* parent = nullptr);

  void SetFilter(NotebookFilter filter);
  void SetSearch(const QString& text);
  void SetOrder(NotebookOrder order);
  // Every idiom in the chosen order, with `idiom` the current row, in view and holding the
  // keys; when the tables no longer list it, a search for it (which says 見つかりません).
  void ShowIdiom(const std::u16string& idiom);
  NotebookOrder Order() const { return order_; }

  QTableWidget* Table() const { return table_; }
  QLabel* Summary() const { return summary_; }
  QLineEdit* SearchBox() const { return search_; }
  QComboBox* OrderBox() const { return orderBox_; }
  QButtonGroup* Views() const { return views_; }
  // Shown over the table when no idiom is listed.
  QLabel* NothingFound() const { return nothingFound_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();

  const Notebook& notebook_;
  std::vector<IdiomEntry> idioms_;
  const QPixmap* background_;
  NotebookFilter filter_ = NotebookFilter::All;
  NotebookOrder order_ = NotebookOrder::Table;
  QButtonGroup* views_ = nullptr;
  QLineEdit* search_ = nullptr;
  QComboBox* orderBox_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* nothingFound_ = nullptr;
};

}  // namespace mojimori
