#pragma once
// The game core: the whole game state under the game's own names, the window's controls as
// plain data (form), and every handler and operation of the game. No Qt here.
//
// Handlers live in the folder of their area: media/ (bubble, banner, sound, sprite),
// board/ (dealing and placement), play/ (rounds, answer row, moves, judging, tick),
// demo/ (path search and playback), persist/ (record, INI, save/load, title duty, close),
// model/ (start-up, idiom tables, added-idiom file), app-independent menu handlers in
// model/Menus.cpp.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/FileNames.h"
#include "model/IdiomSets.h"
#include "model/MainForm.h"
#include "model/PlayEvents.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/Random.h"

namespace mojimori {

struct TMap {
  std::u16string Moji;  // the one character on the leaf; empty when the leaf is empty
  int Left = 0;
  int Top = 0;
  int JukugoNo = -1;  // slot 0..5 of the idiom whose character lies here; -1 for none
  int MojiNo = 0;     // position 1..4 of that character in its idiom
  int Mark = 0;       // scratch mark of the flood fill and the path search
  int OrgJukugoNo = 0;  // JukugoNo as dealt; -1 on the round's start leaf
  int OrgMojiNo = 0;    // MojiNo as dealt
};

// Where the game finds and keeps its files.
struct AppPaths {
  std::filesystem::path AppDir;   // the executable's folder
  std::filesystem::path MediaDir; // pictures and sounds (AppDir/data)
  std::filesystem::path DataDir;  // record2.dat, Settei2.ini, Font2.dat (AppDir/data, or a
                                  // per-user folder when that cannot be written)
  std::filesystem::path TextDir;  // 追加問題.txt (AppDir, or the per-user folder)
  // The usual layout: everything in and under the executable's folder.
  static AppPaths Beside(const std::filesystem::path& appDir);
};

inline constexpr int kRecordSize = 688;
// The points a perfect stage (six correct, no life lost) adds. No other stage can win as many:
// six answers and the longest clock give 600 + 240.
inline constexpr int kPerfectBonus = 1000;
// The most points one stage can add to the score it was entered with: six correct answers,
// the perfect bonus and the time bonus of the longest clock (240 s).
inline constexpr int kMostStageGain = 6 * 100 + kPerfectBonus + 2400 / 10;
// The highest score or high score the game keeps. A saved game is taken only with room left
// for what its remaining stages can add (see CheckRecordGame); as every score starts again
// from 0 with a new game, play never passes this, and no sum of points can overflow.
inline constexpr int kMaxScore = 99'999'999;
inline constexpr int kVkShift = 16;
inline constexpr int kVkSpace = 32;
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;

// Where the game stands. It is one value, changed only by Game::ChangePhase, and every
// handler asks it before it acts: an event the phase does not take does nothing. A
// demonstration always replays a decided attempt (starting one over an open attempt gives
// that attempt up), so its phases carry the outcome that the next Shift acts on.
enum class Phase : std::uint8_t {
  Title,         // the title, or a new game pending after the time limit was switched
  Playing,       // play is live: the arrow keys move the crawler and a timed clock runs
  Paused,        // a pause of timed play: the board is hidden until Shift
  Failed,        // the attempt failed or was given up; Shift applies the retry rule
  Cleared,       // a stage below 5 was cleared; Shift plays the next one
  GameCleared,   // stage 5 was cleared; Shift starts a new game
  DemoFailed,    // a demonstration runs over a failed attempt
  DemoFailedPaused,
  DemoCleared,   // ... over a cleared stage
  DemoClearedPaused,
  DemoGameCleared,  // ... over the cleared game
  DemoGameClearedPaused,
};
inline constexpr Phase kAllPhases[] = {
    Phase::Title,       Phase::Playing,     Phase::Paused,           Phase::Failed,
    Phase::Cleared,     Phase::GameCleared, Phase::DemoFailed,       Phase::DemoFailedPaused,
    Phase::DemoCleared, Phase::DemoClearedPaused, Phase::DemoGameCleared,
    Phase::DemoGameClearedPaused};

// A demonstration runs or is paused.
constexpr bool IsDemo(Phase p) { return p >= Phase::DemoFailed; }
// A demonstration runs (the 正解例 button reads 停止).
constexpr bool IsDemoRunning(Phase p) {
  return p == Phase::DemoFailed || p == Phase::DemoCleared || p == Phase::DemoGameCleared;
}
// The attempt as decided: Failed, Cleared or GameCleared; under a demonstration the attempt it
// replays; any other phase is returned as it is.
constexpr Phase AttemptOutcome(Phase p) {
  switch (p) {
    case Phase::DemoFailed:
    case Phase::DemoFailedPaused: return Phase::Failed;
    case Phase::DemoCleared:
    case Phase::DemoClearedPaused: return Phase::Cleared;
    case Phase::DemoGameCleared:
    case Phase::DemoGameClearedPaused: return Phase::GameCleared;
    default: return p;
  }
}
constexpr bool IsDecided(Phase p) {
  const Phase o = AttemptOutcome(p);
  return o == Phase::Failed || o == Phase::Cleared || o == Phase::GameCleared;
}
// The demonstration phase over a decided outcome, running or paused.
constexpr Phase DemoOver(Phase outcome, bool running) {
  switch (outcome) {
    case Phase::Cleared: return running ? Phase::DemoCleared : Phase::DemoClearedPaused;
    case Phase::GameCleared: return running ? Phase::DemoGameCleared : Phase::DemoGameClearedPaused;
    default: return running ? Phase::DemoFailed : Phase::DemoFailedPaused;
  }
}
const char* PhaseName(Phase p);

// The record's three flag bytes, written from a phase and read into one.
struct PhaseFlags {
  bool Playing = false, StageClear = false, StageFailed = false;
};
PhaseFlags FlagsOfPhase(Phase p);
// The phase a saved game resumes in. A record with both StageClear and StageFailed (older
// versions could write one when a failed attempt was judged afterwards) reads as failed: the
// failure came first, and a failed attempt is never also cleared. A timed game saved in a
// pause goes on at once, and so does an open attempt saved with no flag at all.
Phase PhaseOfFlags(PhaseFlags flags, int stage, bool timeLimitOn);

// What entering a phase shows, where that depends on how it was entered.
struct ResumePlan;

struct PhaseShow {
  bool quiet = false;     // a resumed game: banner and bubble, but no sound
  bool lifeLoss = false;  // Failed through the last life: the crawler goes, other wording
  bool givenUp = false;   // Failed by the reset button with the retries used up
  bool passing = false;   // a step on the way to another phase: nothing is shown
};


// Everything the game knows: the board, the idiom tables, the round, the stage, the switches,
// the demonstration's walk, the saved record, and the window's controls as plain data. Anyone
// may read it (Game::state()); only the game's own rules change it, so a test or a front end
// reaches a state the way a player or a save does.
struct GameState {
  // The window's controls. They are output only: every fact a rule or a save needs is a
  // field below, and the controls are set from the fields (DrawFacts and the Show* helpers).
  MainForm form;
  AboutForm about;

