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
//  - A text that the code page cannot give back is kept by writing the whole file in UTF-8
//    instead (ToBytes).
#define SI_NO_CONVERSION   // plain char storage: our bytes are already UTF-8
#define SI_IMPLEMENTATION  // Debian ships the template bodies behind this switch
#include <SimpleIni.h>

#include "platform/IniFile.h"

#include <climits>

#include "platform/Cp932.h"
#include "platform/SafeFile.h"

namespace mojimori {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

namespace {

// The entries the game writes itself, each with the most UTF-16 units its value holds.
struct OwnEntry {
  std::string_view section;
  std::string_view key;
  std::size_t units;
};
constexpr std::size_t kAnswerLineUnits = IniFile::kMaxIdiomUnits + IniFile::kMaxTextUnits + 2;
constexpr OwnEntry kOwnEntries[] = {
#define MOJIMORI_TUIKA(n)                                 \
  {"TuikaMondai" #n, "Jukugo", IniFile::kMaxIdiomUnits}, \
  {"TuikaMondai" #n, "Imi", IniFile::kMaxTextUnits},     \
  {"TuikaMondai" #n, "Yomi", IniFile::kMaxTextUnits},
    MOJIMORI_TUIKA(0) MOJIMORI_TUIKA(1) MOJIMORI_TUIKA(2)
    MOJIMORI_TUIKA(3) MOJIMORI_TUIKA(4) MOJIMORI_TUIKA(5)
#undef MOJIMORI_TUIKA
    {"RecordData", "Kaitoran0", IniFile::kMaxIdiomUnits},
    {"RecordData", "Kaitoran1", IniFile::kMaxIdiomUnits},
    {"RecordData", "Kaitoran2", IniFile::kMaxIdiomUnits},
    {"RecordData", "Kaitoran3", IniFile::kMaxIdiomUnits},
    {"RecordData", "LblImi", IniFile::kMaxTextUnits},
    {"RecordData", "LblSeikai", kAnswerLineUnits},  // the idiom and its reading in brackets
    {"RecordData", "LblYomi", IniFile::kMaxTextUnits},
    {"Font", "Name", IniFile::kMaxFontNameUnits},
    {"Sound", "Effects", 1},
    {"Review", "ShowAtEnd", 1},
    {"Practice", "WeakFirst", 1},
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

const OwnEntry* OwnEntryOf(std::string_view section, std::string_view key) {
  for (const OwnEntry& e : kOwnEntries)
    if (SameName(e.section, section) && SameName(e.key, key)) return &e;
  return nullptr;
}

// Bounds in bytes of the written forms. A value in UTF-8 takes at most 3 bytes a UTF-16 unit,
// and the UTF-8 form may put it in quotes; code page 932 never takes more than UTF-8 for a
// character it holds. A comment may be all line breaks, each written as CR LF.
constexpr std::size_t ValueBytes(std::size_t units) { return 3 * units + 2; }
constexpr std::size_t EntryBytes(std::size_t key, std::size_t value) { return key + 1 + value + 2; }
constexpr std::size_t SectionBytes(std::size_t name) { return name + 8; }  // [name], a blank line
std::size_t CommentBytes(const char* comment) { return comment ? 2 * std::string_view(comment).size() + 2 : 0; }

}  // namespace

struct IniFile::Impl {
  CSimpleIniA ini{false, true, false};
  std::filesystem::path file;
  std::optional<std::string> original;
  bool unreadable = false;  // the file exists but could not be read
  IniFile::ReadProblem problem = IniFile::ReadProblem::None;
  Impl() { ini.SetSpaces(false); }

  // Code page 932 as Windows writes it, or this game's own UTF-8 form (see ToBytes), which
  // starts with a byte-order mark and quotes values that would otherwise lose something.
  void Parse(std::string_view bytes) {
    const bool utf8Form = bytes.starts_with(kUtf8Mark);
    if (utf8Form) bytes.remove_prefix(kUtf8Mark.size());
    ini.SetQuotes(utf8Form);
    const std::string utf8 = ToUtf8(utf8Form ? FromUtf8(bytes) : FromCp932(bytes));
    ini.LoadData(utf8.data(), utf8.size());
    ini.SetQuotes(false);
  }

  // See IniFile::LargestWritten. Every entry of the game's own counts at its largest, whether
  // it is there or not; one already larger keeps its size (a save may leave it), and so does
  // every further copy of it (a save that writes the key replaces them all with one value).
  std::size_t LargestWritten() const {
    std::size_t total = kUtf8Mark.size();
    for (const OwnEntry& e : kOwnEntries)
      total += SectionBytes(e.section.size()) + EntryBytes(e.key.size(), ValueBytes(e.units));
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    for (const auto& section : sections) {
      // The header of a section of the game's own is counted with its room.
      bool own = false;
      for (const OwnEntry& e : kOwnEntries) own = own || SameName(e.section, section.pItem);
      if (!own) total += SectionBytes(std::string_view(section.pItem).size());
      total += CommentBytes(section.pComment);
      CSimpleIniA::TNamesDepend keys;
      ini.GetAllKeys(section.pItem, keys);
      for (const auto& key : keys) {
        const OwnEntry* ownEntry = OwnEntryOf(section.pItem, key.pItem);
        CSimpleIniA::TNamesDepend values;
        ini.GetAllValues(section.pItem, key.pItem, values);
        bool first = true;
        for (const auto& value : values) {
          const std::size_t bytes =
              EntryBytes(std::string_view(key.pItem).size(), ValueBytes(FromUtf8(value.pItem).size()));
          const std::size_t room =
              EntryBytes(std::string_view(key.pItem).size(), ValueBytes(ownEntry ? ownEntry->units : 0));
          total += CommentBytes(value.pComment);
          if (ownEntry && first)
            total += bytes > room ? bytes - room : 0;  // its room is counted above
          else
            total += bytes;
          first = false;
        }
      }
    }
    return total;
  }

  void CheckRoom() {
    if (!unreadable && LargestWritten() > IniFile::kMaxBytes) {
      unreadable = true;
      problem = IniFile::ReadProblem::TooLarge;
    }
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
    impl_->problem = ReadProblem::TooLarge;
  }
  if (impl_->original) {
    impl_->Parse(*impl_->original);
    impl_->CheckRoom();
  } else {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(impl_->file, ec);
    // A missing file (or a dangling link) is no problem: the next save makes it.
    impl_->unreadable = st.type() != std::filesystem::file_type::not_found && (std::filesystem::exists(st) || ec);
    if (impl_->unreadable)
      impl_->problem = std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)
                           ? ReadProblem::NotAFile
                           : ReadProblem::Unreadable;
  }
}

IniFile IniFile::FromBytes(std::string_view bytes) {
  IniFile file;
  if (bytes.size() > kMaxBytes) {
    file.impl_->unreadable = true;
    file.impl_->problem = ReadProblem::TooLarge;
    return file;
  }
  file.impl_->Parse(bytes);
  file.impl_->CheckRoom();
  return file;
}

std::size_t IniFile::LargestWritten() const { return impl_->LargestWritten(); }

bool IniFile::Exists() const { return impl_->original.has_value(); }

IniFile::ReadProblem IniFile::Problem() const { return impl_->problem; }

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

namespace {

// Windows writes CR LF; SimpleIni writes the host's line end.
std::string WithCrLf(const std::string& text) {
  std::string lines;
  lines.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') lines += '\r';
    lines += text[i];
  }
  return lines;
}

bool IsIniSpace(char c) { return c == ' ' || c == '\t'; }

// True when the text comes back exactly from a plain code page 932 file: every character
// has a code page 932 form that decodes to itself, and no space or tab at either end would
// be trimmed by the reader.
bool FitsCp932(const char* utf8) {
  const std::string_view text(utf8);
  if (!text.empty() && (IsIniSpace(text.front()) || IsIniSpace(text.back()))) return false;
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return true;
  const std::u16string u16 = FromUtf8(text);
  return FromCp932(ToCp932(u16)) == u16;
}

// A value in the UTF-8 form is quoted when the reader would otherwise trim its ends or take
// its own enclosing quotes away.
bool NeedsQuotes(std::string_view v) {
  if (v.empty()) return false;
  if (IsIniSpace(v.front()) || IsIniSpace(v.back())) return true;
  return v.size() >= 2 && v.front() == '"' && v.back() == '"';
}

}  // namespace

// The file is written in code page 932 exactly as Windows (and every earlier version of the
// game) wrote it whenever all its texts fit. Only a file holding some text that code page 932
// cannot give back (鷗, 𠮟, a variation selector, a value with spaces at an end) is written in
// UTF-8 with a byte-order mark, each value quoted where the reader would otherwise change it.
std::string IniFile::ToBytes() const {
  CSimpleIniA& ini = impl_->ini;
  CSimpleIniA::TNamesDepend sections;
  ini.GetAllSections(sections);
  sections.sort(CSimpleIniA::Entry::LoadOrder());
  // Keys outside any section can only come first.
  sections.sort([](const CSimpleIniA::Entry& a, const CSimpleIniA::Entry& b) {
    return *a.pItem == '\0' && *b.pItem != '\0';
  });
  bool fits = true;
  std::string utf8 = std::string(kUtf8Mark);
  for (const auto& section : sections) {
    fits = fits && FitsCp932(section.pItem);
    if (*section.pItem) utf8 += std::string("[") + section.pItem + "]\n";
    CSimpleIniA::TNamesDepend keys;
    ini.GetAllKeys(section.pItem, keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& key : keys) {
      fits = fits && FitsCp932(key.pItem);
      CSimpleIniA::TNamesDepend values;
      ini.GetAllValues(section.pItem, key.pItem, values);
      values.sort(CSimpleIniA::Entry::LoadOrder());
      for (const auto& value : values) {
        fits = fits && FitsCp932(value.pItem);
        const std::string_view v(value.pItem);
        utf8 += std::string(key.pItem) + "=" +
                (NeedsQuotes(v) ? "\"" + std::string(v) + "\"" : std::string(v)) + "\n";
      }
    }
    utf8 += "\n";
  }
  if (!fits) return WithCrLf(utf8);
  std::string plain;
  ini.Save(plain, false);
  return ToCp932(FromUtf8(WithCrLf(plain)));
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
