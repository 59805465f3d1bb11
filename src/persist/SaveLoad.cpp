// Saving the running game when the window closes, and the offer to resume it at the next
// start. The game lives in two files: record2.dat (the numbers) and Settei2.ini (the texts
// the record cannot hold: the answer row, the hint labels and the added idioms of the round).
//
// When validation runs: the title duty checks the record at the tenth tick, just before it
// would ask, and resolves everything resuming needs (the INI texts, the added idioms) into a
// plan. The question is asked only for a plan that can be applied, and on Yes that same plan
// is applied, so a damaged record is never offered and nothing in the game state changes
// until the whole record has passed. Nothing the plan depends on changes while the question
// is open: ticks at the title only move the sprite. Checking at start-up instead would come
// too early, as the built-in idiom table is filled after the record is read.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Game.h"
#include "model/JukugoTable.h"
#include "model/Messages.h"
#include "persist/RecordCheck.h"
#include "persist/RecordCodec.h"
#include "platform/Characters.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace mojimori {
namespace {

const char* const kRecordData = "RecordData";

std::string TuikaSection(int slot) { return "TuikaMondai" + std::to_string(slot); }
std::string KaitoranKey(int i) { return "Kaitoran" + std::to_string(i); }

// The four characters of an idiom as the board holds them, or nullopt when it has not four.
// A character is what a reader sees as one (𠮟, 葛 with a variation selector).
std::optional<std::array<std::u16string, 4>> IdiomCharacters(const std::u16string& idiom) {
  if (CharacterCount(idiom, 5) != 4) return std::nullopt;
  const std::vector<std::u16string> characters = SplitCharacters(idiom);
  std::array<std::u16string, 4> moji;
  std::copy(characters.begin(), characters.end(), moji.begin());
  return moji;
}

}  // namespace

// Everything resuming needs, read and checked, before anything is applied.
struct ResumePlan {
  RecordFields rec;
  std::array<std::u16string, 6> Mondai;
  std::array<std::array<std::u16string, 4>, 6> Moji;  // the characters of each Mondai
  std::array<int, 6> MondaiIndex{};
  // Added idioms the added-idiom file does not list (any more): idiom, meaning, reading.
  std::vector<std::array<std::u16string, 3>> appended;
  // Added-idiom entries found for the round's slots, in the order they were matched.
  std::vector<int> marked;
  std::array<std::u16string, 4> Kaitoran;
  std::u16string LblImi, LblSeikai, LblYomi;
};

