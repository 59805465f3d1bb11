// Random play: tens of thousands of events a run, as a player and the window would send
// them, against the real game core. After every event the state's invariants are checked;
// at random moments the game is saved, the program "restarted" in the same folder and the
// saved game resumed, and the resumed state is compared with what was saved.
//
// The player is biased so that real games happen: most of the time it walks to the next
// character in the reverse of the deal order and eats it (which always spells the idioms),
// sometimes it wanders or eats the wrong character. Each run counts stage clears, perfect
// stages, failures, game clears and demonstrations, and requires every one of them.
//
// A failure prints its seed and the last events. Replay or soak one seed with
//   MOJIMORI_RANDOM_PLAY_SEED=<seed> [MOJIMORI_RANDOM_PLAY_EVENTS=<n>] core_tests
//   --gtest_filter='RandomPlay*'
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FakePlatform.h"
#include "GameFixture.h"
#include "RandomPlayHelpers.h"
#include "model/JukugoTable.h"
#include "platform/Cp932.h"

namespace mojimori::testing {
namespace {

const std::u16string kShiftPrompt = u"Shiftキーを押してください。";

// ---- the added-idiom file ----

struct AddedIdiom {
  std::u16string jukugo, imi, yomi;
};

// Idioms of the player's own, some of them copies of built-in idioms with other meanings, and
// every kind of text a player's editor can give: characters outside the Basic Multilingual
// Plane, variation selectors and combining marks, characters code page 932 lacks, white space
// around a line or inside an idiom, quotes, and entries that repeat one another.
std::vector<AddedIdiom> AddedIdioms() {
  const auto builtIn = [](int i) { return std::u16string(kBuiltInIdioms[i].Jukugo); };
  return {
      {u"森羅文字", u"森にあるすべての文字", u"しんらもじ"},
      {builtIn(0), u"自分で書いた意味", u"じぶんのよみ"},
      {u"葉上遊戯", u"葉の上で遊ぶこと", u"ようじょうゆうぎ"},
      {u"虫食文字", u"虫が文字を食べること", u"むしくいもじ"},
      {builtIn(57), u"同じ熟語の別の意味", u"べつのよみ"},
      {u"四字熟練", u"四字熟語に慣れること", u"よじじゅくれん"},
      {builtIn(169), u"最後の熟語の写し", u"さいごのよみ"},
      {u"緑葉千枚", u"たくさんの緑の葉", u"りょくようせんまい"},
      {u"𠮟咤激励", u"大声で励ますこと（𠮟は叱の正字）", u"しったげきれい"},
      {u"鷗鷺忘機", u"鷗と鷺のように無心でいること", u"おうろぼうき"},
      {u"葛\U000E0100城古道", u"異体字の葛\U000E0100で書いた熟語", u"かつらぎこどう"},
      {u"Cafe\u0301", u"合成用の記号が付いた文字", u"かふぇ"},
      {u"　森林浴場\t", u" 前後に空白のある行 ", u"\tしんりんよくじょう　"},
      {u"春夏 冬", u"\"秋がない\"", u"あきない"},
      {u"森羅文字", u"森にあるすべての文字", u"しんらもじ"},
      {u"葉上遊戯", u"同じ熟語に別の意味", u"はのうえのあそび"},
  };
}

// The file as a player would write it: 15 header lines, then three lines per idiom.
std::string AddedIdiomFile(const std::vector<AddedIdiom>& entries) {
  std::u16string text;
  for (int i = 0; i < 15; ++i) text += u"説明の行\n";
  for (const AddedIdiom& e : entries) text += e.jukugo + u"\n" + e.imi + u"\n" + e.yomi + u"\n";
  return ToUtf8(text);
}

// The second version of the file: two idioms gone, the rest in another order.
std::vector<AddedIdiom> EditedAddedIdioms() {
  std::vector<AddedIdiom> all = AddedIdioms();
  std::vector<AddedIdiom> edited;
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (it->jukugo != u"森羅文字" && it->jukugo != u"虫食文字") edited.push_back(*it);
  return edited;
}

// A record with no game in it and a low high score, so that new records happen.
std::string LowHighScoreRecord(int highScore) {
  std::string bytes(kRecordSize, '\0');
  for (int i = 0; i < 4; ++i) bytes[480 + i] = static_cast<char>((highScore >> (8 * i)) & 0xFF);
  return bytes;
}

// ---- the run ----

struct SeedConfig {
  std::uint64_t seed;
  bool addedIdioms;
  bool lowHighScore;
};

// How often each thing happened, by name.
using Tally = std::map<std::string, long>;

std::string TallyText(const Tally& t) {
  std::string out;
  for (const auto& [what, count] : t)
    out += (out.empty() ? "" : ", ") + what + " " + std::to_string(count);
  return out;
}

enum class Ev {
  Play,
  Right,
  Left,
  Down,
  Up,
  Space,
  Shift,
  Tick,
  Cancel,
  Demo,
  Menu,
  TimeOn,
  TimeOff,
  CloseYes,
  CloseNo,
  Crash,
  SaveNow,
  Idle
};

bool IsTick(const std::string& event) { return event == "Tick" || event.ends_with(" tick"); }

std::string KeyName(int key) {
  switch (key) {
    case kVkRight:
      return "Right";
    case kVkLeft:
      return "Left";
    case kVkDown:
      return "Down";
    case kVkUp:
      return "Up";
    case kVkSpace:
      return "Space";
    case kVkShift:
      return "Shift";
  }
  return std::to_string(key);
}

// Shared between the playing thread and the watchdog on the test's thread.
struct Progress {
  std::mutex mutex;
  std::deque<std::string> trail;  // the last events
  std::atomic<long> events{0};
  std::atomic<bool> done{false};

