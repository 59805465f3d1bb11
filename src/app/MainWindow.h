#pragma once
// The main window TForm1: turns window events into calls on the game core and, after each
// one, shows the controls as the core's form data says.
#include <QMainWindow>
#include <QTimer>
#include <map>
#include <memory>
#include <string>

#include "notebook/NotebookView.h"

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
class Game;
class Notebook;
class ReviewWatch;
class ReviewWindow;
class SettingSwitch;
class SoundSwitch;
class QtPlatform;
struct Button;
struct MenuItem;

// The game's key code of a key event (39 Right, 37 Left, 40 Down, 38 Up, 32 Space, 16 either
// Shift), or 0 for a key the game does not use.
int GameKeyCode(const QKeyEvent& event);

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // The window attaches itself to the platform as the owner of its dialogs. The game's
  // FormCreate is the caller's to run, before the window is shown.
  TForm1(Game& game, QtPlatform& platform, QWidget* parent = nullptr);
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
  // A menu or menu item by the name the core gives it ("G1", "T1", "About1", ...).
  QAction* Action(const std::string& name) const;
  QMenu* Menu(const std::string& name) const;

  // The features beside the game: the idiom notebook (熟語帳) and the sound switch (効果音).
  // Without them their menu items do nothing.
  // The notebook is saved with the game, in the same commit.
  void AttachNotebook(Notebook* notebook);
  void AttachSoundSwitch(SoundSwitch* sound);
  // The learning switches (振り返りを自動で表示, 苦手を練習), restored by the caller. The review
  // shows itself at the end of an attempt only with a notebook and autoReview attached.
  void AttachLearning(SettingSwitch* autoReview, SettingSwitch* practice);
  // The menu items' actions: the notebook window, modal; the sound switch flipped.
  void ShowNotebook();
  void ToggleSound();
  void ToggleAutoReview();
  void TogglePractice();
  // 振り返り: the review of the last ended attempt, in a window of its own that takes the keys.
  void ShowReview();
  // The 熟語帳 opened at one idiom, over `over` (the review window).
  void ShowNotebookAt(const std::u16string& idiom, QWidget* over);
  // The review window once it has been shown (nullptr before).
  ReviewWindow* Review() const { return review_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMenus();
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
  // Writes the notebook; a failure is told in a message box the player must answer.
  void SaveNotebook();
  // The review window filled with the last review; `activate`: it takes the keys.
  void PresentReview(bool activate);
  // The review that shows itself at the end of an attempt, when the core says it is due.
  void ShowReviewIfDue();

  Game& game_;
  QtPlatform& platform_;
  Notebook* notebook_ = nullptr;
  SoundSwitch* sound_ = nullptr;
  SettingSwitch* autoReview_ = nullptr;
  SettingSwitch* practice_ = nullptr;
  std::unique_ptr<ReviewWatch> reviewWatch_;
  ReviewWindow* review_ = nullptr;  // a child of the window, made on first use
  bool reviewCheckQueued_ = false;
  QScrollArea* scroller_ = nullptr;
  ControlCanvas* area_ = nullptr;
  QToolButton* btnCancel_ = nullptr;
  QToolButton* btnDemo_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QActionGroup* timeLimitGroup_ = nullptr;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
  std::map<QAction*, const MenuItem*> items_;
  QTimer timer_;
  NotebookOrder notebookOrder_ = NotebookOrder::Table;
  bool menuEscaped_ = false;  // a menu of the bar was just closed with Escape
  bool closing_ = false;
  bool inCloseQuery_ = false;
  bool placed_ = false;
};

}  // namespace mojimori
