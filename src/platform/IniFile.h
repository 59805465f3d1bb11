#pragma once
// The game's settings file (data/Settei2.ini) as Windows keeps such files: code page 932 on
// disk (UTF-8 only when a text would not survive it, see ToBytes), section and key names
// compared without regard to ASCII case, values trimmed of spaces and tabs, and of duplicate
// keys or sections the first one counts. Sections the game
// does not touch (the font choice, anything a user added) survive every write.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mojimori {

class IniFile {
 public:
  // The most of a settings file that is read, and the most the game writes. A file is taken
  // only when it leaves room for every entry the game writes at its largest: counted in the
  // larger of its two forms (UTF-8), with each of those entries at the most it can hold, it
  // fits in kMaxBytes. A save keeps the other entries as they are and writes its own within
  // those bounds, so no file the game takes is pushed past the limit by the game's own save,
  // and the file it writes is taken again at the next start.
  static constexpr std::size_t kMaxBytes = 1 << 20;
  // The most UTF-16 units of each text the game writes into the file: a meaning or a reading
  // (and a hint, a reading line); an idiom (a character of an idiom is shorter still); the
  // board font's name. Whatever the game takes in from elsewhere (the added-idiom file, a
  // saved game, the font chooser) is held to these before it can reach the file.
  static constexpr std::size_t kMaxTextUnits = 1000;
  static constexpr std::size_t kMaxIdiomUnits = 64;
  static constexpr std::size_t kMaxFontNameUnits = 256;

  IniFile();  // an empty file that is not on disk
  // Reads the file; a missing or unreadable file reads as an empty one.
  explicit IniFile(std::filesystem::path file);
  ~IniFile();
  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Parses the bytes of a file: code page 932, or UTF-8 after a byte-order mark (the form
  // ToBytes uses for texts that do not fit). Never fails: unreadable lines are skipped.
  // Problem() says TooLarge when the bytes pass kMaxBytes or leave no room for the game's own
  // entries.
  static IniFile FromBytes(std::string_view bytes);

  // The most bytes this file can take once written back after any save of the game: its
  // other entries as they are, the game's own at their largest (see kMaxBytes).
  std::size_t LargestWritten() const;

  // True when the file was there and could be read.
  bool Exists() const;

  // Why a file that is there could not be read whole, or leaves no room for the game's own
  // entries (TooLarge); such a file is never written back.
  enum class ReadProblem { None, TooLarge, NotAFile, Unreadable };
  ReadProblem Problem() const;

  // Section and key names are ASCII (UTF-8 would do as well).
  bool HasKey(std::string_view section, std::string_view key) const;
  std::optional<std::u16string> Find(std::string_view section, std::string_view key) const;
  std::u16string ReadString(std::string_view section, std::string_view key,
                            const std::u16string& defaultValue) const;
  // Replaces every value of the key (creating section and key as needed). A line break in
  // the value would end the entry early on the next read, so CR and LF are stored as spaces.
  void WriteString(std::string_view section, std::string_view key, std::u16string_view value);

  // The whole file with CR LF line ends: in code page 932, exactly as Windows writes it,
  // whenever every name and value comes back unchanged from that; otherwise in UTF-8 after a
  // byte-order mark, values with a space or tab at an end or enclosed in double quotes
  // written inside one more pair of double quotes.
  std::string ToBytes() const;
  // ToBytes(), or nullopt when the file must not be written back: it exists but could not be
  // read whole (its other sections would be lost), or the result would pass kMaxBytes.
  std::optional<std::string> BytesToSave() const;
  // Writes the whole file atomically to where it was read from; false (old file untouched)
  // on failure. A file that exists but could not be read is never overwritten: its other
  // sections would be lost.
  bool Save() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};


}  // namespace mojimori
