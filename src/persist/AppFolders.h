#pragma once
// Which folder holds the saved game, the settings and the added-idiom file: the program's own
// folder as installed, or the player's per-user folder when the program folder cannot be
// written (a system-wide install, a read-only mount, a full disk).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/Game.h"

namespace mojimori {

// Whether a file can be created in the folder; the Qt front end tries it for real.
using FolderProbe = std::function<bool(const std::filesystem::path& folder)>;

// The files beside the program when its data folder can be written, else in userFolder.
// Moving there loses nothing: the saved game (record2.dat with its Settei2.ini) moves as one
// set when userFolder has none or an older one, whose files are then kept aside under new
// names (record2-old-1.dat); the other stored files (kStoredFiles: Font2.dat, the notebook,
// 追加問題.txt) that userFolder lacks are copied over, each written atomically. When userFolder cannot take them, the game stays with the program
// folder, where the saved game can at least be read and offered (a save then reports its
// failure); but when neither folder can be written and userFolder holds a saved game no older
// than the program folder's, the game reads userFolder's, and `notice` says saves fail. Once moved, the game stays in userFolder for that program folder, also while
// userFolder cannot be written for a while, so that the program folder's older save never
// hides what was saved since. Pictures and sounds are always read from the program folder.
// `notice`, when given, receives what the player should be told of the choice (the save
// moved, or saves impossible for now), or the empty string.
AppPaths ChooseAppPaths(const std::filesystem::path& appDir,
                        const std::filesystem::path& userFolder, const FolderProbe& canWrite,
                        std::u16string* notice = nullptr);

}  // namespace mojimori
