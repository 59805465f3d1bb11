#pragma once
// An on/off choice of the 設定 menu beyond the designed game, kept in Settei2.ini in a
// section of its own (every other section of the file stays as it is). Nothing is written
// until the player changes it, so a player who never does keeps the file's bytes.
//
// The two switches of the learning features:
//   振り返りを自動で表示  [Review]   ShowAtEnd=1  the round review shows itself after each attempt
//   苦手を練習            [Practice] WeakFirst=1  rounds deal the player's weak idioms first
#include <filesystem>
#include <string>

#include "platform/Platform.h"

namespace mojimori {

class SettingSwitch {
 public:
  struct Kind {
    const char* Section;
    const char* Key;
    // Told to the player when the choice cannot be kept.
    const char16_t* SaveFailed;
  };
  static constexpr Kind kAutoReview = {
      "Review", "ShowAtEnd", u"振り返りの設定を保存できなかったため、次回の起動時には今の設定になりません。"};
  static constexpr Kind kPractice = {
      "Practice", "WeakFirst", u"苦手を練習の設定を保存できなかったため、次回の起動時には今の設定になりません。"};

  // settings: the Settei2.ini file that keeps the choice. Off until Restore reads it on.
  SettingSwitch(Kind kind, std::filesystem::path settings, Platform& platform);

  bool On() const { return on_; }
  // Reads the choice (off unless the file says "1"); returns it for the menu item to show.
  bool Restore();
  // The menu item was chosen: flips the switch, keeps it and returns it. A choice that cannot be
  // kept is reported; it holds for this run all the same.
  bool Toggle();

 private:
  Kind kind_;
  std::filesystem::path settings_;
  Platform& platform_;
  bool on_ = false;
};

}  // namespace mojimori
