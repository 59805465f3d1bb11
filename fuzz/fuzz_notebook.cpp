// The notebook's reader on arbitrary bytes: it must never crash; what it keeps must be in
// bounds (memories, dates, days), tell the same today whatever the values, and write back as
// a file it reads again to the same notebook.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "notebook/Fsrs.h"
#include "notebook/Notebook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mojimori;
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("mojimori-fuzz-notebook-" + std::to_string(getpid()));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / "Jukugocho.txt";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                              static_cast<std::streamsize>(size));
  Notebook nb(file, [] { return std::string("2026-12-16"); });
  if (nb.Load() != Notebook::LoadResult::Loaded) return 0;
  const int today = nb.TodayNumber();
  for (const auto& [idiom, r] : nb.Records()) {
    if (!r.HasMemory()) {
      if (r.Stability != 0 || !r.Reviewed.empty() || !r.Due.empty()) __builtin_trap();
      continue;
    }
    const auto reviewed = DayNumber(r.Reviewed), due = DayNumber(r.Due);
    if (!reviewed || !due || *reviewed > today || *due < *reviewed ||
        *due > *reviewed + fsrs::kMaxInterval)
      __builtin_trap();
    if (!(r.Stability >= fsrs::kMinStability && r.Stability <= fsrs::kMaxStability) ||
        !(r.Difficulty >= fsrs::kMinDifficulty && r.Difficulty <= fsrs::kMaxDifficulty))
      __builtin_trap();
    const MemoryNow m = nb.MemoryOf(idiom);
    if (!(m.Retrievability >= 0 && m.Retrievability <= 1) || m.DueInDays < 0) __builtin_trap();
  }
  const NotebookSummary s = nb.Summary();
  if (s.DueToday < 0 || s.Learned < 0 || s.DaysInARow < 0) __builtin_trap();
  if (nb.Series(90).size() != 90) __builtin_trap();
  const auto back = Notebook::Parse(nb.ToText());
  if (!back || back->records != nb.Records() || back->open != nb.OpenAttempt() ||
      back->days != nb.Days() || back->bounded != 0)
    __builtin_trap();
  return 0;
}
