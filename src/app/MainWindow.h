#pragma once
// The main window TForm1: turns window events into calls on the game core and, after each
// one, shows the controls as the core's form data says.
#include <QMainWindow>
#include <QTimer>
#include <map>
#include <memory>
#include <string>

#include "shell/Session.h"

class QAction;
class QActionGroup;
class QKeyEvent;
class QKeySequence;
class QMenu;
class QProgressBar;
class QScrollArea;
class QToolButton;

namespace mojimori {

class ControlCanvas;
class ReviewWindow;
class QtPlatform;
struct Button;

// The game's key code of a key event (39 Right, 37 Left, 40 Down, 38 Up, 32 Space, 16 either
// Shift), or 0 for a key the game does not use.
int GameKeyCode(const QKeyEvent& event);

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // The window attaches itself to the platform as the owner of its dialogs. The session's
  // Start is the caller's to run, before the window is shown.
  TForm1(Session& session, QtPlatform& platform, QWidget* parent = nullptr);
  ~TForm1() override;

  // Shows the core's current state; cheap when nothing changed. Safe to call at any time,
  // also from inside a question box opened by a handler.
  void Refresh();

  ControlCanvas* GameArea() const { return area_; }
  QScrollArea* Scroller() const { return scroller_; }
  QToolButton* CancelButton() const { return btnCancel_; }
  QToolButton* DemoButton() const { return btnDemo_; }
  QProgressBar* LifeBar() const { return progress_; }
  QTimer& Ticker() { return timer_; }
  // A menu or menu item by the name the session gives it ("G1", "T1", "Sound1", ...).
  QAction* Action(const std::string& name) const;
  QMenu* Menu(const std::string& name) const;
  // The menu bar as the window built it, for comparing with the session's tree.
  std::vector<MenuTop> BuiltMenus() const;

  // The menu item `name` chosen (from its menu or its key): the session runs it, the window
  // does what is left (a window to show, the close).
  void Choose(const std::string& name);
  // The 熟語帳 window, modal, on the session's notebook state, over `over` (the review window
  // when opened from it).
  void ShowNotebook(QWidget* over = nullptr);
  // 振り返り: the review of the last ended attempt, in a window of its own that takes the keys.
  void ShowReview();
  // 学習の記録 (ゲーム → 学習の記録), modal.
  void ShowSummary();
  // The review window once it has been shown (nullptr before).
  ReviewWindow* Review() const { return review_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMenus();
  // A menu's items, a submenu with its own (the radio items of each menu in a group of theirs).
  void AddItems(QMenu* menu, const std::vector<MenuEntry>& items);
  std::vector<MenuEntry> BuiltItems(const QMenu* menu) const;
  void SyncItems(const std::vector<MenuEntry>& items);
  // A button of the game area with the key that presses it.
  QToolButton* MakeButton(const Button& button, const QKeySequence& key);
  void SyncButton(QToolButton* widget, const Button& button);
  bool HandleKey(QKeyEvent* event);
  void Tick();
  void FitToScreen();
  // Takes the keys from a menu bar left in its keyboard mode after a menu closed.
  void LeaveMenuBar();
  // Makes the window active again with the game area holding the keyboard.
  void TakeKeyboardBack();
  // The review window filled with the last review; `activate`: it takes the keys.
  void PresentReview(bool activate);
  // The review that shows itself at the end of an attempt, when the core says it is due.
  void ShowReviewIfDue();

  Session& session_;
  Game& game_;
  QtPlatform& platform_;
  ReviewWindow* review_ = nullptr;  // a child of the window, made on first use
  bool reviewCheckQueued_ = false;
  QScrollArea* scroller_ = nullptr;
  ControlCanvas* area_ = nullptr;
  QToolButton* btnCancel_ = nullptr;
  QToolButton* btnDemo_ = nullptr;
  QProgressBar* progress_ = nullptr;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
  std::vector<MenuTop> built_;  // the tree the menu bar was built from
  std::string menuKey_;  // Session::MenuKey of what the menus show; empty: not yet synced
  QTimer timer_;
  bool menuEscaped_ = false;  // a menu of the bar was just closed with Escape
  bool closing_ = false;
  bool inCloseQuery_ = false;
  bool placed_ = false;
};

}  // namespace mojimori
