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
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/MainForm.h"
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
inline constexpr int kVkShift = 16;
inline constexpr int kVkSpace = 32;
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;

class Game {
 public:
  Game(Platform& platform, AppPaths paths);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  MainForm form;
  AboutForm about;

  // ---- the board ----
  std::array<std::array<TMap, 5>, 5> Map{};

  // ---- idiom tables ----
  std::array<std::u16string, 170> Jukugo, Imi, Yomi;
  std::array<bool, 170> JukugoUsed{};
  int JukugoUsedCount = 0;
  int TuikaCount = 0;
  std::vector<std::u16string> TuikaJukugo, TuikaImi, TuikaYomi;
  std::vector<bool> TuikaUsed;
  int TuikaUsedCount = 0;

  // ---- the round ----
  std::array<std::u16string, 6> Mondai;
  std::array<int, 6> MondaiIndex{};
  int StartRow = 0, StartCol = 0;
  int CurRow = 2, CurCol = 2;
  int Facing = 0;
  int AnimFrame = 0;
  int KaitoPos = 0;
  int KaitoCount = 0;
  int SeikaiCount = 0;
  int CurJukugo = -1;
  int Life = 5;
  int TimeLeft = 0;

  // ---- the stage and the game ----
  int Stage = 0;
  int Score = 0;
  int StageStartScore = 0;
  int RetryCount = 0;
  int HighScore = 0;
  std::array<int, 6> TimeLimit{};  // indexed by stage 1..5
  std::array<int, 6> LifeMax{};    // indexed by stage 1..5

  // ---- flags ----
  bool Playing = false;
  bool StageClear = false;
  bool StageFailed = false;
  bool NewGame = false;
  bool TimeLimitOn = false;
  bool Paused = false;
  bool Blinking = false;
  bool DemoOn = false;
  bool PathFound = false;

  int TitleTicks = 0;

  // ---- the demonstration ----
  int DemoTicks = 0;
  int PathIndex = 0;
  int TargetRow = 0, TargetCol = 0;
  std::vector<int> PathRows, PathCols;
  int PathLength = 0;

  // ---- the saved record ----
  std::array<std::uint8_t, kRecordSize> SaveRecord{};

  // ---- the font chosen in the font dialog during this run ----
  Font LastChosenFont;  // "ＭＳ Ｐゴシック" 12 px until the first choice

  // True once the window has been asked to close (Exit1Click); the front end closes it.
  bool CloseRequested = false;

  const AppPaths& Paths() const { return paths_; }
  Platform& platform() { return platform_; }

  // ---- start-up (model/FormCreate.cpp) ----
  void FormCreate();
  void LoadTuikaFile();     // model/TuikaFile.cpp
  void RestoreFont();       // model/Menus.cpp
  void ReadHighScore();     // persist/Record.cpp
  void FillJukugoTable();   // model/FormCreate.cpp
  void Seed(std::uint64_t seed) { rng_.Seed(seed); }
  int Random(int k) { return rng_(k); }

  // Idiom text, meaning and reading of an idiom index (0..169 built-in, 170 + k added).
  const std::u16string& IdiomText(int index) const;
  const std::u16string& IdiomMeaning(int index) const;
  const std::u16string& IdiomReading(int index) const;
  bool IsIdiomIndex(int index) const { return index >= 0 && index < 170 + TuikaCount; }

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

  // ---- answer row and moves (play/Kaito.cpp, play/Keys.cpp, play/Judge.cpp) ----
  void UpdateKaito();
  void FormKeyDown(int key);
  void EatMoji();
  void JudgeAnswer();
  // Writes the 688-byte record; on failure tells the player. Returns success.
  bool WriteRecordFile();

  // ---- the tick (play/Timer.cpp) ----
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
  // Ends a running or paused demonstration as the reset button does.
  void EndDemo();

  // ---- saved game (persist/) ----
  bool SaveGame();
  bool LoadGame();  // false when the record or the INI file fails validation
  void TitleDuty();
  void FormCloseQuery();

  // ---- menus (model/Menus.cpp) ----
  void G1Click();
  void T1Click();
  void T2Click();
  void Exit1Click();
  void A1Click();
  void F1Click();
  void Help2Click();
  void About1Click();
  void ApplyFont(const std::u16string& name, std::uint8_t style);
  std::string AboutUrl() const;
  void Label2Click();

 private:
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
