// Files the game reads but cannot use are told to the player once, by name and reason, and
// moved aside under a new name rather than overwritten by the next save.
#include <string>

#include "model/Game.h"
#include "persist/KeepAside.h"
#include "persist/RecordCodec.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace mojimori {

bool Game::SetAsideUnreadableSettings(const IniFile& ini) {
  const std::filesystem::path file = SettingsFile(Paths().DataDir);
  std::u16string why;
  switch (ini.Problem()) {
    case IniFile::ReadProblem::None: return false;
    case IniFile::ReadProblem::TooLarge: why = u"大きすぎる"; break;
    case IniFile::ReadProblem::NotAFile: why = u"普通のファイルではない"; break;
    case IniFile::ReadProblem::Unreadable: why = u"読み込めない"; break;
  }
  // Kept where it is, it could never be written again: every later save would fail.
  const std::u16string head = u"設定ファイル " + FileNameText(file) + u" は" + why + u"ため使えません。";
  if (const std::optional<std::filesystem::path> aside = KeepFileAside(file)) {
    settingsSetAside_ = true;
    platform().ReportProblem(head + std::u16string(1, kCR) + u"このファイルは " +
                             FileNameText(*aside) + u" という名前で残し、新しい設定ファイルを使います。");
    return true;
  }
  platform().ReportProblem(head + std::u16string(1, kCR) +
                           u"別の名前に変えることもできないため、ゲームを保存できません。");
  return false;
}

// A folder where the journal of a save goes would make every save fail; it is no file of the
// game's, so it is moved aside whole, with whatever it holds.
void Game::SetAsideFolderAtJournal() {
  const std::filesystem::path file = JournalFile(Paths().DataDir);
  const std::u16string head = u"保存の途中経過を書き留めるファイル " + FileNameText(file) +
                              u" の名前でフォルダがあるため、そのままではゲームを保存できません。";
  if (const std::optional<std::filesystem::path> aside = KeepFileAside(file))
    platform().ReportProblem(head + std::u16string(1, kCR) + u"このフォルダは " +
                             FileNameText(*aside) + u" という名前で残しました。");
  else
    platform().ReportProblem(head + std::u16string(1, kCR) +
                             u"別の名前に変えることもできないため、ゲームを保存できません。");
}

// Something other than a file at the record's name (a folder, a pipe) holds no game and would
// make every save fail: it is told and moved aside, and the game starts without a saved game.
void Game::SetAsideRecordOfTheWrongKind() {
  const std::filesystem::path file = RecordFile(Paths().DataDir);
  const std::u16string head =
      u"保存したゲームのファイル " + FileNameText(file) + u" は普通のファイルではないため使えません。";
  if (const std::optional<std::filesystem::path> aside = KeepFileAside(file))
    platform().ReportProblem(head + std::u16string(1, kCR) + u"これは " + FileNameText(*aside) +
                             u" という名前で残しました。");
  else
    platform().ReportProblem(head + std::u16string(1, kCR) +
                             u"別の名前に変えることもできないため、ゲームを保存できません。");
}

void Game::RefuseSavedGame(const std::u16string& why) {
  const std::filesystem::path file = RecordFile(Paths().DataDir);
  const std::u16string head =
      u"前回保存したゲーム（" + FileNameText(file) + u"）は" + why + u"ため、再開できません。";
  const std::optional<std::filesystem::path> aside = KeepFileAside(file);
  if (!aside) {
    platform().ReportProblem(head);
    return;
  }
  // The record also keeps the high score: a record with no game takes its place.
  PutRecordInt(SaveRecord, rec::kStage, 0);
  PutRecordInt(SaveRecord, rec::kHighScore, HighScore);
  const std::string bytes(SaveRecord.begin(), SaveRecord.end());
  WriteFileAtomically(file, bytes);
  platform().ReportProblem(head + std::u16string(1, kCR) + u"このファイルは " +
                           FileNameText(*aside) + u" という名前で残しました。");
}

}  // namespace mojimori
