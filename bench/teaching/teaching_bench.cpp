// The benchmark of teaching: how many idioms a simulated learner still knows after 60 days of
// play, with the designed deal, 苦手を練習, 復習を優先, and an ideal FSRS flashcard schedule with
// as many meetings a day (the reference).
//
// The learner's memory of each idiom follows the FSRS-6 model with its own weights, drawn
// around the defaults (seeded). An idiom never seen is not known. At each meeting the learner
// recalls the idiom with the probability the model gives at that moment: recalled, it is
// spelled (a Good review of the learner's memory); not recalled, it is spelled wrongly (its
// own characters out of order) and the game reveals it (an Again review). An idiom the round
// ends before (three wrong answers fail an attempt) is not shown and changes nothing in the
// learner. The game is the real core: Game with the notebook connected as the session
// connects it, played through its keys; the clock is the benchmark's day.
//
//   mojimori_teaching [--rounds=10] [--days=60] [--seed=1] [--added=0]
//   (plus Google Benchmark's flags). --added=N puts N made-up idioms (four characters drawn
//   from those of the built-in idioms) into an added-idiom file, as a player who added idioms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Walk.h"
#include "model/Game.h"
#include "notebook/Fsrs.h"
#include "notebook/Learning.h"
#include "notebook/Notebook.h"
#include "platform/Characters.h"
#include "platform/Cp932.h"
#include "platform/Platform.h"

namespace mojimori {
namespace {

struct Settings {
  int rounds = 10;  // a day
  int days = 60;
  std::uint64_t seed = 1;
  int added = 0;  // idioms of an added-idiom file beside the 170 built in
};
Settings settings;

int Idioms() { return 170 + settings.added; }
constexpr int kFirstDay = 20454;  // 2026-01-01

// A quiet port: no pictures, no sounds, every question answered no.
class QuietPlatform : public Platform {
 public:
  std::optional<PictureSize> LoadPicture(const std::filesystem::path&) override { return PictureSize{40, 30}; }
  void PlaySound(const std::filesystem::path&) override {}
  bool AskYesNo(const std::u16string&) override { return false; }
  void ShowMessage(const std::u16string&) override {}
  void ReportProblem(const std::u16string&) override {}
  std::optional<Font> ChooseFont(const Font&) override { return std::nullopt; }
  std::vector<std::u16string> ScreenFonts() override { return {}; }
  bool OpenDocument(const std::filesystem::path&) override { return false; }
  bool OpenUrl(const std::string&) override { return false; }
  void ShowText(const std::u16string&, const std::u16string&) override {}
  void ShowAboutBox() override {}
};

// The learner: a memory per idiom under weights of its own.
class Learner {
 public:
  explicit Learner(std::uint64_t seed) : rng_(seed) {
    // The bounds ts-fsrs keeps each weight in.
    static constexpr std::array<std::pair<double, double>, 21> kBounds = {{
        {0.001, 100}, {0.001, 100}, {0.001, 100}, {0.001, 100}, {1, 10},    {0.001, 4},
        {0.001, 4},   {0.001, 0.75}, {0, 4.5},    {0, 0.8},     {0.001, 3.5}, {0.001, 5},
        {0.001, 0.25}, {0.001, 0.9}, {0, 4},      {0, 1},       {1, 6},     {0, 2},
        {0, 2},       {0.01, 0.8},  {0.1, 0.8}}};
    for (int i = 0; i < Idioms(); ++i) {
      std::array<double, 21> w = fsrs::kDefaultWeights;
      for (std::size_t k = 0; k < w.size(); ++k)
        w[k] = std::clamp(w[k] * std::exp(0.2 * Normal()), kBounds[k].first, kBounds[k].second);
      models_.emplace_back(w);
    }
    memory_.resize(Idioms());
    last_.resize(Idioms(), 0);
  }
  double Recall(int idiom, int day) const {
    if (!memory_[idiom]) return 0;
    return models_[idiom].Retrievability(day - last_[idiom], memory_[idiom]->Stability);
  }
  // One meeting: recalled or not, drawn with the chance of recall now.
  bool Meets(int idiom, int day) { return Uniform() < Recall(idiom, day); }
  // What the meeting did to the learner's memory (shown: recalled, or revealed after a miss).
  void Learns(int idiom, int day, bool recalled) {
    memory_[idiom] = models_[idiom].Next(memory_[idiom], day - last_[idiom],
                                          recalled ? fsrs::Rating::Good : fsrs::Rating::Again);
    last_[idiom] = day;
  }
  int Retained(int day) const {
    int n = 0;
    for (int i = 0; i < Idioms(); ++i) n += Recall(i, day) >= 0.9;
    return n;
  }