  void Push(std::string event) {
    std::lock_guard lock(mutex);
    trail.push_back(std::move(event));
    if (trail.size() > 30) trail.pop_front();
  }
  std::string Trail() {
    std::lock_guard lock(mutex);
    std::string out;
    for (const std::string& e : trail) out += "  " + e + "\n";
    return out;
  }
};

class RandomPlayer {
 public:
  RandomPlayer(SeedConfig config, long events, Progress& progress)
      : config_(config), budget_(events), progress_(progress), rng_(config.seed) {}

  // Plays the whole budget; returns false after the first fault, which it has reported.
  bool Run() {
    if (config_.addedIdioms) dir_.Write(u8"追加問題.txt", AddedIdiomFile(AddedIdioms()));
    if (config_.lowHighScore) dir_.Write("data/record2.dat", LowHighScoreRecord(300));
    NewProgram(false);
    while (ok_ && tally_["events"] < budget_) Step();
    return ok_;
  }
  const Tally& tally() const { return tally_; }
  // FNV-1a over the bytes of both files after every save of the run.
  std::uint64_t digest() const { return digest_; }

 private:
  Game& G() { return *game_; }

  // ---- random helpers ----
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int Pick(int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
  int RandomKey() {
    static constexpr int keys[] = {kVkRight, kVkLeft, kVkDown, kVkUp, kVkSpace};
    return keys[Pick(5)];
  }

  // ---- reporting ----
  std::string StateLine() {
    if (!game_) return "(no game)";
    const Game& g = G();
    std::ostringstream out;
    out << "Stage " << g.state().Stage << " Score " << g.state().Score << " Life " << g.state().Life << " Retry "
        << g.state().RetryCount << " Cur (" << g.state().CurRow << "," << g.state().CurCol << ") KaitoPos " << g.state().KaitoPos
        << " KaitoCount " << g.state().KaitoCount << " Seikai " << g.state().SeikaiCount << " Playing " << g.Playing()
        << " Paused " << g.Paused() << " DemoOn " << g.DemoOn() << " NewGame " << g.NewGame() << " Clear "
        << g.StageClear() << " Failed " << g.StageFailed() << " TimeLimitOn " << g.state().TimeLimitOn
        << " TimeLeft " << g.state().TimeLeft << " T1 " << g.state().form.T1.Checked << " Timer "
        << g.state().form.Timer1.Enabled << " residue " << model_.demoResidue;
    return out.str();
  }
  void Fail(const std::string& what, const std::vector<std::string>& details) {
    if (!ok_) return;
    ok_ = false;
    std::string text;
    for (const std::string& d : details) text += "  - " + d + "\n";
    ADD_FAILURE() << "random play seed " << config_.seed << " (added idioms " << config_.addedIdioms
                  << ", low high score " << config_.lowHighScore << "), event " << tally_["events"]
                  << ": " << what << "\n"
                  << text << "state: " << StateLine() << "\nlast events (oldest first):\n"
                  << progress_.Trail();
  }
  void Record(const std::string& event) {
    ++tally_["events"];
    progress_.events = tally_["events"];
    progress_.Push("#" + std::to_string(tally_["events"]) + " " + event);
  }
  void CheckState(const char* after) {
    const std::vector<std::string> bad = CheckInvariants(G(), model_);
    if (!bad.empty()) Fail(std::string("invariant broken after ") + after, bad);
  }

  // ---- a new run of the program in the same folder ----

  void StartGame() {
    game_ = std::make_unique<Game>(platform_, AppPaths::Beside(dir_.path()));
    game_->FormCreate();
    game_->Seed(rng_());
    model_ = PlayModel{};
    skill_ = 1.0;
  }

  // `afterRun`: a program ran before in this folder, so its high score must come back.
  void NewProgram(bool afterRun) {
    const int highScore = afterRun ? G().state().HighScore : (config_.lowHighScore ? 300 : 8100);
    if (config_.addedIdioms && afterRun && Chance(0.15)) {
      // The player edits the added-idiom file between two runs.
      tuikaVersion_ = 1 - tuikaVersion_;
      dir_.Write(u8"追加問題.txt",
                 AddedIdiomFile(tuikaVersion_ == 0 ? AddedIdioms() : EditedAddedIdioms()));
    }
    ++tally_["program starts"];
    game_.reset();
    StartGame();
    Record("program start");
    if (G().state().HighScore != highScore)
      Fail("the high score did not survive the restart",
           {"expected " + std::to_string(highScore) + ", got " + std::to_string(G().state().HighScore)});
    CheckState("start-up");
    if (!ok_) return;

    if (recordHasGame_ && Chance(0.15)) DirectLoad();
    if (!ok_) return;

    if (Chance(0.08)) {
      // Shift before the tenth tick: a new game at once, and no offer in this run.
      const int ticks = Pick(9);
      for (int i = 0; i < ticks && ok_; ++i) Tick("title tick");
      const std::size_t questions = platform_.questions.size();
      Key(kVkShift);
      for (int i = 0; i < 12 && ok_ && G().state().form.Timer1.Enabled; ++i) Tick("tick after early Shift");
      if (ok_ && platform_.questions.size() != questions)
        Fail("the offer to resume came after a Shift before the tenth tick", {});
      return;
    }

    const bool accept = Chance(0.85);
    platform_.answers.clear();
    platform_.answers.push_back(accept);
    ArmNestedTicks();
    const std::size_t questions = platform_.questions.size();
    const std::optional<Snapshot> saved = recordHasGame_ ? lastSaved_ : std::nullopt;
    for (int tick = 1; tick <= 10 && ok_; ++tick) {
      // The tenth tick resumes the saved round, with what the test knows about it.
      if (tick == 10 && saved && accept) ResumeModel(*saved);
      Tick(tick == 10 ? "tenth tick" : "title tick");
      if (!ok_) break;
      const std::size_t asked = platform_.questions.size() - questions;
      if (tick < 10 && asked != 0) Fail("the offer to resume came before the tenth tick", {});
      if (tick < 10) continue;
      platform_.whileAsking = nullptr;
      if (!recordHasGame_) {
        if (asked != 0) Fail("an offer to resume without a saved game", {});
        ExpectTitleWaits();
      } else if (asked != 1) {
        Fail("the tenth tick asked " + std::to_string(asked) + " questions about resuming", {});
      } else if (!accept) {
        ++tally_["declined offers"];
        ExpectTitleWaits();
      } else {
        ++tally_["resumed games"];
        Resumed(*saved, true);
      }
    }
    platform_.whileAsking = nullptr;
  }

  void ExpectTitleWaits() {
    if (!G().NewGame() || G().state().form.LblYomi.Caption != kShiftPrompt || !G().state().form.LblYomi.Visible)
      Fail("after the tenth tick without resuming, the title does not wait for Shift", {});
  }

  // LoadGame called by hand right after start-up: exactly the saved state, no tick involved.
  void DirectLoad() {
    ++tally_["direct loads"];
    Record("LoadGame()");
    ResumeModel(*lastSaved_);
    if (!G().LoadGame()) {
      Fail("LoadGame refused a record that SaveGame wrote", {});
      return;
    }
    std::vector<std::string> diff =
        CompareResumed(*lastSaved_, G(), savedTuikaVersion_ == tuikaVersion_, false);
    // Without the title duty the title itself is still up.
    std::erase_if(diff, [](const std::string& d) {
      return d.starts_with("NewGame") || d.starts_with("banner visible");
    });
    if (!diff.empty()) Fail("LoadGame did not restore the saved game", diff);
    if (!ok_) return;
    // That run is thrown away; the next one resumes the normal way.
    game_.reset();
    StartGame();
    Record("program start");
  }

  void Resumed(const Snapshot& saved, bool viaTick) {
    const bool ended = saved.stageClear || saved.stageFailed;
    // The tick that accepted the offer goes on to its countdown when play is live at once.
    const bool countdown = viaTick && saved.t1Checked && (saved.playing || !ended);
    ResumeModel(saved);
    if (countdown && saved.timeLeft <= 1) {
      ++tally_["resumes run out at once"];  // the resuming tick ran the clock out at once
      return;
    }
    const std::vector<std::string> diff =
        CompareResumed(saved, G(), savedTuikaVersion_ == tuikaVersion_, countdown);
    if (!diff.empty()) Fail("the resumed game differs from the saved one", diff);
    CheckState("resuming");
  }

  void ResumeModel(const Snapshot& saved) {
    // Resuming marks every entry with the text of an added idiom of the round and counts each
    // one per slot; an idiom the file lacks is appended and counted once.
    std::vector<std::u16string> tuika = G().state().TuikaJukugo;
    std::vector<bool> marked(tuika.size(), false);
    int counted = 0;
    for (int k = 0; k < 6; ++k) {
      if (saved.mondaiIndex[k] < 170) continue;
      int equal = static_cast<int>(std::count(tuika.begin(), tuika.end(), saved.mondai[k]));
      if (equal == 0) {
        tuika.push_back(saved.mondai[k]);
        marked.push_back(false);
        equal = 1;
      }
      counted += equal;
      for (std::size_t e = 0; e < tuika.size(); ++e)
        if (tuika[e] == saved.mondai[k]) marked[e] = true;
    }
    model_.tuikaCountAhead =
        counted - static_cast<int>(std::count(marked.begin(), marked.end(), true));
    model_.dealt = true;
    model_.demoResidue = saved.model.demoResidue || saved.demoOn;
    model_.kaitoClamped = saved.model.kaitoClamped || saved.kaitoCount == 6;
  }

  // Ticks that arrive while a question box is open, as the toolkit's nested loop sends them.
  void ArmNestedTicks() {
    const int ticks = Chance(0.3) ? 1 + Pick(3) : 0;
    if (ticks == 0) {
      platform_.whileAsking = nullptr;
      return;
    }
    platform_.whileAsking = [this, ticks] {
      if (insideQuestion_) return;
      insideQuestion_ = true;
      for (int i = 0; i < ticks; ++i)
        game_->Timer1Timer();
      insideQuestion_ = false;
    };
  }

  // ---- the events ----

  bool Saveable() { return !G().NewGame() && !(G().state().Stage == 5 && G().StageClear()); }

  Ev Choose() {
    Game& g = G();
    const bool timer = g.state().form.Timer1.Enabled;
    const bool demoRunning = g.DemoOn() && g.state().form.BtnDemo.Caption == u"停止";
    const bool cancel = g.state().form.BtnCancel.Enabled;
    const bool demo = g.state().form.BtnDemo.Enabled;
    std::vector<std::pair<Ev, double>> w;
    auto add = [&](Ev e, double weight, bool allowed = true) {
      if (allowed && weight > 0) w.emplace_back(e, weight);
    };
    // Rare interruptions while a demonstration runs, so that most of them play to the end.
    if (demoRunning) {
      add(Ev::Tick, 400, timer);
      add(Ev::Demo, 0.3, demo);
      add(Ev::Menu, 0.2);
      add(Ev::Cancel, 0.2, cancel);
      add(Ev::Shift, 0.2);
      add(Ev::Space, 0.1);
      add(Ev::Right, 0.1);
      add(Ev::TimeOn, 0.03);
      add(Ev::TimeOff, 0.03);
      add(Ev::CloseYes, 0.15);
      add(Ev::SaveNow, 0.1);
      add(Ev::Crash, 0.03);
    } else if (g.DemoOn()) {
      add(Ev::Demo, 20, demo);
      add(Ev::Menu, 2);
      add(Ev::Cancel, 3, cancel);
      add(Ev::Shift, 3);
      add(Ev::Tick, 2, timer);
      add(Ev::TimeOn, 1);
      add(Ev::TimeOff, 1);
      add(Ev::CloseYes, 3);
      add(Ev::CloseNo, 0.5);
      add(Ev::SaveNow, 1);
      add(Ev::Crash, 0.5);
    } else if (g.Playing()) {
      add(Ev::Play, 300);
      add(Ev::Tick, 60, timer);
      add(Ev::Menu, 2);
      add(Ev::Shift, 1);
      add(Ev::Cancel, 0.6, cancel);
      add(Ev::Demo, 1, demo);
      add(Ev::TimeOn, 0.12);
      add(Ev::TimeOff, 0.12);
      add(Ev::CloseYes, 0.15);
      add(Ev::CloseNo, 0.04);
      add(Ev::Crash, 0.03);
      add(Ev::SaveNow, 0.2);
      add(Ev::Idle, 0.4, g.state().TimeLimitOn && timer);
    } else {
      add(Ev::Shift, 40);
      add(Ev::Tick, 40, timer);
      add(Ev::Demo, 4, demo);
      add(Ev::Cancel, 2, cancel);
      add(Ev::Menu, 2);
      add(Ev::Space, 1.5);
      add(Ev::Right, 1);
      add(Ev::Left, 1);
      add(Ev::Down, 1);
      add(Ev::Up, 1);
      add(Ev::TimeOn, 0.6);
      add(Ev::TimeOff, 0.6);
      // A finished stage and a pause are the moments a player most often leaves the game.
      const bool breather = g.StageClear() || g.StageFailed() || g.Paused();
      add(Ev::CloseYes, breather ? 3 : 0.4);
      add(Ev::CloseNo, 0.1);
      add(Ev::Crash, 0.05);
      add(Ev::SaveNow, breather ? 3 : 0.3);
    }
    std::vector<double> weights;
    for (const auto& [e, weight] : w) weights.push_back(weight);
    std::discrete_distribution<int> choose(weights.begin(), weights.end());
    return w[static_cast<std::size_t>(choose(rng_))].first;
  }

  // The player's next key: towards the next character in the reverse of the deal order.
  int SmartKey() {
    const Game& g = G();
    int best = -1;
    for (int i = 0; i < 25; ++i) {
      const TMap& leaf = g.state().Map[i / 5][i % 5];
      if (leaf.Moji.empty() || leaf.JukugoNo < 0) continue;
      const auto rank = [&](int j) {
        return g.state().Map[j / 5][j % 5].JukugoNo * 10 - g.state().Map[j / 5][j % 5].MojiNo;
      };
      if (best < 0 || rank(i) > rank(best)) best = i;
    }
    if (best < 0) return RandomKey();
    const TMap& cur = g.state().Map[g.state().CurRow][g.state().CurCol];
    if (!cur.Moji.empty()) {
      if (g.state().CurRow * 5 + g.state().CurCol == best || Chance(0.5)) return kVkSpace;
      // Leaves the wrong character for an empty leaf: a life.
      static constexpr int dr[4] = {0, 0, 1, -1}, dc[4] = {1, -1, 0, 0};
      static constexpr int key[4] = {kVkRight, kVkLeft, kVkDown, kVkUp};
      for (int d = 0; d < 4; ++d) {
        const int r = g.state().CurRow + dr[d], c = g.state().CurCol + dc[d];
        if (r >= 0 && r < 5 && c >= 0 && c < 5 && g.state().Map[r][c].Moji.empty()) return key[d];
      }
      return kVkSpace;
    }
    if (const auto k = StepToward(g, best / 5, best % 5)) return *k;
    // Earlier mistakes walled the target in: any character that can be reached.
    for (int i = 0; i < 25; ++i)
      if (!g.state().Map[i / 5][i % 5].Moji.empty())
        if (const auto k = StepToward(g, i / 5, i % 5)) return *k;
    return RandomKey();
  }

  void Step() {
    const Ev ev = Choose();
    switch (ev) {
      case Ev::Play:
        Key(Chance(skill_) ? SmartKey() : RandomKey());
        break;
      case Ev::Right:
        Key(kVkRight);
        break;
      case Ev::Left:
        Key(kVkLeft);
        break;
      case Ev::Down:
        Key(kVkDown);
        break;
      case Ev::Up:
        Key(kVkUp);
        break;
      case Ev::Space:
        Key(kVkSpace);
        break;
      case Ev::Shift:
        Key(kVkShift);
        break;
      case Ev::Tick:
        Tick("Tick");
        break;
      case Ev::Idle: {
        // The player walks away from a timed round: ticks until something ends it.
        const int limit = 2500;
        for (int i = 0; i < limit && ok_ && G().Playing() && G().state().form.Timer1.Enabled; ++i)
          Tick("Idle tick");
        break;
      }
      case Ev::Cancel:
        Button(true);
        break;
      case Ev::Demo:
        Button(false);
        break;
      case Ev::Menu:
        Menu();
        break;
      case Ev::TimeOn:
        TimeLimit(true);
        break;
      case Ev::TimeOff:
        TimeLimit(false);
        break;
      case Ev::CloseYes:
        Close(true);
        break;
      case Ev::CloseNo:
        Close(false);
        break;
      case Ev::Crash:
        Record("the program is killed");
        NewProgram(true);
        break;
      case Ev::SaveNow:
        SaveNow();
        break;
    }
  }

  // Everything an event may have done that the test counts, and the model's bookkeeping.
  struct Before {
    std::size_t sounds;
    bool playing, paused, demoOn, blinking;
    int dealtCount;
  };
  Before Mark() {
    const Game& g = G();
    return {platform_.sounds.size(),
            g.Playing(),
            g.Paused(),
            g.DemoOn(),
            g.state().Blinking,
            g.state().JukugoUsedCount + g.state().TuikaUsedCount};
  }
  void After(const Before& b, const char* event, bool dealt) {
    Game& g = G();
    for (std::size_t i = b.sounds; i < platform_.sounds.size(); ++i) {
      const std::string& s = platform_.sounds[i];
      if (s == "seikai.wav" && !b.demoOn) ++tally_["correct answers"];
      if (s == "buzz02.wav") ++tally_["wrong answers"];
      if (s == "fanfare4.wav") ++tally_["stage clears"];
      if (s == "fanfare2.wav") ++tally_["stage clears"], ++tally_["perfect stages"];
      if (s == "fanfare5.wav") {
        ++tally_["stage clears"], ++tally_["game clears"];
        recordHasGame_ = false;  // the record now only keeps the high score
        CheckRecordAfterGameClear();
      }
      if (s == "ending1.wav") {
        ++tally_["failures"];
        const std::string e = event;
        if (!g.state().form.ImgNyoro.Visible)
          ++tally_["failures by lost lives"];
        else if (e == "Space")
          ++tally_["failures by wrong answers"];
        else if (IsTick(event))
          ++tally_["failures by time-out"];
        if (g.state().form.LblMsg.Caption.find(u"最初から") != std::u16string::npos)
          ++tally_["games lost after the last retry"];
      }
    }
    if (!b.blinking && g.state().Blinking) ++tally_["new high scores"];
    if (!b.demoOn && g.DemoOn()) {
      ++tally_["demonstrations"];
      model_.demoResidue = true;
    }
    if (b.demoOn && !g.DemoOn() && IsTick(event)) {
      // Only its own steps end a demonstration on a tick: it must have spelt all six idioms
      // and eaten the whole board, leaving the slot-0 idiom in the answer row.
      ++tally_["completed demonstrations"];
      std::u16string row;
      for (const Label& slot : g.state().form.LblKaito) row += slot.Caption;
      std::vector<std::string> bad;
      if (g.state().SeikaiCount != 6) bad.push_back("SeikaiCount " + std::to_string(g.state().SeikaiCount));
      if (CharactersOnBoard(g) != 0)
        bad.push_back(std::to_string(CharactersOnBoard(g)) + " characters left");
      if (row != g.state().Mondai[0])
        bad.push_back("answer row '" + U8(row) + "', slot 0 is '" + U8(g.state().Mondai[0]) + "'");
      if (g.state().form.LblMsg.Caption != u"Shiftキーを押すと再開します。")
        bad.push_back("bubble '" + U8(g.state().form.LblMsg.Caption) + "'");
      if (g.state().form.BtnDemo.Enabled || g.state().form.BtnCancel.Enabled)
        bad.push_back("a button is still enabled");
      if (!bad.empty()) Fail("a demonstration ended without completing the board", bad);
    }
    if (dealt) {
      ++tally_["rounds"];
      model_.dealt = true;
      model_.demoResidue = false;
      model_.kaitoClamped = false;
      const double skills[] = {1.0, 1.0, 1.0, 0.97, 0.97, 0.9, 0.75, 0.5};
      skill_ = skills[Pick(8)];
      const int now = g.state().JukugoUsedCount + g.state().TuikaUsedCount;
      if (now == 6 && b.dealtCount + 6 != 6) ++tally_["pool refreshes"];
      if (now == 6) model_.tuikaCountAhead = 0;  // the counters started again from nothing
      if (std::any_of(g.state().MondaiIndex.begin(), g.state().MondaiIndex.end(), [](int i) { return i >= 170; }))
        ++tally_["rounds with added idioms"];
      const std::vector<std::string> bad = CheckFreshDeal(g);
      if (!bad.empty())
        Fail(std::string("the board dealt by ") + event + " is not a proper deal", bad);
    }
    CheckState(event);
  }

  void CheckRecordAfterGameClear() {
    const std::string bytes = dir_.Read("data/record2.dat");
    auto field = [&](int offset) {
      std::uint32_t v = 0;
      for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
      return static_cast<int>(v);
    };
    if (bytes.size() != static_cast<std::size_t>(kRecordSize) || field(472) != 0 ||
        field(480) != G().state().HighScore)
      Fail("the record written at the game clear does not hold stage 0 and the high score", {});
  }

  void Key(int key) {
    const Before b = Mark();
    Record(KeyName(key));
    G().FormKeyDown(key);
    // Shift deals a new board unless it only ends a pause.
    const bool dealt = key == kVkShift && !b.playing && !b.paused;
    After(b, KeyName(key).c_str(), dealt);
  }

  void Tick(const char* name) {
    const Before b = Mark();
    Record(name);
    ++tally_["ticks"];
    G().Timer1Timer();
    After(b, name, false);
  }

  void Button(bool cancel) {
    const Before b = Mark();
    const bool wasRunning = G().state().form.BtnDemo.Caption == u"停止";
    Record(cancel ? "BtnCancelClick" : "BtnDemoClick");
    if (cancel) {
      ++tally_["resets"];
      G().BtnCancelClick();
      // The next attempt starts at once when a retry is left.
      After(b, "BtnCancelClick", G().Playing());
    } else {
      G().BtnDemoClick();
      if (wasRunning) ++tally_["paused demonstrations"];
      After(b, "BtnDemoClick", false);
    }
  }

  void Menu() {
    const Before b = Mark();
    Record("G1Click");
    G().G1Click();
    if (!b.paused && G().Paused()) ++tally_["time-limit pauses"];
    if (b.demoOn && G().state().form.BtnDemo.Caption == u"正解例" && !G().state().form.Timer1.Enabled)
      ++tally_["paused demonstrations"];
    After(b, "G1Click", false);
  }

  void TimeLimit(bool on) {
    // Timed play is the rarer mode to reach, so switching it on is accepted more often.
    const bool yes = Chance(on ? 0.7 : 0.35);
    platform_.answers.clear();
    platform_.answers.push_back(yes);
    ArmNestedTicks();
    const Before b = Mark();
    const bool checked = G().state().form.T1.Checked;
    Record(std::string(on ? "T1Click" : "T2Click") + (yes ? " answered Yes" : " answered No"));
    if (on)
      G().T1Click();
    else
      G().T2Click();
    platform_.whileAsking = nullptr;
    platform_.answers.clear();
    if (checked != G().state().form.T1.Checked) ++tally_["time-limit switches"];
    After(b, on ? "T1Click" : "T2Click", false);
  }

  void SaveNow() {
    if (!Saveable()) return;
    const Snapshot before = Capture(G(), model_);
    Record("SaveGame()");
    const std::size_t messages = platform_.messages.size();
    if (!G().SaveGame()) {
      Fail("SaveGame failed in a writable folder", {});
      return;
    }
    if (platform_.messages.size() != messages + 1 || platform_.messages.back() != u"保存しました。")
      Fail("SaveGame did not say 保存しました。", {});
    const std::vector<std::string> diff = CompareUnchanged(before, Capture(G(), model_));
    if (!diff.empty()) Fail("SaveGame changed the game", diff);
    Saved(before);
    CheckState("SaveGame()");
  }

  void Saved(const Snapshot& s) {
    ++tally_["saves"];
    // Every byte of every save goes into the run's digest.
    for (const char* file : {"data/record2.dat", "data/Settei2.ini"})
      for (const char c : dir_.Read(file)) {
        digest_ ^= static_cast<unsigned char>(c);
        digest_ *= 1099511628211ull;
      }
    if (s.demoOn)
      ++tally_["saves during a demonstration"];
    else if (s.paused)
      ++tally_["saves during a time-limit pause"];
    else if (s.stageClear)
      ++tally_["saves after a stage clear"];
    else if (s.stageFailed)
      ++tally_["saves after a failure"];
    else if (s.playing)
      ++tally_["saves in play"];
    // The saves that matter most here: texts only the UTF-8 form of the INI file keeps, and
    // added idioms that the file lists more than once.
    bool outside = false, repeated = false;
    const auto lost = [](const std::u16string& t) {
      return FromCp932(ToCp932(t)) != t || (!t.empty() && (t.front() == u' ' || t.back() == u' '));
    };
    for (int k = 0; k < 6; ++k) {
      if (s.mondaiIndex[k] < 170) continue;
      outside = outside || lost(s.mondai[k]) || lost(s.meaning[k]) || lost(s.reading[k]);
      repeated = repeated || std::count(G().state().TuikaJukugo.begin(), G().state().TuikaJukugo.end(),
                                        s.mondai[k]) > 1;
    }
    for (const std::u16string& caption : s.kaitoCaption) outside = outside || lost(caption);
    if (outside) ++tally_["saves with texts code page 932 cannot keep"];
    if (repeated) ++tally_["saves with an added idiom listed twice"];
    lastSaved_ = s;
    savedTuikaVersion_ = tuikaVersion_;
    recordHasGame_ = true;
  }

  void Close(bool answer) {
    const bool saveable = Saveable();
    const Snapshot before = Capture(G(), model_);
    platform_.answers.clear();
    platform_.answers.push_back(answer);
    const std::size_t questions = platform_.questions.size();
    const std::size_t messages = platform_.messages.size();
    Record(answer ? "FormCloseQuery answered Yes" : "FormCloseQuery answered No");
    G().FormCloseQuery();
    platform_.answers.clear();
    const std::size_t asked = platform_.questions.size() - questions;
    if (!saveable && asked != 0)
      Fail("closing at the title or after a game clear asked to save", {});
    if (saveable && asked != 1)
      Fail("closing a game in progress did not ask once whether to save", {});
    if (saveable && answer) {
      if (platform_.messages.size() != messages + 1 ||
          platform_.messages.back() != u"保存しました。")
        Fail("the save on closing did not say 保存しました。", {});
      Saved(before);
    }
    if (ok_) NewProgram(true);
  }

  SeedConfig config_;
  long budget_;
  Progress& progress_;
  std::mt19937_64 rng_;
  TempDir dir_;
  FakePlatform platform_;
  std::unique_ptr<Game> game_;
  PlayModel model_;
  Tally tally_;
  bool ok_ = true;
  double skill_ = 1.0;
  bool insideQuestion_ = false;
  bool recordHasGame_ = false;
  std::optional<Snapshot> lastSaved_;
  int tuikaVersion_ = 0, savedTuikaVersion_ = 0;
  std::uint64_t digest_ = 14695981039346656037ull;
};

// Plays one seed on its own thread so that a handler caught in an endless loop is reported
// with its seed and last events instead of hanging the whole test run.
bool PlaySeed(SeedConfig config, long events, Tally& total, std::uint64_t& digest) {
  auto progress = std::make_shared<Progress>();
  auto player = std::make_shared<RandomPlayer>(config, events, *progress);
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread worker([player, progress, finished] {
    player->Run();
    *finished = true;
  });
  long lastCount = -1;
  auto lastChange = std::chrono::steady_clock::now();
  while (!*finished) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const long now = progress->events;
    if (now != lastCount) {
      lastCount = now;
      lastChange = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - lastChange > std::chrono::seconds(15)) {
      ADD_FAILURE() << "random play seed " << config.seed << ": event " << now
                    << " has not returned for 15 s (an endless loop in the core)\nlast events "
                       "(oldest first; the last one hangs):\n"
                    << progress->Trail();
      // The stuck thread keeps the objects it uses; they are given up, not destroyed.
      worker.detach();
      return false;
    }
  }
  worker.join();
  for (const auto& [what, count] : player->tally()) total[what] += count;
  digest = player->digest();
  return true;
}

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

TEST(RandomPlay, InvariantsHoldAndSavedGamesResumeThroughLongRandomPlay) {
  std::vector<SeedConfig> seeds = {
      {20240601, false, false},
      {7, true, false},
      {1234567, true, true},
      {99, false, true},
  };
  long events = 20000;
  const long replaySeed = EnvNumber("MOJIMORI_RANDOM_PLAY_SEED", -1);
  if (replaySeed >= 0) {
    const auto s = static_cast<std::uint64_t>(replaySeed);
    seeds = {{s, s % 2 == 1, s % 3 == 0}};
    events = EnvNumber("MOJIMORI_RANDOM_PLAY_EVENTS", 100000);
  }

  Tally total;
  std::vector<std::uint64_t> digests;
  for (const SeedConfig& config : seeds) {
    std::uint64_t digest = 0;
    if (!PlaySeed(config, events, total, digest)) return;  // a stuck thread makes the rest unreliable
    digests.push_back(digest);
  }
  std::cout << "[ random play ] " << TallyText(total) << "\n";

  if (replaySeed >= 0) return;
  // The bytes of every save of the four runs, as the game wrote them before its rules
  // stopped reading the window's controls: the same events must still save the same files.
  // Regenerate only for an intended change of the file formats or of the rules. The two runs
  // with added idioms changed when the file gained idioms code page 932 cannot hold; with the
  // earlier eight idioms they still give 15884380390028299267 and 15444082004954074592.
  // Three changed when seven built-in meanings were reworded (千紫万紅, 前人未踏, 温故知新,
  // 博学多才, 一挙両得, 一期一会, 臥薪嘗胆): a save keeps the hint on show as text. With the
  // earlier meanings the same events give 11107941183715173134, 1258911733535155613 and
  // 7014542748329463726. The fourth changed again (from 3478648824923900641) when the game's
  // state became one phase: at its event 13394 the time limit is switched off in live timed
  // play and the question answered No. The flags then left play in no state at all (not
  // playing, paused, decided nor at the title), and the next Shift dealt a new round without
  // counting the attempt; now No leaves play live, as it always did for switching it on. The
  // events and saves before that one are the same. Three changed again when 29 meanings were
  // reworded so that no hint shows a later character of its idiom beyond the second grade
  // (from 15682330679884831257, 4141587188726573196 and 89323571270341864): the same events,
  // only the hint texts in the saves differ.
  const std::uint64_t expected[] = {5334565423925011100ull, 3761728884455915145ull,
                                    12938152827401821528ull, 601389697472485101ull};
  for (std::size_t i = 0; i < digests.size(); ++i)
    EXPECT_EQ(digests[i], expected[i]) << "the saves of seed " << seeds[i].seed << " differ";

  // The run must have reached every corner of the game it claims to cover.
  const char* const required[] = {
      "stage clears",
      "perfect stages",
      "game clears",
      "new high scores",
      "failures by lost lives",
      "failures by wrong answers",
      "failures by time-out",
      "games lost after the last retry",
      "resets",
      "demonstrations",
      "completed demonstrations",
      "paused demonstrations",
      "time-limit pauses",
      "time-limit switches",
      "saves",
      "resumed games",
      "declined offers",
      "direct loads",
      "pool refreshes",
      "rounds with added idioms",
      "saves with texts code page 932 cannot keep",
      "saves with an added idiom listed twice",
      "saves during a demonstration",
      "saves after a stage clear",
      "saves after a failure",
      "saves in play",
      "saves during a time-limit pause",
  };
  for (const char* what : required) EXPECT_GT(total[what], 0) << "no " << what << " in the run";
}

}  // namespace
}  // namespace mojimori::testing
