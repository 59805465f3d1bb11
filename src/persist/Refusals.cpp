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
