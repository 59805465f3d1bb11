#pragma once
// Which folder holds the saved game, the settings and the added-idiom file: the program's own
// folder as installed, or the player's per-user folder when the program folder cannot be
// written (a system-wide install, a read-only mount, a full disk).
#include <filesystem>
#include <functional>
#include <vector>

#include "model/Game.h"

namespace mojimori {

// Whether a file can be created in the folder; the Qt front end tries it for real.
using FolderProbe = std::function<bool(const std::filesystem::path& folder)>;

// The files beside the program when its data folder can be written, else in userFolder.
// Moving there loses nothing: record2.dat, Settei2.ini, Font2.dat and 追加問題.txt that the
// program folder has and userFolder lacks are copied over, each written atomically and never
// over a file userFolder already has. When userFolder cannot take them either, the game stays
// with the program folder, where the saved game can at least be read and offered (a save
// then reports its failure). Once moved, the game stays in userFolder for that program
// folder even when the program folder can be written again, so that a program folder that
// was full for a while does not hide what was saved since. Pictures and sounds are always
// read from the program folder. moreDataFiles names further files of the data folder to carry
// along the same way (those of features beside the game, such as the idiom notebook).
AppPaths ChooseAppPaths(const std::filesystem::path& appDir,
                        const std::filesystem::path& userFolder, const FolderProbe& canWrite,
                        const std::vector<std::filesystem::path>& moreDataFiles = {});

}  // namespace mojimori
