#pragma once
// A text to read inside the game (the help text where the desktop cannot open it): plain
// text in a scrolling view of its own, beside the game rather than in front of it.
#include <QDialog>

class QPlainTextEdit;

namespace mojimori {

class TextWindow : public QDialog {
  Q_OBJECT

 public:
  TextWindow(const QString& title, const QString& text, QWidget* parent = nullptr);

  // Shows another text in the same window, from its top.
  void SetText(const QString& title, const QString& text);
  QPlainTextEdit* View() const { return view_; }

 private:
  QPlainTextEdit* view_;
};

}  // namespace mojimori
