#include "app/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <algorithm>

#include "app/ControlCanvas.h"
#include "app/ControlPainting.h"
#include "app/GameButton.h"
#include "app/NotebookWindow.h"
#include "app/QtPlatform.h"
#include "app/ReviewWindow.h"
#include "model/Game.h"
#include "notebook/Learning.h"
#include "notebook/Notebook.h"
#include "settings/SettingSwitch.h"
#include "settings/SoundSwitch.h"

namespace mojimori {

int GameKeyCode(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_Shift: return kVkShift;  // either Shift key
    default: return 0;
  }
}

TForm1::TForm1(Game& game, QtPlatform& platform, QWidget* parent)
    : QMainWindow(parent), game_(game), platform_(platform) {
  platform_.Attach(&game_, this);
  const MainForm& f = game_.state().form;
  setWindowTitle(ToQString(f.Caption));
  // A single fixed border: system menu and minimise, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  scroller_ = new QScrollArea(this);
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setWidgetResizable(false);
  scroller_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroller_->setFocusPolicy(Qt::NoFocus);
  area_ = new ControlCanvas(game_.state().form.Stack, platform_.Pictures(), nullptr);
  area_->setFixedSize(f.ClientWidth, f.ClientHeight);
  area_->setFocusPolicy(Qt::StrongFocus);
  scroller_->setWidget(area_);
  setCentralWidget(scroller_);

  btnCancel_ = MakeButton(f.BtnCancel, QKeySequence(Qt::ALT | Qt::Key_R));
  connect(btnCancel_, &QToolButton::clicked, this, [this] {
    game_.BtnCancelClick();
    Refresh();
  });
  btnDemo_ = MakeButton(f.BtnDemo, QKeySequence(Qt::ALT | Qt::Key_D));
  connect(btnDemo_, &QToolButton::clicked, this, [this] {
    game_.BtnDemoClick();
    Refresh();
  });
  progress_ = new QProgressBar(area_);
  progress_->setTextVisible(false);
  progress_->setFocusPolicy(Qt::NoFocus);
  progress_->setGeometry(f.ProgressBar1.Left, f.ProgressBar1.Top, f.ProgressBar1.Width,
                         f.ProgressBar1.Height);
  progress_->raise();  // a window of its own, above everything drawn

  BuildMenus();
  FitToScreen();

  // Keys reach the game whichever of the window's widgets has the focus.
  qApp->installEventFilter(this);
  timer_.setInterval(f.Timer1.Interval);
  connect(&timer_, &QTimer::timeout, this, &TForm1::Tick);
  timer_.start();  // its ticks arrive once the event loop runs
  Refresh();
}

TForm1::~TForm1() {
  qApp->removeEventFilter(this);
  platform_.Attach(&game_, nullptr);
}

QToolButton* TForm1::MakeButton(const Button& button, const QKeySequence& key) {
  auto* b = new GameButton(key, area_);
  b->setGeometry(button.Left, button.Top, button.Width, button.Height);
  SyncButton(b, button);
  return b;
}

void TForm1::SyncButton(QToolButton* widget, const Button& button) {
  const QString caption = ToQString(button.Caption);
  if (widget->text() != caption) widget->setText(caption);
  if (widget->isEnabled() != button.Enabled) widget->setEnabled(button.Enabled);
  const QRect box(button.Left, button.Top, button.Width, button.Height);
  if (widget->geometry() != box) widget->setGeometry(box);
  const QFont font = ToQFont(button.ButtonFont);
  if (widget->font() != font) widget->setFont(font);
  const QColor colour = ToQColor(button.ButtonFont.FontColor);
  if (widget->palette().color(QPalette::Active, QPalette::ButtonText) != colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Active, QPalette::ButtonText, colour);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    widget->setPalette(p);
  }
  if (widget->isVisibleTo(area_) != button.Visible) widget->setVisible(button.Visible);
}

