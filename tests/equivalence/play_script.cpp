// Plays a seeded game from a script through the application shell (Session) and the real core
// handlers, as both front ends drive them, and leaves the files the game wrote
// (data/record2.dat, data/Settei2.ini, data/Jukugocho.txt) in the program folder. Built
// natively and with emscripten; ctest runs both on the same script and compares the files byte
// for byte (compare.cmake).
//   mojimori_play FOLDER SCRIPT
//
// The script has one command a line ('#' starts a comment):
//   seed N              the seed of the next start (4242 until set)
//   write NAME          the lines up to "end" become the file NAME in the program folder
//                       (UTF-8, CR LF line ends), e.g. 追加問題.txt before a start
//   start [browser]     a run of the program: a session in the folder (the desktop's unless
//                       "browser"), started as the front ends start it
//   answers yes|no ...  answers to the next questions, in order (no once they run out)
//   tick N              N ticks of the 100 ms timer
//   press KEY [N]       shift, space, left, right, up or down, N times, a tick after each
//   walk SLOT POS       arrow keys to the leaf dealt character POS of slot SLOT
//   eat SLOT POS        walk there and press space
//   idiom SLOT          eat the slot's four characters in order
//   leave SLOT POS      walk onto that character and step back off it (a life is lost)
//   eatany SLOT         eat the first reachable character of slots SLOT down to 0
//   perfect             answer the six slots (5 down to 0, an order that always clears)
//   dealuntil IDIOM     perfect rounds and Shift until a round deals IDIOM (UTF-8)
//   demo | reset        the 正解例 and リセット buttons
//   menu                a menu opened and closed again without a choice
//   choose ITEM         a menu opened and its item ITEM chosen (T1, Sound1, Exit1, ...); when
//                       the close sequence says close, the run ends
//   timelimit           choose T1
//   close               the window's close button: the close sequence; the run ends when it
//                       says close and goes on when the player stays
//   hide                the browser's page hidden: the game paused and saved without asking
//   gone                the run ends with nothing more (a tab closed after hide, a kill)
//   faults on|off       from now on every file put into place fails (a full disk), or none
//   expect WHAT N       stage, score, life, retries, judged (answers), correct, highscore,
//                       questions, messages, problems, or reviews (shown by themselves, asked
//                       after every event as the front ends ask) must be N
// Any failure (an unknown command, a walk that does not exist, an expectation not met) ends
// the program with status 1 and the line it failed at.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "Walk.h"
#include "model/Game.h"
#include "platform/Cp932.h"
#include "platform/SafeFile.h"
#include "shell/Session.h"