  // ---- the board ----
  std::array<std::array<TMap, 5>, 5> Map{};
  int StartRow = 0, StartCol = 0;  // the leaf the deal left empty, where the crawler starts
  int CurRow = 2, CurCol = 2;      // the crawler's leaf
  int Facing = 0;                  // the crawler faces right (0) or left (1)
  int AnimFrame = 0;               // the sprite's animation frame, 0..4

  // ---- idiom tables ----
  std::array<std::u16string, 170> Jukugo, Imi, Yomi;  // the built-in idioms
  std::array<bool, 170> JukugoUsed{};  // dealt already since the pool was last refreshed
  int JukugoUsedCount = 0;             // how many JukugoUsed flags are set
  int TuikaCount = 0;                  // added idioms (index 170 + k)
  std::vector<std::u16string> TuikaJukugo, TuikaImi, TuikaYomi;
  std::vector<bool> TuikaUsed;
  int TuikaUsedCount = 0;
  // The set of idioms dealt (設定 → 問題集). 標準 deals the built-in table and the added idioms;
  // another set's idioms follow the player's own among the added ones and take the table's
  // place, which is then never dealt (its rows and used flags stay as they are).
  IdiomSetId SetInUse = IdiomSetId::Standard;
  IdiomSetId ChosenSet = IdiomSetId::Standard;  // the player's choice: the next new game's set
  int OwnTuikaCount = 0;  // added idioms from the player's file, before any set's