void TForm1::BuildMenus() {
  const MainForm& f = game_.state().form;
  // A plain function per item: calling through a pointer to member from inside a queued Qt
  // functor trips AddressSanitizer's stack checks with GCC 12. Items beyond the designed
  // menu act on the window's side features instead of the game.
  using Handler = void (*)(Game&);
  using SideHandler = void (*)(TForm1&);
  struct Entry {
    const MenuItem* item;
    Handler handler;
    SideHandler side = nullptr;
  };
  struct TopLevel {
    const MenuItem* item;
    std::vector<Entry> entries;
  };
  const std::vector<TopLevel> menus = {
      {&f.G1, {{&f.T1, [](Game& g) { g.T1Click(); }}, {&f.T2, [](Game& g) { g.T2Click(); }},
               {&f.Notebook1, nullptr, [](TForm1& w) { w.ShowNotebook(); }},
               {&f.Review1, nullptr, [](TForm1& w) { w.ShowReview(); }},
               {&f.N1, nullptr}, {&f.Exit1, [](Game& g) { g.Exit1Click(); }}}},
      {&f.S1, {{&f.A1, [](Game& g) { g.A1Click(); }}, {&f.F1, [](Game& g) { g.F1Click(); }},
               {&f.Sound1, nullptr, [](TForm1& w) { w.ToggleSound(); }},
               {&f.AutoReview1, nullptr, [](TForm1& w) { w.ToggleAutoReview(); }},
               {&f.Practice1, nullptr, [](TForm1& w) { w.TogglePractice(); }}}},
      {&f.Help1, {{&f.Help2, [](Game& g) { g.Help2Click(); }}, {&f.N2, nullptr},
                  {&f.About1, [](Game& g) { g.About1Click(); }}}},
  };
  timeLimitGroup_ = new QActionGroup(this);
  // The core sets the check marks; the group only gives them the look of radio items.
  timeLimitGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const TopLevel& top : menus) {
    QMenu* menu = menuBar()->addMenu(ToQString(top.item->Caption));
    menus_[top.item->Name] = menu;
    actions_[top.item->Name] = menu->menuAction();
    // Opening any top-level menu runs G1Click (it pauses time-limit play).
    connect(menu, &QMenu::aboutToShow, this, [this] {
      game_.G1Click();
      Refresh();
    });
    // Escape out of a menu opened from the keyboard leaves the menu bar holding the keys,
    // and the arrows would walk it instead of ニョロ: one Escape hands them back.
    connect(menu, &QMenu::aboutToHide, this, [this] {
      QMetaObject::invokeMethod(this, &TForm1::LeaveMenuBar, Qt::QueuedConnection);
    });
    for (const Entry& e : top.entries) {
      if (e.item->Caption == u"-") {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(ToQString(e.item->Caption));
      actions_[e.item->Name] = action;
      items_[action] = e.item;
      if (e.item->RadioItem) {
        action->setCheckable(true);
        action->setActionGroup(timeLimitGroup_);
      } else if (e.item->CheckItem) {
        action->setCheckable(true);
      }
      // Shown beside the caption, and pressed from anywhere in the window.
      if (!e.item->Shortcut.empty())
        action->setShortcut(QKeySequence(QString::fromStdString(e.item->Shortcut)));
      const Handler handler = e.handler;
      const SideHandler side = e.side;
      connect(action, &QAction::triggered, this, [this, handler, side] {
        Refresh();  // undo the check mark Qt set on its own; the handler decides
        if (handler) handler(game_);
        if (side) side(*this);
        Refresh();
        if (game_.state().CloseRequested) close();
      });
    }
  }
}