namespace {

// The reasons told when a saved game is refused.
const std::u16string kRecordDamaged = u"内容が壊れている";
const std::u16string kRecordCut = u"途中で切れている";
const std::u16string kTextsDoNotFit = u"設定ファイルに保存した文字と合わない";
const std::u16string kSettingsLost = u"一緒に保存した設定ファイルを読めなかった";
const std::u16string kIdiomMissing = u"設定ファイルに、保存した追加問題が書かれていない";

// record and ini: the saved game's two files, as read from the folder or from elsewhere.
// nullopt with the reason in `why` when they cannot be resumed.
std::optional<ResumePlan> PlanResume(const Game& g, const RecordBytes& record, const IniFile& ini,
                                     std::u16string& why) {
  ResumePlan plan;
  plan.rec = DecodeRecord(record);
  why = kRecordDamaged;
  if (!CheckRecordGame(plan.rec, g.state().LifeMax, g.state().TimeLimit).empty()) return std::nullopt;
  why = g.SettingsSetAside() ? kSettingsLost : kTextsDoNotFit;

  // The added idioms as they will stand after each slot: a slot may append an entry that a
  // later slot then finds, exactly as resolving them one after the other would.
  std::vector<std::u16string> tuika = g.state().TuikaJukugo;
  RoundTexts round;
  for (int n = 0; n < 6; ++n) {
    const std::int32_t saved = plan.rec.MondaiIndex[n];
    if (saved < 170) {
      plan.Mondai[n] = g.state().Jukugo[saved];
      plan.MondaiIndex[n] = saved;
    } else {
      const std::string section = TuikaSection(n);
      // The game writes every added idiom of the round beside the record: one the file lacks
      // would resume as a made-up idiom.
      if (!ini.HasKey(section, "Jukugo")) {
        if (!g.SettingsSetAside()) why = kIdiomMissing;
        return std::nullopt;
      }
      const std::u16string text = ini.ReadString(section, "Jukugo", u"モジモリ");
      const std::u16string meaning = ini.ReadString(section, "Imi", u"このゲーム");
      const std::u16string reading = ini.ReadString(section, "Yomi", u"もじもり");
      plan.Mondai[n] = text;
      // Every entry with the idiom's text is marked and counted; with duplicates the last one
      // gives the index.
      int last = -1;
      for (std::size_t k = 0; k < tuika.size(); ++k)
        if (tuika[k] == text) {
          last = static_cast<int>(k);
          plan.marked.push_back(last);
        }
      if (last >= 0) {
        plan.MondaiIndex[n] = 170 + last;
      } else {
        plan.appended.push_back({text, meaning, reading});
        tuika.push_back(text);
        plan.MondaiIndex[n] = 169 + static_cast<int>(tuika.size());
        plan.marked.push_back(static_cast<int>(tuika.size()) - 1);
      }
    }
    // Board characters are taken from the idiom by position: anything but four characters
    // cannot be what was dealt.
    const std::optional<std::array<std::u16string, 4>> moji = IdiomCharacters(plan.Mondai[n]);
    if (!moji) return std::nullopt;
    plan.Moji[n] = *moji;
    round.Moji[n] = *moji;
  }
  ResumeTexts texts;
  for (int i = 0; i < 4; ++i) texts.Kaitoran[i] = ini.ReadString(kRecordData, KaitoranKey(i), u"");
  texts.LblImi = ini.ReadString(kRecordData, "LblImi", u"");
  texts.LblSeikai = ini.ReadString(kRecordData, "LblSeikai", u"");
  texts.LblYomi = ini.ReadString(kRecordData, "LblYomi", u"");
  // An answer row that does not fit the record (a lost or damaged settings file) would resume
  // a board that cannot be played as it shows: such a save is refused like a damaged record.
  // The hint labels are shown as saved, whatever the idioms' texts say now.
  if (!CheckResumeTexts(plan.rec, round, texts).empty()) return std::nullopt;
  // Nor did the game write texts longer than it ever keeps: the next save writes them again,
  // and the settings file leaves room for no longer ones.
  const auto within = [](const std::u16string& t, std::size_t units) { return t.size() <= units; };
  for (const auto& [text, meaning, reading] : plan.appended)
    if (!within(text, IniFile::kMaxIdiomUnits) || !within(meaning, IniFile::kMaxTextUnits) ||
        !within(reading, IniFile::kMaxTextUnits))
      return std::nullopt;
  for (const std::u16string& k : texts.Kaitoran)
    if (!within(k, IniFile::kMaxIdiomUnits)) return std::nullopt;
  if (!within(texts.LblImi, IniFile::kMaxTextUnits) || !within(texts.LblYomi, IniFile::kMaxTextUnits) ||
      !within(texts.LblSeikai, IniFile::kMaxIdiomUnits + IniFile::kMaxTextUnits + 2))
    return std::nullopt;
  why.clear();
  plan.Kaitoran = texts.Kaitoran;
  plan.LblImi = texts.LblImi;
  plan.LblSeikai = texts.LblSeikai;
  plan.LblYomi = texts.LblYomi;
  return plan;
}

}  // namespace