 private:
  double Uniform() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }
  double Normal() {
    const double u = std::max(Uniform(), 1e-12), v = Uniform();
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * 3.14159265358979323846 * v);
  }
  std::mt19937_64 rng_;
  std::vector<fsrs::Model> models_;
  std::vector<std::optional<fsrs::Memory>> memory_;
  std::vector<int> last_;
};

struct Taught {
  int retained = 0;       // recall >= 0.9 at the end of the last day
  int retainedWeek = 0;   // and a week later
  long meetings = 0;      // idioms dealt in attempts played (or cards shown)
  long recalled = 0;
  long notReached = 0;
  long stuck = 0;         // a wrong spelling the board did not allow: the attempt given up
};

enum class Deal { Designed, Weak, DueFirst };

// Whether the crawler can eat the leaves `order` in turn, over empty leaves only.
bool Walkable(const Game& g, const std::vector<std::pair<int, int>>& order) {
  std::array<std::array<bool, 5>, 5> full{};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) full[r][c] = !g.state().Map[r][c].Moji.empty();
  int row = g.state().CurRow, col = g.state().CurCol;
  for (const auto& [tr, tc] : order) {
    std::array<std::array<bool, 5>, 5> seen{};
    std::vector<std::pair<int, int>> queue{{row, col}};
    seen[row][col] = true;
    bool reached = false;
    for (std::size_t i = 0; i < queue.size() && !reached; ++i) {
      const auto [r, c] = queue[i];
      if (r == tr && c == tc) {
        reached = true;
        break;
      }
      if (full[r][c] && !(r == row && c == col)) continue;
      static constexpr int kSteps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
      for (const auto& s : kSteps) {
        const int nr = r + s[0], nc = c + s[1];
        if (nr < 0 || nr > 4 || nc < 0 || nc > 4 || seen[nr][nc]) continue;
        if (full[nr][nc] && !(nr == tr && nc == tc)) continue;
        seen[nr][nc] = true;
        queue.emplace_back(nr, nc);
      }
    }
    if (!reached) return false;
    full[tr][tc] = false;
    row = tr;
    col = tc;
  }
  return true;
}

void Eat(Game& g, std::pair<int, int> leaf) {
  const auto keys = testing::KeysTo(g, leaf.first, leaf.second);
  if (!keys) std::abort();  // Walkable said it could
  for (int key : *keys) g.FormKeyDown(key);
  g.FormKeyDown(kVkSpace);
}

// The leaves of slot `slot` in the order the learner eats them: as dealt when recalled; when
// not, its own characters out of order, the first order the board allows that spells no idiom
// of the round (the first character kept where it can be, so that its hint shows). nullopt
// when the board allows none.
std::optional<std::vector<std::pair<int, int>>> Spelling(const Game& g, int slot, bool recalled) {
  std::array<std::pair<int, int>, 4> leaves;
  for (int pos = 1; pos <= 4; ++pos) {
    const auto leaf = testing::FindDealt(g, slot, pos);
    if (!leaf) std::abort();
    leaves[pos - 1] = *leaf;
  }
  std::array<int, 4> p = {0, 1, 2, 3};
  do {
    std::u16string spelled;
    std::vector<std::pair<int, int>> o;
    for (int k : p) {
      o.push_back(leaves[k]);
      spelled += g.state().Map[leaves[k].first][leaves[k].second].Moji;
    }
    const bool anIdiom =
        std::find(g.state().Mondai.begin(), g.state().Mondai.end(), spelled) != g.state().Mondai.end();
    if (anIdiom == recalled && Walkable(g, o)) return o;
  } while (!recalled && std::next_permutation(p.begin(), p.end()));
  return std::nullopt;
}

