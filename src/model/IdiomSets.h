#pragma once
// The sets of idioms the player chooses from in 設定 → 問題集. 標準 is the game as designed: the
// built-in table and the player's added idioms. Every other set is a file shipped beside the
// program that takes the built-in table's place: its idioms are dealt as added idioms are
// (idiom index 170 + k, after the player's own), so the record and the table stay as they are.
//
// The file (UTF-8, one idiom a line):
//   # lines starting with "#" explain the file to a reader; blank lines are skipped
//   モジモリ問題集 <TAB> name <TAB> number of idioms     the first other line
//   idiom <TAB> reading <TAB> meaning                  one line per idiom, as many as said
// A file that breaks any rule below is refused whole: it ships with the game, so damage means
// a broken install, and a half-read set would deal idioms nobody checked.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/TuikaFile.h"

namespace mojimori {

class IniFile;

enum class IdiomSetId { Standard, School };

struct IdiomSetSpec {
  IdiomSetId Id;
  std::u16string_view Name;     // shown, and kept in Settei2.ini: 標準, 小学生
  std::string_view Item;        // its menu item's name
  std::u16string_view Caption;  // the radio item's caption, with its Alt letter
  std::u8string_view File;      // beside the program (AppDir); empty for the built-in table
};

// In menu order: radio items under 設定 → 問題集 (their Alt letters are free in 設定).
inline constexpr std::u16string_view kIdiomSetMenuCaption = u"問題集(&Q)";
inline constexpr std::array<IdiomSetSpec, 2> kIdiomSets = {{
    {IdiomSetId::Standard, u"標準", "SetStandard1", u"標準(&N)", u8""},
    {IdiomSetId::School, u"小学生", "SetSchool1", u"小学生(&K)", u8"問題集_小学生.txt"},
}};

// Settei2.ini: the player's choice, and the set the saved game was dealt from (written by the
// save beside the round's texts; a save without it was dealt from 標準).
inline constexpr std::string_view kIdiomSetSection = "Set";
inline constexpr std::string_view kIdiomSetKey = "Name";
inline constexpr std::string_view kSavedSetSection = "RecordData";
inline constexpr std::string_view kSavedSetKey = "Set";

// The first line of a set file after its comments starts with this word.
inline constexpr std::u16string_view kIdiomSetMagic = u"モジモリ問題集";
// Limits of a set file: far above the shipped one, low enough to read at start-up at once.
inline constexpr std::size_t kMaxIdiomSetBytes = 1 << 20;
inline constexpr int kMaxIdiomSetEntries = 5000;
// A round deals six; a set that cannot fill one is not a set.
inline constexpr int kMinIdiomSetEntries = 6;
// The hint line holds a meaning of this many characters, as the built-in table's longest.
inline constexpr int kMaxIdiomSetImi = 38;
inline constexpr int kMaxIdiomSetYomi = 20;

const IdiomSetSpec& IdiomSetSpecOf(IdiomSetId id);
// The set of a name as Settei2.ini keeps it, or nullptr for a name that is no set.
const IdiomSetSpec* IdiomSetNamed(std::u16string_view name);
// The set a menu item stands for, or nullptr.
const IdiomSetSpec* IdiomSetOfItem(std::string_view item);

// A set file as read: its idioms, or why it cannot be used (Line is 1-based; 0 for the file
// as a whole).
struct IdiomSetRead {
  std::vector<TuikaEntry> Entries;
  std::size_t Line = 0;
  std::u16string Problem;  // empty when the file can be used
  bool ok() const { return Problem.empty(); }
};

// The file's bytes checked against every rule; `name` is the set the file must say it is.
IdiomSetRead ParseIdiomSet(std::string_view bytes, std::u16string_view name);
// The set's file beside the program, read and checked. Standard reads nothing.
IdiomSetRead ReadIdiomSet(const std::filesystem::path& appDir, const IdiomSetSpec& set);
// What the player is told when a chosen set cannot be used and the game deals 標準 instead.
std::u16string IdiomSetFallbackMessage(const IdiomSetSpec& set, const IdiomSetRead& read);

// The choice kept in Settei2.ini (標準 when none, or a name that is no set).
IdiomSetId StoredIdiomSet(const IniFile& settings);
// What a save writes beside the round's texts, in the same commit: the set the game was
// dealt from (GameState::SetInUse), so that the next start resumes it with that set. A game
// of 標準 writes nothing unless an earlier save named another set (the file stays as designed).
void WriteSavedIdiomSet(IniFile& ini, IdiomSetId dealtFrom);

}  // namespace mojimori