QAction* TForm1::Action(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* TForm1::Menu(const std::string& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

void TForm1::AttachNotebook(Notebook* notebook) {
  notebook_ = notebook;
  // Attempts that ended before the window saw the notebook are not waited for.
  reviewWatch_ = notebook_ ? std::make_unique<ReviewWatch>(*notebook_) : nullptr;
  game_.SaveAlong.clear();
  // A crash never leaves a saved game that counts an answer its notebook did not.
  if (notebook_)
    game_.SaveAlong.push_back({notebook_->File(), [notebook] { return notebook->TextToSave(); },
                               [notebook] { notebook->Saved(); }});
}

void TForm1::AttachLearning(SettingSwitch* autoReview, SettingSwitch* practice) {
  autoReview_ = autoReview;
  practice_ = practice;
  Refresh();
}

void TForm1::AttachSoundSwitch(SoundSwitch* sound) {
  sound_ = sound;
  if (sound_) game_.ShowSwitch(Game::SideSwitch::Sound, sound_->Restore());
  Refresh();
}

void TForm1::ShowNotebook() { ShowNotebookAt({}, this); }

void TForm1::ShowNotebookAt(const std::u16string& idiom, QWidget* over) {
  if (!notebook_) return;
  // Opening the menu has already paused time-limit play and a demonstration; the window
  // leaves the game exactly as the menu left it.
  const QPixmap& background =
      platform_.Pictures().Pixmap(game_.MediaPath("Haikei.bmp").string(), false);
  NotebookWindow window(*notebook_, GameIdioms(game_), &background, over ? over : this);
  window.SetOrder(notebookOrder_);  // opens in the order the player chose last
  if (!idiom.empty()) window.ShowIdiom(idiom);
  window.exec();
  notebookOrder_ = window.Order();
  SaveNotebook();
  // Opened from the review: the keys go back to it, after the main window took them back
  // as it does when any box closes.
  if (over && over != this)
    QMetaObject::invokeMethod(
        over,
        [over] {
          over->activateWindow();
          if (auto* review = qobject_cast<ReviewWindow*>(over)) review->FocusRows();
        },
        Qt::QueuedConnection);
}

void TForm1::ShowReview() {
  // Chosen with its key as much as from the menu: time-limit play pauses as a menu makes it.
  game_.G1Click();
  Refresh();
  PresentReview(true);
}

void TForm1::PresentReview(bool activate) {
  if (closing_ || !notebook_ || !notebook_->LastReview()) return;
  if (!review_) {
    const QPixmap& background =
        platform_.Pictures().Pixmap(game_.MediaPath("Haikei.bmp").string(), false);
    review_ = new ReviewWindow(&background, this);
    review_->openNotebook = [this](const std::u16string& idiom) { ShowNotebookAt(idiom, review_); };
  }
  review_->SetReview(*notebook_->LastReview(), GameIdioms(game_));
  const bool boardHadKeys = isActiveWindow();
  // Shown by itself, it must leave the keys to the board: Shift starts the next attempt.
  review_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  review_->show();
  review_->raise();
  if (activate) {
    review_->activateWindow();
    review_->FocusRows();
  } else if (boardHadKeys) {
    // Platforms that activate every window shown anyway (offscreen, some window managers):
    // the board takes the keys straight back, now and once the window system has answered.
    TakeKeyboardBack();
    QMetaObject::invokeMethod(this, &TForm1::TakeKeyboardBack, Qt::QueuedConnection);
  }
}

void TForm1::ShowReviewIfDue() {
  if (reviewWatch_ && autoReview_ && notebook_ && reviewWatch_->Due(*notebook_, *autoReview_))
    PresentReview(false);
}

void TForm1::ToggleAutoReview() {
  if (autoReview_) game_.ShowSwitch(Game::SideSwitch::AutoReview, autoReview_->Toggle());
}

void TForm1::TogglePractice() {
  if (practice_) game_.ShowSwitch(Game::SideSwitch::Practice, practice_->Toggle());
}

void TForm1::SaveNotebook() {
  if (notebook_ && !notebook_->Save())
    platform_.ShowMessage(std::u16string(Notebook::kSaveFailed));
}

void TForm1::ToggleSound() {
  if (sound_) game_.ShowSwitch(Game::SideSwitch::Sound, sound_->Toggle());
}

void TForm1::FitToScreen() {
  const MainForm& f = game_.state().form;
  const QSize designed(f.ClientWidth, f.ClientHeight + menuBar()->sizeHint().height());
  QSize size = designed;
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    // Leave room for the title bar and border; the game area scrolls when it does not fit.
    const QSize room = s->availableGeometry().size() - QSize(16, 48);
    size = size.boundedTo(room);
  }
  setFixedSize(size);
}

void TForm1::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    FitToScreen();
    // Centred on the desktop, its top-left corner never off the screen.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
      const QRect avail = s->availableGeometry();
      QRect r = frameGeometry();
      r.moveCenter(avail.center());
      move(std::max(r.left(), avail.left()), std::max(r.top(), avail.top()));
    }
    area_->setFocus();
  }
  QMainWindow::showEvent(event);
}

