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
#include "app/SummaryWindow.h"
#include "model/Game.h"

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

TForm1::TForm1(Session& session, QtPlatform& platform, QWidget* parent)
    : QMainWindow(parent), session_(session), game_(session.game()), platform_(platform) {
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

void TForm1::AddItems(QMenu* menu, const std::vector<MenuEntry>& items) {
  // The session sets the check marks; a group per menu only gives its radio items their look.
  auto* group = new QActionGroup(menu);
  group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const MenuEntry& e : items) {
    if (e.Kind == ItemKind::Separator) {
      actions_[e.Name] = menu->addSeparator();
      continue;
    }
    if (e.Kind == ItemKind::Submenu) {
      QMenu* sub = menu->addMenu(ToQString(e.Caption));
      menus_[e.Name] = sub;
      actions_[e.Name] = sub->menuAction();
      AddItems(sub, e.Children);
      continue;
    }
    QAction* action = menu->addAction(ToQString(e.Caption));
    actions_[e.Name] = action;
    if (e.Kind == ItemKind::Radio) {
      action->setCheckable(true);
      action->setActionGroup(group);
    } else if (e.Kind == ItemKind::Check) {
      action->setCheckable(true);
    }
    // Shown beside the caption, and pressed from anywhere in the window.
    if (!e.Shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(e.Shortcut)));
    const std::string name = e.Name;
    connect(action, &QAction::triggered, this, [this, name] { Choose(name); });
  }
}

void TForm1::BuildMenus() {
  built_ = session_.Menus();
  for (const MenuTop& top : built_) {
    QMenu* menu = menuBar()->addMenu(ToQString(top.Caption));
    menus_[top.Name] = menu;
    actions_[top.Name] = menu->menuAction();
    // Opening any top-level menu is an event of the game's (time-limit play pauses).
    connect(menu, &QMenu::aboutToShow, this, [this] {
      session_.MenuOpened();
      Refresh();
    });
    // Escape out of a menu opened from the keyboard leaves the menu bar holding the keys,
    // and the arrows would walk it instead of ニョロ: one Escape hands them back.
    connect(menu, &QMenu::aboutToHide, this, [this] {
      QMetaObject::invokeMethod(this, &TForm1::LeaveMenuBar, Qt::QueuedConnection);
    });
    AddItems(menu, top.Items);
  }
}

std::vector<MenuEntry> TForm1::BuiltItems(const QMenu* menu) const {
  std::vector<MenuEntry> items;
  for (QAction* a : menu->actions()) {
    MenuEntry e;
    for (const auto& [name, action] : actions_)
      if (action == a) e.Name = name;
    if (a->isSeparator()) {
      e.Kind = ItemKind::Separator;
    } else {
      e.Caption = FromQString(a->text());
      e.Kind = a->menu()           ? ItemKind::Submenu
               : a->actionGroup() ? ItemKind::Radio
               : a->isCheckable() ? ItemKind::Check
                                  : ItemKind::Command;
      e.Checked = a->isChecked();
      e.Enabled = a->isEnabled();
      e.Shortcut = a->shortcut().toString(QKeySequence::PortableText).toStdString();
      if (a->menu()) e.Children = BuiltItems(a->menu());
    }
    items.push_back(std::move(e));
  }
  return items;
}

std::vector<MenuTop> TForm1::BuiltMenus() const {
  // Read back from the widgets themselves, so that a comparison with the session's tree
  // checks what the player sees.
  std::vector<MenuTop> tree;
  for (QAction* topAction : menuBar()->actions()) {
    QMenu* menu = topAction->menu();
    if (!menu) continue;
    MenuTop top;
    for (const auto& [name, m] : menus_)
      if (m == menu) top.Name = name;
    top.Caption = FromQString(topAction->text());
    top.Items = BuiltItems(menu);
    tree.push_back(std::move(top));
  }
  return tree;
}