void Game::ApplyResume(const ResumePlan& plan) {
  MainForm& f = form;
  const RecordFields& r = plan.rec;
  // 1. The six idioms.
  for (const auto& [text, meaning, reading] : plan.appended) {
    TuikaJukugo.push_back(text);
    TuikaImi.push_back(meaning);
    TuikaYomi.push_back(reading);
    TuikaUsed.push_back(false);
  }
  TuikaCount = static_cast<int>(TuikaJukugo.size());
  // Each equal entry counts, also one marked already (the same idiom dealt in two slots).
  // The count can then run ahead of the marks; that only brings the pool's refresh forward,
  // never lets a deal look for an undealt idiom that is not there.
  for (int k : plan.marked) {
    TuikaUsed[k] = true;
    ++TuikaUsedCount;
  }
  Mondai = plan.Mondai;
  MondaiIndex = plan.MondaiIndex;
  // 2. The board.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col) {
      const int i = row * 5 + col;
      TMap& m = Map[row][col];
      m.JukugoNo = r.JukugoNo[i];
      m.MojiNo = r.MojiNo[i];
      m.Moji = m.JukugoNo == -1 ? std::u16string() : plan.Moji[m.JukugoNo][m.MojiNo - 1];
      m.OrgJukugoNo = r.OrgJukugoNo[i];
      m.OrgMojiNo = r.OrgMojiNo[i];
    }
  // 3.
  for (int i = 0; i < 170; ++i) JukugoUsed[i] = r.JukugoUsed[i] != 0;
  JukugoUsedCount = r.JukugoUsedCount;
  // 4.
  Stage = r.Stage;
  ShowStage();
  // 5.
  CurRow = r.CurRow;
  CurCol = r.CurCol;
  Life = r.Life;
  Facing = r.Facing;
  StartRow = r.StartRow;
  StartCol = r.StartCol;
  PlaceNyoro();
  // 6.
  f.ProgressBar1.Max = LifeMax[Stage];
  ShowLife();
  // 7, 8.
  KaitoPos = r.KaitoPos;
  for (int i = 0; i < 4; ++i) KaitoFixed[i] = r.KaitoFixed[i] != 0;
  // 9. A round saved after its sixth answer shows "6", not "7".
  KaitoCount = r.KaitoCount == 6 ? 5 : r.KaitoCount;
  f.LblKaitoJukugoNo.Caption = ToU16(KaitoCount + 1);
  // 10. Added idioms get new indices on resuming; a meaning shown for one is forgotten.
  CurJukugo = r.CurJukugo >= 170 ? -1 : r.CurJukugo;
  // 11 - 14.
  Score = r.Score;
  ShowScore();
  StageStartScore = r.StageStartScore;
  TimeLeft = r.TimeLeft;
  f.LblTimeLimit.Caption = TimeText(TimeLeft);
  SeikaiCount = r.SeikaiCount;
  ShowSeikaiCount();
  // 16.
  RetryCount = r.RetryCount;
  ShowMissCount();
  // 18. The menu follows the record only when the time limit was on.
  TimeLimitOn = r.TimeLimitOn != 0;
  if (TimeLimitOn) {
    TimeLimitMode = true;
    f.LblTimeLimit.Visible = true;
  }
  // 19.
  Kaitoran = plan.Kaitoran;
  ImiText = plan.LblImi;
  if (!plan.LblImi.empty()) ImiShown = true;
  SeikaiText = plan.LblSeikai;
  YomiText = plan.LblYomi;
  DrawFacts();
}

