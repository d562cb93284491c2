#include "platform/paths/DataFile.h"

#include <algorithm>
#include <sys/stat.h>

namespace platform {

std::string DataFilePath(const std::string& name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

FILE* OpenDataFile(const std::string& name, const char* mode) {
    return std::fopen(DataFilePath(name).c_str(), mode);
}

namespace {
template <class Buffer>
bool ReadAll(const std::string& name, Buffer& out) {
    out.clear();
    FILE* fp = OpenDataFile(name, "rb");
    if (!fp) return false;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, fp)) > 0) out.insert(out.end(), chunk, chunk + n);
    bool ok = !std::ferror(fp);
    std::fclose(fp);
    if (!ok) out.clear();
    return ok;
}
}  // namespace

bool ReadDataFile(const std::string& name, std::vector<unsigned char>& out) { return ReadAll(name, out); }
bool ReadDataFile(const std::string& name, std::string& out) { return ReadAll(name, out); }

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
    return true;
}

}  // namespace platform
