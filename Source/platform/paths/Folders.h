#pragma once

#include <string>

// Where the user's files live, and folders that only the user may open.
// Paths here are separated by "/".
namespace platform {

// $HOME, else the home folder of the user's account; empty when neither is known.
std::string HomeFolder();

// $XDG_DATA_HOME, else ~/.local/share; empty when there is no home folder.
std::string DataHome();

// $XDG_CONFIG_HOME, else ~/.config; empty when there is no home folder.
std::string ConfigHome();

// $XDG_RUNTIME_DIR when it is set and private to the user; else empty.
std::string RuntimeFolder();

// The folder of the running program's own file; empty when it cannot be found.
std::string ProgramFolder();

// Creates every missing folder of the path, each readable, writable and
// enterable by the user alone (0700); folders already there are left as they
// are. True when the path is a folder afterwards.
bool CreatePrivateFolders(const std::string& path);

// Whether a file can be made in the folder: tried with a file that is removed at once, since
// permission bits say nothing of a full or read-only disk (nor of what root may do).
bool CanWriteIn(const std::string& folder);

// Takes away every access of group and others from a folder the user owns.
// False when it is not such a folder (a link is not followed).
bool MakeFolderPrivate(const std::string& path);

}  // namespace platform
