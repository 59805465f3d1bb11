// Plays a seeded game from a script through the real core handlers and leaves the files the
// game wrote (data/record2.dat, data/Settei2.ini, data/Jukugocho.txt) in the program folder.
// Built natively and with emscripten; ctest runs both on the same script and compares the files
// byte for byte (compare.cmake).
//   mojimori_play FOLDER SCRIPT
//
// The script has one command a line ('#' starts a comment):
//   seed N              the seed of the next start (4242 until set)
//   write NAME          the lines up to "end" become the file NAME in the program folder
//                       (UTF-8, CR LF line ends), e.g. 追加問題.txt before a start
//   start               a run of the program: a new game in the folder, its notebook loaded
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
//   demo | reset | timelimit | newgame    the 正解例 and リセット buttons, the 時間制限 and
//                       新しいゲーム menu items
//   close               the window is closed (the save question), the notebook saved
//   expect WHAT N       stage, score, life, retries, judged (answers), correct, highscore,
//                       questions or messages must be N
// Any failure (an unknown command, a walk that does not exist, an expectation not met) ends
// the program with status 1 and the line it failed at.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "Walk.h"
#include "model/Game.h"
#include "notebook/Notebook.h"
#include "platform/Cp932.h"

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
    if (command == "start") return Start();
    if (command == "answers") {
      for (std::string a; args >> a;) platform_.answers.push_back(a == "yes");
      return "";
    }
    if (command == "close") return Close();
    if (!game_) return "no game: start first";
    Game& g = *game_;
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
    } else if (command == "reset") {
      g.BtnCancelClick();
    } else if (command == "timelimit") {
      g.T1Click();
    } else if (command == "newgame") {
      g.G1Click();
    } else if (command == "expect") {
      std::string what;
      if (!(args >> what >> a)) return "expect needs a name and a number";
      const std::map<std::string, std::function<int()>> kFacts = {
          {"stage", [&] { return g.state().Stage; }},
          {"score", [&] { return g.state().Score; }},
          {"life", [&] { return g.state().Life; }},
          {"retries", [&] { return g.state().RetryCount; }},
          {"judged", [&] { return g.state().KaitoCount; }},
          {"correct", [&] { return g.state().SeikaiCount; }},
          {"highscore", [&] { return g.state().HighScore; }},
          {"questions", [&] { return static_cast<int>(platform_.questions.size()); }},
          {"messages", [&] { return static_cast<int>(platform_.messages.size()); }}};
      const auto it = kFacts.find(what);
      if (it == kFacts.end()) return "unknown fact " + what;
      const int actual = it->second();
      if (actual != a) return what + " is " + std::to_string(actual);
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
  std::string Start() {
    if (game_) return "the previous run was not closed";
    std::filesystem::create_directories(folder_ / "data");
    game_ = std::make_unique<Game>(platform_, AppPaths::Beside(folder_));
    game_->FormCreate();
    game_->Seed(seed_);
    // The notebook as the front end sets it up, with a fixed day so the file is the same
    // wherever and whenever the script runs.
    notebook_ = std::make_unique<Notebook>(game_->Paths().DataDir / std::string(Notebook::kFileName),
                                           [] { return std::string("2026-12-16"); });
    notebook_->Load();
    game_->OnPlay = [this](const PlayEvent& e) { notebook_->Take(e); };
    return "";
  }
  std::string Close() {
    if (!game_) return "no game to close";
    game_->FormCloseQuery();
    const bool saved = notebook_->Save() || !notebook_->Changed();
    game_.reset();
    notebook_.reset();
    return saved ? "" : "the notebook was not saved";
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
    for (int i = 0; i < n; ++i) game_->Timer1Timer();
  }
  void Press(int key) {
    game_->FormKeyDown(key);
    Tick(1);
  }
  bool WalkTo(int slot, int pos) {
    const auto dealt = FindDealt(*game_, slot, pos);
    if (!dealt) return false;
    const auto keys = KeysTo(*game_, dealt->first, dealt->second);
    if (!keys) return false;
    for (int key : *keys) Press(key);
    return true;
  }

  std::filesystem::path folder_;
  FakePlatform platform_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<Notebook> notebook_;
  std::uint64_t seed_ = 4242;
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