  // ---- the round ----
  std::array<std::u16string, 6> Mondai;  // the round's six idioms, in the order dealt
  std::array<int, 6> MondaiIndex{};      // their idiom indices
  int KaitoPos = 0;     // the answer slot (0..3) that takes the next character
  int KaitoCount = 0;   // answers judged in this round (0..6)
  int SeikaiCount = 0;  // of those, the correct ones
  int CurJukugo = -1;   // the idiom whose meaning was shown last; -1 for none this round
  int Life = 5;
  int TimeLeft = 0;     // the clock of timed play, in tenths of a second (one per tick)

  // ---- the answer row and the judgement lines (the labels show these) ----
  std::array<std::u16string, 4> Kaitoran;  // the character in each answer slot, empty for none
  // False while the slot's character is only tentative (shown grey); Space fixes it.
  std::array<bool, 4> KaitoFixed{true, true, true, true};
  std::u16string ImiText;   // the meaning line, the hint
  bool ImiShown = false;    // the hint is on show; only then does a wrong answer reveal the idiom
  std::u16string YomiText;  // the reading after a correct answer, or the title's prompt
  bool YomiShown = false;
  std::u16string SeikaiText;  // the idiom after a wrong answer, or the new-record message
  bool SeikaiShown = false;
  bool ScoreShown = true;     // the score blinks with the new-record message

  // ---- the stage and the game ----
  int Stage = 0;            // 1..5; 0 while a new game is pending after a change of mode
  int Score = 0;
  int StageStartScore = 0;  // the score a retried stage goes back to
  int RetryCount = 0;       // failed attempts of this stage
  int HighScore = 0;
  std::array<int, 6> TimeLimit{};  // tenths of a second, indexed by stage 1..5
  std::array<int, 6> LifeMax{};    // indexed by stage 1..5

  // ---- where the game stands: phase() below; the other switches ----
  bool TimeLimitMode = false;  // the player chose timed play (T1 is checked)
  bool TimeLimitOn = false;  // this round is timed: set from TimeLimitMode by StartRound, a
                             // demonstration clears it
  bool Blinking = false;     // a new record: score and message blink until Shift
  bool TimerOn = true;       // Timer1 runs; while it is off a tick does nothing

  // ---- the demonstration's walk ----
  bool PathFound = false;
  int PathIndex = 0;         // the crawler's place in the walk
  int TargetRow = 0, TargetCol = 0;  // the leaf of the next character to eat
  std::vector<int> PathRows, PathCols;
  int PathLength = 0;

  // ---- the saved record ----
  std::array<std::uint8_t, kRecordSize> SaveRecord{};  // record2.dat as read or last written

  // True once the window has been asked to close (Exit1Click); the front end closes it.
  bool CloseRequested = false;
};

// The game: its state (read-only outside) and every rule that changes it. The state is a
// private base so that the rules name its fields as their own.
class Game : private GameState {
 public:
  Game(Platform& platform, AppPaths paths);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // What the game knows, to read. The window's controls are `state().form`: output only, set
  // from the fields (DrawFacts and the Show* helpers).
  const GameState& state() const { return *this; }

  // ---- where the game stands ----
  Phase phase() const { return phase_; }
  // The flags of the first version, read from the phase.
  bool Playing() const { return phase_ == Phase::Playing; }
  bool Paused() const { return phase_ == Phase::Paused; }
  bool NewGame() const { return phase_ == Phase::Title; }
  bool StageClear() const {
    const Phase o = AttemptOutcome(phase_);
    return o == Phase::Cleared || o == Phase::GameCleared;
  }
  bool StageFailed() const { return AttemptOutcome(phase_) == Phase::Failed; }
  // This stage was won perfect: only such a stage wins the perfect bonus (JudgeAnswer gives
  // it), so the score tells, in live play and in a resumed game alike.
  bool PerfectStage() const { return StageClear() && Score - StageStartScore >= kPerfectBonus; }
  bool DemoOn() const { return IsDemo(phase_); }
  bool DemoRunning() const { return IsDemoRunning(phase_); }
  // A game is on that closing would offer to save: not the title (or a new game pending), not
  // a cleared game (the record says so already).
  bool HasGameToSave() const {
    return phase_ != Phase::Title && AttemptOutcome(phase_) != Phase::GameCleared;
  }
  // The 正解例 button takes a click: a round of this game is dealt and no pause hides it. It
  // keeps taking one after a failure or a clear, and refuses after a demonstration ended by
  // itself, or after a decided stage was resumed. The button's enabled state is drawn from it.
  bool DemoAllowed() const { return demoAllowed_; }
  // The リセット button takes a click: an attempt or a demonstration can be given up.
  bool ResetAllowed() const { return resetAllowed_; }

