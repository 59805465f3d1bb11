// The INI reader on arbitrary bytes: it never fails, and what it writes back reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const mojimori::IniFile ini = mojimori::IniFile::FromBytes(bytes);
  const auto value = ini.Find("RecordData", "Kaitoran0");
  (void)ini.HasKey("Font", "Name");
  mojimori::IniFile copy = mojimori::IniFile::FromBytes(ini.ToBytes());
  // Text that code page 932 cannot hold comes back as replacement marks; anything else must
  // survive the round trip.
  if (!(value && value->find(u'\uFFFD') != std::u16string::npos) &&
      copy.Find("RecordData", "Kaitoran0") != value)
    __builtin_trap();
  copy.WriteString("Font", "Name", u"ＭＳ Ｐゴシック");
  if (copy.ReadString("font", "name", u"") != u"ＭＳ Ｐゴシック") __builtin_trap();
  return 0;
}
