#pragma once
// The toolkit's own texts (dialog buttons, context menus, the scroll bars' menu) in Japanese,
// whatever the desktop's language: the game speaks nothing else.
class QCoreApplication;
class QString;

namespace mojimori {

// Sets Japanese as the default locale and installs Qt's Japanese translations as the
// distribution ships them. False when they are not installed: the game still runs, and the
// toolkit's own texts stay English.
bool InstallToolkitTranslations(QCoreApplication& app);
// The same from a given folder of translations.
bool InstallToolkitTranslations(QCoreApplication& app, const QString& folder);

}  // namespace mojimori