namespace mojimori::testing {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Player {
 public:
  explicit Player(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Runs one line; an empty string when it went well, else why not.
  std::string Run(const std::string& command, std::istringstream& args) {
    if (command == "seed") return (args >> seed_) ? "" : "seed needs a number";
    if (command == "start") return Start(args);
    if (command == "answers") {
      for (std::string a; args >> a;) platform_.answers.push_back(a == "yes");
      return "";
    }
    if (command == "close") return Close();
    if (command == "faults") {
      std::string state;
      args >> state;
      if (state != "on" && state != "off") return "faults needs on or off";
      if (state == "on")
        SetFileFaultHook([](FileStep step, const std::filesystem::path&) { return step != FileStep::Rename; });
      else
        SetFileFaultHook(nullptr);
      return "";
    }
    if (command == "expect") return Expect(args);
    if (!session_) return "no game: start first";
    Session& s = *session_;
    Game& g = s.game();
    int a = 0, b = 0;
    if (command == "tick") {
      if (!(args >> a)) return "tick needs a count";
      Tick(a);
    } else if (command == "press") {
      std::string key;
      args >> key;
      static const std::map<std::string, int> kKeys = {
          {"shift", kVkShift}, {"space", kVkSpace}, {"left", kVkLeft},
          {"right", kVkRight}, {"up", kVkUp},       {"down", kVkDown}};
      const auto it = kKeys.find(key);
      if (it == kKeys.end()) return "unknown key " + key;
      if (!(args >> a)) a = 1;
      for (int i = 0; i < a; ++i) Press(it->second);
    } else if (command == "walk" || command == "eat") {
      if (!(args >> a >> b)) return command + " needs a slot and a position";
      if (!WalkTo(a, b)) return "no walk to that character";
      if (command == "eat") Press(kVkSpace);
    } else if (command == "leave") {
      if (!(args >> a >> b)) return "leave needs a slot and a position";
      const auto dealt = FindDealt(g, a, b);
      const auto keys = dealt ? KeysTo(g, dealt->first, dealt->second) : std::nullopt;
      if (!keys || keys->empty()) return "no walk to that character";
      for (int key : *keys) Press(key);
      static const std::map<int, int> kBack = {
          {kVkLeft, kVkRight}, {kVkRight, kVkLeft}, {kVkUp, kVkDown}, {kVkDown, kVkUp}};
      Press(kBack.at(keys->back()));
    } else if (command == "idiom") {
      if (!(args >> a)) return "idiom needs a slot";
      for (int pos = 1; pos <= 4; ++pos) {
        if (!WalkTo(a, pos)) return "no walk to character " + std::to_string(pos);
        Press(kVkSpace);
      }
    } else if (command == "eatany") {
      if (!(args >> a)) return "eatany needs a slot";
      for (int slot = a; slot >= 0; --slot)
        for (int pos = 1; pos <= 4; ++pos)
          if (WalkTo(slot, pos)) {
            Press(kVkSpace);
            return "";
          }
      return "no character within reach";
    } else if (command == "perfect") {
      return Perfect();
    } else if (command == "dealuntil") {
      std::string idiom;
      args >> idiom;
      const std::u16string wanted = FromUtf8(idiom);
      for (int round = 0; round < 60; ++round) {
        for (const std::u16string& dealt : g.state().Mondai)
          if (dealt == wanted) return "";
        if (std::string error = Perfect(); !error.empty()) return error;
        Press(kVkShift);
      }
      return "not dealt in 60 rounds";
    } else if (command == "demo") {
      g.BtnDemoClick();
      Asked();
    } else if (command == "reset") {
      g.BtnCancelClick();
      Asked();
    } else if (command == "menu") {
      s.MenuOpened();
    } else if (command == "choose" || command == "timelimit") {
      std::string item = "T1";
      if (command == "choose" && !(args >> item)) return "choose needs an item";
      return Choose(item);
    } else if (command == "hide") {
      s.SaveOnHide();
    } else if (command == "gone") {
      session_.reset();
    } else {
      return "unknown command " + command;
    }
    return "";
  }

  std::string Write(const std::string& name, const std::string& utf8) {
    const std::filesystem::path file = folder_ / std::u8string(name.begin(), name.end());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << utf8;
    return out.good() ? "" : "cannot write " + name;
  }

  // What the game told the player that no script expects (a failed write, say), shown with
  // the result so that a difference between the builds is easy to follow.
  void Report() const {
    for (const std::u16string& p : platform_.problems) std::printf("problem: %s\n", ToUtf8(p).c_str());
    for (const std::u16string& m : platform_.messages) std::printf("message: %s\n", ToUtf8(m).c_str());
  }

 private:
  // What the player was asked and told counts across runs; the game's facts need a run.
  std::string Expect(std::istringstream& args) {
    std::string what;
    int expected = 0;
    if (!(args >> what >> expected)) return "expect needs a name and a number";
    const Game* g = session_ ? &session_->game() : nullptr;
    const std::map<std::string, std::function<int()>> kFacts = {
        {"questions", [&] { return static_cast<int>(platform_.questions.size()); }},
        {"messages", [&] { return static_cast<int>(platform_.messages.size()); }},
        {"problems", [&] { return static_cast<int>(platform_.problems.size()); }},
        {"reviews", [&] { return reviews_; }},
        {"stage", [&] { return g->state().Stage; }},
        {"score", [&] { return g->state().Score; }},
        {"life", [&] { return g->state().Life; }},
        {"retries", [&] { return g->state().RetryCount; }},
        {"judged", [&] { return g->state().KaitoCount; }},
        {"correct", [&] { return g->state().SeikaiCount; }},
        {"highscore", [&] { return g->state().HighScore; }}};
    static const std::set<std::string> kTold = {"questions", "messages", "problems", "reviews"};
    const auto it = kFacts.find(what);
    if (it == kFacts.end()) return "unknown fact " + what;
    if (!g && !kTold.count(what)) return "no game: start first";
    const int actual = it->second();
    return actual == expected ? "" : what + " is " + std::to_string(actual);
  }
  std::string Start(std::istringstream& args) {
    if (session_) return "the previous run was not closed";
    std::string host;
    args >> host;
    if (!host.empty() && host != "browser") return "unknown host " + host;
    std::filesystem::create_directories(folder_ / "data");
    // A fixed day for the notebook, so that its file is the same wherever and whenever the
    // script runs.
    session_ = std::make_unique<Session>(platform_, AppPaths::Beside(folder_),
                                         host.empty() ? Host::Desktop : Host::Browser,
                                         [] { return std::string("2026-12-16"); });
    session_->Start();
    session_->game().Seed(seed_);
    return "";
  }
  std::string Close() {
    if (!session_) return "no game to close";
    if (session_->CloseQuery() == Session::CloseAnswer::Close) session_.reset();
    return "";
  }
  std::string Choose(const std::string& item) {
    session_->MenuOpened();
    const FrontAction action = session_->Choose(item);
    if (action == FrontAction::Close) session_.reset();
    else Asked();
    return "";
  }
  // What a front end asks at the end of every event it forwards.
  void Asked() {
    if (session_ && session_->ReviewDue()) ++reviews_;
  }
  std::string Perfect() {
    for (int slot = 5; slot >= 0; --slot)
      for (int pos = 1; pos <= 4; ++pos) {
        if (!WalkTo(slot, pos)) return "no walk to slot " + std::to_string(slot);
        Press(kVkSpace);
      }
    return "";
  }
  void Tick(int n) {
    for (int i = 0; i < n; ++i) {
      session_->game().Timer1Timer();
      Asked();
    }
  }
  void Press(int key) {
    session_->game().FormKeyDown(key);
    Asked();
    Tick(1);
  }
  bool WalkTo(int slot, int pos) {
    Game& g = session_->game();
    const auto dealt = FindDealt(g, slot, pos);
    if (!dealt) return false;
    const auto keys = KeysTo(g, dealt->first, dealt->second);
    if (!keys) return false;
    for (int key : *keys) Press(key);
    return true;
  }

  std::filesystem::path folder_;
  FakePlatform platform_;
  std::unique_ptr<Session> session_;
  std::uint64_t seed_ = 4242;
  int reviews_ = 0;
};

int Play(const std::filesystem::path& folder, const std::filesystem::path& script) {
  std::istringstream lines(ReadAll(script));
  if (lines.str().empty()) {
    std::fprintf(stderr, "%s: no script\n", script.string().c_str());
    return 1;
  }
  Player player(folder);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream args(line);
    std::string command;
    if (!(args >> command) || command[0] == '#') continue;
    std::string error;
    if (command == "write") {
      std::string name, text;
      args >> name;
      for (std::string body; std::getline(lines, body) && body != "end";) {
        ++number;
        text += body + "\r\n";
      }
      ++number;
      error = player.Write(name, text);
    } else {
      error = player.Run(command, args);
    }
    if (!error.empty()) {
      std::fprintf(stderr, "%s:%d: %s: %s\n", script.string().c_str(), number, line.c_str(),
                   error.c_str());
      player.Report();
      return 1;
    }
  }
  player.Report();
  return 0;
}

}  // namespace
}  // namespace mojimori::testing

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mojimori_play FOLDER SCRIPT\n");
    return 2;
  }
  return mojimori::testing::Play(argv[1], argv[2]);
}
