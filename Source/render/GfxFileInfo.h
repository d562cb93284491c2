#pragma once

#include <string>

// The image-size cache: picture sizes by file name, so that resources learn their
// sizes without decoding (and a shipped game that has only the JPEG substitutes
// still knows the sizes of the PNG names). Kept in "GfxFileInfo.xml" in the game
// folder; read at start, written back at shut-down in developer mode.
namespace GfxFileInfo {

struct Entry {
    int width = 0;
    int height = 0;
    int origWidth = 0;
    int origHeight = 0;
    int components = 0;
    bool alphaChannel = false;
};

// Empties the cache, then reads the file when it exists (a broken file leaves it empty).
void Load(const std::string& path = "GfxFileInfo.xml");
// False (logged) when the file could not be written.
bool Save(const std::string& path = "GfxFileInfo.xml");

// Keys are the names exactly as the callers pass them. A name already present keeps its entry.
bool Find(const std::string& fileName, Entry& out);
void Add(const std::string& fileName, const Entry& entry);
void Clear();
size_t Size();

}  // namespace GfxFileInfo
