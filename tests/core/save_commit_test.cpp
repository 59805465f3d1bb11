// A save of the record, the INI file and the notebook is one commit: killed at any of its
// steps, or failing at any of them, it leaves after the next start the old saved game whole
// or the new one whole, with the notebook that belongs to it, offered, and nothing else.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>

#include "GameFixture.h"
#include "notebook/Notebook.h"
#include "platform/SafeFile.h"

namespace mojimori::testing {
namespace {

constexpr int kKilled = 77;

const char* StepName(FileStep step) {
  switch (step) {
    case FileStep::Create: return "create";
    case FileStep::Mode: return "mode";
    case FileStep::Write: return "write";
    case FileStep::Flush: return "fsync";
    case FileStep::Backup: return "link old";
    case FileStep::Journal: return "journal in place";
    case FileStep::Rename: return "rename";
    case FileStep::SyncFolder: return "fsync folder";
    case FileStep::Commit: return "commit";
    case FileStep::Remove: return "remove";
    case FileStep::Restore: return "restore";
  }
  return "?";
}

class SaveCommitTest : public GameTest {
 protected:
  std::unique_ptr<Notebook> notebook;
  struct Files {
    std::string record, ini, notebook;
    bool operator==(const Files&) const = default;
  };
  Files old, fresh;

  void TearDown() override { SetFileFaultHook(nullptr); }

  std::filesystem::path Data() const { return dir.path() / "data"; }
  Files OnDisk() const {
    return {dir.Read("data/record2.dat"), dir.Read("data/Settei2.ini"), dir.Read("data/Jukugocho.txt")};
  }
  void PutOnDisk(const Files& f) const {
    dir.Write("data/record2.dat", f.record);
    dir.Write("data/Settei2.ini", f.ini);
    dir.Write("data/Jukugocho.txt", f.notebook);
  }
  std::set<std::string> DataFiles() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Data()))
      names.insert(e.path().filename().string());
    return names;
  }
  // The notebook beside the game, as the main window attaches it.
  void Watch(Game& g) {
    notebook = std::make_unique<Notebook>(Data() / "Jukugocho.txt", [] { return std::string("2026-12-16"); });
    notebook->Load();
    g.OnPlay = [this](const PlayEvent& e) { notebook->Take(e); };
    Notebook* nb = notebook.get();
    g.SaveAlong = {{nb->File(), [nb] { return nb->TextToSave(); }, [nb] { nb->Saved(); }}};
  }
  // A saved game just after the deal, then the same game a step further: the second save
  // differs from the first in all three files.
  Game& SaveThenPlayOn() {
    Game& g = Start(2024);
    Watch(g);
    g.FormKeyDown(kVkShift);
    EXPECT_TRUE(g.SaveGame());
    old = OnDisk();
    g.FormKeyDown(g.state().CurCol < 4 ? kVkRight : kVkLeft);
    notebook->Take({PlayEventKind::Answered, {g.state().Mondai[0]}});
    // What the second save writes, found by making it once.
    EXPECT_TRUE(g.SaveGame());
    fresh = OnDisk();
    EXPECT_NE(old.record, fresh.record);
    EXPECT_NE(old.ini, fresh.ini);
    EXPECT_NE(old.notebook, fresh.notebook);
    return g;
  }

  // The next start, beside the game still in play here: which save stands, with a failure
  // for anything else.
  std::string NextStart() {
    FakePlatform desk;
    desk.answers = {true};
    Game next(desk, AppPaths::Beside(dir.path()));
    next.FormCreate();
    next.Seed(777);
    Notebook nb(Data() / "Jukugocho.txt");
    const Notebook::LoadResult loaded = nb.Load();
    for (int i = 0; i < 10; ++i) next.Timer1Timer();
    const Files now = OnDisk();
    const bool isNew = now == fresh;
    EXPECT_TRUE(now == old || isNew) << "a mixture of the two saves";
    EXPECT_EQ(loaded, Notebook::LoadResult::Loaded);
    EXPECT_EQ(desk.questions.size(), 1u) << "the saved game was not offered";
    EXPECT_FALSE(next.NewGame()) << "the saved game was not resumed";
    EXPECT_EQ(next.state().Kaitoran[0].empty(), !isNew);
    EXPECT_EQ(DataFiles(), (std::set<std::string>{"Jukugocho.txt", "Settei2.ini", "record2.dat"}))
        << "leftovers";
    return isNew ? "new" : "old";
  }
};

// Every step of a save, in a child process that dies just before it (a kill), and in this
// process made to fail (a full disk, an I/O error). The table shows where each lands.
TEST_F(SaveCommitTest, KilledOrFailingAtEveryStepTheNextStartFindsOneWholeSave) {
  Game& g = SaveThenPlayOn();
  std::ostringstream table;
  table << " k  step              file                  killed  failed (what the player was told)\n";
  int steps = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    PutOnDisk(old);
    notebook->Take({PlayEventKind::Answered, {g.state().Mondai[0]}});  // unsaved again
    ASSERT_TRUE(notebook->Changed());
    // The step's name, from the child that died at it.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      int count = 0;
      SetFileFaultHook([&](FileStep step, const std::filesystem::path& target) {
        if (++count != k) return true;
        const std::string what = std::string(StepName(step)) + "\t" + target.filename().string();
        [[maybe_unused]] const ssize_t n = write(pipeFds[1], what.data(), what.size());
        _exit(kKilled);
      });
      g.SaveGame();
      _exit(0);
    }
    close(pipeFds[1]);
    char buffer[256];
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 0) {
      steps = k - 1;
      break;
    }
    ASSERT_EQ(WEXITSTATUS(status), kKilled);
    const std::string what(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    const std::string killed = NextStart();

    // The same step failing instead: the player is told the truth, and the next start agrees.
    PutOnDisk(old);
    notebook->Take({PlayEventKind::Answered, {g.state().Mondai[0]}});
    platform.messages.clear();
    int count = 0;
    SetFileFaultHook([&](FileStep, const std::filesystem::path&) { return ++count != k; });
    const bool told = g.SaveGame();
    SetFileFaultHook(nullptr);
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(notebook->Changed(), !told) << "the notebook's idea of being saved is wrong";
    const std::string failed = NextStart();
    EXPECT_EQ(failed, told ? "new" : "old");

    // Temporary files by their part: "new", "old", "journal".
    const std::size_t tab = what.find('\t');
    std::string file = what.substr(tab + 1);
    if (file.starts_with(".mojimori-tmp-")) file = "(temporary)" + file.substr(file.rfind('.'));
    table << std::setw(2) << k << "  " << std::left << std::setw(18) << what.substr(0, tab)
          << std::setw(22) << file << std::setw(8) << killed << failed
          << (told ? " (saved)" : " (not saved)") << std::right << "\n";
    ASSERT_LT(k, 60);
  }
  std::cout << table.str();
  // Three files of four steps each (made, mode, written, flushed), three second names, the
  // journal's four steps and a flush, three renames, a flush, the commit, a flush, three
  // second names removed.
  EXPECT_EQ(steps, 12 + 3 + 4 + 1 + 3 + 1 + 1 + 1 + 3);
}

}  // namespace
}  // namespace mojimori::testing