  // ---- the title ----
  // Ticks counted at the title; the offer to resume comes at the tenth (TitleDuty counts).
  int TitleTicks() const { return titleTicks_; }

  // ---- the demonstration ----
  // Ticks since its last step; a step is taken at 7 (counted by the demonstration's steps).
  int DemoTicks() const { return demoTicks_; }

  // Settei2.ini could not be read at start-up and was moved aside.
  bool SettingsSetAside() const { return settingsSetAside_; }
  // Settei2.ini as FormCreate read it, once (empty when it was set aside): the shell beside
  // the game reads its own switches from it instead of opening the file again.
  const IniFile& SettingsAtStart() const { return settingsAtStart_; }

  // A watcher beside the game (the idiom notebook), told what happened in play. Empty when
  // nobody watches; never consulted by a rule.
  PlayHook OnPlay;
  void Tell(PlayEventKind kind, std::vector<std::u16string> idioms = {}) {
    Tell(PlayEvent{kind, std::move(idioms)});
  }
  void Tell(const PlayEvent& event) {
    if (OnPlay) OnPlay(event);
  }
  // A helper beside the game (苦手を練習) may name idioms to deal first, as idiom indices;
  // MakeBoard deals them into the first slots and draws the rest as always. Empty, or an
  // empty list: the deal is exactly the usual one.
  std::function<std::vector<int>()> DealFirst;

  // A file of a feature beside the game that belongs to the saved game (the idiom
  // notebook): a save writes it in the same commit as the record and the INI file, in the
  // same folder. Text gives its new contents, or nullopt to leave it as it is; Saved is told
  // once the commit stands.
  struct SavedAlong {
    std::filesystem::path File;
    std::function<std::optional<std::string>()> Text;
    std::function<void()> Saved;
  };
  std::vector<SavedAlong> SaveAlong;

  const AppPaths& Paths() const { return paths_; }
  Platform& platform() { return platform_; }

  // ---- start-up (model/FormCreate.cpp) ----
  void FormCreate();
  void LoadTuikaFile();     // model/TuikaFile.cpp
  void RestoreFont(const IniFile& settings);  // model/Menus.cpp
  void ReadHighScore();     // persist/Record.cpp
  void FillJukugoTable();   // model/FormCreate.cpp
  void Seed(std::uint64_t seed) { rng_.Seed(seed); }
  int Random(int k) { return rng_(k); }

  // Idiom text, meaning and reading of an idiom index (0..169 built-in, 170 + k added).
  const std::u16string& IdiomText(int index) const;
  const std::u16string& IdiomMeaning(int index) const;
  const std::u16string& IdiomReading(int index) const;
  bool IsIdiomIndex(int index) const { return index >= 0 && index < 170 + TuikaCount; }

  // ---- the set of idioms (model/IdiomSets.cpp) ----
  // The built-in table is dealt (標準), or another set takes its place.
  bool DealsBuiltIn() const { return SetInUse == IdiomSetId::Standard; }
  // Start-up, after the added idioms and the record are read: the chosen set, or the set the
  // saved game was dealt from while that game waits to be resumed. A set that cannot be read
  // is told and 標準 is dealt; a saved game whose set is gone is told and kept aside.
  void RestoreIdiomSet(const IniFile& settings);
  // 設定 → 問題集. A game in progress ends first, after the same question as a switch of the
  // time limit; the choice is kept in Settei2.ini and deals from the next new game (at once at
  // the title). A set that cannot be read is told and not chosen. True when the choice changed.
  bool ChooseIdiomSet(IdiomSetId id);

