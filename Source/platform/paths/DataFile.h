#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The game's data names use "\" as on Windows; every data-file open maps them here.
std::string DataFilePath(const std::string& name);

FILE* OpenDataFile(const std::string& name, const char* mode);

// Reads a whole data file; false (and out emptied) when it cannot be read.
bool ReadDataFile(const std::string& name, std::vector<unsigned char>& out);
bool ReadDataFile(const std::string& name, std::string& out);

bool DataFileExists(const std::string& name);

// Whether a path a data file names stays inside the game folder: not absolute, no drive, no ".." part,
// "\" read as "/". Paths from the game's files are checked before they are opened.
bool IsGameFolderPath(const std::string& path);

}  // namespace platform