void TForm1::Refresh() {
  const MainForm& f = game_.state().form;
  area_->Sync();
  SyncButton(btnCancel_, f.BtnCancel);
  SyncButton(btnDemo_, f.BtnDemo);
  const ProgressBar& bar = f.ProgressBar1;
  if (progress_->minimum() != bar.Min || progress_->maximum() != bar.Max)
    progress_->setRange(bar.Min, bar.Max);
  if (progress_->value() != bar.Position) progress_->setValue(bar.Position);
  if (progress_->isVisibleTo(area_) != bar.Visible) progress_->setVisible(bar.Visible);
  for (const auto& [action, item] : items_) {
    if (action->isCheckable() && action->isChecked() != item->Checked)
      action->setChecked(item->Checked);
    if (action->isEnabled() != item->Enabled) action->setEnabled(item->Enabled);
  }
  // Every event ends here: an attempt that just ended may bring its review up by itself,
  // once this event is over (Refresh may run inside a box the core opened).
  if (reviewWatch_ && autoReview_ && !reviewCheckQueued_) {
    reviewCheckQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          reviewCheckQueued_ = false;
          ShowReviewIfDue();
        },
        Qt::QueuedConnection);
  }
}

bool TForm1::HandleKey(QKeyEvent* event) {
  const int code = GameKeyCode(*event);
  if (code == 0 || closing_) return false;
  // A held arrow key repeats the move: auto-repeated presses count like new ones.
  game_.FormKeyDown(code);
  Refresh();
  // A review the player left in the background goes once play goes on; 振り返り brings it back.
  if (review_ && review_->isVisible() && !review_->isActiveWindow()) review_->hide();
  return true;
}

void TForm1::LeaveMenuBar() {
  if (!menuEscaped_) return;  // closed by a choice or a click: that decides where keys go
  menuEscaped_ = false;
  // Another menu opened meanwhile (the player walked to a neighbour with ← or →) keeps them.
  if (closing_ || QApplication::activePopupWidget() || QApplication::activeModalWidget()) return;
  activateWindow();  // without a window manager nobody else does
  area_->setFocus(Qt::OtherFocusReason);  // the menu bar leaves its keyboard mode as it loses it
}

void TForm1::TakeKeyboardBack() {
  // Another box opened right after the first one keeps the keyboard until it closes too.
  if (closing_ || !isVisible() || QApplication::activeModalWidget()) return;
  activateWindow();
  area_->setFocus(Qt::ActiveWindowFocusReason);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && watched->isWidgetType()) {
    // A box or dialog closed (a question, a message, the font chooser, the about box).
    // Without a window manager nobody gives the keyboard back to the window, and the
    // arrows and Shift would go nowhere until the player clicked it; so take it back,
    // once the box has finished closing.
    const auto* widget = static_cast<QWidget*>(watched);
    if (widget != this && widget->isWindow() && widget->windowType() == Qt::Dialog)
      QMetaObject::invokeMethod(this, &TForm1::TakeKeyboardBack, Qt::QueuedConnection);
  }
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      const auto* menu = qobject_cast<QMenu*>(widget);
      menuEscaped_ = menu && std::any_of(menus_.begin(), menus_.end(),
                                         [menu](const auto& m) { return m.second == menu; });
    }
    // The window sees its keys before its controls do; a menu bar driven from the
    // keyboard (after Alt) keeps its arrows.
    const bool menuBarNavigating = qobject_cast<QMenuBar*>(widget) && widget->hasFocus();
    if (widget->window() == this && !menuBarNavigating &&
        HandleKey(static_cast<QKeyEvent*>(event)))
      return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(event)) QMainWindow::keyPressEvent(event);
}

void TForm1::Tick() {
  if (closing_) return;
  game_.Timer1Timer();  // the core knows whether its timer runs
  Refresh();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  if (inCloseQuery_) {  // a second close while the save question is open
    event->ignore();
    return;
  }
  inCloseQuery_ = true;
  const bool mayClose = game_.FormCloseQuery();  // may ask to save; ticks go on meanwhile
  inCloseQuery_ = false;
  if (!mayClose) {  // the save failed and the player stays to try again
    Refresh();
    event->ignore();
    return;
  }
  // The notebook keeps the attempt still open, so that a resumed game counts on.
  SaveNotebook();
  closing_ = true;
  timer_.stop();
  if (QWidget* box = platform_.ProblemBox()) box->close();
  if (review_) review_->close();
  event->accept();
}

}  // namespace mojimori