void TForm1::Choose(const std::string& name) {
  // Undo the check mark Qt set on its own (the session decides): the menus no longer show
  // what their key says.
  menuKey_.clear();
  Refresh();
  // A close of the window while an item's question is open waits for its answer (終了 runs
  // the close sequence itself).
  const bool outer = inCloseQuery_;
  inCloseQuery_ = true;
  const FrontAction next = session_.Choose(name);
  inCloseQuery_ = outer;
  Refresh();
  switch (next) {
    case FrontAction::ShowNotebook: ShowNotebook(); break;
    case FrontAction::ShowReview: PresentReview(true); break;
    case FrontAction::ShowSummary: ShowSummary(); break;
    case FrontAction::Close: close(); break;  // the close sequence has run already
    default: break;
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

void TForm1::ShowNotebook(QWidget* over) {
  // Opening the menu has already paused time-limit play and a demonstration; the window
  // leaves the game exactly as the menu left it.
  const QPixmap& background =
      platform_.Pictures().Pixmap(game_.MediaPath("Haikei.bmp").string(), false);
  NotebookWindow window(session_, &background, over ? over : this);
  window.exec();
  session_.NotebookClosed();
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

void TForm1::ShowReview() { Choose("Review1"); }

void TForm1::ShowSummary() {
  const QPixmap& background =
      platform_.Pictures().Pixmap(game_.MediaPath("Haikei.bmp").string(), false);
  SummaryWindow window(session_.SummaryNow(), &background, this);
  window.exec();
}

void TForm1::PresentReview(bool activate) {
  const std::optional<ReviewPage> page = session_.Review();
  if (closing_ || !page) return;
  if (!review_) {
    const QPixmap& background =
        platform_.Pictures().Pixmap(game_.MediaPath("Haikei.bmp").string(), false);
    review_ = new ReviewWindow(&background, this);
    review_->chooseRow = [this](int row) { session_.ChooseReviewRow(row); };
    review_->openNotebook = [this](const std::u16string& idiom) {
      session_.OpenNotebook(idiom);
      ShowNotebook(review_);
    };
  }
  review_->SetReview(*page);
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
  if (session_.ReviewDue()) PresentReview(false);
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

void TForm1::SyncItems(const std::vector<MenuEntry>& items) {
  for (const MenuEntry& e : items) {
    SyncItems(e.Children);
    auto it = actions_.find(e.Name);
    if (it == actions_.end() || e.Kind == ItemKind::Separator) continue;
    QAction* action = it->second;
    if (action->isCheckable() && action->isChecked() != e.Checked) action->setChecked(e.Checked);
    if (action->isEnabled() != e.Enabled) action->setEnabled(e.Enabled);
  }
}

void TForm1::Refresh() {
  const MainForm& f = game_.state().form;
  area_->SetReadings(f.LblImi, session_.HintReadings());
  area_->Sync();
  SyncButton(btnCancel_, f.BtnCancel);
  SyncButton(btnDemo_, f.BtnDemo);
  const ProgressBar& bar = f.ProgressBar1;
  if (progress_->minimum() != bar.Min || progress_->maximum() != bar.Max)
    progress_->setRange(bar.Min, bar.Max);
  if (progress_->value() != bar.Position) progress_->setValue(bar.Position);
  if (progress_->isVisibleTo(area_) != bar.Visible) progress_->setVisible(bar.Visible);
  // The tree is built only when something of it changed: most events change nothing of it.
  if (std::string key = session_.MenuKey(); key != menuKey_) {
    menuKey_ = std::move(key);
    for (const MenuTop& top : session_.Menus()) SyncItems(top.Items);
  }
  // Every event ends here: an attempt that just ended may bring its review up by itself,
  // once this event is over (Refresh may run inside a box the core opened).
  if (!reviewCheckQueued_) {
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
  // May ask to save (ticks go on meanwhile), and writes the notebook on the way out; 終了
  // has run it already.
  if (!session_.Closed()) {
    inCloseQuery_ = true;
    const Session::CloseAnswer answer = session_.CloseQuery();
    inCloseQuery_ = false;
    if (answer == Session::CloseAnswer::Stay) {  // the save failed and the player stays
      Refresh();
      event->ignore();
      return;
    }
  }
  closing_ = true;
  timer_.stop();
  if (QWidget* box = platform_.ProblemBox()) box->close();
  if (review_) review_->close();
  event->accept();
}

}  // namespace mojimori
