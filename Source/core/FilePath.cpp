/*
 * Finds and creates the folder for the game's writable files and offers small path helpers.
 * InitUserDataPath stores the path once, and GetUserDataPath falls back to the current folder
 * until then.
 */
#include "core/FilePath.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "core/Log.h"
#include "platform/paths/Folders.h"

namespace {

// A local static is built on first use, so the path can be asked for even while other globals are
// still being constructed.
std::string& UserDataPath() {
    static std::string path;
    return path;
}

bool IsSlash(char c) { return c == '/' || c == '\\'; }

}  // namespace

namespace FilePath {

bool InitUserDataPath() {
    std::string base = platform::DataHome();
    if (base.empty()) return true;
    std::string& path = UserDataPath();
    // Stripping the slash first avoids a double one: "/home/u/" and "/home/u" give the same path.
    path = RemoveTrailingSlash(base) + "/Kestomi Entertainment/Orvandel Quest";
    // The player's saved games are nobody else's business: the folders are
    // kept private even when an older one was left open to others.
    CreateDirectories(path);
    platform::MakeFolderPrivate(path);
    CreateDirectories(path + "/Log");
    platform::MakeFolderPrivate(path + "/Log");
    return true;
}

std::string GetUserDataPath() {
    const std::string& path = UserDataPath();
    return path.empty() ? GetCurrentDir() : path;
}

std::string GetCurrentDir() {
    std::vector<char> buffer(256);
    const char* got;
    while (!(got = ::getcwd(buffer.data(), buffer.size())) && errno == ERANGE) buffer.resize(buffer.size() * 2);
    size_t nChars = got ? std::strlen(got) : 0;
    Assert(nChars > 0);
    return nChars > 0 ? std::string(buffer.data(), nChars) : std::string();
}

void CreateDirectories(const std::string& path) { platform::CreatePrivateFolders(path); }

std::string GetFileName(const std::string& path) {
    size_t endPos = std::string::npos;
    // Scans back past trailing slashes, then to the slash before the name: "a/b/" ends at index 2,
    // starts at index 2 and gives "b". A path of slashes only, or an empty one, asserts and gives
    // an empty string.
    for (size_t i = path.size(); i-- > 0;) {
        if (!IsSlash(path[i])) {
            endPos = i;
            break;
        }
    }
    Assert(endPos != std::string::npos);
    if (endPos == std::string::npos) return std::string();
    size_t start = 0;
    for (size_t i = endPos; i-- > 0;) {
        if (IsSlash(path[i])) {
            start = i + 1;
            break;
        }
    }
    return path.substr(start, endPos - start + 1);
}

}  // namespace FilePath

std::string RemoveTrailingSlash(const std::string& path) {
    // Only one slash goes: "a//" becomes "a/", and "/" becomes empty.
    if (!path.empty() && IsSlash(path.back())) return path.substr(0, path.size() - 1);
    return path;
}
