#include "settings/SettingSwitch.h"

#include <system_error>

#include "platform/IniFile.h"

namespace mojimori {

SettingSwitch::SettingSwitch(Kind kind, std::filesystem::path settings, Platform& platform)
    : kind_(kind), settings_(std::move(settings)), platform_(platform) {}

bool SettingSwitch::Restore() {
  const IniFile ini(settings_);
  // Only an explicit "1" turns a learning feature on: a damaged value must not change how
  // the game deals or what pops up.
  on_ = ini.ReadString(kind_.Section, kind_.Key, u"0") == u"1";
  return on_;
}

bool SettingSwitch::Toggle() {
  on_ = !on_;
  std::error_code ec;
  std::filesystem::create_directories(settings_.parent_path(), ec);
  IniFile ini(settings_);
  ini.WriteString(kind_.Section, kind_.Key, on_ ? u"1" : u"0");
  if (!ini.Save()) platform_.ShowMessage(kind_.SaveFailed);
  return on_;
}

}  // namespace mojimori
