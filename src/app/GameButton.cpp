#include "app/GameButton.h"

#include <QShortcut>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

namespace mojimori {

GameButton::GameButton(const QKeySequence& key, QWidget* parent)
    : QToolButton(parent), key_(key) {
  setAutoRaise(false);  // always drawn raised, so that it reads as something to press
  setFocusPolicy(Qt::NoFocus);  // every key stays with the game
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Not the button's own shortcut: every new caption would clear that one.
  auto* shortcut = new QShortcut(key, this);
  shortcut->setContext(Qt::WindowShortcut);
  // Pressed only while the core shows and enables the button, as a click would be.
  connect(shortcut, &QShortcut::activated, this, [this] {
    if (isVisible() && isEnabled()) click();
  });
  setToolTip(KeyHint());
}

QString GameButton::KeyHint() const { return key_.toString(QKeySequence::NativeText); }

void GameButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.text.clear();  // the panel only; the two lines are drawn below
  painter.drawComplexControl(QStyle::CC_ToolButton, option);

  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(palette().color(group, QPalette::ButtonText));
  const QRect inside = rect().adjusted(2, 1, -2, -2);
  QFont small = font();
  small.setBold(false);
  small.setPixelSize(std::max(8, font().pixelSize() * 3 / 4));
  const int hintHeight = QFontMetrics(small).height();
  const int pressed = isDown() ? 1 : 0;
  painter.setFont(font());
  painter.drawText(inside.adjusted(pressed, pressed, pressed, pressed - hintHeight + 3),
                   Qt::AlignCenter | Qt::TextSingleLine, text());
  painter.setFont(small);
  painter.drawText(inside.adjusted(pressed, pressed, pressed, pressed),
                   Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, KeyHint());
}

}  // namespace mojimori