// Plays one attempt. The learner knows at a glance which of the six it recalls, spells those
// first and then tries the others (each in the first slot from 5 down the board allows); three
// wrong answers end the attempt, and what is left is not reached.
void PlayAttempt(Game& g, Learner& learner, int day, Taught& out) {
  std::array<bool, 6> shown{}, recalled{};
  for (int slot = 0; slot < 6; ++slot) recalled[slot] = learner.Meets(g.state().MondaiIndex[slot], day);
  for (int answered = 0; answered < 6 && g.phase() == Phase::Playing; ++answered) {
    std::optional<std::vector<std::pair<int, int>>> order;
    int slot = -1;
    for (int pass = 0; pass < 2 && !order; ++pass)
      for (int s = 5; s >= 0 && !order; --s)
        if (!shown[s] && recalled[s] == (pass == 0)) {
          order = Spelling(g, s, recalled[s]);
          slot = s;
        }
    if (!order) {
      ++out.stuck;
      g.BtnCancelClick();  // the player gives up this board
      break;
    }
    for (const auto& leaf : *order) Eat(g, leaf);
    shown[slot] = true;
  }
  for (int slot = 0; slot < 6; ++slot) {
    ++out.meetings;
    if (!shown[slot]) {
      ++out.notReached;
      continue;
    }
    out.recalled += recalled[slot];
    learner.Learns(g.state().MondaiIndex[slot], day, recalled[slot]);
  }
}

// An added-idiom file of settings.added made-up idioms, in the game's own format.
void WriteAddedIdioms(Platform& platform, const std::filesystem::path& folder) {
  std::vector<std::u16string> moji;
  std::set<std::u16string> built;
  {
    Game g(platform, AppPaths::Beside(folder));
    g.FormCreate();
    std::set<std::u16string> seen;
    for (const std::u16string& idiom : g.state().Jukugo) {
      built.insert(idiom);
      for (const std::u16string& c : SplitCharacters(idiom))
        if (seen.insert(c).second) moji.push_back(c);
    }
  }
  std::mt19937_64 rng(settings.seed + 1000);
  std::string text;
  for (int line = 0; line < 15; ++line) text += "説明\n";
  std::set<std::u16string> made;
  while (static_cast<int>(made.size()) < settings.added) {
    std::u16string idiom;
    for (int k = 0; k < 4; ++k) idiom += moji[rng() % moji.size()];
    if (built.count(idiom) || !made.insert(idiom).second) continue;
    text += ToUtf8(idiom) + "\n意味" + std::to_string(made.size()) + "\nよみ\n";
  }
  std::FILE* f = std::fopen((folder / "追加問題.txt").c_str(), "wb");
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) std::abort();
}

Taught PlayGame(Deal deal) {
  QuietPlatform platform;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("mojimori-teaching-" + std::to_string(static_cast<int>(deal)));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "data");
  if (settings.added > 0) WriteAddedIdioms(platform, folder);
  Learner learner(settings.seed);
  Taught out;
  {
    Game g(platform, AppPaths::Beside(folder));
    g.FormCreate();
    g.Seed(settings.seed * 7919 + static_cast<std::uint64_t>(deal));
    if (g.state().TuikaCount != settings.added) std::abort();  // the file was not taken
    int day = kFirstDay;
    Notebook notebook(folder / "data" / "Jukugocho.txt", [&day] { return DateOfDay(day); });
    notebook.Load();
    ConnectNotebook(g, notebook, [deal] { return deal == Deal::Weak; },
                    [deal] { return deal == Deal::DueFirst; });
    for (int d = 0; d < settings.days; ++d, ++day) {
      for (int round = 0; round < settings.rounds;) {
        // To the next dealt attempt: past the title, a cleared or failed stage, a game over.
        for (int guard = 0; !(g.phase() == Phase::Playing && g.state().KaitoCount == 0); ++guard) {
          if (guard > 20) std::abort();
          g.FormKeyDown(kVkShift);
        }
        PlayAttempt(g, learner, day, out);
        ++round;
        // An attempt left open (a board given up deals the next at once) is played next.
      }
    }
    out.retained = learner.Retained(day - 1);
    out.retainedWeek = learner.Retained(day + 6);
  }
  std::filesystem::remove_all(folder);
  return out;
}