namespace {

RecordFields FieldsFromState(const Game& g) {
  RecordFields r;
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col) {
      const int i = row * 5 + col;
      const TMap& m = g.state().Map[row][col];
      r.JukugoNo[i] = m.JukugoNo;
      r.MojiNo[i] = m.MojiNo;
      r.OrgJukugoNo[i] = m.OrgJukugoNo;
      r.OrgMojiNo[i] = m.OrgMojiNo;
    }
  for (int i = 0; i < 170; ++i) r.JukugoUsed[i] = g.state().JukugoUsed[i] ? 1 : 0;
  r.MondaiIndex = g.state().MondaiIndex;
  r.JukugoUsedCount = g.state().JukugoUsedCount;
  r.CurRow = g.state().CurRow;
  r.CurCol = g.state().CurCol;
  r.Life = g.state().Life;
  r.Facing = g.state().Facing;
  r.StartRow = g.state().StartRow;
  r.StartCol = g.state().StartCol;
  r.KaitoPos = g.state().KaitoPos;
  for (int i = 0; i < 4; ++i) r.KaitoFixed[i] = g.state().KaitoFixed[i] ? 1 : 0;
  r.KaitoCount = g.state().KaitoCount;
  r.CurJukugo = g.state().CurJukugo;
  r.Score = g.state().Score;
  r.StageStartScore = g.state().StageStartScore;
  const PhaseFlags flags = FlagsOfPhase(g.phase());
  r.Playing = flags.Playing ? 1 : 0;
  r.TimeLeft = g.state().TimeLeft;
  r.SeikaiCount = g.state().SeikaiCount;
  r.Stage = g.state().Stage;
  r.StageClear = flags.StageClear ? 1 : 0;
  r.StageFailed = flags.StageFailed ? 1 : 0;
  // The mode the player chose, not this round's flag, which a demonstration clears.
  r.TimeLimitOn = g.state().TimeLimitMode ? 1 : 0;
  r.HighScore = g.state().HighScore;
  r.RetryCount = g.state().RetryCount;
  return r;
}

std::optional<ResumePlan> PlanResume(const Game& g, std::u16string& why) {
  return PlanResume(g, g.state().SaveRecord, IniFile(SettingsFile(g.Paths().DataDir)), why);
}

}  // namespace

bool SavedGameResumes(const Game& g, const RecordBytes& record, const IniFile& settings) {
  std::u16string why;
  return PlanResume(g, record, settings, why).has_value();
}

// The record, the INI file and the files saved along (the notebook) are one commit: after a
// crash at any instant, the next start finds the old saved game whole or the new one whole,
// each with its own notebook. The player is told only once it stands.
bool Game::SaveGame() {
  RecordBytes record = SaveRecord;  // bytes outside the fields keep what they held
  EncodeRecord(FieldsFromState(*this), record);

  const std::filesystem::path dataDir = Paths().DataDir;
  const std::filesystem::path iniPath = SettingsFile(dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);

  // Other sections of the file (the font choice) are kept as they are.
  IniFile ini(iniPath);
  for (int n = 0; n < 6; ++n) {
    const int index = MondaiIndex[n];
    if (index < 170 || !IsIdiomIndex(index)) continue;
    const std::string section = TuikaSection(n);
    ini.WriteString(section, "Jukugo", IdiomText(index));
    ini.WriteString(section, "Imi", IdiomMeaning(index));
    ini.WriteString(section, "Yomi", IdiomReading(index));
  }
  for (int i = 0; i < 4; ++i) ini.WriteString(kRecordData, KaitoranKey(i), Kaitoran[i]);
  ini.WriteString(kRecordData, "LblImi", ImiText);
  ini.WriteString(kRecordData, "LblSeikai", SeikaiText);
  ini.WriteString(kRecordData, "LblYomi", YomiText);
  WriteSavedIdiomSet(ini, SetInUse);

  WriteResult result = WriteResult::Unchanged;
  if (const std::optional<std::string> iniBytes = ini.BytesToSave()) {
    const std::string_view bytes(reinterpret_cast<const char*>(record.data()), record.size());
    std::vector<FileWrite> files = {{iniPath, *iniBytes}, {RecordFile(dataDir), bytes}};
    std::vector<std::string> alongTexts;
    alongTexts.reserve(SaveAlong.size());  // the views below must not move
    std::vector<const SavedAlong*> written;
    for (const SavedAlong& along : SaveAlong) {
      std::optional<std::string> text = along.Text ? along.Text() : std::nullopt;
      if (!text) continue;
      alongTexts.push_back(std::move(*text));
      files.push_back({along.File, alongTexts.back()});
      written.push_back(&along);
    }
    result = WriteFilesTogether(files);
    if (result == WriteResult::Written)
      for (const SavedAlong* along : written)
        if (along->Saved) along->Saved();
  }
  if (result != WriteResult::Written) {
    platform().ShowMessage(u"ゲームを保存できませんでした。");
    return false;
  }
  SaveRecord = record;
  platform().ShowMessage(u"保存しました。");
  return true;
}

