#pragma once
// 熟語帳, the player's idiom notebook: for every idiom met in play, how often it was dealt,
// answered correctly and missed, and when it was last met. It watches the game through the
// game's play events and keeps its own file beside the saved game; the game never asks it
// anything.
//
// An attempt is open from its deal until it ends (cleared, failed, given up, or handed to the
// demonstration); the idioms dealt in it that the player had not answered when it ended are
// missed. A deal that finds an attempt still open ends that one first (the time-limit mode
// was changed, or the program was closed without saving). The open attempt is kept in the
// file too, so that a saved and resumed game goes on counting where it stopped.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/PlayEvents.h"

namespace mojimori {

enum class LastResult { None, Answered, Missed };

struct IdiomRecord {
  int Dealt = 0;
  int Answered = 0;
  int Missed = 0;
  std::string LastMet;  // "YYYY-MM-DD", empty before the first meeting
  LastResult Last = LastResult::None;
  friend bool operator==(const IdiomRecord&, const IdiomRecord&) = default;
};

// An idiom of the open attempt and whether the player has answered it yet.
struct OpenIdiom {
  std::u16string Idiom;
  bool Answered = false;
  friend bool operator==(const OpenIdiom&, const OpenIdiom&) = default;
};

// Today's local date as "YYYY-MM-DD".
std::string LocalDate();

class Notebook {
 public:
  // The file name inside the folder of the saved game.
  static constexpr std::string_view kFileName = "Jukugocho.txt";
  // The most of a notebook file that is read: some 100 000 idioms, ten times the 170 built-in
  // ones and the most an added-idiom file can bring. A longer file is not one the game wrote
  // and is treated as damaged, so that start-up never spends long on it.
  static constexpr std::size_t kMaxFileBytes = 4 << 20;
  // What the player is told when the notebook cannot be written.
  static constexpr std::u16string_view kSaveFailed = u"熟語帳を保存できませんでした。";

  // file: where the notebook lives. today: the date of a meeting (tests pass a fixed one).
  // report: tells the player about a problem (a damaged file, a failed write).
  Notebook(std::filesystem::path file, std::function<std::string()> today = LocalDate,
           std::function<void(const std::u16string&)> report = {});

  enum class LoadResult { Missing, Loaded, KeptAside, Unusable };
  // Reads the file. A missing file is an empty notebook. A damaged or unreadable one is
  // renamed aside (never overwritten) and the notebook starts empty; when even that fails the
  // notebook starts empty and never writes, so the old file stays as it was.
  LoadResult Load();
  // Where a damaged file was put aside by the last Load, if it was.
  const std::optional<std::filesystem::path>& KeptAsidePath() const { return keptAside_; }

  // Writes the whole notebook atomically when anything changed since it was read or last
  // written. False when the write fails or writing is off (the caller tells the player).
  bool Save();
  bool Changed() const { return dirty_; }
  // For a save of the game, which writes the notebook in the same commit as the record: the
  // file's new text, or nullopt when nothing needs writing (nothing changed, or writing is off).
  // Saved() is told once that commit stands.
  std::optional<std::string> TextToSave() const;
  void Saved() { dirty_ = false; }

  // The game's play hook.
  void Take(const PlayEvent& event);

  // The record of an idiom by its text, or nullptr before its first meeting.
  const IdiomRecord* Find(const std::u16string& idiom) const;
  const std::map<std::u16string, IdiomRecord>& Records() const { return records_; }
  const std::vector<OpenIdiom>& OpenAttempt() const { return open_; }
  const std::filesystem::path& File() const { return file_; }

  // The file's text, and reading it back; nullopt for text that is not a valid notebook.
  std::string ToText() const;
  struct Contents {
    std::map<std::u16string, IdiomRecord> records;
    std::vector<OpenIdiom> open;
  };
  static std::optional<Contents> Parse(std::string_view text);

 private:
  void EndAttempt();
  void SaveOrReport();

  std::filesystem::path file_;
  std::function<std::string()> today_;
  std::function<void(const std::u16string&)> report_;
  std::map<std::u16string, IdiomRecord> records_;
  std::vector<OpenIdiom> open_;
  std::optional<std::filesystem::path> keptAside_;
  bool writable_ = true;
  bool dirty_ = false;
};

}  // namespace mojimori
