#pragma once
// Where the game keeps its files, and the fonts it asks for under their designed names.
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "model/Game.h"

namespace mojimori {

// True when a file can be created in the folder (the folder is created if it is missing).
bool CanWriteFolder(const std::filesystem::path& folder);

// The per-user folder for saved games and settings: "mojimori" under the XDG data home
// (~/.local/share/mojimori) or the platform's equivalent.
std::filesystem::path UserDataFolder();

// The files sit beside the executable as installed. When its data folder cannot be written
// (a system-wide install, a full disk), the saved game, the settings and the added-idiom file
// move to userFolder, taking along the stored files the program folder holds
// (persist/AppFolders.h).
AppPaths ChooseAppPaths(const std::filesystem::path& appDir,
                        const std::filesystem::path& userFolder,
                        std::u16string* notice = nullptr);

// The installed fonts the designed Gothic and Mincho names map to, best first.
QStringList GothicFamilies();
QStringList MinchoFamilies();
// The regular face for menus and dialogs, best first.
QStringList MenuFamilies();

// Maps the designed Japanese fonts to fonts found on this desktop.
void InstallFontSubstitutions();

}  // namespace mojimori
