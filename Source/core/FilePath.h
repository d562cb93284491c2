#pragma once

#include <string>

// The folder of the game's writable files (game state, statistics, the log)
// and the small path operations the game uses. Folders are separated by "/";
// file names built on the user-data path add "/" and the name.
namespace FilePath {

// Finds the user-data folder below the user's data folder, creates it and its
// "Log" folder, private to the user. Without any data folder the path stays
// empty; the result is true either way.
bool InitUserDataPath();

// The user-data path; the current folder while it is empty.
std::string GetUserDataPath();

std::string GetCurrentDir();

// Creates every folder of the path, each private to the user when new; a
// folder that cannot be made is skipped.
void CreateDirectories(const std::string& path);

// The last part of a path, trailing "/" or "\" ignored.
std::string GetFileName(const std::string& path);

}  // namespace FilePath

// The path without one final "/" or "\".
std::string RemoveTrailingSlash(const std::string& path);
