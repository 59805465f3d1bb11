#include "app/TextWindow.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/ControlPainting.h"

namespace mojimori {

TextWindow::TextWindow(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinMaxButtonsHint);
  setModal(false);  // the player may read while playing
  setAttribute(Qt::WA_DeleteOnClose);
  resize(680, 560);

  view_ = new QPlainTextEdit(this);
  view_->setReadOnly(true);
  // The help text lines up its rules and lists in full-width characters: a Gothic face
  // whose kana and kanji all have one width keeps them lined up.
  Font face;
  face.Name = u"IPAGothic";
  face.Height = 15;
  QFont font = ToQFont(face);
  font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                    QStringLiteral("Noto Sans CJK JP")});
  view_->setFont(font);
  view_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addWidget(buttons);
  SetText(title, text);
  view_->setFocus();
}

void TextWindow::SetText(const QString& title, const QString& text) {
  setWindowTitle(title);
  view_->setPlainText(text);  // plain text: the file is the player's to edit
  view_->verticalScrollBar()->setValue(0);
}

}  // namespace mojimori