  // ---- presentation (media/Presentation.cpp) ----
  void ShowFukidashi(const std::u16string& message);
  void ShowBanner(const std::filesystem::path& file);
  void PlayWave(const std::string& name);  // a file name in the media folder, "seikai.wav"
  void SpriteStep();
  // The crawler's sprite stands at (Left - 10, Top + 5) of the leaf Map[CurRow][CurCol].
  void PlaceNyoro();
  std::filesystem::path MediaPath(const std::string& name) const { return paths_.MediaDir / name; }
  // Loads a picture into an image control (once per file); a failure is reported once and
  // leaves the control's size as it was.
  bool LoadPicture(Image& image, const std::filesystem::path& file);

  // ---- board (board/MakeBoard.cpp) ----
  void MakeBoard(int n);
  bool IsReachable(int fromRow, int fromCol, int toRow, int toCol);
  void FloodFrom(int row, int col);
  void FloodStep(int row, int col);
  bool AllEmptyReachable(int row, int col);

  // ---- rounds (play/Round.cpp) ----
  void StartRound();
  void LoseLife();
  void FailStage(bool lifeLoss = false);
  void BtnCancelClick();
  // LifeMax/TimeLimit of the current stage; stage 0 (a new game pending) reads stage 1.
  int CurLifeMax() const;
  int CurTimeLimit() const;
  void ShowLife();  // the life bar and the two numbers beside it
  void ShowScore();
  void ShowSeikaiCount();
  void ResetMissCount();
  void ShowMissCount();
  void ShowStage();
  // Sets the controls that show the facts above: the leaves' characters (from Map, their one
  // home), the answer slots, the hint, reading and correct-idiom lines, the score's
  // visibility, the demonstration button's caption, the time-limit check marks and Timer1.
  // Every handler that changes one of them calls it.
  void DrawFacts();

  // ---- answer row and moves (play/Kaito.cpp, play/Keys.cpp, play/Judge.cpp) ----
  void UpdateKaito();
  void FormKeyDown(int key);
  void EatMoji();
  void JudgeAnswer();
  // Writes the 688-byte record; on failure tells the player. Returns success.
  bool WriteRecordFile();

  // ---- the tick (play/Timer.cpp) ----
  // The one entry point of the 100 ms timer, for the window and the tests alike: it runs the
  // tick's duties only while the timer is on (TimerOn).
  void Timer1Timer();

  // ---- path search and demonstration (demo/) ----
  void SearchPath(int row, int col);
  void TryDown(int row, int col);
  void TryUp(int row, int col);
  void TryRight(int row, int col);
  void TryLeft(int row, int col);
  void TruncatePath(int row, int col);
  void ExtendPath(int row, int col);
  void StartSearch();  // the preparation of a search and SearchPath(CurRow, CurCol)
  void BtnDemoClick();
  void DemoStep();
  void DemoEat();
  // Ends a running or paused demonstration on the way to a new round or a new game: back to
  // the attempt it replayed, with nothing shown.
  void EndDemo();
  // Ends it by itself (all six shown, or a board it cannot play): the next round needs Shift.
  void FinishDemo();

  // ---- saved game (persist/) ----
  bool SaveGame();
  bool LoadGame();  // false when the record or the INI file fails validation
  void TitleDuty();
  // A settings file that cannot be read whole is moved aside and told (start-up).
  // Sets Settei2.ini aside when `settings`, as read, cannot be used; true when it was.
  bool SetAsideUnreadableSettings(const IniFile& settings);
  void SetAsideFolderAtJournal();       // persist/Refusals.cpp
  void SetAsideRecordOfTheWrongKind();  // persist/Refusals.cpp
  // A saved game that cannot be resumed is told with the reason and its record moved aside.
  void RefuseSavedGame(const std::u16string& why);
  // Asks to save before the window closes. True when the window may close: only a save
  // that failed, followed by the player's choice to stay, keeps it open (so that space can
  // be freed and the save tried again); the game then goes on as before.
  bool FormCloseQuery();
  // Before the player's files leave the game (a save archive): with a game in progress, asks
  // the close's save question with the clock standing still and saves on はい. False when
  // that save failed (it has been told); the game then goes on as before.
  bool OfferSaveFirst();

