#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The game's data names use "\" as on Windows; every data-file open maps them here.
std::string DataFilePath(const std::string& name);

// Opens a regular file only: a device, a pipe or a folder named by a data file is no file of ours
// (reading "/dev/zero" never ends).
FILE* OpenDataFile(const std::string& name, const char* mode);

// The most a whole-file read takes, by the kind of file; a larger one is not ours and is refused
// unread. Ours are far smaller (the largest XML file under 100 KB, a script under 20 KB).
constexpr size_t kMaxXmlFileBytes = 2u << 20;
constexpr size_t kMaxScriptFileBytes = 1u << 20;
constexpr size_t kMaxFontMetricsFileBytes = 1u << 20;
// An uncompressed 4096 x 4096 picture of four bytes a pixel, its header and palette.
constexpr size_t kMaxPictureFileBytes = (64u << 20) + 65536;

// Reads a whole data file of at most maxBytes; false (and out emptied) when it cannot be read,
// is no regular file or is larger.
bool ReadDataFile(const std::string& name, std::vector<unsigned char>& out, size_t maxBytes);
bool ReadDataFile(const std::string& name, std::string& out, size_t maxBytes = kMaxXmlFileBytes);

bool DataFileExists(const std::string& name);

// Whether a path a data file names stays inside the game folder (the working folder): not absolute, no
// drive, no ".." part ("\" read as "/"), and, where it exists, not a link that leads out of the folder.
// Paths from the game's files are checked before they are opened.
bool IsGameFolderPath(const std::string& path);

}  // namespace platform
