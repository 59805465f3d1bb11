#include "shell/Switches.h"

#include <system_error>

#include "platform/IniFile.h"
#include "platform/Platform.h"

namespace mojimori {

static_assert([] {
  for (std::size_t i = 0; i < kSwitches.size(); ++i)
    if (static_cast<std::size_t>(kSwitches[i].Id) != i) return false;
  return true;
}(), "kSwitches is indexed by SwitchId");

const SwitchSpec& SpecOf(SwitchId id) { return kSwitches[static_cast<std::size_t>(id)]; }

const SwitchSpec* SwitchOfItem(std::string_view item) {
  for (const SwitchSpec& s : kSwitches)
    if (s.Item == item) return &s;
  return nullptr;
}

void StoredSwitches::Restore(const IniFile& ini) {
  for (const SwitchSpec& s : kSwitches) {
    const std::u16string value = ini.ReadString(s.Section, s.Key, u"");
    on_[Index(s.Id)] = DefaultOn(s, host_) ? value != u"0" : value == u"1";
  }
}

bool StoredSwitches::Toggle(SwitchId id, Platform& platform) {
  const SwitchSpec& s = SpecOf(id);
  bool& on = on_[Index(id)];
  on = !on;
  std::error_code ec;
  std::filesystem::create_directories(settings_.parent_path(), ec);
  IniFile ini(settings_);
  ini.WriteString(s.Section, s.Key, on ? u"1" : u"0");
  if (!ini.Save()) platform.ShowMessage(std::u16string(s.SaveFailed));
  return on;
}

}  // namespace mojimori
