// A small program that runs one save of the game, for the test that kills it at every system
// call (kill_every_syscall.sh), and the next start that looks at what the save left.
//
//   save_driver first FOLDER   a new game, dealt and saved: the old save
//   save_driver save FOLDER    resumes it, plays one step, answers in the notebook, saves
//   save_driver check FOLDER   the next start: prints whether the saved game was offered and
//                              resumed, the first answer slot, and every file of the folder
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "model/Game.h"
#include "notebook/Notebook.h"
#include "platform/Cp932.h"
#include "platform/NullPlatform.h"

namespace {

using namespace mojimori;

class Desk : public NullPlatform {
 public:
  Desk() : NullPlatform(true) {}
  int questions = 0;
  bool AskYesNo(const std::u16string& q) override {
    ++questions;
    return NullPlatform::AskYesNo(q);
  }
};

struct Session {
  Desk desk;
  Game game;
  Notebook notebook;
  explicit Session(const std::filesystem::path& folder)
      : game(desk, AppPaths::Beside(folder)),
        notebook(folder / "data" / "Jukugocho.txt", [] { return std::string("2026-12-16"); }) {
    game.FormCreate();
    game.Seed(2024);
    notebook.Load();
    game.OnPlay = [this](const PlayEvent& e) { notebook.Take(e); };
    game.SaveAlong = {{notebook.File(), [this] { return notebook.TextToSave(); },
                       [this] { notebook.Saved(); }}};
  }
  void Title() {
    for (int i = 0; i < 10; ++i) game.Timer1Timer();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: save_driver first|save|check FOLDER\n";
    return 2;
  }
  const std::string mode = argv[1];
  const std::filesystem::path folder = argv[2];
  Session s(folder);
  if (mode == "first") {
    s.game.FormKeyDown(kVkShift);
    return s.game.SaveGame() ? 0 : 1;
  }
  s.Title();
  if (mode == "save") {
    if (s.game.NewGame()) return 1;
    s.game.FormKeyDown(s.game.state().CurCol < 4 ? kVkRight : kVkLeft);
    s.notebook.Take({PlayEventKind::Answered, {s.game.state().Mondai[0]}});
    // The marker calls bracket the save in a trace: nothing else touches these names.
    ::access("/mojimori-save-begins", F_OK);
    const bool saved = s.game.SaveGame();
    ::access("/mojimori-save-ends", F_OK);
    return saved ? 0 : 1;
  }
  if (mode == "check") {
    std::cout << "offered " << s.desk.questions << "\n";
    std::cout << "resumed " << (s.game.NewGame() ? 0 : 1) << "\n";
    std::cout << "kaitoran0 " << ToUtf8(s.game.state().Kaitoran[0]) << "\n";
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder / "data"))
      names.insert(e.path().filename().string());
    for (const std::string& n : names) std::cout << "file " << n << "\n";
    return 0;
  }
  return 2;
}