bool Game::LoadGame() {
  std::u16string why;
  const std::optional<ResumePlan> plan = PlanResume(*this, why);
  if (!plan) return false;
  Resume(*plan);
  return true;
}

void Game::Resume(const ResumePlan& plan) {
  ApplyResume(plan);
  // 12, 15, 17, 18: the saved flags become the phase, which shows the decided stage as live
  // play left it, without a sound. A perfect stage is told by its bonus: the record keeps no
  // mark of it, and a demonstration saved over the cleared stage recounted the answers and
  // refilled the lives.
  const RecordFields& r = plan.rec;
  const Phase next = PhaseOfFlags({.Playing = r.Playing != 0,
                                   .StageClear = r.StageClear != 0,
                                   .StageFailed = r.StageFailed != 0},
                                  Stage, TimeLimitOn);
  ChangePhase(next, {.quiet = true});
  // A watcher may pick up the attempt where it stopped; a decided stage has none open.
  // It is told how many characters of each idiom the board still holds, so that one it never
  // saw dealt can tell the idioms still to be answered from those settled before the save.
  if (next == Phase::Playing) {
    std::vector<int> left(6, 0);
    for (const auto& line : Map)
      for (const TMap& m : line)
        if (!m.Moji.empty() && m.JukugoNo >= 0 && m.JukugoNo < 6) ++left[m.JukugoNo];
    Tell({PlayEventKind::Resumed, {Mondai.begin(), Mondai.end()}, AttemptEnding::None,
          std::move(left)});
  }
}

void Game::TitleDuty() {
  if (phase_ != Phase::Title) return;
  if (titleTicks_ <= 10) ++titleTicks_;
  if (titleTicks_ != 10) return;
  std::optional<ResumePlan> plan;
  std::u16string why;
  if (recordCutShort_)
    why = kRecordCut;
  else if (GetRecordInt(SaveRecord, rec::kStage) > 0)
    plan = PlanResume(*this, why);
  // Told once: the record moves aside, so the next start finds none.
  if (!plan && !why.empty()) RefuseSavedGame(why);
  // Ticks keep coming while the box is open; they find TitleTicks past 10 and ask nothing.
  if (plan && platform().AskYesNo(u"前回の続きからゲームを始めますか？")) {
    Resume(*plan);
    return;
  }
  YomiText = kShiftPrompt;
  YomiShown = true;
  DrawFacts();
}

bool Game::OfferSaveFirst() {
  if (!HasGameToSave()) return true;
  const bool timerWasOn = TimerOn;
  TimerOn = false;
  DrawFacts();
  const bool save = platform().AskYesNo(kSaveQuestion);
  // A failed save has been told; what was to follow would not hold what the player asked for.
  const bool saved = !save || SaveGame();
  TimerOn = timerWasOn;
  DrawFacts();
  return saved;
}

bool Game::FormCloseQuery() {
  if (!HasGameToSave()) return true;
  const bool timerWasOn = TimerOn;
  TimerOn = false;
  DrawFacts();
  if (!platform().AskYesNo(kSaveQuestion)) return true;
  if (SaveGame()) return true;
  // The failure has been told. Closing now would lose the game played since the last save,
  // so the player chooses; staying keeps everything as it was before the close.
  if (platform().AskYesNo(kCloseWithoutSaving)) return true;
  CloseRequested = false;
  TimerOn = timerWasOn;
  DrawFacts();
  return false;
}

}  // namespace mojimori
