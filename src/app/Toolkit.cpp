#include "app/Toolkit.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace mojimori {

bool InstallToolkitTranslations(QCoreApplication& app) {
  return InstallToolkitTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool InstallToolkitTranslations(QCoreApplication& app, const QString& folder) {
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(japanese);
  auto* translator = new QTranslator(&app);
  // qtbase holds every text the widgets show; qt_ja is the catalogue of all modules, for
  // systems that ship only that one.
  for (const char* catalogue : {"qtbase", "qt"}) {
    if (translator->load(japanese, QString::fromLatin1(catalogue), QStringLiteral("_"), folder) &&
        !translator->isEmpty()) {
      QCoreApplication::installTranslator(translator);
      return true;
    }
  }
  delete translator;
  return false;
}

}  // namespace mojimori