  // ---- menus (model/Menus.cpp) ----
  void G1Click();
  void T1Click();
  void T2Click();
  void Exit1Click();
  void A1Click();
  void F1Click();
  void Help2Click();
  void About1Click();
  // Fills the about box (its pictures and the address) as About1Click does before showing it;
  // a front end that draws the box another way calls it first.
  void PrepareAboutBox();
  // The pointer moved over a control of the about box (nullptr: over none).
  void AboutMouseMove(const Control* over);
  // The board font the player chose (or a start-up restored): its name and, when known, its
  // style. Held here once; the labels that take it are drawn from it by ApplyFont. Empty
  // until a choice: the labels keep their designed fonts.
  struct BoardFont {
    std::u16string Name;
    std::optional<std::uint8_t> Style;
  };
  const std::optional<BoardFont>& ChosenFont() const { return boardFont_; }
  void ApplyFont(const std::u16string& name, std::optional<std::uint8_t> style);
  // The address the about box shows, read from Settei2.ini (or the built-in one).
  std::string AboutUrl() const;
  // The address the open about box shows and a click on it opens; empty until it opens.
  const std::string& AboutAddress() const { return aboutAddress_; }
  void Label2Click();

 private:
  // The one place the phase changes. It also shows what entering the phase shows (banner,
  // bubble, sound) and decides which buttons take a click and whether the timer runs.
  void ChangePhase(Phase next, PhaseShow show = {});
  // tests/core: hand-made states, built by a few helpers as play or a save builds them
  friend struct GameTestAccess;

  Phase phase_ = Phase::Title;
  bool demoAllowed_ = false;
  bool resetAllowed_ = false;
  bool askingMode_ = false;  // a time-limit question is open: the clock stands still
  std::string aboutAddress_;  // set by About1Click
  std::optional<BoardFont> boardFont_;
  int titleTicks_ = 0;
  int demoTicks_ = 0;
  bool recordCutShort_ = false;    // record2.dat was there but shorter than a record
  bool settingsSetAside_ = false;  // set by SetAsideUnreadableSettings
  IniFile settingsAtStart_;

  bool SwitchTimeLimit(bool on);        // T1Click, T2Click
  // After a Yes to a question that ends the game: the title, a new game pending.
  void PendNewGame();
  // model/IdiomSets.cpp
  void PutSetIntoTables(IdiomSetId id, std::vector<TuikaEntry> entries);
  bool LoadIdiomSet(IdiomSetId id);  // false (told, 標準 in the tables) when it cannot be read
  void TakeChosenSet();              // a new game begins: it deals from the chosen set
  bool ResumeOfferPending() const;
  std::optional<std::vector<TuikaEntry>> chosenEntries_;  // read when chosen, for the next game
  // The steps of the rules, each in the file of its rule.
  // board/MakeBoard.cpp
  void RefreshPool(int n);
  void DealMondai(int slot);
  int DealRequested(int n);
  void PlaceMoji(int slot, int pos);
  void PlaceStartLeaf();
  void Flood(int row, int col);
  // play/Round.cpp
  void ClearBoard();
  void ClearAnswerRow();
  void StartGameOver();
  void AdvanceStage();
  void ApplyRetryRule();
  // play/Timer.cpp
  void CountDown();
  void Blink();
  // play/Kaito.cpp
  void ShowHint(int j);
  // play/Keys.cpp
  void MoveCrawler(int dRow, int dCol);
  // demo/Demo.cpp
  bool SearchTarget(int s, int m);
  // demo/PathSearch.cpp
  void AppendLeaf(int row, int col);
  // persist/SaveLoad.cpp
  void ApplyResume(const ResumePlan& plan);
  void Resume(const ResumePlan& plan);  // persist/SaveLoad.cpp

  // Opens a text file for the player, or tells where it is when the desktop cannot.
  void OpenDocumentOrSay(const std::filesystem::path& file);

  Platform& platform_;
  AppPaths paths_;
  Rng rng_;
  std::map<std::string, std::optional<PictureSize>> pictures_;
};

// Decimal text of a number, as every label shows numbers.
std::u16string ToU16(int value);
// "m\"ss " as LblTimeLimit shows a number of tenths of a second.
std::u16string TimeText(int tenths);
// The two-line texts of the game use a carriage return (13) as their line break.
inline constexpr char16_t kCR = u'\r';

}  // namespace mojimori
