#include "app/AppLocation.h"

#include "persist/AppFolders.h"
#include "platform/SafeFile.h"

#include <QFont>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <string>
#include <system_error>


namespace mojimori {
namespace fs = std::filesystem;

bool CanWriteFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return false;
  // Permission bits do not tell the whole story (read-only mounts, ACLs): try it, with a
  // probe file of our own that no planted link can redirect.
  return CanCreateFilesIn(folder);
}

fs::path UserDataFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return fs::path(base.toStdU16String()) / "mojimori";
}

AppPaths ChooseAppPaths(const fs::path& appDir, const fs::path& userFolder,
                        std::u16string* notice) {
  return mojimori::ChooseAppPaths(appDir, userFolder, CanWriteFolder, notice);
}

// Noto CJK JP first: it has a real bold face, and nearly every text of the window is bold.
// The IPA fonts have only a regular face (bold would be smeared out of it) and stay behind
// as the fallback.
QStringList GothicFamilies() {
  return {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
          QStringLiteral("IPAGothic"), QStringLiteral("VL PGothic")};
}

QStringList MinchoFamilies() {
  return {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAPMincho"),
          QStringLiteral("IPAMincho")};
}

QStringList MenuFamilies() {
  return {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
          QStringLiteral("IPAGothic"), QStringLiteral("VL PGothic")};
}

void InstallFontSubstitutions() {
  QFont::insertSubstitutions(QString::fromStdU16String(kGothic), GothicFamilies());
  QFont::insertSubstitutions(QString::fromStdU16String(kMincho), MinchoFamilies());
}

}  // namespace mojimori
