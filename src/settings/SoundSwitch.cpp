#include "settings/SoundSwitch.h"

#include <system_error>

#include "platform/IniFile.h"

namespace mojimori {

SoundSwitch::SoundSwitch(Platform& inner, std::filesystem::path settings)
    : inner_(inner), settings_(std::move(settings)) {}

bool SoundSwitch::Restore() {
  const IniFile ini(settings_);
  // Anything but an explicit "0" leaves the sounds on: a damaged value must not silence
  // the game without the player knowing.
  on_ = ini.ReadString(kSection, kKey, u"1") != u"0";
  return on_;
}

bool SoundSwitch::Toggle() {
  on_ = !on_;
  // The port's contract: a new sound cuts off the one playing, and a file that is not there
  // plays nothing. So an empty name silences at once.
  if (!on_) inner_.PlaySound({});

  std::error_code ec;
  std::filesystem::create_directories(settings_.parent_path(), ec);
  // Every other section of the file (the saved game's texts, the font) is kept as it is.
  IniFile ini(settings_);
  ini.WriteString(kSection, kKey, on_ ? u"1" : u"0");
  if (!ini.Save())
    inner_.ShowMessage(u"効果音の設定を保存できなかったため、次回の起動時には今の設定になりません。");
  return on_;
}

}  // namespace mojimori