// The reference: a flashcard program with the same scheduler and as many cards a day, in
// rounds of six different cards: those due first (least likely remembered first), then new
// ones in table order, then the rest least likely remembered first. Every card shown is
// answered and seen.
Taught PlayFlashcards() {
  Learner learner(settings.seed);
  const fsrs::Model scheduler;
  std::vector<std::optional<fsrs::Memory>> memory(Idioms());
  std::vector<int> last(Idioms(), 0), due(Idioms(), 0);
  Taught out;
  int day = kFirstDay;
  for (int d = 0; d < settings.days; ++d, ++day) {
    for (int round = 0; round < settings.rounds; ++round) {
      std::vector<std::tuple<int, double, int>> order;
      for (int i = 0; i < Idioms(); ++i) {
        if (!memory[i]) {
          order.emplace_back(1, 0, i);
          continue;
        }
        const double r = scheduler.Retrievability(day - last[i], memory[i]->Stability);
        order.emplace_back(due[i] <= day ? 0 : 2, r, i);
      }
      std::stable_sort(order.begin(), order.end());
      for (int k = 0; k < 6; ++k) {
        const int i = std::get<2>(order[static_cast<std::size_t>(k)]);
        const bool recalled = learner.Meets(i, day);
        learner.Learns(i, day, recalled);
        const fsrs::Scheduled s = scheduler.Schedule(memory[i], day - last[i],
                                                     recalled ? fsrs::Rating::Good : fsrs::Rating::Again);
        memory[i] = s.After;
        last[i] = day;
        due[i] = day + s.Interval;
        ++out.meetings;
        out.recalled += recalled;
      }
    }
  }
  out.retained = learner.Retained(day - 1);
  out.retainedWeek = learner.Retained(day + 6);
  return out;
}

std::map<std::string, Taught> results;

void Report(benchmark::State& state, const std::string& name, Taught (*run)()) {
  Taught out;
  for (auto _ : state) out = run();
  results[name] = out;
  state.counters["retained"] = out.retained;
  state.counters["retained_wk"] = out.retainedWeek;
  state.counters["meetings"] = static_cast<double>(out.meetings);
  state.counters["per_1000"] = 1000.0 * out.retained / static_cast<double>(std::max(out.meetings, 1L));
  state.counters["not_reached"] = static_cast<double>(out.notReached);
  state.counters["stuck"] = static_cast<double>(out.stuck);
}

}  // namespace
}  // namespace mojimori

int main(int argc, char** argv) {
  using namespace mojimori;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) settings.rounds = std::atoi(argv[i] + 9);
    else if (std::strncmp(argv[i], "--days=", 7) == 0) settings.days = std::atoi(argv[i] + 7);
    else if (std::strncmp(argv[i], "--seed=", 7) == 0) settings.seed = std::strtoull(argv[i] + 7, nullptr, 10);
    else if (std::strncmp(argv[i], "--added=", 8) == 0) settings.added = std::atoi(argv[i] + 8);
    else rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  const struct {
    const char* name;
    Taught (*run)();
  } runs[] = {
      {"a_designed", [] { return PlayGame(Deal::Designed); }},
      {"b_weak_first", [] { return PlayGame(Deal::Weak); }},
      {"c_due_first", [] { return PlayGame(Deal::DueFirst); }},
      {"d_flashcards", PlayFlashcards},
  };
  for (const auto& r : runs)
    benchmark::RegisterBenchmark((std::string("Teaching/") + r.name).c_str(),
                                 [r](benchmark::State& s) { Report(s, r.name, r.run); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (results.size() != 4) return 0;  // a filter ran only some
  const auto per = [](const Taught& o) { return static_cast<double>(o.retained) / static_cast<double>(std::max(o.meetings, 1L)); };
  const Taught &a = results["a_designed"], &c = results["c_due_first"], &d = results["d_flashcards"];
  std::printf("\n%d idioms (%d added), %d rounds a day for %d days, seed %llu\n", Idioms(), settings.added, settings.rounds,
              settings.days, static_cast<unsigned long long>(settings.seed));
  std::printf("%-14s %9s %12s %9s %13s %11s %6s\n", "deal", "retained", "a week later", "meetings",
              "per 1000 met", "not reached", "stuck");
  for (const auto& [name, o] : results)
    std::printf("%-14s %9d %12d %9ld %13.2f %11ld %6ld\n", name.c_str(), o.retained, o.retainedWeek,
                o.meetings, 1000 * per(o), o.notReached, o.stuck);
  std::printf("(c)/(a) per meeting: %.3f   (c)/(d) per meeting: %.3f\n", per(c) / std::max(per(a), 1e-12),
              per(c) / std::max(per(d), 1e-12));
  return 0;
}
