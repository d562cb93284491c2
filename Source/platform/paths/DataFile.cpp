#include "platform/paths/DataFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string DataFilePath(const std::string& name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

FILE* OpenDataFile(const std::string& name, const char* mode) {
    const std::string path = DataFilePath(name);
    // Looked at before the open too: opening a pipe would wait for a writer.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return nullptr;
    FILE* fp = std::fopen(path.c_str(), mode);
    if (fp && (::fstat(::fileno(fp), &st) != 0 || !S_ISREG(st.st_mode))) {
        std::fclose(fp);
        return nullptr;
    }
    return fp;
}

namespace {
template <class Buffer>
bool ReadAll(const std::string& name, Buffer& out, size_t maxBytes) {
    out.clear();
    FILE* fp = OpenDataFile(name, "rb");
    if (!fp) return false;
    struct stat st;
    bool ok = ::fstat(::fileno(fp), &st) == 0 && static_cast<unsigned long long>(st.st_size) <= maxBytes;
    char chunk[65536];
    size_t n;
    // The size is checked again as it is read: the file may grow meanwhile.
    while (ok && (n = std::fread(chunk, 1, sizeof chunk, fp)) > 0) {
        ok = out.size() + n <= maxBytes;
        if (ok) out.insert(out.end(), chunk, chunk + n);
    }
    ok = ok && !std::ferror(fp);
    std::fclose(fp);
    if (!ok) out.clear();
    return ok;
}
}  // namespace

bool ReadDataFile(const std::string& name, std::vector<unsigned char>& out, size_t maxBytes) {
    return ReadAll(name, out, maxBytes);
}
bool ReadDataFile(const std::string& name, std::string& out, size_t maxBytes) { return ReadAll(name, out, maxBytes); }

bool DataFileExists(const std::string& name) {
    struct stat st;
    return ::stat(DataFilePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsGameFolderPath(const std::string& path) {
    const std::string name = DataFilePath(path);
    if (name.empty() || name[0] == '/') return false;
    // "C:..." names a drive, never a file of ours.
    if (name.size() > 1 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    // A link inside the folder may still lead out of it. A name that does not resolve names nothing
    // there is to read; its open fails as a missing file does.
    char resolved[PATH_MAX];
    if (!::realpath(name.c_str(), resolved)) return true;
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder)) return false;
    const std::string root = folder;
    const std::string target = resolved;
    if (root == "/" || target == root) return true;
    return target.compare(0, root.size(), root) == 0 && target[root.size()] == '/';
}

}  // namespace platform
