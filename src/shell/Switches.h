#pragma once
// The stored yes/no switches of the 設定 menu beyond the designed game, in one table: the key
// that keeps each in Settei2.ini, its default, its menu item and caption. The menus, the
// start-up and the front ends all read this table; a new switch is a new row here (and the
// code that asks SwitchOn for it).
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mojimori {

class IniFile;
class Platform;

// Which front end hosts the session: a few items exist only in one of them (the browser
// carries the player's files in and out through the menu; the desktop has a folder), and a
// switch may start otherwise for the browser's players.
enum class Host { Desktop, Browser };

enum class SwitchId { Sound, AutoReview, Practice, DueFirst, Furigana };

struct SwitchSpec {
  SwitchId Id;
  std::string_view Item;         // the menu item's name
  std::u16string_view Caption;   // with its Alt letter marked by "&"
  std::string_view Section;      // where Settei2.ini keeps it
  std::string_view Key;
  // Off-by-default switches turn on only for an explicit "1", on-by-default ones off only for
  // an explicit "0": a damaged value never changes how the game deals or whether it sounds.
  bool Default;
  std::u16string_view SaveFailed;  // told when the choice cannot be kept
  // The browser's default where it differs (its players are mostly children on school
  // tablets); nullopt: the same as the desktop's.
  std::optional<bool> BrowserDefault = std::nullopt;
};

constexpr bool DefaultOn(const SwitchSpec& s, Host host) {
  return host == Host::Browser && s.BrowserDefault ? *s.BrowserDefault : s.Default;
}

// In menu order (they stand at the end of 設定; see Layout() in Session.cpp).
inline constexpr std::array<SwitchSpec, 5> kSwitches = {{
    {SwitchId::Sound, "Sound1", u"効果音(&M)", "Sound", "Effects", true,
     u"効果音の設定を保存できなかったため、次回の起動時には今の設定になりません。"},
    {SwitchId::AutoReview, "AutoReview1", u"振り返りを自動で表示(&R)", "Review", "ShowAtEnd", false,
     u"振り返りの設定を保存できなかったため、次回の起動時には今の設定になりません。"},
    {SwitchId::Practice, "Practice1", u"苦手を練習(&P)", "Practice", "WeakFirst", false,
     u"苦手を練習の設定を保存できなかったため、次回の起動時には今の設定になりません。"},
    {SwitchId::DueFirst, "DueFirst1", u"復習を優先(&Y)", "Practice", "DueFirst", false,
     u"復習を優先の設定を保存できなかったため、次回の起動時には今の設定になりません。"},
    // Readings over the board's hint: the designed window is unchanged unless chosen; the
    // browser's players read the hints before they know the kanji.
    {SwitchId::Furigana, "Furigana1", u"ふりがなを表示(&U)", "Display", "Furigana", false,
     u"ふりがなの設定を保存できなかったため、次回の起動時には今の設定になりません。", true},
}};

const SwitchSpec& SpecOf(SwitchId id);
// The switch a menu item stands for, or nullptr.
const SwitchSpec* SwitchOfItem(std::string_view item);

// The switches' states, read from Settei2.ini once and written back one key at a time when
// the player flips one. Nothing is written until then, so a player who never does keeps the
// file's bytes.
class StoredSwitches {
 public:
  StoredSwitches(std::filesystem::path settings, Host host)
      : settings_(std::move(settings)), host_(host) {
    for (const SwitchSpec& s : kSwitches) on_[Index(s.Id)] = DefaultOn(s, host_);
  }

  // Every switch from the file as read (a missing or unreadable file: the host's defaults).
  void Restore(const IniFile& ini);
  bool On(SwitchId id) const { return on_[Index(id)]; }
  // Flips it and keeps it in the file (every other section stays as it is). A choice that
  // cannot be kept is told through `platform`; it holds for this run all the same.
  bool Toggle(SwitchId id, Platform& platform);

 private:
  static std::size_t Index(SwitchId id) { return static_cast<std::size_t>(id); }
  std::filesystem::path settings_;
  Host host_;
  std::array<bool, kSwitches.size()> on_{};
};

}  // namespace mojimori
