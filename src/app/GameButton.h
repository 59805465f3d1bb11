#pragma once
// リセット and 正解例 as the player sees them: raised buttons with the caption the core gives
// and, under it in small type, the key that presses them. The caption stays the button's
// text; the key is the front end's own.
#include <QKeySequence>
#include <QToolButton>

namespace mojimori {

class GameButton : public QToolButton {
  Q_OBJECT

 public:
  // key: the shortcut (Alt and a letter), shown under the caption and pressing the button
  // while it is shown and enabled.
  GameButton(const QKeySequence& key, QWidget* parent);

  QString KeyHint() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QKeySequence key_;
};

}  // namespace mojimori
