// Built on SimpleIni (Debian's libsimpleini-dev header), set up to behave as Windows does:
//  - The whole file is decoded from code page 932 and handed to the parser as UTF-8. In
//    code page 932 the second byte of a character can be '[', '\', ']' or an ASCII letter, so
//    a byte-level parser would end section names early and fold different characters
//    together when it compares names without case; in UTF-8 no byte of a multi-byte
//    character is ASCII.
//  - CSimpleIniA (not CSimpleIniCaseA, which is the case-sensitive one) compares names with
//    SI_GenericNoCase, which folds only 'A'-'Z', so Japanese names stay intact.
//  - Multi-key mode keeps every duplicate in file order; a read takes the value that came
//    first, as GetPrivateProfileString does. (Without multi-key SimpleIni keeps the last.)
//    Duplicate sections are merged, the first one's keys first.
//  - Values are trimmed of spaces and tabs by the parser; quotes are kept as they are and
//    multi-line values are off, as in the Windows calls.
#define SI_NO_CONVERSION   // plain char storage: our bytes are already UTF-8
#define SI_IMPLEMENTATION  // Debian ships the template bodies behind this switch
#include <SimpleIni.h>

#include "platform/IniFile.h"

#include <climits>

#include "platform/Cp932.h"
#include "platform/SafeFile.h"

namespace mojimori {

struct IniFile::Impl {
  CSimpleIniA ini{false, true, false};
  std::filesystem::path file;
  std::optional<std::string> original;
  bool unreadable = false;  // the file exists but could not be read
  Impl() { ini.SetSpaces(false); }

  void Parse(std::string_view cp932) {
    const std::string utf8 = ToUtf8(FromCp932(cp932));
    ini.LoadData(utf8.data(), utf8.size());
  }

  // The first value of the key in file order, or nullptr.
  const char* First(std::string_view section, std::string_view key) const {
    const std::string s(section), k(key);
    CSimpleIniA::TNamesDepend values;
    if (!ini.GetAllValues(s.c_str(), k.c_str(), values)) return nullptr;
    const char* best = nullptr;
    int order = INT_MAX;
    for (const auto& v : values)
      if (v.nOrder < order) {
        order = v.nOrder;
        best = v.pItem;
      }
    return best;
  }
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

IniFile::IniFile(std::filesystem::path file) : impl_(std::make_unique<Impl>()) {
  impl_->file = std::move(file);
  // One byte past the limit tells a file that is too long from one that just fits.
  impl_->original = ReadFileBytes(impl_->file, kMaxBytes + 1);
  if (impl_->original && impl_->original->size() > kMaxBytes) {
    // Not a file the game wrote: its lines up to the limit count, the rest is not read, and
    // it is never written back, as that would drop the rest.
    std::string& bytes = *impl_->original;
    bytes.resize(kMaxBytes);
    const std::size_t lastBreak = bytes.find_last_of("\r\n");
    bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    impl_->unreadable = true;
  }
  if (impl_->original) {
    impl_->Parse(*impl_->original);
  } else {
    std::error_code ec;
    impl_->unreadable = std::filesystem::exists(impl_->file, ec) || ec;
  }
}

IniFile IniFile::FromBytes(std::string_view cp932) {
  IniFile file;
  file.impl_->Parse(cp932);
  return file;
}

bool IniFile::Exists() const { return impl_->original.has_value(); }

const std::optional<std::string>& IniFile::OriginalBytes() const { return impl_->original; }

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
  return impl_->First(section, key) != nullptr;
}

std::optional<std::u16string> IniFile::Find(std::string_view section, std::string_view key) const {
  const char* value = impl_->First(section, key);
  if (!value) return std::nullopt;
  return FromUtf8(value);
}

std::u16string IniFile::ReadString(std::string_view section, std::string_view key,
                                   const std::u16string& defaultValue) const {
  return Find(section, key).value_or(defaultValue);
}

void IniFile::WriteString(std::string_view section, std::string_view key,
                          std::u16string_view value) {
  std::u16string flat(value);
  for (char16_t& c : flat)
    if (c == u'\r' || c == u'\n') c = u' ';
  const std::string s(section), k(key), v = ToUtf8(flat);
  // Replace mode drops the duplicates, so the value written is the one read back.
  impl_->ini.SetValue(s.c_str(), k.c_str(), v.c_str(), nullptr, true);
}

std::string IniFile::ToBytes() const {
  std::string utf8;
  impl_->ini.Save(utf8, false);
  // Windows writes CR LF; SimpleIni writes the host's line end.
  std::string lines;
  lines.reserve(utf8.size() + utf8.size() / 8);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    if (utf8[i] == '\n') lines += '\r';
    lines += utf8[i];
  }
  return ToCp932(FromUtf8(lines));
}

std::optional<std::string> IniFile::BytesToSave() const {
  if (impl_->unreadable) return std::nullopt;
  std::string bytes = ToBytes();
  if (bytes.size() > kMaxBytes) return std::nullopt;
  return bytes;
}

bool IniFile::Save() const {
  if (impl_->file.empty()) return false;
  const std::optional<std::string> bytes = BytesToSave();
  return bytes && WriteFileAtomically(impl_->file, *bytes);
}

}  // namespace mojimori
